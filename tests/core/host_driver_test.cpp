#include "core/saver/host_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/recording_canvas.h"
#include "core/settings/saver_settings.h"

namespace {

using Kind = SaverInput::Kind;

SaverInput key(bool closeKey) { return SaverInput{Kind::Key, closeKey}; }
SaverInput button(int number) { return SaverInput{Kind::Button, false, number}; }
SaverInput moveTo(int32_t x, int32_t y, uint32_t timeMs) { return SaverInput{Kind::Motion, false, 0, {x, y}, timeMs}; }
SaverInput focusLost() { return SaverInput{Kind::FocusLost}; }
SaverInput closeAsked() { return SaverInput{Kind::Close}; }

// Every kind of input, in every role, on a pointer watched from 100,100:
// what ends the saver.
TEST(HostDriver, TheInputThatEndsTheSaverInEachRole) {
    struct Case {
        const char* what;
        SaverInput input;
        bool fullScreen, ownWindow, ignores;
    } cases[] = {
        {"a key", key(false), true, false, false},
        {"q or Escape", key(true), true, true, false},
        {"button 1", button(1), true, false, false},
        {"button 2", button(2), true, false, false},
        {"button 3", button(3), true, false, false},
        {"the wheel (button 4)", button(4), false, false, false},
        {"the wheel (button 5)", button(5), false, false, false},
        {"an extra button (8)", button(8), false, false, false},
        {"no button (0)", button(0), false, false, false},
        {"a jump of 11 pixels", moveTo(111, 100, 5), true, false, false},
        {"a move of 10 pixels", moveTo(100, 90, 5), false, false, false},
        {"the focus lost", focusLost(), true, false, false},
        {"the close box", closeAsked(), true, true, false},
    };
    for (const Case& c : cases) {
        const struct {
            InputRole role;
            bool ends;
            const char* name;
        } roles[] = {{InputRole::EndsOnInput, c.fullScreen, "full screen"},
                     {InputRole::OwnWindow, c.ownWindow, "own window"},
                     {InputRole::Ignores, c.ignores, "another's window"}};
        for (const auto& r : roles) {
            PointerWatch watch;
            watchPointerFrom(watch, CursorPoint{100, 100});
            EXPECT_EQ(inputEnds(r.role, watch, c.input), r.ends) << c.what << " in " << r.name;
        }
    }
}

// Only the full screen watches the pointer: elsewhere a move leaves the
// watch as it was, so that a later measure starts from the same place.
TEST(HostDriver, OnlyTheFullScreenMovesThePointerWatch) {
    for (InputRole role : {InputRole::OwnWindow, InputRole::Ignores}) {
        PointerWatch watch;
        watchPointerFrom(watch, CursorPoint{100, 100});
        EXPECT_FALSE(inputEnds(role, watch, moveTo(105, 100, 10)));
        EXPECT_EQ(watch.last.x, 100);
        EXPECT_FALSE(watch.timed);
    }
    // 3-pixel steps every 8 ms (a hand moving the mouse) end the full
    // screen once they are more than 10 pixels from where they started.
    PointerWatch watch;
    watchPointerFrom(watch, CursorPoint{100, 100});
    int steps = 0;
    while (!inputEnds(InputRole::EndsOnInput, watch, moveTo(100 + 3 * (steps + 1), 100, 8u * steps))) ++steps;
    EXPECT_EQ(steps, 3);  // the fourth step, at 112
}

TEST(HostDriver, TheFirstEndKeepsItsExitCode) {
    SaverEnd end;
    EXPECT_FALSE(end.ended);
    endSaver(end, 2);
    endSaver(end, 0);
    EXPECT_TRUE(end.ended);
    EXPECT_EQ(end.exitCode, 2);
}

ClockTime at(int minute, int second, int ms = 500) {
    return ClockTime{2026, 3, 3, 4, 10, static_cast<uint16_t>(minute), static_cast<uint16_t>(second),
                     static_cast<uint16_t>(ms)};
}

// A host as the driver sees it: its drawing area, its timer's arming, its
// layouts and paints counted, and each clock's frame presented through
// buffers that reach the screen or not, as the test says.
struct FakeHost final : TickPort, FramePort {
    SaverState& state;
    TickSize area{1920, 1080};
    Presented outcome = Presented::Shown;  // what becomes of a present
    std::vector<int32_t> armed;
    int layouts = 0;
    std::vector<bool> paints;  // each paint's `whole`
    int presents = 0;
    std::vector<IntRect> lastRegion;  // the region of the last frame presented

    explicit FakeHost(SaverState& s) : state(s) {}
    TickSize drawingArea() override { return area; }
    void armTimer(int32_t delayMs) override { armed.push_back(delayMs); }
    void layOut() override { ++layouts; }
    void paint(bool whole, const ClockTime& now) override {
        paints.push_back(whole);
        for (ClockView& clock : state.clocks) presentClock(state, *this, clock, now, whole);
    }
    Presented present(ClockView&, const FramePlan& plan) override {
        EXPECT_FALSE(plan.region.rects.empty()) << "only a change is presented";
        ++presents;
        lastRegion = plan.region.rects;
        return outcome;
    }
};

constexpr TickTimer oneShot = oneShotTickTimer(5);
constexpr TickTimer repeating = repeatingTickTimer(20, 10);

// Two clocks side by side, the second hand off, the clock held at the
// test's time.
class DriverTick : public testing::Test {
protected:
    RecordingCanvas canvas;
    SaverSettings settings{};
    HeldClock held;
    SaverState state;
    FakeHost host{state};
    int32_t armedDelayMs = 0;

    void SetUp() override {
        setDefaultSettings(settings);
        settings.secondsMode = SecondsOff;
        settings.logoMode = LogoText;
        state.settings = &settings;
        state.services = held.services();
        layOutWindow(canvas, state, 1920, 1080,
                     {Viewport{ScreenRect{0, 0, 960, 1080}, true}, Viewport{ScreenRect{960, 0, 960, 1080}, false}});
    }
    void TearDown() override { releaseClocks(canvas, state); }
    void tickAt(const ClockTime& t, const TickTimer& timer = oneShot) {
        held.time = t;
        runTick(state, host, timer, armedDelayMs);
    }
};

TEST_F(DriverTick, ATickPresentsEveryClockAndRecordsWhatItsScreenShows) {
    tickAt(at(15, 40));
    EXPECT_EQ(host.armed, (std::vector<int32_t>{505}));
    EXPECT_EQ(host.paints, (std::vector<bool>{false}));
    EXPECT_EQ(host.layouts, 0);
    EXPECT_EQ(host.presents, 2);
    for (const ClockView& clock : state.clocks) {
        EXPECT_TRUE(clock.surfaces.sent.any);
        EXPECT_EQ(clock.surfaces.sent.time.minute, 15);
    }
    // Later in the same minute, the second hand off: nothing to show.
    tickAt(at(15, 55));
    EXPECT_EQ(host.paints.size(), 1u);
    EXPECT_EQ(host.presents, 2);
    EXPECT_EQ(host.armed.size(), 2u);
    // A new size lays the window out again and paints it whole.
    host.area = TickSize{1280, 1024};
    tickAt(at(15, 56));
    EXPECT_EQ(host.layouts, 1);
    EXPECT_EQ(host.paints, (std::vector<bool>{false, true}));
}

// A frame that did not reach the screen is not recorded: the next tick,
// in the same minute with the second hand off, sends the change. Where the
// screen was untouched the record still says what it shows, so only the
// change is sent (a partial region); where part of the frame may be there
// the record is emptied and the whole clock is sent.
TEST_F(DriverTick, APresentThatFailsLeavesTheChangeForTheNextTick) {
    const struct {
        const char* name;
        Presented failure;
        bool recordKept;
    } cases[] = {
        {"part of it may have reached the screen", Presented::Lost, false},
        {"the screen was untouched", Presented::Untouched, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // new clocks, which show nothing yet
        host.outcome = Presented::Shown;
        tickAt(at(15, 40));
        host.outcome = c.failure;
        tickAt(at(16, 1));  // a new minute, which does not reach the screen
        for (const ClockView& clock : state.clocks) {
            EXPECT_FALSE(clock.surfaces.sent.any && clock.surfaces.sent.time.minute == 16);
            EXPECT_EQ(clock.surfaces.sent.any, c.recordKept);
            if (c.recordKept) {
                EXPECT_EQ(clock.surfaces.sent.time.minute, 15);
            }
        }
        host.outcome = Presented::Shown;
        const int before = host.presents;
        tickAt(at(16, 30));
        EXPECT_EQ(host.presents, before + 2) << "the change is sent on the next tick";
        const bool wholeClock = host.lastRegion.size() == 1 && host.lastRegion[0].x == 0 &&
                                host.lastRegion[0].y == 0 && host.lastRegion[0].width == 960 &&
                                host.lastRegion[0].height == 1080;
        EXPECT_EQ(wholeClock, !c.recordKept) << "the whole clock is sent only when its record was emptied";
        for (const ClockView& clock : state.clocks) {
            EXPECT_TRUE(clock.surfaces.sent.any);
            EXPECT_EQ(clock.surfaces.sent.time.minute, 16);
        }
    }
}

// A timer that sleeps to the minute without a second hand: a new minute
// whose frame reached the screen sleeps to the next; one that did not is
// tried again after the next second, not a minute later, and the minute's
// sleep comes back once it is sent.
TEST_F(DriverTick, AMinuteTimerTriesAFrameThatDidNotReachTheScreenAgainAfterASecond) {
    const TickTimer minute = minuteTickTimer(5);
    for (Presented failure : {Presented::Lost, Presented::Untouched}) {
        SCOPED_TRACE(failure == Presented::Lost ? "lost" : "untouched");
        SetUp();
        host.outcome = Presented::Shown;
        tickAt(at(15, 40), minute);
        EXPECT_EQ(host.armed.back(), 19 * 1000 + 505) << "from :40 to the minute";
        host.outcome = failure;
        tickAt(at(16, 0), minute);
        EXPECT_EQ(host.armed.back(), 505) << "the frame of 16 did not reach the screen";
        host.outcome = Presented::Shown;
        const int before = host.presents;
        tickAt(at(16, 1), minute);
        EXPECT_EQ(host.presents, before + 2) << "sent a second later";
        EXPECT_EQ(host.armed.back(), 58 * 1000 + 505) << "and then asleep to the minute";
    }
}

// A one-shot timer is armed on every tick; a repeating one only when the
// delay differs from the one it runs with.
TEST_F(DriverTick, TheTimerIsArmedAsItsKindAsks) {
    struct Case {
        const char* what;
        TickTimer timer;
        std::vector<int32_t> armed;
    } cases[] = {
        {"one-shot", oneShot, {505, 505, 500, 505}},
        {"repeating", repeating, {520, 515, 520}},
    };
    for (const Case& c : cases) {
        host.armed.clear();
        armedDelayMs = 0;
        // On the aim, on it again, 5 ms late, back on it.
        for (int ms : {500, 500, 505, 500}) tickAt(at(15, 40, ms), c.timer);
        EXPECT_EQ(host.armed, c.armed) << c.what;
    }
}

TEST_F(DriverTick, TheFirstTimerIsArmedFromTheClockAsTheWindowStarts) {
    held.time = at(15, 40, 300);
    const ClockTime started = startTicking(state, host, repeating, armedDelayMs);
    EXPECT_EQ(started.milliseconds, 300);
    EXPECT_EQ(host.armed, (std::vector<int32_t>{720}));
    EXPECT_EQ(armedDelayMs, 720);
    EXPECT_TRUE(host.paints.empty());
}

}  // namespace
