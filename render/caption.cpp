#include "render/caption.h"

void drawHomePageCaption(Canvas& canvas, CanvasSurface* frameSurface, int surfaceWidth, bool fullScreen,
                         const char* address) {
    if (!fullScreen) return;
    FontRequest request{};
    request.height = 24;
    request.charSet = 1;  // DEFAULT_CHARSET
    request.quality = 4;  // ANTIALIASED_QUALITY
    CanvasFont* font = canvas.createFontA(request, "Palatino Linotype");
    CanvasFont* previous = canvas.selectFont(frameSurface, font);
    const IntRect band{0, 0, surfaceWidth, captionBandHeight};
    canvas.setTextColor(frameSurface, 0x000000);
    canvas.setBkMode(frameSurface, bkModeTransparent);
    canvas.setTextAlign(frameSurface, textAlignLeftTop);
    canvas.drawText(frameSurface, address, -1, band, drawTextSingleLineVCenterRight);
    canvas.selectFont(frameSurface, previous);
    canvas.deleteFont(font);
}
