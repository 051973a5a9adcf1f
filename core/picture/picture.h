// The picture as data: what one frame draws over the cached dial, in drawing
// order, each item with its shape and the pixels it may touch. Drawing the
// hands, the damage of a tick and the tools that read the screen all work
// from this one list; nothing else knows the hands' strokes.
#pragma once

#include <cstdint>

#include "core/canvas.h"
#include "core/picture/caption.h"
#include "core/picture/frame_time.h"
#include "core/picture/geometry.h"

// Pixels added on every side of an item's outline. The outline is bounded
// without rounding inward, but a pixel is tinted wherever any part of its area
// meets it: GDI+ centres pixels on whole coordinates, so an edge at x = 100.0
// still covers part of pixel 100, and anti-aliasing tints a pixel the outline
// only grazes. That reaches one pixel beyond the outline's whole-pixel bounds
// at most, also where a rasterizer rounds float points to whole pixels (Wine's,
// which does not anti-alias). The second pixel is a spare against a rounding
// nobody measured (a sub-pixel grid, a driver); it adds a 1-pixel strip around
// hands a few hundred pixels long.
constexpr int antialiasMargin = 2;

constexpr int shadowOffset = 6;  // surface pixels, not scaled with the frame
constexpr uint32_t shadowArgb = 0x20000000u;
constexpr uint32_t bodyArgb = 0xFF000000u;

// Which part of the clock an item belongs to. The shadows come first, each
// hand's strokes together, the caption last.
enum class PicturePart : uint8_t {
    Dial,  // the cached dial copied onto the frame
    HourShadow,
    MinuteShadow,
    SecondShadow,
    CapShadow,
    Hour,
    Minute,
    Second,
    Cap,
    Caption,
};

enum class ItemShape : uint8_t { Layer, Stroke, Disc, Text };

// A straight stroke as the drawing layer receives it: float end points,
// a whole-pixel width, a cap at each end.
using StrokeShape = LineStroke;

// A filled ellipse in its integer bounding box.
struct DiscShape {
    IntRect box;
    uint32_t argb;
};

struct PictureItem {
    PicturePart part;
    ItemShape shape;
    // Which of its part's strokes, in drawing order: a hand is its body then
    // its inlay; the second hand its needle, counterweight and inlay.
    uint8_t index;
    StrokeShape stroke;  // for Stroke
    DiscShape disc;      // for Disc
    // The pixels the item may change: its outline's whole-pixel bounds
    // widened by antialiasMargin, not clamped to the surface. The dial layer
    // and the caption's band are whole rectangles of their own.
    IntRect bounds;
};

constexpr int maxPictureItems = 16;

struct FramePicture {
    int count = 0;
    PictureItem items[maxPictureItems];
};

// The frame for `time`: the dial layer, the shadows (hour, minute, second
// hand, cap), the hands and cap, and in minute 7 of the full-screen saver the
// home-page caption in a band captionBand pixels high (the caption's size
// for the screen's density and the pictures' enlargement). No second
// hand's items when secondsMode is Off.
FramePicture framePicture(const FrameGeometry& geometry, const ClockTime& time, int32_t secondsMode,
                          bool captionAllowed, int captionBand = captionBandHeight);

// Two items that draw the same pixels.
bool sameItem(const PictureItem& a, const PictureItem& b);

// False only where the item changes no pixel of rect, by its outline, not
// its bounds: a stroke's rectangle along its segment, half its width to
// either side, with a disc of that radius at each round or triangle cap
// (flat ends stop at their points); a disc's ellipse. Widened by
// antialiasMargin on every side the way the bounds are, so that a band
// may pass over the items it refuses. Other items are taken by their bounds.
bool itemMeetsRect(const PictureItem& item, const IntRect& rect);
