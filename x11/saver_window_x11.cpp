// The X11 host's run: the saver record set up from the command line, the
// window made or adopted, the first frame (its own window's dials drawn
// while the server maps it), then the poll loop over the connection and
// the tick's timer until the saver ends; and Xlib's error handlers, which
// never end the process on an error from a window that went away. The
// parts are window_x11 (the window and its surface), events_x11 (the
// events and input) and paint_x11 (the layout and the frames).
#include "x11/saver_window_x11.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "cairo/cairo_canvas_cairo.h"
#include "posix/clock_posix.h"
#include "posix/tick_loop_posix.h"
#include "x11/host_x11.h"
#include "x11/monitors_x11.h"

// Set by the error handler; the loop then asks whether its window is still
// there. Xlib's own handler would end the process with exit code 1.
bool xErrorSeen = false;

namespace {

int onXError(Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}

int onXIOError(Display*) {
    std::fputs("orlivane: lost the connection to the X display\n", stderr);
    _exit(1);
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
