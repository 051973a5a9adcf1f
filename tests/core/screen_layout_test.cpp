#include "core/saver/screen_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
    return out << "(" << r.x << "," << r.y << " " << r.width << "x" << r.height << ")";
}

namespace {

struct LayoutCase {
    const char* name;
    ScreenRect virtualScreen;
    std::vector<MonitorInfo> monitors;
    std::vector<Viewport> expected;
};

std::string describe(const std::vector<Viewport>& viewports) {
    std::string text;
    for (const Viewport& v : viewports) {
        text += "(" + std::to_string(v.rect.x) + "," + std::to_string(v.rect.y) + " " + std::to_string(v.rect.width) +
                "x" + std::to_string(v.rect.height) + (v.caption ? " caption) " : ") ");
    }
    return text.empty() ? "none" : text;
}

void checkLayouts(const std::vector<LayoutCase>& cases) {
    for (const LayoutCase& c : cases) {
        const std::vector<Viewport> got = layoutViewports(c.virtualScreen, c.monitors);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name << ": got " << describe(got);
        int captions = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].rect, c.expected[i].rect) << c.name << " viewport " << i;
            EXPECT_EQ(got[i].caption, c.expected[i].caption) << c.name << " viewport " << i;
            captions += got[i].caption;
            // Every viewport lies inside the window's client area.
            const ScreenRect& r = got[i].rect;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 &&
                        int64_t(r.x) + r.width <= c.virtualScreen.width &&
                        int64_t(r.y) + r.height <= c.virtualScreen.height)
                << c.name << " viewport " << i << " " << r;
        }
        if (!got.empty()) {
            EXPECT_EQ(captions, 1) << c.name;
        }
    }
}

constexpr bool P = true;   // the monitor is flagged primary
constexpr bool C = true;   // the viewport shows the caption

TEST(ScreenLayout, RealArrangements) {
    checkLayouts({
        {"one monitor: the whole window, as a single-screen saver draws it",
         {0, 0, 1920, 1080},
         {{{0, 0, 1920, 1080}, P}},
         {{{0, 0, 1920, 1080}, C}}},
        {"two side by side, primary on the left",
         {0, 0, 3840, 1080},
         {{{0, 0, 1920, 1080}, P}, {{1920, 0, 1920, 1080}, !P}},
         {{{0, 0, 1920, 1080}, C}, {{1920, 0, 1920, 1080}, !C}}},
        {"primary on the right: the other one has negative x",
         {-1920, 0, 3840, 1080},
         {{{0, 0, 1920, 1080}, P}, {{-1920, 0, 1920, 1080}, !P}},
         {{{1920, 0, 1920, 1080}, C}, {{0, 0, 1920, 1080}, !C}}},
        {"stacked, the other one above the primary",
         {0, -1080, 1920, 2160},
         {{{0, 0, 1920, 1080}, P}, {{0, -1080, 1920, 1080}, !P}},
         {{{0, 1080, 1920, 1080}, C}, {{0, 0, 1920, 1080}, !C}}},
        {"different sizes, the corner below the smaller one uncovered",
         {0, 0, 2880, 1200},
         {{{0, 0, 1600, 1200}, P}, {{1600, 0, 1280, 1024}, !P}},
         {{{0, 0, 1600, 1200}, C}, {{1600, 0, 1280, 1024}, !C}}},
        {"portrait left of landscape, offset vertically",
         {-1080, -240, 3640, 1920},
         {{{0, 0, 2560, 1440}, P}, {{-1080, -240, 1080, 1920}, !P}},
         {{{1080, 240, 2560, 1440}, C}, {{0, 0, 1080, 1920}, !C}}},
        {"three in a row, primary in the middle, the right one higher",
         {-1280, -200, 4480, 1280},
         {{{-1280, 0, 1280, 1024}, !P}, {{0, 0, 1920, 1080}, P}, {{1920, -200, 1280, 1024}, !P}},
         {{{0, 200, 1280, 1024}, !C}, {{1280, 200, 1920, 1080}, C}, {{3200, 0, 1280, 1024}, !C}}},
    });
}

TEST(ScreenLayout, DegenerateInputs) {
    checkLayouts({
        {"no monitors: the whole virtual screen with the caption",
         {0, 0, 1024, 768},
         {},
         {{{0, 0, 1024, 768}, C}}},
        {"no monitors, virtual screen off the origin",
         {-100, -50, 800, 600},
         {},
         {{{0, 0, 800, 600}, C}}},
        {"empty virtual screen: nothing to draw",
         {0, 0, 0, 1080},
         {{{0, 0, 1920, 1080}, P}},
         {}},
        {"negative virtual screen height",
         {0, 0, 1920, -1},
         {},
         {}},
        {"none flagged primary: the one holding the point (0,0)",
         {-1920, 0, 3840, 1080},
         {{{-1920, 0, 1920, 1080}, !P}, {{0, 0, 1920, 1080}, !P}},
         {{{0, 0, 1920, 1080}, !C}, {{1920, 0, 1920, 1080}, C}}},
        {"none flagged and none holds (0,0): the first",
         {100, 100, 2048, 768},
         {{{100, 100, 1024, 768}, !P}, {{1124, 100, 1024, 768}, !P}},
         {{{0, 0, 1024, 768}, C}, {{1024, 0, 1024, 768}, !C}}},
        {"two flagged primary: the first of them",
         {0, 0, 5760, 1080},
         {{{0, 0, 1920, 1080}, !P}, {{1920, 0, 1920, 1080}, P}, {{3840, 0, 1920, 1080}, P}},
         {{{0, 0, 1920, 1080}, !C}, {{1920, 0, 1920, 1080}, C}, {{3840, 0, 1920, 1080}, !C}}},
        {"monitor partly outside the virtual screen: clipped",
         {0, 0, 1920, 1080},
         {{{-100, -20, 1920, 1080}, P}, {{1800, 1000, 400, 300}, !P}},
         {{{0, 0, 1820, 1060}, C}, {{1800, 1000, 120, 80}, !C}}},
        {"empty monitors and one wholly outside: dropped",
         {0, 0, 1920, 1080},
         {{{0, 0, 0, 1080}, !P}, {{0, 0, 1920, 0}, !P}, {{0, 0, -5, 100}, !P},
          {{5000, 0, 800, 600}, !P}, {{0, 0, 1920, 1080}, P}},
         {{{0, 0, 1920, 1080}, C}}},
        {"monitor touching the virtual screen only at its edge: dropped",
         {0, 0, 1920, 1080},
         {{{0, 0, 1920, 1080}, P}, {{1920, 0, 800, 600}, !P}},
         {{{0, 0, 1920, 1080}, C}}},
        {"primary empty: the caption moves to the one holding (0,0)",
         {-1024, 0, 2048, 768},
         {{{-1024, 0, 1024, 768}, !P}, {{0, 0, 1024, 768}, !P}, {{0, 0, 0, 0}, P}},
         {{{0, 0, 1024, 768}, !C}, {{1024, 0, 1024, 768}, C}}},
        {"every monitor dropped: as if there were none",
         {0, 0, 1024, 768},
         {{{0, 0, 0, 0}, P}, {{2000, 0, 100, 100}, !P}},
         {{{0, 0, 1024, 768}, C}}},
        {"cloned displays: one viewport, the caption when a copy is the primary",
         {0, 0, 3840, 1080},
         {{{0, 0, 1920, 1080}, !P}, {{1920, 0, 1920, 1080}, !P}, {{0, 0, 1920, 1080}, P}},
         {{{0, 0, 1920, 1080}, C}, {{1920, 0, 1920, 1080}, !C}}},
        {"cloned displays, the primary listed first, away from (0,0): the copy keeps its flag",
         {0, 0, 3840, 1080},
         {{{0, 0, 1920, 1080}, !P}, {{1920, 0, 1920, 1080}, P}, {{1920, 0, 1920, 1080}, !P}},
         {{{0, 0, 1920, 1080}, !C}, {{1920, 0, 1920, 1080}, C}}},
        {"cloned primary first, left of the origin",
         {-1920, 0, 3840, 1080},
         {{{-1920, 0, 1920, 1080}, P}, {{-1920, 0, 1920, 1080}, !P}, {{0, 0, 1920, 1080}, !P}},
         {{{0, 0, 1920, 1080}, C}, {{1920, 0, 1920, 1080}, !C}}},
        {"clones of a secondary: still one viewport",
         {0, 0, 3840, 1080},
         {{{0, 0, 1920, 1080}, P}, {{1920, 0, 1920, 1080}, !P}, {{1920, 0, 1920, 1080}, !P}},
         {{{0, 0, 1920, 1080}, C}, {{1920, 0, 1920, 1080}, !C}}},
        {"rectangles near the 32-bit limit: no overflow",
         {INT32_MAX - 100, 0, 100, 100},
         {{{INT32_MAX - 50, 0, 100, 100}, !P}, {{INT32_MIN, 0, INT32_MAX, 100}, P}},
         {{{50, 0, 50, 100}, C}}},
    });
}

TEST(ScreenLayout, SameSizeIgnoresPositionAndCaption) {
    struct Case {
        ScreenRect a, b;
        bool same;
    } cases[] = {
        {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, true},
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, true},
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1200}, false},
        {{0, 0, 1920, 1080}, {0, 0, 1280, 1080}, false},
        {{0, 0, 1920, 1080}, {0, 0, 1080, 1920}, false},  // the same monitor turned upright
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sameViewportSize(Viewport{c.a, true}, Viewport{c.b, false}), c.same) << c.a << " " << c.b;
        EXPECT_EQ(sameViewportSize(Viewport{c.b, false}, Viewport{c.a, false}), c.same) << c.b << " " << c.a;
    }
}

}  // namespace
