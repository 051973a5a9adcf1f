// The maker's home-page address in the top right corner of full-screen
// frames during minute 7 of every hour, and its size for the screen's
// density.
#pragma once

#include "core/canvas.h"

constexpr int captionBandHeight = 40;  // pixels, not scaled with the frame
constexpr int captionFontHeight = 24;  // the font's cell height, in pixels

// The caption's font and band, in pixels of the picture it is drawn into.
struct CaptionSize {
    int fontHeight;
    int bandHeight;
};
constexpr CaptionSize standardCaptionSize{captionFontHeight, captionBandHeight};

// The caption for a screen of the given dpi (at or below 96: the standard
// size), as the dialogs grow with it (scaledForDpi), in a picture that is
// composedHeight pixels high and shown shownHeight pixels high: an enlarged
// picture gets a caption enlarged as much, so that on the screen it keeps
// its size whatever the picture's enlargement.
CaptionSize captionSizeFor(int dpi, int shownHeight, int composedHeight);

// The density the caption follows on a screen that states it in two ways:
// resourceDpi, what the user set for the desktop's fonts (X's Xft.dpi; 0 or
// less when unset or unreadable), counts as it is; failing that, the
// screen's size in pixels and millimetres, which servers often report
// roughly (a virtual one says 100 dpi for any size), counts only in the
// steps of 25 % that a Windows monitor's scale takes (96, 120, 144, ...),
// rounded down. Either way at least 96 and at most 480 (500 %).
int captionDpiFor(double resourceDpi, int screenPixels, int screenMillimetres);

// Draws nothing unless captionAllowed; the caller checks the minute. The text
// changes pixels inside clip only.
void drawHomePageCaption(Canvas& canvas, CanvasSurface* frameSurface, int surfaceWidth, bool captionAllowed,
                         const char* address, CaptionSize size = standardCaptionSize, ClipRects clip = {});
