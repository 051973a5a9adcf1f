/*
 * Paints the parts of the clock that stand still into the dial surface, back to front: a white
 * ground, the bezel's shaded discs, the ticks with their two circles, the twelve turned numerals
 * and at last the optional text line. The geometry is computed once from the frame's and shared by
 * the steps. dialLineText settles separately what the line says, so drawDialPicture only has to
 * turn its result into a filled and outlined path. Objects created while drawing are released
 * before it returns; the brushes in DialTools stay the caller's.
 */
#include "core/picture/dial.h"

#include <cmath>
#include <cstring>

#include "core/settings/saver_settings.h"
#include "core/text/utf.h"

const char* const numeralTable[13] = {"", "I", "II", "III", "IIII", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

namespace {

// One disc of the bezel. The gradient colours are black with partial alpha, so underFill first
// lays an opaque white disc where the shades of the larger disc must not show through.
struct BezelRow {
    bool underFill;
    bool gradient;
    uint32_t topLeft;
    uint32_t bottomRight;
};

// Outer ring, middle ring, inner ring (shaded the other way), dial.
constexpr BezelRow bezelRows[4] = {
    {false, true, 0x60000000u, 0xC0000000u},
    {true, true, 0x80000000u, 0xC0000000u},
    {true, true, 0xC0000000u, 0x60000000u},
    {true, false, 0, 0},
};

// The angle belongs to the font, so each numeral needs a font of its own: k = 3 gives -90 degrees,
// k = 0 stands upright.
FontRequest numeralFontRequest(const char16_t* family, int height, int k) {
    // The k-th numeral turned clockwise by k twelfths of a turn.
    return FontRequest{family, height, 0, false, -30.0 * k, FontQuality::Antialiased};
}

// Copies at most capacity - 1 units and then writes the terminating zero, so capacity must be at
// least 1. Longer text is cut.
void copyText(char16_t* target, int capacity, const char16_t* source) {
    int i = 0;
    for (; i + 1 < capacity && source[i] != 0; ++i) target[i] = source[i];
    target[i] = 0;
}

// The rows must run in table order: each later disc covers the middle of the one before and leaves
// just its rim visible as a ring. The brush is recoloured for each shaded row, so one gradient
// brush serves them all.
void drawBezel(Canvas& canvas, CanvasGraphics* graphics, const FrameGeometry& g, const DialGeometry& d,
               CanvasBrush* whiteBrush, CanvasBrush* bezelBrush) {
    for (int row = 0; row < 4; ++row) {
        const BezelRow& bezel = bezelRows[row];
        const int r = d.bezelRadius[row];
        if (bezel.gradient) canvas.setLineColors(bezelBrush, bezel.topLeft, bezel.bottomRight);
        if (bezel.underFill) canvas.fillEllipse(graphics, whiteBrush, g.centerX - r, g.centerY - r, 2 * r, 2 * r);
        if (bezel.gradient) canvas.fillEllipse(graphics, bezelBrush, g.centerX - r, g.centerY - r, 2 * r, 2 * r);
    }
}

void drawTicks(Canvas& canvas, CanvasGraphics* graphics, const FrameGeometry& g, const DialGeometry& d) {
    for (int i = 0; i < 60; ++i) {
        const double theta = degreesToAngle(6 * i);
        // While strokeUnit is 1 the minute ticks ask for width 0: the thinnest
        // line the platform draws.
        const int width = i % 5 == 0 ? 8 * g.strokeUnit : g.strokeUnit / 2;
        const PointD outer = pointAt(g.centerX, g.centerY, d.tickOuterRadius, theta);
        const PointD inner = pointAt(g.centerX, g.centerY, d.tickInnerRadius, theta);
        canvas.drawLine(graphics, LineStroke{static_cast<float>(outer.x), static_cast<float>(outer.y),
                                             static_cast<float>(inner.x), static_cast<float>(inner.y),
                                             static_cast<float>(width), LineCap::Flat, LineCap::Flat, 0xFF000000u});
    }
    // Two thin circles close the ticks at both ends; they come after the ticks so that they lie on
    // top of them.
    const int radii[2] = {d.tickOuterRadius, d.tickInnerRadius};
    for (const int r : radii)
        canvas.drawEllipse(graphics, g.centerX - r, g.centerY - r, 2 * r, 2 * r, static_cast<float>(g.strokeUnit),
                           0xFF000000u);
}

}  // namespace

// text is emptied first, so it is a valid string even when the result is false. True means that
// the line is switched on, not that it has characters: a missing date gives an empty line.
bool dialLineText(const SaverSettings& settings, const char16_t* dateText, char16_t* text, int capacity) {
    text[0] = 0;
    if (settings.logoMode == LogoOff) return false;
    copyText(text, capacity, settings.logoMode == LogoDate ? (dateText ? dateText : u"") : settings.logoText);
    // A line feed would break the line in two and most other controls draw
    // a box, on every platform: each is a space here.
    for (char16_t* c = text; *c; ++c)
        if (controlCharacter(*c)) *c = u' ';
    return true;
}

// Needs a valid dial surface, and paints over all of it, so nothing of an earlier dial remains.
// When a text line is drawn, tools.fillBrush is left in the marker colour; whoever uses it next
// has to set its own.
void drawDialPicture(Canvas& canvas, CanvasSurface* dialSurface, const FrameGeometry& g, const char16_t* dateText,
              const DialTools& tools, const SaverSettings& settings) {
    const DialGeometry d = computeDialGeometry(g);

    CanvasGraphics* graphics = canvas.createGraphics(dialSurface);
    canvas.fillRectangle(graphics, tools.whiteBrush, 0, 0, g.surfaceWidth, g.surfaceHeight);

    // The gradient runs from the top left to the bottom right corner of the dial's square. The two
    // colours here are placeholders that drawBezel replaces before the first gradient fill.
    CanvasBrush* bezelBrush = canvas.createLineBrush(g.centerX - g.dialRadius, g.centerY - g.dialRadius,
                                                     g.centerX + g.dialRadius, g.centerY + g.dialRadius,
                                                     0xFF000000u, 0xFF000000u);
    drawBezel(canvas, graphics, g, d, tools.whiteBrush, bezelBrush);
    drawTicks(canvas, graphics, g, d);

    CanvasFont* numeralFonts[12];
    for (int k = 0; k < 12; ++k)
        numeralFonts[k] = canvas.createFont(numeralFontRequest(settings.fontName, d.numeralFontHeight, k));
    // The face the system matched for the numerals; the text line falls back
    // on it when the named family is not installed, so the line is not lost.
    const std::u16string matchedFace = canvas.matchedFaceName(dialSurface, numeralFonts[0]);

    for (int h = 0; h < 12; ++h) {
        const double theta = degreesToAngle(6 * (5 * h));
        // The casts cut toward zero, so a numeral's offset is shortened toward the centre on
        // whichever side it lies.
        const int x = g.centerX + static_cast<int>(std::sin(theta) * d.numeralRadius);
        const int y = g.centerY - static_cast<int>(std::cos(theta) * d.numeralRadius);
        const TextStyle style{numeralFonts[h], 0xFF000000u, TextBackground::Transparent, ClipRects{}};
        // Position 0 is the top of the dial and takes entry 12, because entry 0 is empty.
        const char* numeral = numeralTable[h == 0 ? 12 : h];
        canvas.textOut(dialSurface, style, TextAnchor::BaselineCenter, x, y, numeral,
                       static_cast<int>(std::strlen(numeral)));
    }

    CanvasFontFamily* family = canvas.createFontFamily(settings.fontName);
    // family can still be null after both tries, hence the test before its deletion below.
    if (!family && !matchedFace.empty()) family = canvas.createFontFamily(matchedFace.c_str());
    CanvasStringFormat* format = canvas.createStringFormat();
    canvas.setStringFormatAlign(format, TextAlignment::Center);
    canvas.setStringFormatLineAlign(format, TextAlignment::Center);
    CanvasPath* logoPath = canvas.createPath();

    char16_t text[textFieldUnits];
    if (dialLineText(settings, dateText, text, textFieldUnits)) {
        // The box hangs from the centre: a dialRadius of 300 gives 600 by 200 pixels, and the
        // centred text then sits 100 pixels below the middle of the dial.
        const IntRect logoRect{g.centerX - g.dialRadius, g.centerY, 2 * g.dialRadius, (2 * g.dialRadius) / 3};
        canvas.addPathString(logoPath, text, -1, family, static_cast<float>(25 * g.strokeUnit), logoRect, format);
        canvas.setSolidFillColor(tools.fillBrush, g.markerArgb);
        // Filled before it is outlined, so the fill does not cover the inner half of the one-pixel
        // outline.
        canvas.fillPath(graphics, tools.fillBrush, logoPath);
        canvas.drawPath(graphics, logoPath, 1.0f, 0xFF000000u);
    }

    for (int k = 0; k < 12; ++k) canvas.deleteFont(numeralFonts[k]);
    canvas.deletePath(logoPath);
    canvas.deleteStringFormat(format);
    if (family) canvas.deleteFontFamily(family);
    canvas.deleteBrush(bezelBrush);
    canvas.deleteGraphics(graphics);
}
