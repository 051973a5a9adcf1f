// What moves: the cached dial copied onto the frame, then the shadows, the
// hands, the centre cap and, in minute 7, the caption.
#pragma once

#include <cstdint>

#include "core/canvas.h"
#include "core/picture/caption.h"
#include "core/picture/frame_time.h"
#include "core/picture/geometry.h"

constexpr int shadowOffset = 6;  // surface pixels, not scaled with the frame
constexpr uint32_t shadowArgb = 0x20000000u;
constexpr uint32_t bodyArgb = 0xFF000000u;

// The hour (isMinute 0) or minute hand (isMinute 1); a shadow is the body
// alone in shadowArgb.
void drawHand(Canvas& canvas, CanvasGraphics* graphics, CanvasPen* pen, const ClockTime& time, int strokeUnit,
              int isShadow, int isMinute, int length, int centerX, int centerY, int faceRadius, uint32_t inlayArgb);
// Needle with tail, counterweight and inlay; nothing when secondsMode is Off.
void drawSecondHand(Canvas& canvas, CanvasGraphics* graphics, CanvasPen* pen, const ClockTime& time,
                    int32_t secondsMode, int strokeUnit, int isShadow, int length, int centerX, int centerY,
                    int faceRadius, uint32_t inlayArgb);

struct HandsPass {
    CanvasSurface* faceSurface;
    CanvasSurface* frameSurface;
    CanvasPen* framePen;
    CanvasBrush* fillBrush;
    int32_t secondsMode;
    bool fullScreen;          // the caption belongs to the full-screen saver only
    const char* captionText;  // the home-page address
    IntRect area;             // the part of the frame composed: the dial copied there, the hands clipped to it
    CaptionSize captionSize = standardCaptionSize;
};

void drawHandsPass(Canvas& canvas, const HandsPass& pass, const FrameGeometry& geometry, const ClockTime& time);
