// Which part of a clock's surface a tick changes. Between two ticks only the
// hands move, so the frame on the screen and the next one differ only where
// the old or the new hands lie; the paint path composes and copies just that
// part. Platform-free: worked out from the frame's picture (picture.h), the
// same items the hands are drawn from, in integer surface pixels.
#pragma once

#include <cstdint>

#include "core/canvas.h"
#include "core/picture/frame_time.h"
#include "core/picture/geometry.h"
#include "core/picture/picture.h"

#include <vector>


// A rectangle with no width or no height holds no pixel, wherever it lies.
bool isEmptyRect(const IntRect& r);
// What the item may change within rows [top, bottom): the columns of its
// span there (a stroke's part in those rows, the margin included) over the
// rows of its bounds among them; empty where it changes none.
IntRect itemWithinRows(const PictureItem& item, int top, int bottom);
// The smallest rectangle holding both; an empty one adds nothing, and two
// empty ones give {0, 0, 0, 0}.
IntRect unionRect(const IntRect& a, const IntRect& b);
// The pixels in both; {0, 0, 0, 0} when they share none.
IntRect intersectRect(const IntRect& a, const IntRect& b);
// The part of r inside a surface of that size.
IntRect clampToSurface(const IntRect& r, int surfaceWidth, int surfaceHeight);
// Every pixel of inner lies in outer (an empty inner always does).
bool containsRect(const IntRect& outer, const IntRect& inner);

// The home-page caption is part of a frame only in minute 7 of the
// full-screen saver.
bool captionInFrame(const ClockTime& time, bool captionAllowed);

// The part of the surface a tick recomposes, as y-x bands of rectangles the
// way pixman and GDI keep regions: rows split into bands, each band a list of
// disjoint rectangles left to right, the bands top to bottom; no pixel twice.
struct DamageRegion {
    std::vector<IntRect> rects;
};

// Rows per band: the smaller, the closer the bands follow a slanting hand,
// the more rectangles a tick composes and sends.
constexpr int damageBandHeight = 8;

// The bands that the changed items cross, old and new: each item of the
// previous frame (the one the screen shows) that the next one does not draw
// alike, and the other way round, within the rows of each band. Every item
// of the next frame that reaches into a rectangle within its band's rows is
// taken in whole (within those rows), and the rectangle widened to hold it:
// no rectangle's side then cuts an item that is drawn into it, so a
// rasterizer that splits edges at a clip (Cairo's) gives each rectangle the
// pixels the whole frame has. Clamped to the surface. The whole surface
// when whole is set or there is no previous frame.
DamageRegion regionBetween(const FramePicture* previous, const FramePicture& next, const FrameGeometry& geometry,
                           bool whole);
// The pixels of all the region's rectangles.
long long regionArea(const DamageRegion& region);
IntRect regionBounds(const DamageRegion& region);
// At most `most` rectangles (1 or more) that hold every pixel of `rects`,
// for a compositor that repaints what a frame damages: neighbours top to
// bottom (then left to right) merged into their bounding box, each time
// the pair whose box adds the fewest pixels, so that the few follow a
// slanting hand where one box would hold all between. Empty ones are
// dropped; the others come back as they are where they are no more than
// `most`.
std::vector<IntRect> coveringRects(std::vector<IntRect> rects, size_t most);
// The region in stripes of at most maxRows rows (whole bands, at least
// one), top to bottom, each the region's rectangles within those rows: what
// a host composes at once in a buffer that many rows high, drawing each
// item once per stripe. A cut across the rows splits no edge, so each
// stripe is as exact as the region.
std::vector<DamageRegion> regionStripes(const DamageRegion& region, int maxRows);
