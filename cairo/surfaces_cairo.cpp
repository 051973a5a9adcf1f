#include "cairo/surfaces_cairo.h"

#include "cairo/cairo_canvas_cairo.h"
#include "core/picture/damage.h"
#include "core/picture/dial.h"

namespace {

struct Listening {
    DrawnListener listener;
    void* context;
};

const cairo_user_data_key_t listeningKey{};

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
    drawnOnto(target, IntRect{x + partX, y + partY, width, height});
}

// What of the parts lies around the dial's square (in the client's
// coordinates, target's at x, y), in the dial's ground.
void fillAroundSquare(cairo_surface_t* target, int x, int y, int width, int height, const IntRect& square,
                      const std::vector<IntRect>& parts) {
    // The parts left and right of the square, or above and below it.
    const IntRect around[] = {{0, 0, square.x, height},
                              {square.x + square.width, 0, width - square.x - square.width, height},
                              {square.x, 0, square.width, square.y},
                              {square.x, square.y + square.height, square.width, height - square.y - square.height}};
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, ((dialBackgroundArgb >> 16) & 0xFF) / 255.0, ((dialBackgroundArgb >> 8) & 0xFF) / 255.0,
                         (dialBackgroundArgb & 0xFF) / 255.0);
    for (const IntRect& side : around) {
        for (const IntRect& p : parts) {
            const IntRect r = intersectRect(side, p);
            if (isEmptyRect(r)) continue;
            cairo_rectangle(cr, x + r.x, y + r.y, r.width, r.height);
            cairo_fill(cr);
            drawnOnto(target, IntRect{x + r.x, y + r.y, r.width, r.height});
        }
    }
    cairo_destroy(cr);
}

}  // namespace

void presentFrameTo(cairo_surface_t* target, const ClockSurfaces& clock, int x, int y, int clientWidth,
                    int clientHeight) {
    const int width = reducedForScreen(clock) ? clientWidth : clock.surfaceWidth;
    const int height = reducedForScreen(clock) ? clientHeight : clock.surfaceHeight;
    presentFrameParts(target, clock, x, y, clientWidth, clientHeight, {IntRect{0, 0, width, height}});
}

void presentFrameParts(cairo_surface_t* target, const ClockSurfaces& clock, int x, int y, int clientWidth,
                       int clientHeight, const std::vector<IntRect>& parts) {
    cairo_surface_t* frame = cairoImageOf(clock.frameSurface);
    if (!target || !frame || clock.surfaceWidth <= 0 || clock.surfaceHeight <= 0) return;
    if (reducedForScreen(clock)) {
        if (clientWidth <= 0 || clientHeight <= 0) return;
        const IntRect place = picturesPlace(clock, clientWidth, clientHeight);
        cairo_surface_t* reduced = reducedFrame(frame, clock.surfaceWidth, clock.surfaceHeight, place.width,
                                                place.height);
        for (const IntRect& p : parts) {
            const IntRect r = intersectRect(p, place);
            if (isEmptyRect(r)) continue;
            copyOnto(target, reduced, x + place.x, y + place.y, r.x - place.x, r.y - place.y, r.width, r.height);
        }
        cairo_surface_destroy(reduced);
        if (clock.dialSquareOnly) fillAroundSquare(target, x, y, clientWidth, clientHeight, place, parts);
    } else {
        for (const IntRect& p : parts) copyOnto(target, frame, x, y, p.x, p.y, p.width, p.height);
    }
    cairo_surface_flush(target);
}

void presentImagePart(cairo_surface_t* target, cairo_surface_t* image, int x, int y, IntRect part) {
    if (!target || !image || part.width <= 0 || part.height <= 0) return;
    copyOnto(target, image, x, y, part.x, part.y, part.width, part.height);
    cairo_surface_flush(target);
}

void listenToDrawing(cairo_surface_t* target, DrawnListener listener, void* context) {
    Listening* listening = new Listening{listener, context};
    if (cairo_surface_set_user_data(target, &listeningKey, listening,
                                    [](void* data) { delete static_cast<Listening*>(data); }) != CAIRO_STATUS_SUCCESS)
        delete listening;
}

void drawnOnto(cairo_surface_t* target, const IntRect& rect) {
    const auto* listening = static_cast<const Listening*>(cairo_surface_get_user_data(target, &listeningKey));
    if (!listening || rect.width <= 0 || rect.height <= 0) return;
    cairo_surface_flush(target);
    listening->listener(listening->context, rect);
}

void paintClock(Canvas& canvas, cairo_surface_t* target, ClockSurfaces& clock, const SaverSettings& settings,
                const FrameServices& services, bool caption, int x, int y, int clientWidth, int clientHeight) {
    const FramePlan plan = planFrame(clock, settings, services, services.now(), caption, true);
    if (composeFrame(canvas, clock, plan)) presentFrameTo(target, clock, x, y, clientWidth, clientHeight);
    // Pictures that could not be made draw nowhere, now and later: the
    // paint counts as done all the same.
    frameSent(clock, plan);
}
