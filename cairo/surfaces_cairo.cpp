#include "cairo/surfaces_cairo.h"

#include "cairo/cairo_canvas_cairo.h"

namespace {

// The whole frame scaled into a new image of the client size, each target
// pixel the average of the frame pixels under it (Cairo's GOOD filter is a
// box filter when it reduces).
cairo_surface_t* reducedFrame(cairo_surface_t* frame, int frameWidth, int frameHeight, int width, int height) {
    cairo_surface_t* reduced = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(reduced);
    cairo_scale(cr, double(width) / frameWidth, double(height) / frameHeight);
    cairo_set_source_surface(cr, frame, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return reduced;
}

// The source placed at (x, y) of target, copied within the rectangle
// (x + partX, y + partY, width, height).
void copyOnto(cairo_surface_t* target, cairo_surface_t* source, int x, int y, int partX, int partY, int width,
              int height) {
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source, x, y);
    cairo_rectangle(cr, x + partX, y + partY, width, height);
    cairo_fill(cr);
    cairo_destroy(cr);
}

}  // namespace

void presentFrameTo(cairo_surface_t* target, const ClockSurfaces& clock, int x, int y, int clientWidth,
                    int clientHeight) {
    cairo_surface_t* frame = cairoImageOf(clock.frameSurface);
    if (!target || !frame || clock.surfaceWidth <= 0 || clock.surfaceHeight <= 0) return;
    if (shownReduced(clock)) {
        if (clientWidth <= 0 || clientHeight <= 0) return;
        cairo_surface_t* reduced = reducedFrame(frame, clock.surfaceWidth, clock.surfaceHeight, clientWidth,
                                                clientHeight);
        copyOnto(target, reduced, x, y, 0, 0, clientWidth, clientHeight);
        cairo_surface_destroy(reduced);
    } else {
        copyOnto(target, frame, x, y, 0, 0, clock.surfaceWidth, clock.surfaceHeight);
    }
    cairo_surface_flush(target);
}

void presentFramePart(cairo_surface_t* target, const ClockSurfaces& clock, int x, int y, IntRect part) {
    if (shownReduced(clock)) return;
    presentImagePart(target, cairoImageOf(clock.frameSurface), x, y, part);
}

void presentImagePart(cairo_surface_t* target, cairo_surface_t* image, int x, int y, IntRect part) {
    if (!target || !image || part.width <= 0 || part.height <= 0) return;
    copyOnto(target, image, x, y, part.x, part.y, part.width, part.height);
    cairo_surface_flush(target);
}

void paintClock(Canvas& canvas, cairo_surface_t* target, ClockSurfaces& clock, const SaverSettings& settings,
                const FrameServices& services, bool caption, int x, int y, int clientWidth, int clientHeight) {
    const FramePlan plan = planFrame(clock, settings, services, services.now(), caption, true);
    if (composeFrame(canvas, clock, plan)) presentFrameTo(target, clock, x, y, clientWidth, clientHeight);
    // Pictures that could not be made draw nowhere, now and later: the
    // paint counts as done all the same.
    frameSent(clock, plan);
}
