// The small decisions of the configure-mode dialogs that need no window:
// how a stored mode maps onto a group of three radio buttons and back, the
// colour picker's fixed custom colours, the About dialog's product line,
// and how pictures drawn for 96 dpi grow on larger scales (by the one rule
// of core/density.h).
// Platform-free.
#pragma once

#include <cstddef>
#include <cstdint>

// Index (0, 1, 2) of the radio button that shows a stored mode. Any value
// outside 0 and 1 shows as the third choice, so an odd stored value still
// selects something and is saved back as 2.
int modeChoiceIndex(int32_t mode);
// The mode that a group of three radio buttons stands for: the third counts
// 2, the second 1, the first (or none) 0.
int32_t modeFromChoices(bool secondSelected, bool thirdSelected);

// The 16 custom colours that the colour picker offers every time it opens,
// as COLORREF (0x00BBGGRR): a hue circle from red, then four greys up to
// the default markers colour.
constexpr int pickerCustomColorCount = 16;
extern const uint32_t pickerCustomColors[pickerCustomColorCount];

// Writes "<name> version <version>" into buffer, cut to fit and always
// terminated. Returns the length written.
size_t formatProductLine(char* buffer, size_t bufferSize, const char* name, const char* version);

struct PixelSize {
    int width;
    int height;
};
// The size at which a picture drawn for 96 dpi shows at the given dpi in a
// frame of the given inner size: grown with the dpi, kept inside the frame
// in its own proportions, never below the size it is drawn at (a frame too
// small even for that clips it, as at 96 dpi).
PixelSize scaledPictureSize(PixelSize picture, int dpi, PixelSize frame);
