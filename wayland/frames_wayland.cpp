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

// Rectangles damaged per frame: two frames' worth, as the compositor adds
// them up, stay well under the 20 past which wlroots takes their bounds.
constexpr size_t damagedRectsPerFrame = 4;

ShmBuffer* freeBuffer(Pane& pane) {
    for (auto& buffer : pane.buffers)
        if (buffer && !buffer->busy) return buffer.get();
    return nullptr;
}

// One paint of a pane, as the driver's FramePort: each of its clocks'
// frames is composed where it changes against what the screen shows (the
// bands of rectangles the changed items cross, as the X11 host composes
// them). The buffer is first brought up to the frame the screen shows,
// where it missed it, by copies from the buffer attached last; with none
// attached since the layout its frames are planned whole (wantsWhole). No
// whole frame is kept besides the buffers, except for a picture shown
// reduced, which is composed whole (its plan's region) and reduced into
// the buffer where it is shown. A clock whose frame cannot be composed
// leaves the screen as it was (the buffer is not attached for it), so its
// record stays and the next tick sends the change.
//
// A clock that fills the buffer is composed straight into it. One that
// does not (the clock of an output this one lies inside or overlaps, or
// its own with overlaid parts) is composed as the X11 host composes its
// clocks, a stripe of bands at a time in a picture of the stripe's
// bounds, and only its shown parts inside the buffer are copied in: a
// band cut where it crosses an item, by the buffer's edge or an overlaid
// part, would not give that item's pixels.
struct PaneFrame final : FramePort {
    PaneFrame(Pane& p, ShmBuffer& b) : pane(p), buffer(b) {}
    Pane& pane;
    ShmBuffer& buffer;
    const PanePart* part = nullptr;  // the clock's place in the pane, for the present to come
    // Set once a clock's change is in the buffer: it is to be attached.
    bool composed = false;
    // Where the buffer differs from the frame the screen shows, in its
    // pixels: what is damaged, and what the other buffer misses.
    std::vector<IntRect> change;

    // The buffer attached last, which holds the frame the screen shows,
    // when that is not this one.
    ShmBuffer* source() const { return pane.lastAttached && pane.lastAttached != &buffer ? pane.lastAttached : nullptr; }
    // The buffer missed part of the frame the screen shows and nothing
    // holds it to copy from.
    bool wantsWhole() const { return !buffer.missed.empty() && !source(); }

    Presented present(ClockView& clock, const FramePlan& plan) override {
        ClockSurfaces& surfaces = clock.surfaces;
        const int x = part->originX, y = part->originY;
        const IntRect whole{0, 0, buffer.width(), buffer.height()};
        const bool fills = x == 0 && y == 0 && clock.overlaid.empty() && surfaces.clientWidth == buffer.width() &&
                           surfaces.clientHeight == buffer.height();
        // Its parts in the buffer, in the clock's pixels.
        std::vector<IntRect> shown;
        shownParts(clock, intersectRect(IntRect{0, 0, surfaces.clientWidth, surfaces.clientHeight},
                                        IntRect{-x, -y, buffer.width(), buffer.height()}),
                   shown);
        if (reducedForScreen(surfaces)) {
            if (!composeFrame(cairoCanvas(), surfaces, plan)) return Presented::Untouched;
            if (fills) {
                presentFrameTo(buffer.image(), surfaces, 0, 0, surfaces.clientWidth, surfaces.clientHeight);
                change = {whole};
            } else {
                // The reduced frame is whole: its parts are copied as they are.
                bringUp();
                presentFrameParts(buffer.image(), surfaces, x, y, surfaces.clientWidth, surfaces.clientHeight, shown);
                changed(shown);
            }
            composed = true;
            return Presented::Shown;
        }
        bringUp();
        if (!fills) return presentInStripes(clock, plan, shown);
        CanvasSurface* target = cairoCanvas().surfaceOver(buffer.image(), 0, 0);
        const bool drawn = composeFrame(cairoCanvas(), surfaces, plan, target, plan.region.rects.data(),
                                        static_cast<int>(plan.region.rects.size()));
        cairoCanvas().deleteSurface(target);
        cairo_surface_flush(buffer.image());
        if (!drawn) return Presented::Untouched;
        composed = true;
        changed(plan.region.rects);
        return Presented::Shown;
    }

private:
    bool broughtUp_ = false;
    void bringUp() {
        if (broughtUp_) return;
        broughtUp_ = true;
        if (ShmBuffer* from = source())
            for (const IntRect& missed : buffer.missed) presentImagePart(buffer.image(), from->image(), 0, 0, missed);
    }
    // Rectangles of the clock's in the buffer's pixels, as the change.
    void changed(const std::vector<IntRect>& rects) {
        const IntRect whole{0, 0, buffer.width(), buffer.height()};
        for (const IntRect& r : rects) {
            const IntRect moved =
                intersectRect(IntRect{r.x + part->originX, r.y + part->originY, r.width, r.height}, whole);
            if (!isEmptyRect(moved)) change.push_back(moved);
        }
    }
    // The plan's stripes that meet the clock's parts in the buffer
    // (`inBuffer`), composed and copied in where they meet them. A stripe
    // without memory to compose in, after others were copied, leaves part
    // of the frame in the buffer: no frame a record describes.
    Presented presentInStripes(ClockView& clock, const FramePlan& plan, const std::vector<IntRect>& inBuffer) {
        ClockSurfaces& surfaces = clock.surfaces;
        // Drawn now, so that a dial due goes on in the frames after, which
        // copy it, even where no stripe meets the buffer.
        drawDialAhead(cairoCanvas(), surfaces, plan);
        const IntRect bounds = regionBounds(plan.region);
        bool copied = false;
        std::vector<IntRect> parts;
        for (const DamageRegion& stripe : regionStripes(plan.region, partBufferRows(bounds.width, bounds.height))) {
            parts.clear();
            for (const IntRect& band : stripe.rects)
                for (const IntRect& r : inBuffer) {
                    const IntRect piece = intersectRect(band, r);
                    if (!isEmptyRect(piece)) parts.push_back(piece);
                }
            if (parts.empty()) continue;
            const IntRect area = regionBounds(stripe);
            cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, area.width, area.height);
            CanvasSurface* target = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS
                                        ? cairoCanvas().surfaceOver(image, area.x, area.y)
                                        : nullptr;
            const bool drawn = composeFrame(cairoCanvas(), surfaces, plan, target, stripe.rects.data(),
                                            static_cast<int>(stripe.rects.size()));
            if (target) cairoCanvas().deleteSurface(target);
            cairo_surface_flush(image);
            if (drawn)
                for (const IntRect& piece : parts)
                    presentImagePart(buffer.image(), image, part->originX, part->originY, piece);
            cairo_surface_destroy(image);
            if (!drawn) return copied ? Presented::Lost : Presented::Untouched;
            copied = true;
            composed = true;
            changed(parts);
        }
        return Presented::Shown;
    }
};

void onFrameDone(void* data, wl_callback*, uint32_t) {
    Pane& pane = *static_cast<Pane*>(data);
    pane.frameCallback.reset();
    if (pane.paintWanted) paintPane(*pane.saver, pane);
}

const wl_callback_listener frameListener = {onFrameDone};

}  // namespace

// The driver presents each of the pane's clocks' frames into a free
// buffer, and the buffer goes to the compositor, damaged where it changed,
// before this returns: a clock's record, which the driver writes as its
// present succeeds, says what the screen shows from this commit on.
void paintPane(WaylandSaver& saver, Pane& pane, const ClockTime* tickTime) {
    if (saver.end.ended || !pane.configured) return;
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
    if (pane.parts.empty()) return;
    const ClockTime time = tickTime ? *tickTime : saver.state.services.now();
    PaneFrame frame(pane, *buffer);
    const bool whole = frame.wantsWhole();
    for (const PanePart& part : pane.parts) {
        if (part.clock >= saver.state.clocks.size()) continue;
        ClockView& clock = saver.state.clocks[part.clock];
        if (!clock.surfaces.dialSurface) continue;
        frame.part = &part;
        // Nothing changed: the buffer on the screen holds this frame
        // already. A free buffer that missed something is brought up to
        // date with the next change, when it is attached.
        presentClock(saver.state, frame, clock, time, whole);
    }
    if (!frame.composed) return;
    buffer->missed.clear();
    for (auto& other : pane.buffers)
        if (other && other.get() != buffer) other->miss(frame.change);

    wl_surface_attach(pane.surface, buffer->buffer(), 0, 0);
    buffer->busy = true;
    pane.lastAttached = buffer;
    // The compositor shows the other buffer's picture until now: only the
    // change differs from it. Every buffer attached holds the whole frame,
    // so damage beyond the change shows the same pixels; a few rectangles
    // that hold it keep the compositor's repaint small (wlroots repaints
    // the bounding box of damage of more than 20 rectangles, with the last
    // frame's damage counted in: the tens of bands of a tick would come to
    // several times the pixels).
    if (wl_surface_get_version(pane.surface) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
        for (const IntRect& part : coveringRects(frame.change, damagedRectsPerFrame))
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
