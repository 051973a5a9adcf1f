#include "tools/linux/snapshot_render_cairo.h"

#include <algorithm>

#include "cairo/cairo_canvas_cairo.h"
#include "cairo/surfaces_cairo.h"

cairo_surface_t* renderSnapshot(const SnapshotRequest& request, const SaverSettings& settings,
                                ShortDateFormat formatShortDate) {
    HeldClock held{request.time, formatShortDate};
    const FrameServices services = held.services();
    Canvas& canvas = cairoCanvas();
    ClockSurfaces clock;  // a fresh clock: the dial is drawn
    createClockSurfaces(canvas, clock, request.width, request.height, request.preview, request.enlargement);
    clock.dpi = request.dpi;
    cairo_surface_t* target =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(request.width, 1), std::max(request.height, 1));
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 128 / 255.0, 128 / 255.0, 128 / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    paintClock(canvas, target, clock, settings, services, request.caption && !request.preview, 0, 0, request.width,
               request.height);
    releaseClockSurfaces(canvas, clock);
    return target;
}
