#include "core/picture/caption.h"

void drawHomePageCaption(Canvas& canvas, CanvasSurface* frameSurface, int surfaceWidth, bool fullScreen,
                         const char* address) {
    if (!fullScreen) return;
    const FontRequest request{u"Palatino Linotype", 24, 0, false, 0.0, FontQuality::Antialiased};
    CanvasFont* font = canvas.createFont(request);
    CanvasFont* previous = canvas.selectFont(frameSurface, font);
    const IntRect band{0, 0, surfaceWidth, captionBandHeight};
    canvas.setTextColor(frameSurface, 0xFF000000u);
    canvas.setBkMode(frameSurface, TextBackground::Transparent);
    canvas.setTextAlign(frameSurface, TextAnchor::LeftTop);
    canvas.drawText(frameSurface, address, -1, band);
    canvas.selectFont(frameSurface, previous);
    canvas.deleteFont(font);
}
