// The full-screen window paints only what moves: after every tick, what the
// window shows must equal, byte for byte, the same frame painted whole.
// Runs the real window: its timer handler invalidates the damage, its
// WM_PAINT composes and copies the paint rectangle; the picture is read
// back from the window and compared with whole frames of the same clocks.
//
// Each case runs a stretch of simulated seconds that passes what matters
// (midnight with the date line, minute 7 in and out, the hands crossing);
// ORLIVANE_DAMAGE_FULL_DAY=1 (scripts/test --long) runs the first case over
// a whole simulated day.
#include <windows.h>

#include <gtest/gtest.h>

#include "saver_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "win32/app_win.h"
#include "win32/saver_window_win.h"
#include "win32/scoped_gdi_win.h"
#include "win32/gdiplus_canvas_win.h"
#include "win32/surfaces_win.h"
#include "core/settings/saver_settings.h"
#include "tools/win32/snapshot_image_win.h"
#include "common/kept_start_check.h"
#include "common/local_clock.h"

namespace {

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new SaverProcessEnvironment);

struct Case {
    const char* what;
    int32_t secondsMode;
    int32_t logoMode;
    ClockTime start;
    long seconds;
    // Client-area rectangles of the clocks; empty: one over the window.
    std::vector<ScreenRect> clocks;
    // The clock set on or back (by seconds) just before the tick of that
    // second, as the system's clock may be.
    struct Jump {
        long tick;
        long bySeconds;
    };
    std::vector<Jump> jumps;
};

class DamagePaint : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        setDefaultSettings(settings);
        settings.secondsMode = GetParam().secondsMode;
        settings.logoMode = GetParam().logoMode;
        simulated = GetParam().start;
        services = held.services();
        SaverWindowSetup setup;
        setup.mode = SaverMode::FullScreen;
        setup.settings = &settings;
        setup.services = &services;
        setup.closeCheck = [](SaverWindow&) { return 0; };  // nothing may end it meanwhile
        saver = std::make_unique<SaverWindow>(setup);
        window = createSaverWindow(*saver, app.instance, SW_SHOWNORMAL);
        ASSERT_NE(window, nullptr);
        // The test keeps the time: the window's own timer would tick too.
        KillTimer(window, 1);
        RECT client;
        GetClientRect(window, &client);
        width = client.right;
        height = client.bottom;
        const ScopedWindowDC screen(nullptr);
        windowCopy = std::make_unique<MemoryBitmap>(screen.dc, width, height);
        wholeFrame = std::make_unique<MemoryBitmap>(screen.dc, width, height);
        const std::vector<ScreenRect>& rects = GetParam().clocks;
        if (!rects.empty()) {
            std::vector<Viewport> viewports;
            for (size_t i = 0; i < rects.size(); ++i) viewports.push_back(Viewport{rects[i], i == 0});
            layOutClocks(gdiplusCanvas(), saver->state, viewports);
            InvalidateRect(window, nullptr, TRUE);
            UpdateWindow(window);
        }
        takeQuit();
    }
    void TearDown() override {
        releaseReference();
        windowCopy.reset();
        wholeFrame.reset();
        if (window && IsWindow(window)) DestroyWindow(window);
        takeQuit();
        saver.reset();
    }

    // The window's pixels as the screen shows them.
    FrameImage shown() {
        ScopedWindowDC dc(window);
        BitBlt(windowCopy->dc, 0, 0, width, height, dc.dc, 0, 0, SRCCOPY);
        return readImage(windowCopy->dc, width, height);
    }

    // The same clocks painted whole, each on pictures of its own, over the
    // black ground of the window's class. Their dials depend on the date
    // only, so they are drawn again when the day changes.
    FrameImage whole() {
        if (reference.size() != saver->state.clocks.size()) {
            RECT all = {0, 0, width, height};
            FillRect(wholeFrame->dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            releaseReference();
            reference.resize(saver->state.clocks.size());
            for (size_t i = 0; i < reference.size(); ++i)
                createClockSurfaces(gdiplusCanvas(), reference[i], saver->state.clocks[i].rect.width,
                                    saver->state.clocks[i].rect.height, false);
        }
        for (size_t i = 0; i < reference.size(); ++i) {
            const ClockView& clock = saver->state.clocks[i];
            if (simulated.day != referenceDay) reference[i].dialDirty = true;
            // Its start of the drawing order made again for every frame: a
            // kept one gone stale in the window then shows as a difference.
            releaseKeptStart(gdiplusCanvas(), reference[i]);
            paintClock(gdiplusCanvas(), wholeFrame->dc, reference[i], settings, services, clock.caption, clock.rect.x,
                       clock.rect.y, clock.rect.width, clock.rect.height);
        }
        referenceDay = simulated.day;
        return readImage(wholeFrame->dc, width, height);
    }
    void releaseReference() {
        for (ClockSurfaces& clock : reference) releaseClockSurfaces(gdiplusCanvas(), clock);
        reference.clear();
    }

    // The simulated clock the window and the reference frames read.
    HeldClock held{ClockTime{}, formatShortDate};
    ClockTime& simulated = held.time;
    FrameServices services;
    std::unique_ptr<MemoryBitmap> windowCopy;
    std::unique_ptr<MemoryBitmap> wholeFrame;
    std::vector<ClockSurfaces> reference;
    int referenceDay = -1;
    SaverSettings settings{};
    std::unique_ptr<SaverWindow> saver;
    HWND window = nullptr;
    int width = 0;
    int height = 0;
};

int differingPixels(const FrameImage& a, const FrameImage& b, int* firstX, int* firstY) {
    if (a.pixels == b.pixels) return 0;
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y) && n++ == 0) {
                *firstX = x;
                *firstY = y;
            }
    return n;
}

TEST_P(DamagePaint, EveryTickShowsWhatAWholeFrameShows) {
    long seconds = GetParam().seconds;
    if (std::strcmp(GetParam().what, "1920x1080 normal") == 0 && std::getenv("ORLIVANE_DAMAGE_FULL_DAY") &&
        std::strcmp(std::getenv("ORLIVANE_DAMAGE_FULL_DAY"), "1") == 0)
        seconds = 86400;
    // The window could have been made at another size than the display's.
    ASSERT_GT(width * height, 0);
    long partialTicks = 0;
    int64_t ms = localMsOf(simulated);
    for (long i = 0; i < seconds; ++i) {
        ms += 1000;
        bool jumped = false;
        for (const Case::Jump& jump : GetParam().jumps) {
            if (jump.tick != i) continue;
            ms += jump.bySeconds * 1000;
            jumped = true;
        }
        simulated = clockAt(ms);
        SendMessageA(window, WM_TIMER, 1, 0);
        // What the timer asked to repaint: only the damage, mostly. Nothing
        // repaints where the picture stays, which right after a jump must
        // still be the one the clock shows now.
        RECT asked = {0, 0, 0, 0};
        if (!GetUpdateRect(window, &asked, FALSE) && !jumped) continue;
        if ((asked.right - asked.left) * (asked.bottom - asked.top) < width * height / 2) ++partialTicks;
        UpdateWindow(window);
        const FrameImage screen = shown();
        const FrameImage expected = whole();
        int x = 0, y = 0;
        const int differing = differingPixels(screen, expected, &x, &y);
        ASSERT_EQ(differing, 0) << GetParam().what << " at " << simulated.hour << ":" << simulated.minute << ":"
                                << simulated.second << " day " << simulated.day << ", first at " << x << ","
                                << y;
    }
    // The premise: the ticks painted only part of the window, most of them.
    EXPECT_GT(partialTicks, GetParam().secondsMode == SecondsOff ? seconds / 60 / 2 : seconds / 2);
    std::printf("%s: %ld seconds, %ld painted only part of the window\n", GetParam().what, seconds, partialTicks);
}

const Case cases[] = {
    // Midnight with the date line (the dial drawn again) and the hands all
    // crossing at 00:00; minute 7 comes in and goes in the next cases.
    {"1920x1080 normal", SecondsNormal, LogoDate, ClockTime{2026, 12, 4, 31, 23, 59, 20, 0}, 160, {}, {}},
    {"1920x1080 full back", SecondsFullBack, LogoText, ClockTime{2026, 3, 3, 4, 10, 6, 30, 0}, 120, {}, {}},
    // Without a second hand only a new minute repaints: a day is cheap.
    {"1920x1080 no second hand", SecondsOff, LogoDate, ClockTime{2026, 3, 3, 4, 23, 0, 0, 0}, 2 * 3600, {}, {}},
    // Two monitors of different sizes in one window, a black gap beside the
    // smaller one; the first shows the caption.
    {"two clocks", SecondsNormal, LogoText, ClockTime{2026, 3, 3, 4, 11, 6, 0, 0}, 150,
     {ScreenRect{0, 0, 1024, 768}, ScreenRect{1024, 0, 896, 600}}, {}},
    {"1366x768 inside the window", SecondsFullBack, LogoDate, ClockTime{2026, 3, 3, 4, 12, 6, 40, 0}, 80,
     {ScreenRect{100, 50, 1366, 768}}, {}},
    // Jumps of the clock: the end of summer time (02:59:30 becomes 01:59:33),
    // a day on, a second back, the same minute of another hour.
    {"summer time ends, no second hand", SecondsOff, LogoDate, ClockTime{2026, 10, 0, 25, 2, 59, 20, 0}, 20, {},
     {{9, -3597}}},
    {"summer time ends", SecondsNormal, LogoDate, ClockTime{2026, 10, 0, 25, 2, 59, 20, 0}, 20, {}, {{9, -3597}}},
    {"a day on", SecondsNormal, LogoDate, ClockTime{2026, 3, 3, 4, 10, 9, 30, 0}, 12, {}, {{5, 86400}}},
    {"a second back, full back", SecondsFullBack, LogoText, ClockTime{2026, 3, 3, 4, 10, 9, 30, 0}, 10, {},
     {{4, -2}}},
    {"another hour, no second hand", SecondsOff, LogoText, ClockTime{2026, 3, 3, 4, 10, 9, 30, 0}, 10, {},
     {{3, 7 * 3600 + 4}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagePaint, testing::ValuesIn(cases));

// Ticks and paints out of step: the timer plans each clock's frame and the
// paint draws that plan, so a paint must still show the right frame when
// two ticks came before it, when the system asks for it without a tick
// (part of the window uncovered, the clock gone on meanwhile), and when the
// settings changed between the tick and its paint.
class DamagePaintOutOfStep : public DamagePaint {
protected:
    void expectWhole(const char* what) {
        const FrameImage screen = shown();
        const FrameImage expected = whole();
        int x = 0, y = 0;
        const int differing = differingPixels(screen, expected, &x, &y);
        ASSERT_EQ(differing, 0) << GetParam().what << ", " << what << ", at " << simulated.hour << ":"
                                << simulated.minute << ":" << simulated.second << ", first at " << x << "," << y;
    }
};

TEST_P(DamagePaintOutOfStep, EveryPaintShowsWhatAWholeFrameShows) {
    int64_t ms = localMsOf(simulated);
    const auto tick = [&](long seconds) {
        ms += seconds * 1000;
        simulated = clockAt(ms);
        SendMessageA(window, WM_TIMER, 1, 0);
    };
    for (int step = 0; step < 20; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        tick(1);
        tick(1);
        UpdateWindow(window);
        ASSERT_NO_FATAL_FAILURE(expectWhole("two ticks, one paint"));

        ms += 1000 * (1 + step % 3);
        simulated = clockAt(ms);
        const RECT uncovered = {40 + 50 * step, 30, 400 + 50 * step, 260};
        InvalidateRect(window, &uncovered, FALSE);
        UpdateWindow(window);
        ASSERT_NO_FATAL_FAILURE(expectWhole("a paint no tick asked for"));

        // Whoever changes the settings asks for a paint; the tick before
        // may have planned one with the settings it saw (from a second hand
        // to none), or none at all (no second hand within the minute).
        tick(1);
        settings.secondsMode = settings.secondsMode == SecondsOff ? GetParam().secondsMode : SecondsOff;
        const RECT corner = {0, 0, 16, 16};
        InvalidateRect(window, &corner, FALSE);
        UpdateWindow(window);
        ASSERT_NO_FATAL_FAILURE(expectWhole("other settings between the tick and its paint"));
    }
}

// One clock over the window, and two with a gap; minute 7's caption comes
// in and goes, and no day changes (a paint without a tick does not draw
// the dial's date again: the next tick does).
const Case outOfStep[] = {
    {"1920x1080 normal", SecondsNormal, LogoDate, ClockTime{2026, 3, 3, 4, 9, 6, 20, 0}, 0, {}, {}},
    {"two clocks", SecondsFullBack, LogoText, ClockTime{2026, 3, 3, 4, 11, 6, 10, 0}, 0,
     {ScreenRect{0, 0, 1024, 768}, ScreenRect{1024, 0, 896, 600}}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagePaintOutOfStep, testing::ValuesIn(outOfStep));

// The window's test holds its frames against whole ones that each make
// their kept start afresh; the same comparison on GDI+ sees a kept start
// gone stale (expectAStaleKeptStartSeen).
TEST(DamagePaintKeptStart, AKeptStartOfTheMinuteBeforeGivesAnotherFrame) {
    const ReadSurfacePixels read = [](CanvasSurface* surface, int width, int height) {
        return readImage(surfaceDC(surface), width, height).pixels;
    };
    expectAStaleKeptStartSeen(gdiplusCanvas(), read, 800, 600);
}

}  // namespace
