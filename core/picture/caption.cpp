/*
 * Settles the density a home-page caption follows, turns it into font and band heights, and draws
 * the text. captionDpiFor yields a dpi from 96 to 480, and captionSizeFor scales the standard
 * heights by it and then by the picture's enlargement. drawHomePageCaption takes the finished size
 * and keeps no state between calls.
 */
#include "core/picture/caption.h"

#include <cmath>

#include "core/density.h"

namespace {

constexpr int baseDpi = 96;
constexpr int maxDpi = 480;
constexpr int scaleStepDpi = 24;  // 25 % of 96

// A length of the picture shown shown pixels high, in one composed pixels
// high, to the nearest pixel.
int enlarged(int pixels, int shown, int composed) {
    // Without two usable heights there is no ratio, so the length stays as it is and the division
    // never meets zero.
    if (shown <= 0 || composed <= 0 || shown == composed) return pixels;
    return static_cast<int>((static_cast<long long>(pixels) * composed + shown / 2) / shown);
}

}  // namespace

CaptionSize captionSizeFor(int dpi, int shownHeight, int composedHeight) {
    const int forDpi = dpi > baseDpi ? dpi : baseDpi;
    return CaptionSize{enlarged(scaledForDpi(captionFontHeight, forDpi), shownHeight, composedHeight),
                       enlarged(scaledForDpi(captionBandHeight, forDpi), shownHeight, composedHeight)};
}

int captionDpiFor(double resourceDpi, int screenPixels, int screenMillimetres) {
    double dpi = baseDpi;
    // NaN fails every comparison and so counts as unset.
    if (resourceDpi > 0 && resourceDpi < 1e6) {
        dpi = std::floor(resourceDpi + 0.5);
    } else if (screenPixels > 0 && screenMillimetres > 0) {
        const double measured = screenPixels * 25.4 / screenMillimetres;
        // 1920 pixels over 340 mm measure 143.4 dpi, or 5.98 steps of 24, which rounds down to
        // 120.
        dpi = std::floor(measured / scaleStepDpi) * scaleStepDpi;
    }
    if (dpi < baseDpi) dpi = baseDpi;
    // Clamped while still a double, so the cast below stays in range.
    if (dpi > maxDpi) dpi = maxDpi;
    return static_cast<int>(dpi);
}

void drawHomePageCaption(Canvas& canvas, CanvasSurface* frameSurface, int surfaceWidth, bool captionAllowed,
                         const char* address, CaptionSize size, ClipRects clip) {
    if (!captionAllowed) return;
    const FontRequest request{u"Palatino Linotype", size.fontHeight, 0, false, 0.0, FontQuality::Antialiased};
    CanvasFont* font = canvas.createFont(request);
    const IntRect band{0, 0, surfaceWidth, size.bandHeight};
    canvas.drawText(frameSurface, TextStyle{font, 0xFF000000u, TextBackground::Transparent, clip}, band, address, -1);
    canvas.deleteFont(font);
}
