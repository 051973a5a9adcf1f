#include "x11/frame_parts_x11.h"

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

bool sendFrameParts(CairoCanvas& canvas, PartBuffer& parts, const PartTarget& target, ClockSurfaces& clock,
                    const FramePlan& plan, int x, int y) {
    const bool throughCairo = parts.sending == PartSending::Memory;
    for (const DamageRegion& stripe : regionStripes(plan.region, parts.rows)) {
        const IntRect bounds = regionBounds(stripe);
        PartSlot slot = placePart(parts, bounds.width, bounds.height);
        if (!slot.data) {
            sendQueuedParts(parts, target);
            slot = placePart(parts, bounds.width, bounds.height);
            if (!slot.data) return false;
        }
        cairo_surface_t* image = cairo_image_surface_create_for_data(slot.data, CAIRO_FORMAT_RGB24, bounds.width,
                                                                     bounds.height, slot.stride);
        CanvasSurface* part = canvas.surfaceOver(image, bounds.x, bounds.y);
        const bool composed = composeFrame(canvas, clock, plan, part, stripe.rects.data(),
                                           static_cast<int>(stripe.rects.size()));
        canvas.deleteSurface(part);
        cairo_surface_flush(image);
        for (const IntRect& r : stripe.rects) {
            if (!composed) break;
            if (throughCairo)
                presentImagePart(target.surface, image, x, y, r);
            else
                queuePart(parts, slot, r.x - bounds.x, r.y - bounds.y, r.width, r.height, x + r.x, y + r.y);
        }
        if (throughCairo) emptyParts(parts);
        cairo_surface_destroy(image);
        if (!composed) return false;
    }
    return true;
}
