// How lengths laid out for 96 dpi grow with the screen's density.
#include <gtest/gtest.h>

#include "core/density.h"

namespace {

TEST(Density, LengthsLaidOutFor96DpiGrowWithTheDpi) {
    struct Case {
        int pixels, dpi, scaled;
    } cases[] = {
        {40, 96, 40}, {40, 120, 50}, {40, 144, 60}, {40, 192, 80}, {40, 0, 40}, {40, -5, 40},
        {203, 144, 305}, {61, 144, 92},  // halves round up, as MulDiv does
        {0, 144, 0}, {1, 48, 1}, {-40, 144, -60},
    };
    for (const Case& c : cases) EXPECT_EQ(scaledForDpi(c.pixels, c.dpi), c.scaled) << c.pixels << " at " << c.dpi;
}

}  // namespace
