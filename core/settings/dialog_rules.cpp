#include "core/settings/dialog_rules.h"

#include "core/density.h"

const uint32_t pickerCustomColors[pickerCustomColorCount] = {
    0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF80, 0x00FF00, 0x80FF00, 0xFFFF00, 0xFF8000,
    0xFF0000, 0xFF0080, 0xFF00FF, 0x8000FF, 0x646464, 0x969696, 0xAFAFAF, 0xC8C8C8,
};

int modeChoiceIndex(int32_t mode) {
    if (mode == 0) return 0;
    if (mode == 1) return 1;
    return 2;
}

int32_t modeFromChoices(bool secondSelected, bool thirdSelected) {
    return 2 * (thirdSelected ? 1 : 0) + (secondSelected ? 1 : 0);
}

namespace {

size_t append(char* buffer, size_t bufferSize, size_t at, const char* text) {
    while (*text != 0 && at + 1 < bufferSize) buffer[at++] = *text++;
    return at;
}

}  // namespace

size_t formatProductLine(char* buffer, size_t bufferSize, const char* name, const char* version) {
    if (bufferSize == 0) return 0;
    size_t at = append(buffer, bufferSize, 0, name);
    at = append(buffer, bufferSize, at, " version ");
    at = append(buffer, bufferSize, at, version);
    buffer[at] = 0;
    return at;
}

PixelSize scaledPictureSize(PixelSize picture, int dpi, PixelSize frame) {
    PixelSize size = {scaledForDpi(picture.width, dpi), scaledForDpi(picture.height, dpi)};
    if (size.width <= picture.width || size.height <= picture.height) return picture;
    // Shrink into the frame by the side that overflows most, in proportion.
    if (static_cast<int64_t>(size.width) * frame.height > static_cast<int64_t>(size.height) * frame.width) {
        if (size.width > frame.width) {
            size.height = static_cast<int>(static_cast<int64_t>(size.height) * frame.width / size.width);
            size.width = frame.width;
        }
    } else if (size.height > frame.height) {
        size.width = static_cast<int>(static_cast<int64_t>(size.width) * frame.height / size.height);
        size.height = frame.height;
    }
    if (size.width < picture.width || size.height < picture.height) return picture;
    return size;
}
