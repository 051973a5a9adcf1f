/*
 * Builds the paths for lines, ellipses and clips, leaving the filling or clipping to the caller. A
 * line becomes one closed polygon: each edge runs into a cap, and both caps come from the same
 * helper, called with opposite directions.
 */
#include "cairo/outlines_cairo.h"

#include <cmath>

#include "cairo/holders_cairo.h"

namespace {

// The end cap at point (x, y) of a line going in direction (dx, dy), from
// the left edge (x + nx h, y + ny h) round to the right one.
void capTo(cairo_t* cr, LineCap cap, double x, double y, double dx, double dy, double h) {
    const double nx = -dy, ny = dx;
    switch (cap) {
    case LineCap::Triangle:
        cairo_line_to(cr, x + dx * h, y + dy * h);
        break;
    case LineCap::Round: {
        // For a line going right the normal is (0, 1), so the arc runs from pi / 2 down through 0,
        // bulging past the end, to -pi / 2.
        const double from = std::atan2(ny, nx);
        cairo_arc_negative(cr, x, y, h, from, from - pi);
        break;
    }
    case LineCap::Flat:
        break;
    }
    cairo_line_to(cr, x - nx * h, y - ny * h);
}

}  // namespace

void lineOutline(cairo_t* cr, double x1, double y1, double x2, double y2, double width, LineCap startCap,
                 LineCap endCap) {
    double dx = x2 - x1, dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    // Written as a negation so that a NaN length is refused too.
    if (!(length > 1e-9)) return;  // GDI+ draws nothing for a line without length
    dx /= length;
    dy /= length;
    const double h = width / 2;
    const double nx = -dy, ny = dx;
    cairo_new_path(cr);
    cairo_move_to(cr, x1 + nx * h, y1 + ny * h);
    cairo_line_to(cr, x2 + nx * h, y2 + ny * h);
    capTo(cr, endCap, x2, y2, dx, dy, h);
    cairo_line_to(cr, x1 - nx * h, y1 - ny * h);
    // Reversing the direction flips the normal, so this cap begins at the point just reached.
    capTo(cr, startCap, x1, y1, -dx, -dy, h);
    cairo_close_path(cr);
}

double strokeWidth(float width) {
    const double w = std::fabs(static_cast<double>(width));
    return w > 0 ? w : 1.0;
}

void ellipsePath(cairo_t* cr, int x, int y, int width, int height) {
    cairo_new_path(cr);
    // Points are transformed as they are added, so restoring the matrix keeps the ellipse. The box
    // needs an area, as Cairo rejects a scale by 0.
    cairo_save(cr);
    cairo_translate(cr, x + width / 2.0, y + height / 2.0);
    cairo_scale(cr, width / 2.0, height / 2.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
}

void addClipRects(cairo_t* cr, const IntRect* rects, int count, std::vector<IntRect>* kept) {
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const IntRect& r = rects[i];
        if (r.width <= 0 || r.height <= 0) continue;
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        if (kept) kept->push_back(r);
        any = true;
    }
    if (any) return;
    cairo_rectangle(cr, 0, 0, 0, 0);
    if (kept) kept->push_back(IntRect{0, 0, 0, 0});
}
