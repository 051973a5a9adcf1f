// The coverage of the shapes a frame draws again and again, kept: the
// stripes of a tick each draw every item that meets them, clipped to their
// rows, and the hands that do not move within a minute (and the cap, which
// never moves) come back unchanged every tick. Cairo would scan-convert
// each of them again for every stripe; here a shape is scan-converted once,
// unclipped, its coverage kept in runs (a row's pixels from its first to
// its last covered one), and each fill only blends its colour through that
// coverage under the picture's clip, by the arithmetic Cairo's own fill
// uses for that colour, so the pixels are the ones cairo_fill gives the
// unclipped shape. A clip gives those pixels too where it cuts the shape
// across its rows only: a clip rectangle whose side comes within a pixel of
// the coverage (Cairo splits the shape's edges there, and its pixels come
// out a shade off) leaves the shape to Cairo.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cairo/outlines_cairo.h"
#include "core/canvas.h"

// A disc (the ellipse in box) or a line's outline (lineOutline), in the
// drawing layer's coordinates.
struct CoverageShape {
    enum class Kind { Disc, Line } kind;
    IntRect box;      // for Disc
    LineStroke line;  // for Line; its colour is not part of the shape
};

class KeptCoverage {
public:
    // A new frame begins: what the last frame filled through kept coverage
    // is kept on, the rest let go; what it filled twice (in two frames
    // running) is kept from now on. A shape drawn at a new place each frame
    // (the second hand) is left to Cairo: making its coverage once costs
    // more than it saves over the stripes of one frame.
    void startFrame();
    // The shape filled in argb through cr (its matrix, antialiasing,
    // tolerance and fill rule) under clip, the rectangles cr is clipped to.
    // False, with nothing drawn, where that would not give Cairo's pixels
    // or is not worth it: a shape not kept nor filled in the frame before,
    // a clip side cutting the shape, a colour neither opaque nor a
    // translucent black (their blend is Cairo's own), a matrix that does
    // more than move, a shape without area; the caller fills it.
    bool fill(cairo_t* cr, const std::vector<IntRect>& clip, const CoverageShape& shape, uint32_t argb);
    // The bytes the kept coverage holds, runs and their rows.
    size_t keptBytes() const;

private:
    struct Row {
        int first;      // the row's first column with coverage (the picture's pixels)
        int count;      // its run's pixels; 0: none
        size_t offset;  // where the run starts in bytes
    };
    // A shape as Cairo fills it.
    struct Key {
        CoverageShape shape;
        FillState state;
    };
    struct Kept {
        Key key;
        IntRect area;  // the pixels the shape may cover
        std::vector<Row> rows;
        std::vector<unsigned char> bytes;
        bool usedThisFrame;
    };
    std::vector<Kept> kept;
    // The shapes filled by Cairo in the frame before and in this one.
    std::vector<Key> filledBefore, filledNow;
    // A band of the shape's coverage as Cairo makes it, reused.
    std::vector<unsigned char> scratch;

    bool make(const Key& key, Kept& made);
};
