// The outlines of the drawing layer's shapes in Cairo paths, with GDI+'s
// line caps: Cairo has one cap for both ends and no triangle cap, so a line
// is its own outline (body and both caps as one polygon), filled at once so
// that a translucent stroke is blended once.
#pragma once

#include <cairo.h>

#include <vector>

#include "core/canvas.h"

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
