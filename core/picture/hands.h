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
    // The start of the drawing order kept for this frame (drawKeptStart),
    // over startArea, or null: copied in where the rectangles meet it, and
    // its items not drawn again.
    CanvasSurface* startSurface = nullptr;
    IntRect startArea{};
};

// The items that change only with the minute and come straight after the
// dial in the drawing order: the hour and minute hands' shadows. The dial
// with them is what a whole frame holds when it reaches the second shadow.
inline bool keptStartPart(PicturePart part) {
    return part == PicturePart::HourShadow || part == PicturePart::MinuteShadow;
}
// The pixels keptStartPart's items may change (the union of their bounds)
// within the surface; empty when there are none.
IntRect keptStartArea(const FrameGeometry& geometry, const FramePicture& picture);
// The dial's pixels over area copied into target (a picture of that area,
// Canvas::createSurfaceAt) and keptStartPart's items drawn over them,
// unclipped: the start of the frame's drawing order there.
void drawKeptStart(Canvas& canvas, CanvasSurface* dialSurface, CanvasSurface* target, IntRect area,
                   const FramePicture& picture, CanvasBrush* fillBrush);

// The frame's picture (framePicture's for the frame's time, seconds mode,
// caption and band) over the dial. The frame surface may be a picture of
// part of the surface only (a buffer with an origin): the rectangles, in the
// surface's pixels, lie within it.
void drawFramePass(Canvas& canvas, const FramePass& pass, const FrameGeometry& geometry,
                   const FramePicture& picture);
