#include "core/saver/saver_rules.h"

#include <gtest/gtest.h>

#include "core/settings/saver_settings.h"

namespace {

struct Tick {
    int32_t minute, day;
    bool invalidate, faceDirty;
    int32_t lastMinute, lastDay;  // state after the tick
};

void runScript(const char* what, int32_t secondsMode, int32_t logoMode, std::initializer_list<Tick> ticks) {
    TimerState state;
    int n = 0;
    for (const Tick& t : ticks) {
        TimerDecision d = timerTick(state, t.minute, t.day, secondsMode, logoMode);
        EXPECT_EQ(d.invalidate, t.invalidate) << what << " tick " << n;
        EXPECT_EQ(d.setFaceDirty, t.faceDirty) << what << " tick " << n;
        EXPECT_EQ(state.lastMinute, t.lastMinute) << what << " tick " << n;
        EXPECT_EQ(state.lastDay, t.lastDay) << what << " tick " << n;
        ++n;
    }
}

TEST(TimerPolicy, SecondsOffRepaintsOnceAMinute) {
    runScript("off", SecondsOff, LogoText,
              {{15, 4, true, false, 15, 4},  // first tick from the 0/0 start
               {15, 4, false, false, 15, 4},
               {15, 4, false, false, 15, 4},
               {16, 4, true, false, 16, 4},
               {16, 4, false, false, 16, 4}});
}

TEST(TimerPolicy, AnySecondsModeButOffRepaintsEveryTick) {
    for (int32_t mode : {int32_t(SecondsNormal), int32_t(SecondsFullBack), 7, -1}) {
        runScript("seconds on", mode, LogoText,
                  {{15, 4, true, false, 15, 4}, {15, 4, true, false, 15, 4}, {16, 4, true, false, 16, 4}});
    }
}

TEST(TimerPolicy, NewDayRedrawsTheDialOnlyWhenTheDateIsShown) {
    runScript("date", SecondsOff, LogoDate,
              {{59, 4, true, true, 59, 4},  // the first new minute records the day
               {59, 4, false, false, 59, 4},
               {0, 5, true, true, 0, 5},  // midnight
               {1, 5, true, false, 1, 5}});
    for (int32_t logo : {int32_t(LogoText), int32_t(LogoOff), 9}) {
        runScript("no date", SecondsOff, logo, {{59, 4, true, false, 59, 4}, {0, 5, true, false, 0, 5}});
    }
}

TEST(TimerPolicy, MinuteZeroOnTheFirstTickAndDayChangesWithinAMinute) {
    // Both remembered values start at 0: a first tick in minute 0 is not a
    // new minute, and the day is recorded only at the next new minute.
    runScript("minute zero", SecondsOff, LogoDate,
              {{0, 4, false, false, 0, 0}, {0, 5, false, false, 0, 0}, {1, 5, true, true, 1, 5}});
    // A jump of whole hours keeps the minute: nothing happens until it changes.
    runScript("hour jump", SecondsOff, LogoDate, {{30, 4, true, true, 30, 4}, {30, 4, false, false, 30, 4}});
}

TEST(MouseTest, DriftNeverClosesAndAJumpOfElevenDoes) {
    CursorPoint reference{100, 100};
    for (int i = 0; i < 50; ++i) {
        CursorPoint now{reference.x + 10, reference.y - 10};
        ASSERT_FALSE(mouseMoveCloses(reference, now)) << i;
        EXPECT_EQ(reference.x, now.x);
        EXPECT_EQ(reference.y, now.y);
    }
    const CursorPoint drifted = reference;
    struct Case {
        int32_t dx, dy;
        bool closes;
    } cases[] = {{11, 0, true}, {0, 11, true}, {-11, 0, true}, {0, -11, true}, {10, 10, false},
                 {-10, -10, false}, {0, 0, false}, {11, 11, true}};
    for (const Case& c : cases) {
        CursorPoint r = drifted;
        EXPECT_EQ(mouseMoveCloses(r, CursorPoint{drifted.x + c.dx, drifted.y + c.dy}), c.closes) << c.dx << "," << c.dy;
        if (c.closes) {
            EXPECT_EQ(r.x, drifted.x) << "the reference stays after a closing jump";
            EXPECT_EQ(r.y, drifted.y);
        }
    }
    CursorPoint far{-2147483647 - 1, 0};
    EXPECT_TRUE(mouseMoveCloses(far, CursorPoint{2147483647, 0}));
}

}  // namespace
