// The static dial: ground, bezel, ticks, turned numerals and the text line.
// Drawn into the dial surface only when the dial must change; every frame
// copies it.
#pragma once

#include <cstdint>

#include "core/canvas.h"
#include "core/picture/geometry.h"
#include "core/text/text_units.h"

struct SaverSettings;

// The per-frame objects the frame cycle lends to the dial.
struct DialTools {
    CanvasBrush* whiteBrush;
    CanvasBrush* fillBrush;
};

// The dial's ground, around the bezel: the white of DialTools::whiteBrush,
// which drawDialPicture fills the whole picture with first. Where the pictures
// hold the dial's square alone, the rest of the window shows it too.
constexpr uint32_t dialBackgroundArgb = 0xFFFFFFFFu;

// numeralTable[0] is never drawn; 12 is the top numeral, 4 is "IIII".
extern const char* const numeralTable[13];

// dateText is the frame's short date as the host formats it; only the
// Date mode shows it.
void drawDialPicture(Canvas& canvas, CanvasSurface* dialSurface, const FrameGeometry& geometry, const char16_t* dateText,
              const DialTools& tools, const SaverSettings& settings);

// The text the dial's line shows: the short date in Date mode, the user's
// text in Text mode and for any other stored value; nothing in Off mode;
// each control character (controlCharacter) as a space. Returns false when
// no line is drawn.
bool dialLineText(const SaverSettings& settings, const char16_t* dateText, char16_t* text, int capacity);
