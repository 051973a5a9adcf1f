// What moves: the cached dial copied onto the frame, then the items of the
// frame's picture (shadows, hands, the centre cap and, in minute 7, the
// caption), drawn in their order.
#pragma once

#include <cstdint>

#include "core/canvas.h"
#include "core/picture/caption.h"
#include "core/picture/frame_time.h"
#include "core/picture/geometry.h"
#include "core/picture/picture.h"

// One picture of the kept start of the drawing order: the frame's pixels
// over area (within the surface) as they are once the shadows it keeps are
// drawn.
struct StartPicture {
    CanvasSurface* surface = nullptr;
    IntRect area{};
};
constexpr int maxStartPictures = 2;

struct FramePass {
    CanvasSurface* dialSurface;
    CanvasSurface* frameSurface;
    CanvasBrush* fillBrush;
    bool captionAllowed;      // this clock may show the caption (the full-screen saver's first clock)
    const char* captionText;  // the home-page address
    // The part of the frame composed: disjoint rectangles, the dial copied
    // into each and the items that meet them drawn clipped to them. One
    // rectangle over the whole surface composes the whole frame.
    const IntRect* rects;
    int rectCount;
    CaptionSize captionSize = standardCaptionSize;
    // The start of the drawing order kept for this frame (drawKeptStart's
    // pictures), or none: each copied in where the rectangles meet its area,
    // and their items not drawn again.
    const StartPicture* start = nullptr;
    int startCount = 0;
};

// The items that change only with the minute and come straight after the
// dial in the drawing order: the hour and minute hands' shadows. The dial
// with them is what a whole frame holds when it reaches the second shadow.
inline bool keptStartPart(PicturePart part) {
    return part == PicturePart::HourShadow || part == PicturePart::MinuteShadow;
}
// keptStartPart's items of the picture, in their order: what a kept start
// made for it holds.
FramePicture keptStartItems(const FramePicture& picture);
// The areas the kept start is kept over, within the surface: the rows the
// hour and minute shadows cross, in one picture or cut across at the row
// that makes two pictures smallest (hands apart, one above the other), and
// each picture as wide as the shadows reach within its rows. A cut across
// the rows splits no edge, and no picture's side cuts a shadow drawn into
// it (itemWithinRows), so each holds the whole frame's pixels (a
// rasterizer that splits edges at a side, Cairo's, would not). None when
// the shadows lie outside the surface.
struct StartAreas {
    int count = 0;
    IntRect areas[maxStartPictures];
};
StartAreas keptStartAreas(const FrameGeometry& geometry, const FramePicture& picture);
// The dial's pixels over area copied into target (a picture of that area,
// Canvas::createSurfaceAt) and all of keptStartPart's items drawn over them,
// unclipped: the start of the frame's drawing order there.
void drawKeptStart(Canvas& canvas, CanvasSurface* dialSurface, CanvasSurface* target, IntRect area,
                   const FramePicture& picture, CanvasBrush* fillBrush);

// The frame's picture (framePicture's for the frame's time, seconds mode,
// caption and band) over the dial. The frame surface may be a picture of
// part of the surface only (a buffer with an origin): the rectangles, in the
// surface's pixels, lie within it.
void drawFramePass(Canvas& canvas, const FramePass& pass, const FrameGeometry& geometry,
                   const FramePicture& picture);
