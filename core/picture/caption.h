// The maker's home-page address in the top right corner of full-screen
// frames during minute 7 of every hour.
#pragma once

#include "core/canvas.h"

constexpr int captionBandHeight = 40;  // pixels, not scaled with the frame

// Draws nothing unless fullScreen; the caller checks the minute.
void drawHomePageCaption(Canvas& canvas, CanvasSurface* frameSurface, int surfaceWidth, bool fullScreen,
                         const char* address);
