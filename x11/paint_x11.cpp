// The X11 host's layout and frames: the clocks laid out over the monitors
// (or the window), the parts no monitor shows painted black, and each
// tick's frames composed where they changed and sent through the part
// buffer (or reduced whole through Cairo), with the -fps overlay over
// them. X11Port is the host driver's port for the tick and the frames.
#include <X11/Xlib.h>

#include <vector>

#include "cairo/cairo_canvas_cairo.h"
#include "cairo/fps_overlay_cairo.h"
#include "cairo/surfaces_cairo.h"
#include "core/picture/damage.h"
#include "posix/clock_posix.h"
#include "x11/frame_parts_x11.h"
#include "x11/host_x11.h"
#include "x11/monitors_x11.h"

namespace {

// The next tick after the tick plan's delay, counted on the monotonic
// clock, which no change of the wall clock moves.
void armTimer(X11Saver& saver, int32_t delayMs) { saver.nextTick = monotonicDueIn(delayMs); }

TickSize sizeOf(const X11Saver& saver) { return TickSize{saver.width, saver.height}; }

// The clocks of the window: one per monitor over the whole screen (its own
// full-screen window and the root window start at the screen's origin),
// else one over the window.
std::vector<Viewport> viewportsOf(X11Saver& saver) {
    if (saver.target == HackTarget::FullScreen || saver.target == HackTarget::Root)
        return layoutViewports(x11ScreenRect(saver.display, saver.screen), x11Monitors(saver.display, saver.screen));
    return {Viewport{ScreenRect{0, 0, saver.width, saver.height}, true}};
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

}  // namespace

void layOut(X11Saver& saver) {
    layOutWindow(cairoCanvas(), saver.state, saver.width, saver.height, viewportsOf(saver));
}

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

TickSize X11Port::drawingArea() { return sizeOf(saver); }
void X11Port::armTimer(int32_t delayMs) { ::armTimer(saver, delayMs); }
void X11Port::layOut() { ::layOut(saver); }
void X11Port::paint(bool whole, const ClockTime& now) { ::paint(saver, whole, now); }

// What the screen shows of a clock not sent (an exposure left black, the
// stripes before one that failed) is no frame of its: the next tick sends
// it whole.
Presented X11Port::present(ClockView& clock, const FramePlan& plan) {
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
