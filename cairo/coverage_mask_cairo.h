// A translucent stroke filled into a clipped picture, the way Cairo would
// fill it there, in two steps: its coverage first, into a mask of the few
// pixels it can tint (the same outline under the same clip, at full
// strength: the mask's bytes are the coverage), then the colour composited
// through that mask in one go. Filled straight into the picture, Cairo
// composites a translucent colour a run of pixels at a time, two or three
// calls into pixman every row, which costs far more than the pixels;
// through the mask each pixel gets the same colour at the same coverage,
// by the same compositing, and outside the outline the mask is empty and
// the picture keeps its pixels.
#pragma once

#include <cairo.h>

#include <vector>

#include "core/canvas.h"

class CoverageMask {
public:
    // The stroke through cr (its matrix, antialiasing and tolerance),
    // clipped to clip, into a picture that covers area of the larger one
    // it is part of. False when the stroke is not translucent, or its mask
    // would be large: the caller fills it as it is.
    bool fillStroke(cairo_t* cr, const std::vector<IntRect>& clip, IntRect area, const LineStroke& line);

private:
    // The mask's bytes, kept from one stroke to the next.
    std::vector<unsigned char> coverage;
};
