#include "x11/saver_window_x11.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <vector>

#include "build_config.h"
#include "x11/monitors_x11.h"
#include "core/saver/saver_state.h"
#include "core/tick/tick_delay.h"
#include "cairo/cairo_canvas_cairo.h"
#include "core/picture/damage.h"
#include "cairo/surfaces_cairo.h"

namespace {

constexpr int ownWindowWidth = 800;
constexpr int ownWindowHeight = 600;

// Set by the error handler; the loop then asks whether its window is still
// there. Xlib's own handler would end the process with exit code 1.
bool xErrorSeen = false;

int onXError(Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}

int onXIOError(Display*) {
    std::fputs("orlivane: lost the connection to the X display\n", stderr);
    _exit(1);
}

struct X11Saver {
    Display* display = nullptr;
    int screen = 0;
    Window root = None;
    HackTarget target = HackTarget::OwnWindow;
    bool preview = false;
    Window window = None;
    bool ownsWindow = false;
    Visual* visual = nullptr;
    int depth = 0;
    int width = 0;
    int height = 0;
    cairo_surface_t* surface = nullptr;  // the window's, for the frames
    // The frames' pixels go to the window with XPutImage, rectangle by
    // rectangle, when the window's format is that of the pictures: Cairo
    // would upload the whole frame for any part of it. Other windows get
    // them through Cairo.
    bool directUpload = false;
    GC gc = nullptr;
    SaverSettings settings{};
    SaverState state;
    Atom wmProtocols = None;
    Atom wmDeleteWindow = None;
    bool hadFocus = false;
    bool ended = false;
    int exitCode = 0;
    timespec nextTick{};
};

// Input ends the saver only in its own full-screen window; drawn into a
// window someone else made, it ignores input as xscreensaver's hacks do.
bool inputCloses(const X11Saver& saver) { return saver.target == HackTarget::FullScreen; }

void end(X11Saver& saver, int exitCode) {
    if (saver.ended) return;
    saver.ended = true;
    saver.exitCode = exitCode;
}

timespec monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

long long millisecondsUntil(const timespec& due) {
    const timespec now = monotonicNow();
    const long long ns = (due.tv_sec - now.tv_sec) * 1000000000LL + (due.tv_nsec - now.tv_nsec);
    return ns <= 0 ? 0 : (ns + 999999) / 1000000;
}

// The next tick a margin after the next whole second of the local clock,
// re-armed on every tick, so that the picture changes on the second.
void armTimer(X11Saver& saver, const ClockTime& now) {
    const long long delay = tickDelayMs(now.milliseconds, x11TickMarginMs);
    timespec due = monotonicNow();
    const long long ns = due.tv_nsec + delay * 1000000LL;
    due.tv_sec += static_cast<time_t>(ns / 1000000000LL);
    due.tv_nsec = static_cast<long>(ns % 1000000000LL);
    saver.nextTick = due;
}

CursorPoint pointerNow(X11Saver& saver) {
    Window rootReturn = None, child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(saver.display, saver.root, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask);
    return CursorPoint{rootX, rootY};
}

// The clocks of the window: one per monitor over the whole screen (its own
// full-screen window and the root window start at the screen's origin),
// else one over the window.
std::vector<Viewport> viewportsOf(X11Saver& saver) {
    if (saver.target == HackTarget::FullScreen || saver.target == HackTarget::Root)
        return layoutViewports(x11ScreenRect(saver.display, saver.screen), x11Monitors(saver.display, saver.screen));
    return {Viewport{ScreenRect{0, 0, saver.width, saver.height}, true}};
}

void layOut(X11Saver& saver) { layOutClocks(cairoCanvas(), saver.state, viewportsOf(saver)); }

// 24-bit true colour in 32-bit pixels. A 32-bit window has an alpha byte,
// which the pictures leave undefined: Cairo sets it when it copies.
bool picturesFormat(Display* display, Visual* visual, int depth) {
    if (!visual || visual->c_class != TrueColor || depth != 24) return false;
    if (visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool thirtyTwo = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) thirtyTwo = formats[i].bits_per_pixel == 32;
    if (formats) XFree(formats);
    return thirtyTwo;
}

// A part of a clock's frame (surface coordinates) onto the window.
void showPart(X11Saver& saver, const ClockView& clock, const IntRect& part) {
    cairo_surface_t* frame = cairoImageOf(clock.surfaces.frameSurface);
    if (!frame || part.width <= 0 || part.height <= 0) return;
    if (!saver.directUpload) {
        presentFramePart(saver.surface, clock.surfaces, clock.rect.x, clock.rect.y, part);
        return;
    }
    cairo_surface_flush(frame);
    const uint32_t one = 1;
    XImage* image = XCreateImage(saver.display, saver.visual, 24, ZPixmap, 0,
                                 reinterpret_cast<char*>(cairo_image_surface_get_data(frame)),
                                 static_cast<unsigned>(clock.surfaces.surfaceWidth),
                                 static_cast<unsigned>(clock.surfaces.surfaceHeight), 32,
                                 cairo_image_surface_get_stride(frame));
    if (!image) return;
    // The pixels are 32-bit words in this machine's order; Xlib swaps them
    // for a server of the other order.
    image->byte_order = *reinterpret_cast<const unsigned char*>(&one) ? LSBFirst : MSBFirst;
    XPutImage(saver.display, saver.window, saver.gc, image, part.x, part.y, clock.rect.x + part.x,
              clock.rect.y + part.y, static_cast<unsigned>(part.width), static_cast<unsigned>(part.height));
    image->data = nullptr;  // Cairo's
    XDestroyImage(image);
}

// Composes every clock's frame at one reading of the clock and shows it:
// all of it when the window needs it (first shown, exposed, resized), else
// only what the tick changed, composed and sent alone (the second hand's
// two places within a minute, all hands at a new minute, the whole clock
// when the dial or the caption changes). A preview is small and is reduced
// whole.
void paint(X11Saver& saver, bool whole) {
    if (!saver.surface || saver.ended) return;
    SaverState& state = saver.state;
    const ClockTime time = state.services.localTime();
    for (size_t i = 0; i < state.clocks.size() && state.hasSurfaces(); ++i) {
        ClockView& clock = state.clocks[i];
        ClockSurfaces& surfaces = clock.surfaces;
        const IntRect all{0, 0, surfaces.surfaceWidth, surfaces.surfaceHeight};
        const IntRect area =
            whole || surfaces.preview ? all : pendingDamage(surfaces, saver.settings, time, clock.caption);
        if (!isEmptyRect(area)) {
            renderFrameArea(cairoCanvas(), surfaces, saver.settings, state.services, time, clock.caption,
                            ORLIVANE_HOME_PAGE, area);
            if (surfaces.preview) {
                presentFrameTo(saver.surface, surfaces, clock.rect.x, clock.rect.y, saver.width, saver.height);
            } else {
                showPart(saver, clock, area);
            }
        }
        damageShown(surfaces, saver.settings, time, clock.caption);
        frameShown(surfaces);
    }
    cairo_surface_flush(saver.surface);
    XFlush(saver.display);
}

void paintAll(X11Saver& saver) { paint(saver, true); }

// --- one handler per event ---------------------------------------------------

void onExpose(X11Saver& saver, const XExposeEvent& e) {
    if (e.window == saver.window && e.count == 0) paintAll(saver);
}

void onMap(X11Saver& saver, const XMapEvent& e) {
    if (e.window != saver.window) return;
    // Keys reach the window that has the focus; losing it ends the saver.
    if (inputCloses(saver)) XSetInputFocus(saver.display, saver.window, RevertToParent, CurrentTime);
}

void resizeTo(X11Saver& saver, int width, int height) {
    if (width == saver.width && height == saver.height) return;
    saver.width = width;
    saver.height = height;
    cairo_xlib_surface_set_size(saver.surface, width, height);
    layOut(saver);
    paintAll(saver);
}

void onConfigure(X11Saver& saver, const XConfigureEvent& e) {
    if (e.window == saver.window) {
        resizeTo(saver, e.width, e.height);
    } else if (e.window == saver.root && saver.target == HackTarget::FullScreen) {
        // Monitors came, went or changed: the window covers the new screen
        // and its clocks are laid out again when it has been resized.
        XMoveResizeWindow(saver.display, saver.window, 0, 0, static_cast<unsigned>(e.width),
                          static_cast<unsigned>(e.height));
    }
}

void onDestroy(X11Saver& saver, const XDestroyWindowEvent& e) {
    if (e.window == saver.window) {
        saver.window = None;
        saver.ownsWindow = false;
        end(saver, 0);
    }
}

void onKeyPress(X11Saver& saver, XKeyEvent& e) {
    if (inputCloses(saver)) {
        end(saver, 0);
        return;
    }
    if (saver.target != HackTarget::OwnWindow) return;
    // A resizable window closes on q or Escape, as xscreensaver's hacks do.
    const KeySym key = XLookupKeysym(&e, 0);
    if (key == XK_q || key == XK_Q || key == XK_Escape) end(saver, 0);
}

// The three buttons end the saver; the wheel (buttons 4 to 7) and the extra
// buttons do not, as on Windows.
void onButtonPress(X11Saver& saver, const XButtonEvent& e) {
    if (inputCloses(saver) && e.button >= Button1 && e.button <= Button3) end(saver, 0);
}

void onMotion(X11Saver& saver, const XMotionEvent& e) {
    if (inputCloses(saver) && mouseMoveCloses(saver.state.lastCursorPos, CursorPoint{e.x_root, e.y_root}))
        end(saver, 0);
}

void onFocusIn(X11Saver& saver, const XFocusChangeEvent& e) {
    if (e.window == saver.window) saver.hadFocus = true;
}

// Another window took the keyboard: the activation moved away. A grab by
// another client (a hot-key daemon, a screenshot tool) only lends the
// keyboard: it moves the focus out with NotifyGrab and back with
// NotifyUngrab, and no window was activated.
void onFocusOut(X11Saver& saver, const XFocusChangeEvent& e) {
    if (!inputCloses(saver) || !saver.hadFocus || e.window != saver.window) return;
    if (e.detail == NotifyInferior || e.detail == NotifyPointer) return;
    if (e.mode == NotifyGrab || e.mode == NotifyUngrab) return;
    end(saver, 0);
}

void onClientMessage(X11Saver& saver, const XClientMessageEvent& e) {
    if (e.message_type == saver.wmProtocols && static_cast<Atom>(e.data.l[0]) == saver.wmDeleteWindow)
        end(saver, 0);
}

void dispatch(X11Saver& saver, XEvent& e) {
    switch (e.type) {
    case Expose: onExpose(saver, e.xexpose); break;
    case MapNotify: onMap(saver, e.xmap); break;
    case ConfigureNotify: onConfigure(saver, e.xconfigure); break;
    case DestroyNotify: onDestroy(saver, e.xdestroywindow); break;
    case KeyPress: onKeyPress(saver, e.xkey); break;
    case ButtonPress: onButtonPress(saver, e.xbutton); break;
    case MotionNotify: onMotion(saver, e.xmotion); break;
    case FocusIn: onFocusIn(saver, e.xfocus); break;
    case FocusOut: onFocusOut(saver, e.xfocus); break;
    case ClientMessage: onClientMessage(saver, e.xclient); break;
    default: break;
    }
}

// The timer tick: the same policy as the Windows window's timer.
void onTick(X11Saver& saver) {
    SaverState& state = saver.state;
    const ClockTime now = state.services.localTime();
    armTimer(saver, now);
    const TimerDecision decision =
        timerTick(state.timer, now.minute, now.day, saver.settings.secondsMode, saver.settings.logoMode);
    if (decision.setFaceDirty) markDialsDirty(state);
    if (decision.invalidate) paint(saver, false);
}

// After an X error: the window it draws into may be gone.
void checkWindow(X11Saver& saver) {
    if (!xErrorSeen) return;
    xErrorSeen = false;
    XWindowAttributes attributes;
    if (saver.window == None || !XGetWindowAttributes(saver.display, saver.window, &attributes)) {
        saver.window = None;
        saver.ownsWindow = false;
        end(saver, 0);
    }
    xErrorSeen = false;
}

// --- the windows -------------------------------------------------------------

Cursor invisibleCursor(Display* display, Window window) {
    static const char empty[1] = {0};
    Pixmap pixmap = XCreateBitmapFromData(display, window, empty, 1, 1);
    XColor black{};
    Cursor cursor = XCreatePixmapCursor(display, pixmap, pixmap, &black, &black, 0, 0);
    XFreePixmap(display, pixmap);
    return cursor;
}

void nameWindow(X11Saver& saver) {
    Display* d = saver.display;
    XStoreName(d, saver.window, "Orlivane");
    XClassHint hint;
    char name[] = "orlivane";
    char className[] = "Orlivane";
    hint.res_name = name;
    hint.res_class = className;
    XSetClassHint(d, saver.window, &hint);
    const long pid = static_cast<long>(getpid());
    XChangeProperty(d, saver.window, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
}

void createOwnWindow(X11Saver& saver) {
    Display* d = saver.display;
    const bool fullScreen = saver.target == HackTarget::FullScreen;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(d, saver.screen);
    attributes.override_redirect = fullScreen ? True : False;
    attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask;
    if (fullScreen) attributes.event_mask |= ButtonPressMask | PointerMotionMask | FocusChangeMask;
    saver.width = fullScreen ? DisplayWidth(d, saver.screen) : ownWindowWidth;
    saver.height = fullScreen ? DisplayHeight(d, saver.screen) : ownWindowHeight;
    saver.visual = DefaultVisual(d, saver.screen);
    saver.depth = DefaultDepth(d, saver.screen);
    saver.window = XCreateWindow(d, saver.root, 0, 0, static_cast<unsigned>(saver.width),
                                 static_cast<unsigned>(saver.height), 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
    saver.ownsWindow = true;
    nameWindow(saver);
    if (fullScreen) {
        Cursor cursor = invisibleCursor(d, saver.window);
        XDefineCursor(d, saver.window, cursor);
        XFreeCursor(d, cursor);
        // The root's size follows the monitors.
        XSelectInput(d, saver.root, StructureNotifyMask);
    } else {
        XSetWMProtocols(d, saver.window, &saver.wmDeleteWindow, 1);
    }
    XMapRaised(d, saver.window);
}

// A window someone else made, or the root: its size and visual, and its
// exposures, size changes and end. Gives false when it does not exist.
bool adoptWindow(X11Saver& saver, Window window) {
    XWindowAttributes attributes;
    xErrorSeen = false;
    if (!XGetWindowAttributes(saver.display, window, &attributes)) return false;
    saver.window = window;
    saver.visual = attributes.visual;
    saver.depth = attributes.depth;
    saver.width = attributes.width;
    saver.height = attributes.height;
    XSelectInput(saver.display, window, ExposureMask | StructureNotifyMask);
    XSync(saver.display, False);
    if (xErrorSeen) {
        xErrorSeen = false;
        return false;
    }
    return true;
}

void release(X11Saver& saver) {
    releaseClocks(cairoCanvas(), saver.state);
    saver.state.clocks.clear();
    if (saver.surface) cairo_surface_destroy(saver.surface);
    saver.surface = nullptr;
    if (saver.gc) XFreeGC(saver.display, saver.gc);
    saver.gc = nullptr;
    if (saver.ownsWindow && saver.window != None) XDestroyWindow(saver.display, saver.window);
    XFlush(saver.display);
}

}  // namespace

void installX11ErrorHandlers() {
    XSetErrorHandler(onXError);
    XSetIOErrorHandler(onXIOError);
}

int runX11Saver(Display* display, const HackOptions& options, const FrameServices& services) {
    X11Saver saver;
    saver.display = display;
    saver.screen = DefaultScreen(display);
    saver.root = RootWindow(display, saver.screen);
    saver.target = options.target;
    saver.preview = options.preview;
    saver.settings = options.settings;
    saver.wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
    saver.wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    saver.state.saverMode = options.preview ? SaverMode::Preview : SaverMode::FullScreen;
    saver.state.settings = &saver.settings;
    saver.state.services = services;

    switch (options.target) {
    case HackTarget::OwnWindow:
    case HackTarget::FullScreen: createOwnWindow(saver); break;
    case HackTarget::Root:
        if (!adoptWindow(saver, saver.root)) return 1;
        break;
    case HackTarget::GivenWindow:
        if (!adoptWindow(saver, static_cast<Window>(options.windowId))) {
            std::fprintf(stderr, "orlivane: there is no window 0x%lx on this display\n",
                         static_cast<unsigned long>(options.windowId));
            return 1;
        }
        break;
    }
    saver.surface = cairo_xlib_surface_create(display, saver.window, saver.visual, saver.width, saver.height);
    saver.gc = XCreateGC(display, saver.window, 0, nullptr);
    saver.directUpload = picturesFormat(display, saver.visual, saver.depth);
    layOut(saver);
    saver.state.lastCursorPos = pointerNow(saver);
    armTimer(saver, saver.state.services.localTime());
    // A window of its own is painted when it is first exposed; one that
    // exists already is painted at once.
    if (!saver.ownsWindow) paintAll(saver);

    const int connection = ConnectionNumber(display);
    while (!saver.ended) {
        while (!saver.ended && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            dispatch(saver, event);
        }
        checkWindow(saver);
        if (saver.ended) break;
        const long long wait = millisecondsUntil(saver.nextTick);
        if (wait <= 0) {
            onTick(saver);
            checkWindow(saver);
            continue;
        }
        pollfd ready{connection, POLLIN, 0};
        poll(&ready, 1, static_cast<int>(wait));
    }
    release(saver);
    return saver.exitCode;
}
