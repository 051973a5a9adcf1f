/*
 * Composes a clock's changed region stripe by stripe in memory taken from the part buffer, then
 * hands on the rectangles the screen shows. A buffer of plain memory is emptied after each stripe,
 * once Cairo has drawn it. Otherwise the rectangles stay queued, possibly across several clocks,
 * until room runs out or the caller runs sendQueuedParts, so a true result can still have parts
 * waiting.
 */
#include "x11/frame_parts_x11.h"

#include <vector>

#include "cairo/cairo_canvas_cairo.h"
#include "cairo/surfaces_cairo.h"
#include "core/picture/damage.h"

void sendQueuedParts(PartBuffer& parts, const PartTarget& target) {
    if (parts.sending == PartSending::Memory) {
        emptyParts(parts);
    } else {
        sendParts(parts, target.drawable, target.gc);
    }
}

bool sendFrameParts(CairoCanvas& canvas, PartBuffer& parts, const PartTarget& target, ClockView& clock,
                    const FramePlan& plan) {
    const bool throughCairo = parts.sending == PartSending::Memory;
    const int x = clock.rect.x, y = clock.rect.y;
    std::vector<IntRect> shown;
    // The stripes of one frame: the shapes the frame before drew alike are
    // blended from their kept coverage.
    canvas.startFrame();
    for (const DamageRegion& stripe : regionStripes(plan.region, parts.rows)) {
        const IntRect bounds = regionBounds(stripe);
        PartSlot slot = placePart(parts, bounds.width, bounds.height);
        if (!slot.data) {
            // Stripes queued earlier, perhaps another clock's, still hold the room; sending them
            // frees it for one retry.
            sendQueuedParts(parts, target);
            slot = placePart(parts, bounds.width, bounds.height);
            if (!slot.data) return false;
        }
        cairo_surface_t* image = cairo_image_surface_create_for_data(slot.data, CAIRO_FORMAT_RGB24, bounds.width,
                                                                     bounds.height, slot.stride);
        CanvasSurface* part = canvas.surfaceOver(image, bounds.x, bounds.y);
        // The stripe's rectangles are composed whole, so that the pixels
        // are the whole frame's; only their shown parts are sent.
        const bool composed = composeFrame(canvas, clock.surfaces, plan, part, stripe.rects.data(),
                                           static_cast<int>(stripe.rects.size()));
        canvas.deleteSurface(part);
        // Cairo's pending drawing must reach slot.data before the pixels are read from there
        // directly.
        cairo_surface_flush(image);
        for (const IntRect& band : stripe.rects) {
            if (!composed) break;
            shownParts(clock, band, shown);
            for (const IntRect& r : shown) {
                // r is in the clock's pixels: with r.x 120, bounds.x 100 and x 1920, the queued
                // copy reads from column 20 of the slot and lands at 2040.
                if (throughCairo)
                    presentImagePart(target.surface, image, x, y, r);
                else
                    queuePart(parts, slot, r.x - bounds.x, r.y - bounds.y, r.width, r.height, x + r.x, y + r.y);
            }
        }
        if (throughCairo) emptyParts(parts);
        // The image only wraps slot.data, so destroying it leaves the queued pixels in place.
        cairo_surface_destroy(image);
        if (!composed) return false;
    }
    return true;
}
