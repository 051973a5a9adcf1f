// The small decisions of the configure-mode dialogs that need no window:
// how a stored mode maps onto a group of three radio buttons and back, the
// colour picker's fixed custom colours, and the About dialog's product
// line. Platform-free.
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
