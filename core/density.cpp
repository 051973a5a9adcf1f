#include "core/density.h"

#include <cstdint>

int scaledForDpi(int pixels, int dpi) {
    if (dpi <= 0) dpi = 96;
    const int64_t scaled = static_cast<int64_t>(pixels) * dpi;
    // Halves round away from zero, as MulDiv does.
    return static_cast<int>(scaled >= 0 ? (scaled + 48) / 96 : (scaled - 48) / 96);
}
