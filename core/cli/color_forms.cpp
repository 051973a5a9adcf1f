#include "core/cli/color_forms.h"

#include <cstring>
#include <string>

#include "core/cli/color_names.h"
#include "core/cli/hack_values.h"
#include "core/text/utf.h"

namespace {

// count hex digits at text into *value; false when one is not a digit.
bool hexNumber(const char* text, int count, uint32_t* value) {
    uint32_t v = 0;
    for (int i = 0; i < count; ++i) {
        const int d = hexDigit(text[i]);
        if (d < 0) return false;
        v = v * 16 + uint32_t(d);
    }
    *value = v;
    return true;
}

// #RGB, #RRGGBB, #RRRGGGBBB or #RRRRGGGGBBBB without its '#', as
// XParseColor reads them: the digits given are the high bits of a 16-bit
// channel (#F00 is #F00000, not #FF0000), and a 24-bit visual keeps the
// high 8 bits of that.
bool hashForm(const char* digits, uint32_t* colorref) {
    const size_t n = std::strlen(digits);
    if (n != 3 && n != 6 && n != 9 && n != 12) return false;
    const int each = static_cast<int>(n / 3);
    uint32_t channels[3];
    for (int c = 0; c < 3; ++c) {
        uint32_t h = 0;
        if (!hexNumber(digits + c * each, each, &h)) return false;
        channels[c] = (h << (16 - 4 * each)) >> 8;
    }
    *colorref = channels[0] | channels[1] << 8 | channels[2] << 16;  // COLORREF 0x00BBGGRR
    return true;
}

// rgb:R/G/B, each channel of one to four hex digits. X scales a channel of
// n digits to 16 bits as h * 65535 / (16^n - 1), and a 24-bit visual keeps
// the high 8 bits of that. X ends the blue channel at a '/' as well and
// ignores whatever follows it ("rgb:1/2/3/4" is "rgb:1/2/3").
bool rgbForm(const char* text, uint32_t* colorref) {
    if (std::strlen(text) < 4 || !sameLettersIgnoringCase(std::string(text, 4).c_str(), "rgb:")) return false;
    const char* p = text + 4;
    uint32_t channels[3];
    for (int c = 0; c < 3; ++c) {
        const char* digits = p;
        while (hexDigit(*p) >= 0) ++p;
        const int n = static_cast<int>(p - digits);
        if (n < 1 || n > 4) return false;
        if (*p != '/' && (c < 2 || *p != '\0')) return false;
        uint32_t h = 0;
        hexNumber(digits, n, &h);
        const uint32_t full = (1u << (4 * n)) - 1;
        channels[c] = (h * 65535u / full) >> 8;
        ++p;
    }
    *colorref = channels[0] | channels[1] << 8 | channels[2] << 16;
    return true;
}

bool colorByName(const char* text, uint32_t* colorref) {
    // X's names are at most 20 letters; a longer text is none of them.
    char key[32];
    int n = 0;
    for (const char* c = text; *c; ++c) {
        if (*c == ' ') continue;
        if (n + 1 >= static_cast<int>(sizeof key)) return false;
        char x = *c;
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        key[n++] = x;
    }
    key[n] = 0;
    if (n == 0) return false;
    int low = 0, high = colorNameCount - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = std::strcmp(key, colorNames[middle].name);
        if (order == 0) {
            const ColorName& found = colorNames[middle];
            *colorref = uint32_t(found.red) | uint32_t(found.green) << 8 | uint32_t(found.blue) << 16;
            return true;
        }
        if (order < 0) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return false;
}

}  // namespace

bool parseColor(const char* text, uint32_t* colorref) {
    if (!text) return false;
    if (text[0] == '#') return hashForm(text + 1, colorref);
    // Six digits alone are the settings' own form, which needs no quoting
    // in a shell.
    if (std::strlen(text) == 6 && hashForm(text, colorref)) return true;
    return rgbForm(text, colorref) || colorByName(text, colorref);
}
