#include "tools/linux/snapshot_render_cairo.h"

#include <algorithm>

#include "render/cairo_canvas_cairo.h"
#include "render/surfaces_cairo.h"

namespace {

ClockTime snapshotTime{};
ClockTime fixedSnapshotTime() { return snapshotTime; }

}  // namespace

cairo_surface_t* renderSnapshot(const SnapshotRequest& request, const SaverSettings& settings,
                                void (*formatShortDate)(const ClockTime& time, char16_t* text, int capacity)) {
    snapshotTime = request.time;
    const FrameServices services{fixedSnapshotTime, formatShortDate};
    Canvas& canvas = cairoCanvas();
    ClockSurfaces clock;  // a fresh clock: the dial is drawn
    createClockSurfaces(canvas, clock, request.width, request.height, request.preview);
    cairo_surface_t* target =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(request.width, 1), std::max(request.height, 1));
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 128 / 255.0, 128 / 255.0, 128 / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    paintClock(canvas, target, clock, settings, services, !request.preview, 0, 0, request.width, request.height);
    releaseClockSurfaces(canvas, clock);
    return target;
}

uint16_t dayOfWeekOf(int y, int m, int d) {
    static const int offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3) y -= 1;
    return static_cast<uint16_t>((y + y / 4 - y / 100 + y / 400 + offsets[m - 1] + d) % 7);
}
