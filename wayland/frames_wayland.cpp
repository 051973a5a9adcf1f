// The Wayland panes' frames: each clock's change composed straight into a
// free shm buffer of its pane, which first gets what it missed, then
// attached, damaged where it changed and committed, one frame at a time as
// the compositor's frame callbacks allow.
#include "wayland/panes_wayland.h"

#include <cairo.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "cairo/cairo_canvas_cairo.h"
#include "cairo/surfaces_cairo.h"
#include "core/picture/damage.h"
#include "wayland/host_wayland.h"

namespace {

// The frame of one clock for `time`, composed straight into the buffer to
// be attached, where it changes against what the screen shows: the bands of
// rectangles the changed items cross, as the X11 host composes them. The
// buffer is first brought up to the frame the screen shows, where it missed
// it, by copies from the buffer attached last; with none attached since the
// layout it gets the whole frame. No whole frame is kept besides the
// buffers, except for a picture shown reduced, which is composed whole (its
// plan's region) and reduced into the buffer. Gives the plan and the
// rectangles that differ from the frame the screen shows, in the buffer's
// pixels: none when nothing changed, or when nothing could be composed
// (the screen keeps what it shows, and a later tick sends the change).
struct FrameChange {
    FramePlan plan;
    bool composed = false;
    std::vector<IntRect> rects;
};

FrameChange drawFrameChange(Pane& pane, ShmBuffer& buffer, ClockView& clock, const SaverSettings& settings,
                            const FrameServices& services, const ClockTime& time) {
    ClockSurfaces& surfaces = clock.surfaces;
    const bool source = pane.shown && pane.shown != &buffer;
    FrameChange change;
    change.plan = planFrame(surfaces, settings, services, time, clock.caption, !buffer.missed.empty() && !source);
    const FramePlan& plan = change.plan;
    if (plan.region.rects.empty()) return change;
    if (shownReduced(surfaces)) {
        // Without the memory for its frame the screen keeps what it shows.
        if (!composeFrame(cairoCanvas(), surfaces, plan)) return change;
        presentFrameTo(buffer.image(), surfaces, pane.originX, pane.originY, surfaces.clientWidth,
                       surfaces.clientHeight);
        change.composed = true;
        change.rects = {IntRect{0, 0, buffer.width(), buffer.height()}};
        return change;
    }
    if (source)
        for (const IntRect& part : buffer.missed) presentImagePart(buffer.image(), pane.shown->image(), 0, 0, part);
    CanvasSurface* target = cairoCanvas().surfaceOver(buffer.image(), -pane.originX, -pane.originY);
    change.composed = composeFrame(cairoCanvas(), surfaces, plan, target, plan.region.rects.data(),
                                   static_cast<int>(plan.region.rects.size()));
    cairoCanvas().deleteSurface(target);
    cairo_surface_flush(buffer.image());
    if (!change.composed) return change;
    // The plan's rectangles are the clock's; the buffer holds the part of
    // it that its output mirrors.
    const IntRect whole{0, 0, buffer.width(), buffer.height()};
    for (const IntRect& r : plan.region.rects) {
        const IntRect part = intersectRect(IntRect{r.x + pane.originX, r.y + pane.originY, r.width, r.height}, whole);
        if (!isEmptyRect(part)) change.rects.push_back(part);
    }
    return change;
}

ShmBuffer* freeBuffer(Pane& pane) {
    for (auto& buffer : pane.buffers)
        if (buffer && !buffer->busy) return buffer.get();
    return nullptr;
}

void onFrameDone(void* data, wl_callback*, uint32_t) {
    Pane& pane = *static_cast<Pane*>(data);
    pane.frameCallback.reset();
    if (pane.paintWanted) paintPane(*pane.saver, pane);
}

const wl_callback_listener frameListener = {onFrameDone};

}  // namespace

// What changed is drawn in the frame, copied into a free buffer together
// with what that buffer missed while the other one was shown, and only the
// change is damaged. The clock's record says so once the buffer is
// attached.

void paintPane(WaylandSaver& saver, Pane& pane, const ClockTime* tickTime) {
    const size_t index = indexOf(saver, &pane);
    if (saver.end.ended || !pane.configured || index >= saver.state.clocks.size()) return;
    if (pane.frameCallback) {
        pane.paintWanted = true;
        return;
    }
    ShmBuffer* buffer = freeBuffer(pane);
    if (!buffer) {
        pane.paintWanted = true;
        return;
    }
    pane.paintWanted = false;
    ClockView& clock = saver.state.clocks[index];
    if (!clock.surfaces.faceSurface) return;
    const ClockTime time = tickTime ? *tickTime : saver.state.services.now();
    const FrameChange drawn = drawFrameChange(pane, *buffer, clock, saver.settings, saver.state.services, time);
    // Nothing changed: the buffer on the screen holds this frame already. A
    // free buffer that missed something is brought up to date with the
    // next change, when it is attached.
    if (drawn.plan.region.rects.empty()) frameSent(clock.surfaces, drawn.plan);
    if (!drawn.composed) return;
    const std::vector<IntRect>& change = drawn.rects;
    buffer->missed.clear();
    for (auto& other : pane.buffers)
        if (other && other.get() != buffer)
            other->miss(change);

    wl_surface_attach(pane.surface, buffer->buffer(), 0, 0);
    buffer->busy = true;
    pane.shown = buffer;
    // The compositor shows the other buffer's picture until now: only the
    // change differs from it.
    if (wl_surface_get_version(pane.surface) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
        for (const IntRect& part : change)
            wl_surface_damage_buffer(pane.surface, part.x, part.y, part.width, part.height);
    } else {
        // A compositor before wl_surface version 4 takes damage in its
        // logical pixels only: the whole surface then.
        wl_surface_damage(pane.surface, 0, 0, INT32_MAX, INT32_MAX);
    }
    pane.frameCallback.reset(wl_surface_frame(pane.surface));
    wl_callback_add_listener(pane.frameCallback, &frameListener, &pane);
    wl_surface_commit(pane.surface);
    frameSent(clock.surfaces, drawn.plan);
}

void paintAll(WaylandSaver& saver, const ClockTime* tickTime) {
    for (auto& pane : saver.panes) paintPane(saver, *pane, tickTime);
}
