// The outlines of the drawing layer's shapes in Cairo paths, with GDI+'s
// line caps: Cairo has one cap for both ends and no triangle cap, so a line
// is its own outline (body and both caps as one polygon), filled at once so
// that a translucent stroke is blended once.
#pragma once

#include <cairo.h>

#include <vector>

#include "core/canvas.h"

// What of a context's state decides the pixels a path fills, beyond the
// path: kept with a fill drawn later or elsewhere (a band of a large fill,
// a mask of the same coverage), and compared where a coverage is kept.
struct FillState {
    cairo_matrix_t matrix;
    cairo_antialias_t antialias;
    double tolerance;
    cairo_fill_rule_t fillRule;
};
inline FillState fillStateOf(cairo_t* cr) {
    FillState state{{}, cairo_get_antialias(cr), cairo_get_tolerance(cr), cairo_get_fill_rule(cr)};
    cairo_get_matrix(cr, &state.matrix);
    return state;
}
inline void setFillState(cairo_t* cr, const FillState& state) {
    cairo_set_matrix(cr, &state.matrix);
    cairo_set_antialias(cr, state.antialias);
    cairo_set_tolerance(cr, state.tolerance);
    cairo_set_fill_rule(cr, state.fillRule);
}
inline bool sameFillState(const FillState& a, const FillState& b) {
    const cairo_matrix_t &m = a.matrix, &n = b.matrix;
    return m.xx == n.xx && m.yx == n.yx && m.xy == n.xy && m.yy == n.yy && m.x0 == n.x0 && m.y0 == n.y0 &&
           a.antialias == b.antialias && a.tolerance == b.tolerance && a.fillRule == b.fillRule;
}

// The whole line of that width as one closed outline, in a new path: left
// edge, end cap, right edge, start cap. Nothing for a line without length,
// as GDI+ draws nothing for it.
void lineOutline(cairo_t* cr, double x1, double y1, double x2, double y2, double width, LineCap startCap,
                 LineCap endCap);

// A line's width in Cairo; 0 is the thinnest line, one pixel wide, as GDI+
// draws it.
double strokeWidth(float width);

// The ellipse in that box, in a new path.
void ellipsePath(cairo_t* cr, int x, int y, int width, int height);

// The rectangles of a clip (those with an area; an empty one when none
// has, which lets nothing through) added to the path; kept, when given,
// receives those added.
void addClipRects(cairo_t* cr, const IntRect* rects, int count, std::vector<IntRect>* kept);
