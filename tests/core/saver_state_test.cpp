#include "core/saver/saver_state.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

ClockView clockUnder(const std::vector<IntRect>& overlaid) {
    ClockView clock{};
    clock.rect = ScreenRect{0, 0, 100, 100};
    clock.overlaid = overlaid;
    return clock;
}

bool inRect(const IntRect& r, int x, int y) { return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height; }

// Every pixel of a small grid: in exactly one shown part when it lies in
// `part` and under no overlaid rectangle, else in none.
void expectShownExactly(const ClockView& clock, const IntRect& part, const std::vector<IntRect>& shown,
                        const std::string& name) {
    for (const IntRect& s : shown) ASSERT_FALSE(isEmptyRect(s)) << name << ": an empty part";
    for (int y = -2; y < 42; ++y) {
        for (int x = -2; x < 42; ++x) {
            bool hidden = false;
            for (const IntRect& o : clock.overlaid) hidden = hidden || inRect(o, x, y);
            int count = 0;
            for (const IntRect& s : shown) count += inRect(s, x, y);
            ASSERT_EQ(count, inRect(part, x, y) && !hidden ? 1 : 0) << name << ": pixel (" << x << "," << y << ")";
        }
    }
}

// What of a composed rectangle a clock sends where other clocks' monitors
// overlap its own.
TEST(ShownParts, AllButWhatOtherClocksShow) {
    const struct {
        const char* name;
        std::vector<IntRect> overlaid;
        IntRect part;
        size_t pieces;
    } cases[] = {
        {"nothing overlaid: the part itself", {}, {3, 4, 20, 10}, 1},
        {"an overlaid part elsewhere", {{30, 30, 10, 10}}, {3, 4, 20, 10}, 1},
        {"the part wholly overlaid: nothing", {{0, 0, 40, 40}}, {3, 4, 20, 10}, 0},
        {"its left half overlaid", {{0, 0, 13, 40}}, {3, 4, 20, 10}, 1},
        {"a hole in its middle: four pieces around", {{10, 6, 5, 5}}, {3, 4, 20, 10}, 4},
        {"two overlaid parts that overlap each other", {{0, 0, 10, 40}, {5, 0, 10, 8}}, {3, 4, 20, 10}, 2},
        {"an empty part: nothing", {{0, 0, 5, 5}}, {3, 4, 0, 10}, 0},
    };
    std::vector<IntRect> shown;
    for (const auto& c : cases) {
        const ClockView clock = clockUnder(c.overlaid);
        shownParts(clock, c.part, shown);
        EXPECT_EQ(shown.size(), c.pieces) << c.name;
        expectShownExactly(clock, c.part, shown, c.name);
    }
    // The rectangle itself, to the pixel, when nothing is overlaid.
    shownParts(clockUnder({}), IntRect{3, 4, 20, 10}, shown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].x == 3 && shown[0].y == 4 && shown[0].width == 20 && shown[0].height == 10);
}

TEST(ShownParts, RandomOverlaysLeaveEveryPixelOnceOrNotAtAll) {
    std::mt19937 random(20260304);
    std::vector<IntRect> shown;
    for (int round = 0; round < 300; ++round) {
        std::vector<IntRect> overlaid(random() % 4);
        for (IntRect& o : overlaid)
            o = IntRect{static_cast<int>(random() % 40), static_cast<int>(random() % 40),
                        static_cast<int>(random() % 25), static_cast<int>(random() % 25)};
        const IntRect part{static_cast<int>(random() % 30), static_cast<int>(random() % 30),
                           static_cast<int>(random() % 20), static_cast<int>(random() % 20)};
        const ClockView clock = clockUnder(overlaid);
        shownParts(clock, part, shown);
        expectShownExactly(clock, part, shown, "round " + std::to_string(round));
        if (testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
