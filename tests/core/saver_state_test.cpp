#include "core/saver/saver_state.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/recording_canvas.h"
#include "core/settings/saver_settings.h"

namespace {

ClockTime at(int hour, int minute, int second) {
    return ClockTime{2026, 3, 3, 4, static_cast<uint16_t>(hour), static_cast<uint16_t>(minute),
                     static_cast<uint16_t>(second), 0};
}

constexpr TickSize window{1920, 1080};
constexpr TickTimer oneShot{20, 0};

// A window of two clocks side by side, laid out as the hosts lay theirs
// out, its pictures made up by the recording canvas.
class SaverTick : public testing::Test {
protected:
    RecordingCanvas canvas;
    SaverSettings settings{};
    HeldClock held;
    SaverState state;

    void SetUp() override {
        setDefaultSettings(settings);
        settings.secondsMode = SecondsOff;
        settings.logoMode = LogoDate;
        state.settings = &settings;
        state.services = held.services();
        layOutWindow(canvas, state, window.width, window.height,
                     {Viewport{ScreenRect{0, 0, 960, 1080}, true}, Viewport{ScreenRect{960, 0, 960, 1080}, false}});
    }
    void TearDown() override { releaseClocks(canvas, state); }

    // The clock's frame for `time` planned and, where it reached the
    // screen, recorded: what a host does with each clock it paints.
    FramePlan paint(ClockView& clock, const ClockTime& time, bool reached) {
        const FramePlan plan = planFrame(clock.surfaces, settings, state.services, time, clock.caption, false);
        if (reached) frameSent(clock.surfaces, plan);
        return plan;
    }
    TickPlan tick(const ClockTime& now, TickSize size = window) { return planSaverTick(state, now, size, oneShot); }
};

// The tick plan asks each clock's own record: any clock whose screen shows
// another frame than the one for now repaints, whatever the others show.
TEST_F(SaverTick, EachClockIsPlannedAgainstWhatItsOwnScreenShows) {
    struct Case {
        const char* what;
        bool firstShown, secondShown;  // a frame of each reached the screen...
        ClockTime first, second;       // ...composed for these times
        ClockTime now;
        bool repaint, redrawDial;
    } cases[] = {
        {"nothing shown yet", false, false, {}, {}, at(10, 15, 40), true, false},
        {"one clock not shown yet", true, false, at(10, 15, 0), {}, at(10, 15, 40), true, false},
        {"the other clock not shown yet", false, true, {}, at(10, 15, 0), at(10, 15, 40), true, false},
        {"both show this minute", true, true, at(10, 15, 0), at(10, 15, 30), at(10, 15, 40), false, false},
        {"one shows the minute before", true, true, at(10, 15, 0), at(10, 14, 59), at(10, 15, 40), true, false},
        {"the other shows the minute before", true, true, at(10, 14, 59), at(10, 15, 0), at(10, 15, 40), true,
         false},
        {"one shows yesterday", true, true, at(10, 15, 0), ClockTime{2026, 3, 2, 3, 10, 15, 0, 0}, at(10, 15, 40),
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layOutWindow(canvas, state, window.width, window.height,
                     {Viewport{ScreenRect{0, 0, 960, 1080}, true}, Viewport{ScreenRect{960, 0, 960, 1080}, false}});
        if (c.firstShown) paint(state.clocks[0], c.first, true);
        if (c.secondShown) paint(state.clocks[1], c.second, true);
        const TickPlan plan = tick(c.now);
        EXPECT_EQ(plan.repaint, c.repaint);
        EXPECT_EQ(plan.redrawDial, c.redrawDial) << "only a date shown on a screen is redrawn";
        EXPECT_FALSE(plan.size);
        EXPECT_EQ(plan.delayMs, tickDelayMs(c.now.milliseconds, oneShot.marginMs)) << "the rhythm is the clock's";
    }
}

// The window's size against the size its clocks are laid out for; pictures
// that could not be made show nothing ever and ask for no paint.
TEST_F(SaverTick, ANewSizeAndClocksWithoutPictures) {
    for (ClockView& clock : state.clocks) paint(clock, at(10, 15, 0), true);
    EXPECT_FALSE(tick(at(10, 15, 40)).repaint);
    const TickPlan resized = tick(at(10, 15, 40), TickSize{1280, 1024});
    EXPECT_TRUE(resized.size);
    EXPECT_TRUE(resized.repaint);

    canvas.failingSurfaceWidth = 960;
    layOutWindow(canvas, state, window.width, window.height,
                 {Viewport{ScreenRect{0, 0, 960, 1080}, true}, Viewport{ScreenRect{960, 0, 640, 1080}, false}});
    ASSERT_EQ(state.clocks[0].surfaces.dialSurface, nullptr) << "the premise: no pictures for the first clock";
    paint(state.clocks[1], at(10, 15, 0), true);
    EXPECT_FALSE(tick(at(10, 15, 40)).repaint) << "the clock without pictures is left out";
}

// A frame that did not reach the screen (the host had no memory to compose
// it in) changes no record: the next tick finds the change still to show
// and sends it, also without a second hand, where nothing else would
// repaint before the next minute. A host that sent part of it says the
// screen shows no frame of the clock, and the next tick sends it whole.
TEST_F(SaverTick, AFrameThatDidNotReachTheScreenIsSentByTheNextTick) {
    for (const bool partlySent : {false, true}) {
        SCOPED_TRACE(partlySent ? "part of it sent" : "none of it sent");
        layOutWindow(canvas, state, window.width, window.height,
                     {Viewport{ScreenRect{0, 0, 960, 1080}, true}, Viewport{ScreenRect{960, 0, 960, 1080}, false}});
        for (ClockView& clock : state.clocks) paint(clock, at(10, 15, 58), true);
        ASSERT_FALSE(tick(at(10, 15, 59)).repaint);

        // 10:16:00: the second clock's frame could not be composed.
        ASSERT_TRUE(tick(at(10, 16, 0)).repaint);
        paint(state.clocks[0], at(10, 16, 0), true);
        const FramePlan failed = paint(state.clocks[1], at(10, 16, 0), false);
        ASSERT_FALSE(failed.region.rects.empty());
        if (partlySent) frameLost(state.clocks[1].surfaces);

        const TickPlan next = tick(at(10, 16, 1));
        EXPECT_TRUE(next.repaint) << "the change is still to show";
        EXPECT_TRUE(next.minute);
        const FramePlan sent = paint(state.clocks[1], at(10, 16, 1), true);
        if (partlySent) {
            EXPECT_EQ(regionArea(sent.region), 960LL * 1080) << "sent whole";
        } else {
            EXPECT_EQ(regionArea(sent.region), regionArea(failed.region)) << "the same change as the tick before";
        }
        EXPECT_TRUE(paint(state.clocks[0], at(10, 16, 1), true).region.rects.empty())
            << "the clock that was sent has nothing more to send";
        EXPECT_FALSE(tick(at(10, 16, 2)).repaint) << "once sent, the screens show the minute";
    }
}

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
