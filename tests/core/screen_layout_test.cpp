#include "core/saver/screen_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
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
                "x" + std::to_string(v.rect.height) + (v.caption ? " caption" : "");
        for (const ScreenRect& o : v.overlaid)
            text += " under " + std::to_string(o.x) + "," + std::to_string(o.y) + " " + std::to_string(o.width) + "x" +
                    std::to_string(o.height);
        text += ") ";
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
            EXPECT_EQ(got[i].overlaid.size(), c.expected[i].overlaid.size()) << c.name << ": got " << describe(got);
            for (size_t k = 0; k < got[i].overlaid.size() && k < c.expected[i].overlaid.size(); ++k)
                EXPECT_EQ(got[i].overlaid[k], c.expected[i].overlaid[k]) << c.name << " viewport " << i;
            captions += got[i].caption;
            // No viewport lies inside another: its clock would be drawn
            // over that one's.
            for (size_t j = 0; j < got.size(); ++j) {
                const ScreenRect& a = got[j].rect;
                const ScreenRect& b = got[i].rect;
                EXPECT_FALSE(j != i && a.x <= b.x && a.y <= b.y && int64_t(b.x) + b.width <= int64_t(a.x) + a.width &&
                             int64_t(b.y) + b.height <= int64_t(a.y) + a.height)
                    << c.name << ": viewport " << i << " lies inside viewport " << j;
            }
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
        {"monitor partly outside the virtual screen: clipped (and the two overlap in a corner)",
         {0, 0, 1920, 1080},
         {{{-100, -20, 1920, 1080}, P}, {{1800, 1000, 400, 300}, !P}},
         {{{0, 0, 1820, 1060}, C}, {{1800, 1000, 120, 80}, !C, {{0, 0, 20, 60}}}}},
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

// Monitors that overlap: a clock is never drawn over another's. A monitor
// inside another shows a part of that one's picture; of two that overlap
// in part, the one with the caption (else the first) shows its clock whole
// and the other leaves the shared part alone (overlaid, in its own
// coordinates).
TEST(ScreenLayout, OverlappingMonitors) {
    checkLayouts({
        {"a projector cloning the top-left corner at a smaller mode: the larger alone",
         {0, 0, 1920, 1080},
         {{{0, 0, 1920, 1080}, !P}, {{0, 0, 1024, 768}, !P}},
         {{{0, 0, 1920, 1080}, C}}},
        {"the same listed the other way round",
         {0, 0, 1920, 1080},
         {{{0, 0, 1024, 768}, !P}, {{0, 0, 1920, 1080}, !P}},
         {{{0, 0, 1920, 1080}, C}}},
        {"the smaller one primary: the larger gets the caption",
         {0, 0, 1920, 1080},
         {{{0, 0, 1920, 1080}, !P}, {{0, 0, 1024, 768}, P}},
         {{{0, 0, 1920, 1080}, C}}},
        {"inside the second of two side by side, away from its corner",
         {0, 0, 3840, 1080},
         {{{0, 0, 1920, 1080}, P}, {{1920, 0, 1920, 1080}, !P}, {{2000, 100, 800, 600}, !P}},
         {{{0, 0, 1920, 1080}, C}, {{1920, 0, 1920, 1080}, !C}}},
        {"inside one inside another: the outermost alone, with the primary's caption",
         {0, 0, 2560, 1440},
         {{{0, 0, 1280, 720}, !P}, {{0, 0, 2560, 1440}, !P}, {{100, 100, 640, 480}, P}, {{0, 0, 1920, 1080}, !P}},
         {{{0, 0, 2560, 1440}, C}}},
        {"the primary inside the second of two: its caption goes with it",
         {0, 0, 3840, 1080},
         {{{0, 0, 1920, 1080}, !P}, {{1920, 0, 1920, 1080}, !P}, {{2000, 100, 800, 600}, P}},
         {{{0, 0, 1920, 1080}, !C}, {{1920, 0, 1920, 1080}, C}}},
        {"the primary inside two nested ones right of the origin: the caption reaches the outer",
         {0, 0, 3840, 1440},
         {{{0, 0, 1280, 1440}, !P}, {{1280, 0, 1920, 1080}, !P}, {{1280, 0, 2560, 1440}, !P}, {{1380, 100, 640, 480}, P}},
         {{{0, 0, 1280, 1440}, !C}, {{1280, 0, 2560, 1440}, C}}},
        {"a clone pair and a smaller one inside them", {0, 0, 1920, 1080},
         {{{0, 0, 1024, 768}, P}, {{0, 0, 1920, 1080}, !P}, {{0, 0, 1920, 1080}, !P}},
         {{{0, 0, 1920, 1080}, C}}},
        {"inside once it is clipped to the virtual screen",
         {0, 0, 1920, 1080},
         {{{0, 0, 1920, 1080}, P}, {{1800, 900, 400, 300}, !P}},
         {{{0, 0, 1920, 1080}, C}}},
        {"overlapping in part, the primary first: the second leaves the shared columns",
         {0, 0, 2000, 1080},
         {{{0, 0, 1920, 1080}, P}, {{1280, 0, 720, 1080}, !P}},
         {{{0, 0, 1920, 1080}, C}, {{1280, 0, 720, 1080}, !C, {{0, 0, 640, 1080}}}}},
        {"overlapping in part, the primary second: the first leaves them",
         {0, 0, 2000, 1080},
         {{{1280, 0, 720, 1080}, !P}, {{0, 0, 1920, 1080}, P}},
         {{{1280, 0, 720, 1080}, !C, {{0, 0, 640, 1080}}}, {{0, 0, 1920, 1080}, C}}},
        {"overlapping in a corner, none primary: the one holding (0,0) first",
         {0, 0, 1500, 1000},
         {{{600, 400, 900, 600}, !P}, {{0, 0, 1000, 800}, !P}},
         {{{600, 400, 900, 600}, !C, {{0, 0, 400, 400}}}, {{0, 0, 1000, 800}, C}}},
        {"three in a row, each over the next: the primary, then the order they came in",
         {0, 0, 2600, 800},
         {{{0, 0, 1000, 800}, !P}, {{800, 0, 1000, 800}, P}, {{1600, 0, 1000, 800}, !P}},
         {{{0, 0, 1000, 800}, !C, {{800, 0, 200, 800}}},
          {{800, 0, 1000, 800}, C},
          {{1600, 0, 1000, 800}, !C, {{0, 0, 200, 800}}}}},
        {"one under two others", {0, 0, 1500, 1000},
         {{{0, 0, 1000, 500}, P}, {{0, 500, 1000, 500}, !P}, {{500, 250, 1000, 500}, !P}},
         {{{0, 0, 1000, 500}, C},
          {{0, 500, 1000, 500}, !C},
          {{500, 250, 1000, 500}, !C, {{0, 0, 500, 250}, {0, 250, 500, 250}}}}},
        {"inside two that overlap: it goes, and they overlap as before", {0, 0, 1500, 1000},
         {{{0, 0, 1000, 1000}, !P}, {{500, 0, 1000, 1000}, !P}, {{600, 100, 200, 200}, P}},
         {{{0, 0, 1000, 1000}, C}, {{500, 0, 1000, 1000}, !C, {{0, 0, 500, 1000}}}}},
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

// What the black parts must be: every pixel of the window exactly once in
// either a viewport or an uncovered area, never in both, and no area
// outside the window or empty.
void expectExactCover(int32_t width, int32_t height, const std::vector<Viewport>& viewports,
                      const std::vector<ScreenRect>& areas, const std::string& name) {
    std::vector<int> inAreas(static_cast<size_t>(width) * height, 0);
    for (const ScreenRect& a : areas) {
        ASSERT_TRUE(a.width > 0 && a.height > 0 && a.x >= 0 && a.y >= 0 && a.x + a.width <= width &&
                    a.y + a.height <= height)
            << name << ": area " << a;
        for (int y = a.y; y < a.y + a.height; ++y)
            for (int x = a.x; x < a.x + a.width; ++x) ++inAreas[static_cast<size_t>(y) * width + x];
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool covered = false;
            for (const Viewport& v : viewports)
                covered = covered || (x >= v.rect.x && x - v.rect.x < v.rect.width && y >= v.rect.y &&
                                      y - v.rect.y < v.rect.height);
            ASSERT_EQ(inAreas[static_cast<size_t>(y) * width + x], covered ? 0 : 1)
                << name << ": pixel (" << x << "," << y << ")" << (covered ? " under a viewport" : " uncovered");
        }
    }
}

// What each monitor's own surface shows (Wayland: a surface per output)
// against what the one window over the virtual screen shows there: the
// clocks, their places against the monitor and their hidden parts, with
// the monitors laid out as the host lays them out (the virtual screen
// their bounding box). Every point of a monitor must show exactly one
// clock.
struct PaneCase {
    const char* name;
    std::vector<MonitorInfo> monitors;
    std::vector<std::string> expected;  // per monitor: "v<viewport> at x,y [hidden x,y wxh ...]; ..."
};

std::string describe(const std::vector<PaneClock>& clocks) {
    std::string text;
    for (const PaneClock& c : clocks) {
        if (!text.empty()) text += "; ";
        text += "v" + std::to_string(c.viewport) + " at " + std::to_string(c.place.x) + "," + std::to_string(c.place.y);
        for (const ScreenRect& h : c.hidden)
            text += " hidden " + std::to_string(h.x) + "," + std::to_string(h.y) + " " + std::to_string(h.width) + "x" +
                    std::to_string(h.height);
    }
    return text;
}

bool inside(int64_t x, int64_t y, int64_t left, int64_t top, int64_t width, int64_t height) {
    return x >= left && x < left + width && y >= top && y < top + height;
}

// How many of the clocks show the point (x, y) of a monitor of this size.
int clocksAt(const std::vector<PaneClock>& clocks, int64_t x, int64_t y) {
    int n = 0;
    for (const PaneClock& c : clocks) {
        if (!inside(x, y, c.place.x, c.place.y, c.place.width, c.place.height)) continue;
        bool hidden = false;
        for (const ScreenRect& h : c.hidden)
            hidden = hidden || inside(x, y, c.place.x + h.x, c.place.y + h.y, h.width, h.height);
        n += !hidden;
    }
    return n;
}

TEST(PaneClocks, WhatEachMonitorsOwnSurfaceShows) {
    const PaneCase cases[] = {
        {"overlapping in part, the first primary: it shows its clock alone, the second the first's in the overlap",
         {{{0, 0, 1024, 768}, P}, {{600, 400, 1280, 800}, !P}},
         {"v0 at 0,0", "v0 at -600,-400; v1 at 0,0 hidden 0,0 424x368"}},
        {"the same given the other way round, the first primary",
         {{{600, 400, 1280, 800}, P}, {{0, 0, 1024, 768}, !P}},
         {"v0 at 0,0", "v0 at 600,400; v1 at 0,0 hidden 600,400 424x368"}},
        {"the primary second: the first shows the primary's clock in the overlap",
         {{{0, 0, 1024, 768}, !P}, {{600, 400, 1280, 800}, P}},
         {"v0 at 0,0 hidden 600,400 424x368; v1 at 600,400", "v1 at 0,0"}},
        {"three overlapping: each earlier one's clock over the later ones",
         {{{0, 0, 100, 100}, P}, {{50, 0, 100, 100}, !P}, {{25, 50, 100, 100}, !P}},
         {"v0 at 0,0", "v0 at -50,0; v1 at 0,0 hidden 0,0 50x100",
          "v0 at -25,-50; v1 at 25,-50 hidden 0,0 50x100; v2 at 0,0 hidden 0,0 75x50 hidden 25,0 75x50"}},
        {"one inside another at its corner: the part of the larger one's clock",
         {{{0, 0, 1600, 900}, P}, {{0, 0, 1024, 768}, !P}},
         {"v0 at 0,0", "v0 at 0,0"}},
        {"one inside another away from its corner, and primary: that clock at its offset",
         {{{0, 0, 1600, 900}, !P}, {{200, 100, 1024, 768}, P}},
         {"v0 at 0,0", "v0 at -200,-100"}},
        {"side by side, touching: each its own clock",
         {{{0, 0, 1920, 1080}, P}, {{1920, 0, 1280, 1024}, !P}},
         {"v0 at 0,0", "v1 at 0,0"}},
        {"apart, left of and above the first: each its own clock",
         {{{0, 0, 1920, 1080}, P}, {{-1280, -1024, 1280, 1024}, !P}},
         {"v0 at 0,0", "v1 at 0,0"}},
    };
    for (const PaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
        for (const MonitorInfo& m : c.monitors) {
            left = std::min<int64_t>(left, m.rect.x);
            top = std::min<int64_t>(top, m.rect.y);
            right = std::max<int64_t>(right, int64_t(m.rect.x) + m.rect.width);
            bottom = std::max<int64_t>(bottom, int64_t(m.rect.y) + m.rect.height);
        }
        const ScreenRect screen{int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)};
        const std::vector<Viewport> layout = layoutViewports(screen, c.monitors);
        ASSERT_EQ(c.expected.size(), c.monitors.size());
        for (size_t i = 0; i < c.monitors.size(); ++i) {
            SCOPED_TRACE("monitor " + std::to_string(i));
            const ScreenRect m = c.monitors[i].rect;
            const ScreenRect monitor{int32_t(m.x - left), int32_t(m.y - top), m.width, m.height};
            const std::vector<PaneClock> clocks = paneClocks(layout, monitor);
            EXPECT_EQ(describe(clocks), c.expected[i]);
            // Every cell between the edges of the places and hidden parts,
            // tested at its first pixel.
            std::vector<int64_t> xs{0, m.width}, ys{0, m.height};
            for (const PaneClock& p : clocks) {
                xs.insert(xs.end(), {p.place.x, int64_t(p.place.x) + p.place.width});
                ys.insert(ys.end(), {p.place.y, int64_t(p.place.y) + p.place.height});
                for (const ScreenRect& h : p.hidden) {
                    xs.insert(xs.end(), {p.place.x + h.x, int64_t(p.place.x) + h.x + h.width});
                    ys.insert(ys.end(), {p.place.y + h.y, int64_t(p.place.y) + h.y + h.height});
                }
            }
            for (int64_t x : xs)
                for (int64_t y : ys)
                    if (inside(x, y, 0, 0, m.width, m.height)) {
                        EXPECT_EQ(clocksAt(clocks, x, y), 1) << "at " << x << "," << y;
                    }
        }
    }
}

struct UncoveredCase {
    const char* name;
    int32_t width, height;
    std::vector<ScreenRect> viewports;
    std::vector<ScreenRect> expected;
};

TEST(UncoveredAreas, WhatTheMonitorsLeaveOfTheWindow) {
    const UncoveredCase cases[] = {
        {"one monitor over the whole window: nothing", 1920, 1080, {{0, 0, 1920, 1080}}, {}},
        {"two of one height side by side: nothing", 3840, 1080, {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}}, {}},
        {"the smaller on the right: the corner below it",
         2304, 1024, {{0, 0, 1280, 1024}, {1280, 0, 1024, 768}}, {{1280, 768, 1024, 256}}},
        {"the smaller on the left, lower: the corner above it",
         2304, 1024, {{1024, 0, 1280, 1024}, {0, 256, 1024, 768}}, {{0, 0, 1024, 256}}},
        {"the smaller centred on the side: above and below it",
         2304, 1024, {{0, 0, 1280, 1024}, {1280, 128, 1024, 768}},
         {{1280, 0, 1024, 128}, {1280, 896, 1024, 128}}},
        {"portrait beside landscape, offset: three parts",
         3640, 1920, {{1080, 240, 2560, 1440}, {0, 0, 1080, 1920}},
         {{1080, 0, 2560, 240}, {1080, 1680, 2560, 240}}},
        {"three in a row at different heights",
         4480, 1280, {{0, 200, 1280, 1024}, {1280, 200, 1920, 1080}, {3200, 0, 1280, 1024}},
         {{0, 0, 3200, 200}, {3200, 1024, 1280, 256}, {0, 1224, 1280, 56}}},
        {"no viewports: the whole window", 800, 600, {}, {{0, 0, 800, 600}}},
        {"an empty window: nothing", 0, 600, {{0, 0, 100, 100}}, {}},
        {"a negative height: nothing", 800, -1, {}, {}},
        {"overlapping viewports count once", 300, 100, {{0, 0, 200, 100}, {100, 0, 150, 50}},
         {{250, 0, 50, 50}, {200, 50, 100, 50}}},
        {"a viewport partly outside the window is cut to it", 100, 100, {{-50, -50, 100, 200}},
         {{50, 0, 50, 100}}},
        {"a hole between four monitors", 30, 30,
         {{0, 0, 20, 10}, {20, 0, 10, 20}, {10, 20, 20, 10}, {0, 10, 10, 20}}, {{10, 10, 10, 10}}},
    };
    for (const UncoveredCase& c : cases) {
        std::vector<Viewport> viewports;
        for (const ScreenRect& r : c.viewports) viewports.push_back(Viewport{r, false});
        const std::vector<ScreenRect> got = uncoveredAreas(c.width, c.height, viewports);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.expected[i]) << c.name << " area " << i;
    }
    // The pixel-exact check of the small ones.
    expectExactCover(30, 30, {{{0, 0, 20, 10}, false}, {{20, 0, 10, 20}, false}, {{10, 20, 20, 10}, false},
                              {{0, 10, 10, 20}, false}},
                     uncoveredAreas(30, 30, {{{0, 0, 20, 10}, false}, {{20, 0, 10, 20}, false},
                                             {{10, 20, 20, 10}, false}, {{0, 10, 10, 20}, false}}),
                     "pinwheel");
}

// Random arrangements on small windows, from a fixed seed: every pixel is
// checked, so no band is lost, doubled or spills over a clock.
TEST(UncoveredAreas, RandomArrangementsCoverEveryPixelExactlyOnce) {
    std::mt19937 random(20261218);
    for (int round = 0; round < 400; ++round) {
        const int32_t width = 1 + static_cast<int32_t>(random() % 40);
        const int32_t height = 1 + static_cast<int32_t>(random() % 40);
        std::vector<Viewport> viewports(random() % 6);
        for (Viewport& v : viewports) {
            v.rect.x = static_cast<int32_t>(random() % 50) - 5;
            v.rect.y = static_cast<int32_t>(random() % 50) - 5;
            v.rect.width = static_cast<int32_t>(random() % 30);
            v.rect.height = static_cast<int32_t>(random() % 30);
            v.caption = false;
        }
        const std::vector<ScreenRect> areas = uncoveredAreas(width, height, viewports);
        expectExactCover(width, height, viewports, areas, "round " + std::to_string(round));
        if (testing::Test::HasFatalFailure()) return;
        // Joined bands keep the list short: no two areas of the same columns
        // touch one above the other.
        for (const ScreenRect& a : areas)
            for (const ScreenRect& b : areas)
                EXPECT_FALSE(a.x == b.x && a.width == b.width && a.y + a.height == b.y)
                    << "round " << round << ": " << a << " and " << b << " could be one";
    }
}

}  // namespace
