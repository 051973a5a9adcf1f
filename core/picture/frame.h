// One frame, platform-free: the geometry of the surface size, the per-frame
// pen and brushes, the dial when it must be drawn again, and the hands pass.
#pragma once

#include "core/canvas.h"
#include "core/picture/caption.h"
#include "core/picture/frame_time.h"
#include "core/picture/geometry.h"

struct SaverSettings;
struct FramePicture;

struct FrameRequest {
    CanvasSurface* faceSurface;
    CanvasSurface* frameSurface;
    int surfaceWidth;
    int surfaceHeight;
    int faceDirty;
    bool fullScreen;
    const char* captionText;
    const char16_t* dateText;  // the frame's short date, as the host formats it
    // The part composed: disjoint rectangles; one over the whole surface for a full frame.
    const IntRect* rects;
    int rectCount;
    CaptionSize captionSize = standardCaptionSize;
    // The frame's list as the caller built it for `time` over this size (a
    // host's plan of its tick); null: built here.
    const FramePicture* picture = nullptr;
};

// Draws the dial (only while faceDirty is set) and the frame.
void composeFrame(Canvas& canvas, const FrameRequest& request, const SaverSettings& settings,
                           const ClockTime& time);

