// The Wayland panes' frames: each clock's change composed straight into a
// free shm buffer of its pane, which first gets what it missed, then
// attached, damaged where it changed and committed, one frame at a time as
// the compositor's frame callbacks allow. The host driver plans each
// clock's frame and keeps its record (presentClock); the pane's port here
// knows which buffer it fills and what that buffer missed.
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

ShmBuffer* freeBuffer(Pane& pane) {
    for (auto& buffer : pane.buffers)
        if (buffer && !buffer->busy) return buffer.get();
    return nullptr;
}

// One paint of a pane, as the driver's FramePort: each clock's frame is
// composed straight into the free buffer to be attached, where it changes
// against what the screen shows (the bands of rectangles the changed
// items cross, as the X11 host composes them). The buffer is first brought
// up to the frame the screen shows, where it missed it, by copies from the
// buffer attached last; with none attached since the layout its frames
// are planned whole (wantsWhole). No whole frame is kept besides the
// buffers, except for a picture shown reduced, which is composed whole
// (its plan's region) and reduced into the buffer. A clock whose frame
// cannot be composed leaves the screen as it was (the buffer is not
// attached for it), so its record stays and the next tick sends the
// change.
struct PaneFrame final : FramePort {
    PaneFrame(Pane& p, ShmBuffer& b) : pane(p), buffer(b) {}
    Pane& pane;
    ShmBuffer& buffer;
    // Set once a clock's change is in the buffer: it is to be attached.
    bool composed = false;
    // Where the buffer differs from the frame the screen shows, in its
    // pixels: what is damaged, and what the other buffer misses.
    std::vector<IntRect> change;

    // The buffer attached last, which holds the frame the screen shows,
    // when that is not this one.
    ShmBuffer* source() const { return pane.shown && pane.shown != &buffer ? pane.shown : nullptr; }
    // The buffer missed part of the frame the screen shows and nothing
    // holds it to copy from.
    bool wantsWhole() const { return !buffer.missed.empty() && !source(); }

    Presented present(ClockView& clock, const FramePlan& plan) override {
        ClockSurfaces& surfaces = clock.surfaces;
        const IntRect whole{0, 0, buffer.width(), buffer.height()};
        if (shownReduced(surfaces)) {
            if (!composeFrame(cairoCanvas(), surfaces, plan)) return Presented::Untouched;
            presentFrameTo(buffer.image(), surfaces, pane.originX, pane.originY, surfaces.clientWidth,
                           surfaces.clientHeight);
            composed = true;
            change = {whole};
            return Presented::Shown;
        }
        bringUp();
        CanvasSurface* target = cairoCanvas().surfaceOver(buffer.image(), -pane.originX, -pane.originY);
        const bool drawn = composeFrame(cairoCanvas(), surfaces, plan, target, plan.region.rects.data(),
                                        static_cast<int>(plan.region.rects.size()));
        cairoCanvas().deleteSurface(target);
        cairo_surface_flush(buffer.image());
        // The plan's rectangles are the clock's; the buffer holds the part
        // of it that its output shows.
        std::vector<IntRect> parts;
        for (const IntRect& r : plan.region.rects) {
            const IntRect part =
                intersectRect(IntRect{r.x + pane.originX, r.y + pane.originY, r.width, r.height}, whole);
            if (!isEmptyRect(part)) parts.push_back(part);
        }
        if (!drawn) {
            // Whatever a failed compose left there is no frame's.
            buffer.miss(parts);
            return Presented::Untouched;
        }
        composed = true;
        change.insert(change.end(), parts.begin(), parts.end());
        return Presented::Shown;
    }

private:
    bool broughtUp_ = false;
    void bringUp() {
        if (broughtUp_) return;
        broughtUp_ = true;
        if (ShmBuffer* from = source())
            for (const IntRect& part : buffer.missed) presentImagePart(buffer.image(), from->image(), 0, 0, part);
    }
};

void onFrameDone(void* data, wl_callback*, uint32_t) {
    Pane& pane = *static_cast<Pane*>(data);
    pane.frameCallback.reset();
    if (pane.paintWanted) paintPane(*pane.saver, pane);
}

const wl_callback_listener frameListener = {onFrameDone};

}  // namespace

// The driver presents the clock's frame into a free buffer, and the
// buffer goes to the compositor, damaged where it changed, before this
// returns: a clock's record, which the driver writes as its present
// succeeds, says what the screen shows from this commit on.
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
    PaneFrame frame(pane, *buffer);
    // Nothing changed: the buffer on the screen holds this frame already.
    // A free buffer that missed something is brought up to date with the
    // next change, when it is attached.
    presentClock(saver.state, frame, clock, time, frame.wantsWhole());
    if (!frame.composed) return;
    buffer->missed.clear();
    for (auto& other : pane.buffers)
        if (other && other.get() != buffer) other->miss(frame.change);

    wl_surface_attach(pane.surface, buffer->buffer(), 0, 0);
    buffer->busy = true;
    pane.shown = buffer;
    // The compositor shows the other buffer's picture until now: only the
    // change differs from it.
    if (wl_surface_get_version(pane.surface) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
        for (const IntRect& part : frame.change)
            wl_surface_damage_buffer(pane.surface, part.x, part.y, part.width, part.height);
    } else {
        // A compositor before wl_surface version 4 takes damage in its
        // logical pixels only: the whole surface then.
        wl_surface_damage(pane.surface, 0, 0, INT32_MAX, INT32_MAX);
    }
    pane.frameCallback.reset(wl_surface_frame(pane.surface));
    wl_callback_add_listener(pane.frameCallback, &frameListener, &pane);
    wl_surface_commit(pane.surface);
}

void paintAll(WaylandSaver& saver, const ClockTime* tickTime) {
    for (auto& pane : saver.panes) paintPane(saver, *pane, tickTime);
}
