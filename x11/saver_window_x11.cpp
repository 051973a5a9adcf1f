#include "x11/saver_window_x11.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "build_config.h"
#include "cairo/fps_overlay_cairo.h"
#include "core/saver/fps_meter.h"
#include "core/saver/host_driver.h"
#include "posix/clock_posix.h"
#include "posix/tick_loop_posix.h"
#include "x11/monitors_x11.h"
#include "x11/visual_x11.h"
#include "x11/window_surface_x11.h"
#include "core/saver/saver_state.h"
#include "core/tick/tick_plan.h"
#include "cairo/cairo_canvas_cairo.h"
#include "core/picture/damage.h"
#include "cairo/surfaces_cairo.h"
#include "x11/frame_parts_x11.h"

namespace {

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
    // The size of the last ConfigureNotify not yet carried out: a storm of
    // them is drawn once, at the size it ends with.
    bool resizePending = false;
    int pendingWidth = 0;
    int pendingHeight = 0;
    bool exposedMeanwhile = false;  // an exposure to paint once the queue is drained
    cairo_surface_t* surface = nullptr;  // the window's, for the frames (openWindowSurface)
    ColormapDrawing colormapDrawing;     // where the window takes its colours from a colormap
    // The frames' pixels go to the window from the part buffer, rectangle
    // by rectangle, with MIT-SHM or XPutImage when the window's format is
    // that of the pictures: Cairo would upload a whole image for any part
    // of it. Other windows get them through Cairo.
    bool directUpload = false;
    PartBuffer parts;
    GC gc = nullptr;
    SaverSettings settings{};
    SaverState state;
    HackGeometry geometry;       // of its own window, when given
    HackVisual visualAsked;      // for its own window
    Colormap colormap = None;    // its own window's, for a visual that is not the screen's
    Colormap windowColormap = None;  // the colormap of the window it draws into
    bool showFps = false;
    FpsMeter fps;
    Atom wmProtocols = None;
    Atom wmDeleteWindow = None;
    bool hadFocus = false;
    SaverEnd end;
    timespec nextTick{};
    int32_t armedDelayMs = 0;  // the driver's, for its timer's kind
    // The dials were drawn for this day while the window was being mapped,
    // and no frame has been painted since.
    bool dialsAhead = false;
    ClockTime dialsDay{};
};

// Input ends the saver in its own full-screen window, and q or Escape its
// own resizable one; drawn into a window someone else made, it ignores
// input as xscreensaver's hacks do.
InputRole inputRole(const X11Saver& saver) {
    switch (saver.target) {
    case HackTarget::FullScreen: return InputRole::EndsOnInput;
    case HackTarget::OwnWindow: return InputRole::OwnWindow;
    default: return InputRole::Ignores;
    }
}

bool inputCloses(const X11Saver& saver) { return inputRole(saver) == InputRole::EndsOnInput; }

void end(X11Saver& saver, int exitCode) { endSaver(saver.end, exitCode); }

void take(X11Saver& saver, const SaverInput& input) {
    if (inputEnds(inputRole(saver), saver.state.pointer, input)) end(saver, 0);
}

// The next tick after the tick plan's delay, counted on the monotonic
// clock, which no change of the wall clock moves.
void armTimer(X11Saver& saver, int32_t delayMs) { saver.nextTick = monotonicDueIn(delayMs); }

TickSize sizeOf(const X11Saver& saver) { return TickSize{saver.width, saver.height}; }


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

void layOut(X11Saver& saver) {
    layOutWindow(cairoCanvas(), saver.state, saver.width, saver.height, viewportsOf(saver));
}

// What no monitor shows (where monitors of different sizes leave a corner
// of the screen, or a clock was before the layout changed), black. Only the
// windows over every monitor have such parts: the root, with the screen's
// default colormap, whose black pixel this is, or its own full-screen
// window, of the default visual too or of a TrueColor one with a colormap
// of its own, where black is 0.
void paintUncovered(X11Saver& saver) {
    if (saver.state.uncovered.empty()) return;
    std::vector<XRectangle> parts;
    for (const ScreenRect& r : saver.state.uncovered)
        parts.push_back(XRectangle{static_cast<short>(r.x), static_cast<short>(r.y),
                                   static_cast<unsigned short>(r.width), static_cast<unsigned short>(r.height)});
    cairo_surface_flush(saver.surface);
    XSetForeground(saver.display, saver.gc, saver.colormap != None ? 0 : BlackPixel(saver.display, saver.screen));
    XFillRectangles(saver.display, saver.window, saver.gc, parts.data(), static_cast<int>(parts.size()));
}

void paintAll(X11Saver& saver);

// The monitors changed while the screen kept its size: a new layout when
// the clocks would go elsewhere, else nothing (a change of something else
// also reconfigures the root).
void followMonitors(X11Saver& saver) {
    const std::vector<Viewport> viewports = viewportsOf(saver);
    bool same = viewports.size() == saver.state.clocks.size();
    for (size_t i = 0; same && i < viewports.size(); ++i)
        same = viewports[i].rect == saver.state.clocks[i].rect &&
               viewports[i].caption == saver.state.clocks[i].caption;
    if (same) return;
    layOut(saver);
    paintAll(saver);
}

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

// The part buffer for the window's size, made again for a new size. A
// window shown reduced has no need of one.
bool partBufferReady(X11Saver& saver) {
    const int rows = partBufferRows(saver.width, saver.height);
    if (saver.parts.pixels && saver.parts.width == saver.width && saver.parts.rows == rows) return true;
    const PartSending wanted = saver.directUpload ? PartSending::SharedMemory : PartSending::Memory;
    return openPartBuffer(saver.parts, saver.display, saver.visual, saver.width, rows, wanted);
}

// Where the part buffer's rectangles go: the window, with MIT-SHM or
// XPutImage, or its Cairo surface.
PartTarget partTarget(const X11Saver& saver) { return PartTarget{saver.window, saver.gc, saver.surface}; }

void paint(X11Saver& saver, bool whole, const ClockTime& time);

// The driver's port: the window's size, the poll loop's due time, and each
// clock's frame sent through the part buffer (or reduced through Cairo).
struct X11Port final : TickPort, FramePort {
    explicit X11Port(X11Saver& s) : saver(s) {}
    X11Saver& saver;
    IntRect fpsBox{0, 0, 0, 0};
    bool fpsCovered = false;  // whether a frame was sent over the -fps overlay

    TickSize drawingArea() override { return sizeOf(saver); }
    void armTimer(int32_t delayMs) override { ::armTimer(saver, delayMs); }
    void layOut() override { ::layOut(saver); }
    void paint(bool whole, const ClockTime& now) override { ::paint(saver, whole, now); }
    // What the screen shows of a clock not sent (an exposure left black,
    // the stripes before one that failed) is no frame of its: the next tick
    // sends it whole.
    Presented present(ClockView& clock, const FramePlan& plan) override {
        if (reducedForScreen(clock.surfaces)) {
            if (!composeFrame(cairoCanvas(), clock.surfaces, plan)) return Presented::Lost;
            std::vector<IntRect> shown;
            shownParts(clock, IntRect{0, 0, clock.rect.width, clock.rect.height}, shown);
            presentFrameParts(saver.surface, clock.surfaces, clock.rect.x, clock.rect.y, clock.rect.width,
                              clock.rect.height, shown);
            fpsCovered = true;
            return Presented::Shown;
        }
        if (!partBufferReady(saver)) return Presented::Lost;
        const bool sent = sendFrameParts(cairoCanvas(), saver.parts, partTarget(saver), clock, plan);
        for (const IntRect& part : plan.region.rects) {
            const IntRect shown{clock.rect.x + part.x, clock.rect.y + part.y, part.width, part.height};
            fpsCovered = fpsCovered || !isEmptyRect(intersectRect(shown, fpsBox));
        }
        return sent ? Presented::Shown : Presented::Lost;
    }
};

// Composes every clock's frame for `time` and shows it: all of it when the
// window needs it (first shown, exposed, resized), else only the bands of
// rectangles the changed items cross, old and new, composed and sent a
// stripe at a time (the whole clock when the dial or the caption changes).
// A clock shown reduced (a preview, a small window's enlarged pictures) is
// composed and reduced whole. Nothing of a clock is sent where another
// clock's monitor overlaps its own (shownParts). Each clock's record says what its screen
// shows only once its frame is there: a clock that could not be composed
// (no memory to compose in) keeps its change for the next tick.
void paint(X11Saver& saver, bool whole, const ClockTime& time) {
    if (!saver.surface || saver.end.ended) return;
    SaverState& state = saver.state;
    if (saver.dialsAhead) {
        saver.dialsAhead = false;
        const ClockTime& d = saver.dialsDay;
        if (d.year != time.year || d.month != time.month || d.day != time.day) markDialsDirty(state);
    }
    if (whole) paintUncovered(saver);
    // The -fps overlay is drawn again where the frame covered it, and when
    // its figures change.
    const IntRect fpsBox = saver.showFps ? fpsOverlayBox(saver.width, saver.height) : IntRect{0, 0, 0, 0};
    bool fpsCovered = whole;
    const PartTarget target = partTarget(saver);
    X11Port port(saver);
    port.fpsBox = fpsBox;
    for (size_t i = 0; i < state.clocks.size() && state.hasSurfaces(); ++i)
        presentClock(state, port, state.clocks[i], time, whole);
    fpsCovered = fpsCovered || port.fpsCovered;
    sendQueuedParts(saver.parts, target);
    if (saver.showFps) {
        const bool newFigures = fpsFrameDrawn(saver.fps, monotonicMicroseconds());
        if (newFigures || fpsCovered) drawFpsOverlay(saver.surface, saver.width, saver.height, saver.fps.text);
    }
    cairo_surface_flush(saver.surface);
    XFlush(saver.display);
}

// The whole window at the time now (an exposure, a new size or layout).
void paintAll(X11Saver& saver) {
    if (!saver.surface || saver.end.ended) return;
    const ClockTime now = saver.state.services.now();
    paint(saver, true, now);
}

// --- one handler per event ---------------------------------------------------

void onExpose(X11Saver& saver, const XExposeEvent& e) {
    // Painted once the events that arrived are handled: a resize among them
    // paints the whole window anyway, at its last size.
    if (e.window == saver.window && e.count == 0) saver.exposedMeanwhile = true;
}

void onMap(X11Saver& saver, const XMapEvent& e) {
    if (e.window != saver.window) return;
    // Keys reach the window that has the focus; losing it ends the saver.
    if (inputCloses(saver)) XSetInputFocus(saver.display, saver.window, RevertToParent, CurrentTime);
}

// Once the events that had arrived are all handled: the last size the
// window was given gets new pictures, drawn for it alone, not for every
// size a quick run of resizes passed through; else an exposure is painted.
// False when there was nothing to do.
bool paintPending(X11Saver& saver) {
    if (!saver.resizePending && !saver.exposedMeanwhile) return false;
    const bool resized =
        saver.resizePending && (saver.pendingWidth != saver.width || saver.pendingHeight != saver.height);
    const bool exposed = saver.exposedMeanwhile;
    saver.resizePending = false;
    saver.exposedMeanwhile = false;
    if (!resized) {
        // Moved or restacked only, or exposed.
        if (exposed) paintAll(saver);
        return exposed;
    }
    saver.width = saver.pendingWidth;
    saver.height = saver.pendingHeight;
    saver.surface = resizeWindowSurface(saver.colormapDrawing, saver.surface, saver.width, saver.height);
    layOut(saver);
    paintAll(saver);
    return true;
}

void onConfigure(X11Saver& saver, XEvent& event) {
    const XConfigureEvent& e = event.xconfigure;
    // The root's size and the monitors go together: Xlib's idea of the
    // screen's size follows only when told.
    if (e.window == saver.root) XRRUpdateConfiguration(&event);
    const bool overMonitors = saver.target == HackTarget::FullScreen || saver.target == HackTarget::Root;
    const bool sameSize = e.width == saver.width && e.height == saver.height;
    if (e.window == saver.window) {
        // The root drawn on directly: a change of monitors at the same size
        // moves the clocks all the same. A new size waits until the queue
        // is drained (paintPending).
        if (sameSize && e.window == saver.root) {
            followMonitors(saver);
        } else {
            saver.resizePending = true;
            saver.pendingWidth = e.width;
            saver.pendingHeight = e.height;
        }
    } else if (e.window == saver.root && overMonitors) {
        // Monitors came, went or changed: the window covers the new screen
        // and its clocks are laid out again when it has been resized, or
        // now when its size stays.
        if (sameSize)
            followMonitors(saver);
        else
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

// A resizable window closes on q or Escape, as xscreensaver's hacks do.
void onKeyPress(X11Saver& saver, XKeyEvent& e) {
    const KeySym key = XLookupKeysym(&e, 0);
    take(saver, SaverInput{SaverInput::Kind::Key, key == XK_q || key == XK_Q || key == XK_Escape});
}

// X numbers the buttons as the input rule does: the wheel is 4 to 7.
void onButtonPress(X11Saver& saver, const XButtonEvent& e) {
    take(saver, SaverInput{SaverInput::Kind::Button, false, static_cast<int>(e.button)});
}

// Measured on the server's time of the event: the reports of one movement
// may reach the saver all at once, after a paint.
void onMotion(X11Saver& saver, const XMotionEvent& e) {
    take(saver, SaverInput{SaverInput::Kind::Motion, false, 0, CursorPoint{e.x_root, e.y_root},
                           static_cast<uint32_t>(e.time)});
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
    take(saver, SaverInput{SaverInput::Kind::FocusLost});
}

void onClientMessage(X11Saver& saver, const XClientMessageEvent& e) {
    if (e.message_type == saver.wmProtocols && static_cast<Atom>(e.data.l[0]) == saver.wmDeleteWindow)
        take(saver, SaverInput{SaverInput::Kind::Close});
}

void dispatch(X11Saver& saver, XEvent& e) {
    switch (e.type) {
    case Expose: onExpose(saver, e.xexpose); break;
    case MapNotify: onMap(saver, e.xmap); break;
    case ConfigureNotify: onConfigure(saver, e); break;
    case DestroyNotify: onDestroy(saver, e.xdestroywindow); break;
    case KeyPress: onKeyPress(saver, e.xkey); break;
    case ButtonPress: onButtonPress(saver, e.xbutton); break;
    case MotionNotify: onMotion(saver, e.xmotion); break;
    case FocusIn: onFocusIn(saver, e.xfocus); break;
    case FocusOut: onFocusOut(saver, e.xfocus); break;
    case ClientMessage: onClientMessage(saver, e.xclient); break;
    default: partsEvent(saver.parts, e); break;
    }
}

// The timer tick, the driver's (runTick) at one reading of the clock.
void onTick(X11Saver& saver) {
    X11Port port(saver);
    runTick(saver.state, port, pollTickTimer, saver.armedDelayMs);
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

// The poll loop's port. Xlib reads the connection itself (XPending,
// XNextEvent), so the wait needs nothing readied and nothing read after.
struct X11LoopPort final : TickLoopPort {
    explicit X11LoopPort(X11Saver& s) : saver(s) {}
    X11Saver& saver;
    bool dispatchQueued() override {
        while (!saver.end.ended && XPending(saver.display) > 0) {
            XEvent event;
            XNextEvent(saver.display, &event);
            dispatch(saver, event);
        }
        return true;
    }
    bool paintPending() override { return ::paintPending(saver); }
    bool ended() override {
        checkWindow(saver);
        return saver.end.ended;
    }
    void tick() override {
        onTick(saver);
        checkWindow(saver);
    }
    Wait beginWait() override { return Wait::Ready; }
    bool endWait(const std::vector<pollfd>&, int) override { return true; }
};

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
    // -geometry places and sizes a resizable window of its own, as X reads
    // it: an offset after '-' counts from the right or bottom edge.
    const HackGeometry& g = saver.geometry;
    int x = 0, y = 0;
    if (!fullScreen && g.sizeGiven) {
        saver.width = g.width;
        saver.height = g.height;
    }
    if (!fullScreen && g.positionGiven) {
        x = g.fromRight ? DisplayWidth(d, saver.screen) - saver.width - g.x : g.x;
        y = g.fromBottom ? DisplayHeight(d, saver.screen) - saver.height - g.y : g.y;
    }
    std::string warning;
    const ChosenVisual chosen = chooseVisual(d, saver.screen, saver.visualAsked, &warning);
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
    saver.visual = chosen.visual;
    saver.depth = chosen.depth;
    unsigned long mask = CWBackPixel | CWOverrideRedirect | CWEventMask;
    saver.windowColormap = DefaultColormap(d, saver.screen);
    if (!chosen.isDefault) {
        // Another visual needs a colormap and a border of its own.
        saver.colormap = XCreateColormap(d, saver.root, chosen.visual, AllocNone);
        saver.windowColormap = saver.colormap;
        attributes.colormap = saver.colormap;
        attributes.border_pixel = 0;
        attributes.background_pixel = 0;  // black on TrueColor
        mask |= CWColormap | CWBorderPixel;
    }
    saver.window = XCreateWindow(d, saver.root, x, y, static_cast<unsigned>(saver.width),
                                 static_cast<unsigned>(saver.height), 0, saver.depth, InputOutput, saver.visual, mask,
                                 &attributes);
    saver.ownsWindow = true;
    nameWindow(saver);
    if (!fullScreen && (g.sizeGiven || g.positionGiven)) {
        XSizeHints hints{};
        hints.flags = (g.sizeGiven ? USSize : 0) | (g.positionGiven ? USPosition : 0);
        hints.x = x;
        hints.y = y;
        hints.width = saver.width;
        hints.height = saver.height;
        XSetWMNormalHints(d, saver.window, &hints);
    }
    if (fullScreen) {
        Cursor cursor = invisibleCursor(d, saver.window);
        XDefineCursor(d, saver.window, cursor);
        XFreeCursor(d, cursor);
        // The root's size follows the monitors.
        XSelectInput(d, saver.root, StructureNotifyMask);
    } else {
        XSetWMProtocols(d, saver.window, &saver.wmDeleteWindow, 1);
    }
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
    saver.windowColormap = attributes.colormap;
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

// The surface the frames are drawn onto, for the window's visual; false
// (with the line saying so) when the window's colormap gives no colours.
bool openSurface(X11Saver& saver) {
    XWindowAttributes attributes{};
    attributes.visual = saver.visual;
    attributes.depth = saver.depth;
    attributes.colormap = saver.windowColormap;
    attributes.width = saver.width;
    attributes.height = saver.height;
    char name[48];
    if (saver.window == saver.root)
        std::snprintf(name, sizeof name, "the root window");
    else if (saver.ownsWindow)
        std::snprintf(name, sizeof name, "its own window");
    else
        std::snprintf(name, sizeof name, "window 0x%lx", static_cast<unsigned long>(saver.window));
    std::string message, warning;
    saver.surface =
        openWindowSurface(saver.colormapDrawing, saver.display, saver.window, attributes, name, &message, &warning);
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
    if (!saver.surface) std::fprintf(stderr, "%s\n", message.c_str());
    return saver.surface != nullptr;
}

void release(X11Saver& saver) {
    releaseClocks(cairoCanvas(), saver.state);
    saver.state.clocks.clear();
    closePartBuffer(saver.parts);
    closeWindowSurface(saver.colormapDrawing, saver.surface);
    saver.surface = nullptr;
    if (saver.gc) XFreeGC(saver.display, saver.gc);
    saver.gc = nullptr;
    if (saver.ownsWindow && saver.window != None) XDestroyWindow(saver.display, saver.window);
    if (saver.colormap != None) XFreeColormap(saver.display, saver.colormap);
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
    saver.geometry = options.geometry;
    saver.visualAsked = options.visual;
    saver.showFps = options.showFps;
    saver.wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
    saver.wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    saver.state.saverMode = options.preview ? SaverMode::Preview : SaverMode::FullScreen;
    saver.state.settings = &saver.settings;
    saver.state.services = services;
    saver.state.enlargement = PictureEnlargement::ToShorterSide;
    saver.state.framesKept = FrameKept::WhenReduced;
    saver.state.dpi = x11CaptionDpi(display, saver.screen);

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
    if (!openSurface(saver)) {
        release(saver);
        return 1;
    }
    saver.gc = XCreateGC(display, saver.window, 0, nullptr);
    saver.directUpload = picturesFormat(display, saver.visual, saver.depth);
    layOut(saver);
    watchPointerFrom(saver.state.pointer, pointerNow(saver));
    X11Port port(saver);
    const ClockTime started = startTicking(saver.state, port, pollTickTimer, saver.armedDelayMs);
    // A window of its own is painted when it is first exposed; one that
    // exists already is painted at once. Its own is mapped only now: the
    // round trips above would each wait while the server maps it and
    // paints its background (33 MB of black at 3840 x 2160).
    if (saver.ownsWindow) {
        XMapRaised(display, saver.window);
        XFlush(display);
        // The dials are drawn while the server maps the window, paints its
        // background and sends the exposure.
        saver.dialsDay = started;
        for (ClockView& clock : saver.state.clocks)
            drawDialAhead(cairoCanvas(), clock.surfaces,
                          planFrame(clock.surfaces, saver.settings, saver.state.services, saver.dialsDay,
                                    clock.caption, true));
        saver.dialsAhead = true;
    } else {
        paintAll(saver);
    }

    X11LoopPort loopPort(saver);
    TickLoop loop;
    loop.descriptors = {ConnectionNumber(display)};
    loop.due = &saver.nextTick;
    loop.fps = &saver.fps;
    runTickLoop(loop, loopPort);
    release(saver);
    return saver.end.exitCode;
}
