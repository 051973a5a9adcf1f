// What the system reports about the monitors, the viewports the saver
// lays out over them, and the saver's window over them, black where no
// monitor is. On the ordinary test display there is one monitor, the whole
// screen. monitors-rig.sh runs this again on nested displays of
// several monitors and names them in ORLIVANE_EXPECT_MONITORS:
// "x,y,width,height;..." in screen coordinates, the primary first.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "saver_test_support.h"
#include "win32/display_monitors_win.h"
#include "core/saver/screen_layout.h"

std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
    return out << "(" << r.x << "," << r.y << " " << r.width << "x" << r.height << ")";
}

namespace {

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new SaverProcessEnvironment);

std::vector<ScreenRect> expectedMonitors() {
    std::vector<ScreenRect> rects;
    const char* text = std::getenv("ORLIVANE_EXPECT_MONITORS");
    if (!text) {
        // One monitor: the screen a single-screen saver covers.
        HDC screen = GetDC(nullptr);
        rects.push_back(ScreenRect{0, 0, GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES)});
        ReleaseDC(nullptr, screen);
        return rects;
    }
    std::string rest = text;
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        const std::string item = rest.substr(0, end);
        ScreenRect r{0, 0, 0, 0};
        char tail = 0;
        EXPECT_EQ(std::sscanf(item.c_str(), "%d,%d,%d,%d%c", &r.x, &r.y, &r.width, &r.height, &tail), 4)
            << "ORLIVANE_EXPECT_MONITORS item \"" << item << "\"";
        rects.push_back(r);
        rest = end == std::string::npos ? "" : rest.substr(end + 1);
    }
    return rects;
}

ScreenRect boundingBox(const std::vector<ScreenRect>& rects) {
    int32_t left = rects[0].x, top = rects[0].y, right = left + rects[0].width, bottom = top + rects[0].height;
    for (const ScreenRect& r : rects) {
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    return ScreenRect{left, top, right - left, bottom - top};
}

std::vector<ScreenRect> sorted(std::vector<ScreenRect> rects) {
    std::sort(rects.begin(), rects.end(), [](const ScreenRect& a, const ScreenRect& b) {
        return std::tie(a.x, a.y, a.width, a.height) < std::tie(b.x, b.y, b.width, b.height);
    });
    return rects;
}

class Monitors : public testing::Test {
protected:
    void SetUp() override {
        expected = expectedMonitors();
        ASSERT_FALSE(expected.empty());
        std::printf("expecting %zu monitor(s), the primary %dx%d\n", expected.size(), expected[0].width,
                    expected[0].height);
    }
    std::vector<ScreenRect> expected;
};

TEST_F(Monitors, TheSystemReportsEachMonitorAndTheirJointScreen) {
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), int(expected.size()));
    EXPECT_EQ(virtualScreenRect(), boundingBox(expected));

    const std::vector<MonitorInfo> monitors = displayMonitors();
    ASSERT_EQ(monitors.size(), expected.size());
    std::vector<ScreenRect> reported;
    int primaries = 0;
    for (const MonitorInfo& m : monitors) {
        std::printf("monitor %d,%d %dx%d%s\n", m.rect.x, m.rect.y, m.rect.width, m.rect.height,
                    m.primary ? " primary" : "");
        reported.push_back(m.rect);
        if (m.primary) {
            ++primaries;
            EXPECT_EQ(m.rect, expected[0]) << "the primary";
        }
    }
    EXPECT_EQ(primaries, 1);
    // The system promises no order.
    EXPECT_EQ(sorted(reported), sorted(expected));
}

TEST_F(Monitors, EachMonitorGetsItsViewportInTheWindow) {
    const ScreenRect screen = virtualScreenRect();
    const std::vector<Viewport> viewports = layoutViewports(screen, displayMonitors());
    ASSERT_EQ(viewports.size(), expected.size());

    // The window's client origin is the virtual screen's top-left corner.
    const ScreenRect box = boundingBox(expected);
    std::vector<ScreenRect> want, got;
    for (const ScreenRect& r : expected) want.push_back(ScreenRect{r.x - box.x, r.y - box.y, r.width, r.height});
    int captions = 0;
    for (const Viewport& v : viewports) {
        got.push_back(v.rect);
        if (v.caption) {
            ++captions;
            EXPECT_EQ(v.rect, want[0]) << "the caption belongs on the primary";
        }
    }
    EXPECT_EQ(captions, 1);
    EXPECT_EQ(sorted(got), sorted(want));
    if (expected.size() == 1) {
        // One monitor: exactly the window a single-screen saver makes.
        EXPECT_EQ(viewports[0].rect, expected[0]);
        EXPECT_EQ(screen, expected[0]);
    }
}

// The saver's own window over the system's monitors. Its pixels are read
// from the window's own device context, which holds what the saver drew:
// a capture of the nested display shows no pixels where no screen is.
TEST_F(Monitors, TheSaverWindowIsBlackWhereNoMonitorIs) {
    SaverWindowSetup setup;
    setup.mode = SaverMode::FullScreen;
    setup.settings = &app.settings;
    setup.closeCheck = [](SaverWindow&) { return 0; };  // nothing may end it meanwhile
    SaverWindow saver(setup);
    HWND window = createSaverWindow(saver, app.instance, SW_SHOWNORMAL);
    ASSERT_NE(window, nullptr);
    KillTimer(window, 1);
    takeQuit();
    const ScreenRect box = boundingBox(expected);
    HDC dc = GetDC(window);
    int outside = 0, litOutside = 0;
    for (int y = 0; y < box.height; y += 8) {
        for (int x = 0; x < box.width; x += 8) {
            bool onMonitor = false;
            for (const ScreenRect& m : expected)
                onMonitor = onMonitor || (x + box.x >= m.x && x + box.x < m.x + m.width && y + box.y >= m.y &&
                                          y + box.y < m.y + m.height);
            if (onMonitor) continue;
            ++outside;
            litOutside += GetPixel(dc, x, y) != RGB(0, 0, 0);
        }
    }
    // Each monitor's clock starts at its corner, on white ground.
    for (const ScreenRect& m : expected) EXPECT_EQ(GetPixel(dc, m.x - box.x + 2, m.y - box.y + 2), RGB(255, 255, 255));
    ReleaseDC(window, dc);
    std::printf("%d sampled points outside every monitor, %d of them not black\n", outside, litOutside);
    EXPECT_EQ(litOutside, 0);
    // Monitors of different sizes leave such parts; one monitor leaves none.
    EXPECT_EQ(!saver.state.uncovered.empty(), outside > 0);
    DestroyWindow(window);
    takeQuit();
}

}  // namespace
