#include "core/tick/tick_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/local_clock.h"
#include "core/settings/saver_settings.h"

namespace {

// The margins of the two kinds of host timer this is tuned for: one on the
// 15.6 ms system tick (the Windows saver's) and one that waits in poll()
// on a microsecond clock (the Linux hosts').
constexpr int32_t systemTickMarginMs = 20;
constexpr int32_t pollMarginMs = 5;

constexpr TickSize screen{1920, 1080};

TEST(LocalClock, TheCalendarOfTheTestsIsRight) {
    const ClockTime t = clockAt(localMs(2026, 3, 4, 10, 9, 36) + 250);
    EXPECT_EQ(t.year, 2026);
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 4);
    EXPECT_EQ(t.dayOfWeek, 3) << "a Wednesday";
    EXPECT_EQ(t.hour, 10);
    EXPECT_EQ(t.minute, 9);
    EXPECT_EQ(t.second, 36);
    EXPECT_EQ(t.milliseconds, 250);
    const ClockTime leap = clockAt(localMs(2028, 2, 28, 23, 59, 59) + 1000);
    EXPECT_EQ(leap.month, 2);
    EXPECT_EQ(leap.day, 29);
    EXPECT_EQ(leap.hour, 0);
    EXPECT_EQ(localMsOf(clockAt(localMs(2026, 12, 31, 23, 59, 59) + 999)), localMs(2026, 12, 31, 23, 59, 59) + 999);
    EXPECT_EQ(clockAt(localMs(2026, 12, 31, 23, 59, 59) + 1000).year, 2027);
}

TickPlan plan(const FrameMarks& onScreen, const ClockTime& now, int32_t secondsMode, int32_t logoMode,
              TickTimer timer = oneShotTickTimer(pollMarginMs), TickSize size = screen) {
    return planTick(TickInput{onScreen, now, secondsMode, logoMode, size, timer});
}

// --- what a tick finds changed ---------------------------------------------------

// Ticks one after the other, each painting when the plan says so, as a
// host does: the shown frame is the last painted one.
struct Tick {
    int64_t at;  // local ms
    bool repaint, redrawDial;
};

void runScript(const char* what, int32_t secondsMode, int32_t logoMode, std::initializer_list<Tick> ticks) {
    FrameMarks onScreen;
    int n = 0;
    for (const Tick& t : ticks) {
        const ClockTime now = clockAt(t.at);
        const TickPlan p = plan(onScreen, now, secondsMode, logoMode);
        EXPECT_EQ(p.repaint, t.repaint) << what << " tick " << n;
        EXPECT_EQ(p.redrawDial, t.redrawDial) << what << " tick " << n;
        if (p.repaint) onScreen = frameMarksAt(now, secondsMode, screen);
        ++n;
    }
}

const int64_t t0 = localMs(2026, 3, 4, 23, 58, 30);

TEST(TickPlan, WithoutASecondHandOnlyANewMinuteRepaints) {
    runScript("off", SecondsOff, LogoText,
              {{t0, true, false},  // nothing onScreen yet
               {t0 + 1000, false, false},
               {t0 + 29020, false, false},
               {t0 + 30020, true, false},  // 23:59:00
               {t0 + 31020, false, false}});
}

TEST(TickPlan, AnySecondsModeButOffRepaintsEveryNewSecond) {
    for (int32_t mode : {int32_t(SecondsNormal), int32_t(SecondsFullBack), 7, -1}) {
        SCOPED_TRACE(mode);
        runScript("seconds on", mode, LogoText,
                  {{t0, true, false},
                   {t0 + 1005, true, false},
                   {t0 + 1999, false, false},  // an early tick: the same second once more
                   {t0 + 2005, true, false},
                   {t0 + 30005, true, false}});
    }
}

TEST(TickPlan, ANewDayRedrawsTheDialOnlyWhenTheDateIsShown) {
    runScript("date", SecondsOff, LogoDate,
              {{t0, true, true},  // the first frame: a dial with the date
               {t0 + 1000, false, false},
               {t0 + 90020, true, true},  // 00:00:00 of the 5th
               {t0 + 150020, true, false}});
    for (int32_t logo : {int32_t(LogoText), int32_t(LogoOff), 9}) {
        SCOPED_TRACE(logo);
        runScript("no date", SecondsOff, logo, {{t0, true, false}, {t0 + 90020, true, false}});
    }
}

TEST(TickPlan, ANewSizeRepaintsAndSaysSo) {
    const ClockTime now = clockAt(t0);
    const FrameMarks onScreen = frameMarksAt(now, SecondsOff, screen);
    for (const TickSize size : {TickSize{1920, 1200}, TickSize{1280, 1080}, TickSize{0, 0}}) {
        const TickPlan p = plan(onScreen, now, SecondsOff, LogoDate, oneShotTickTimer(pollMarginMs), size);
        EXPECT_TRUE(p.size);
        EXPECT_TRUE(p.repaint);
        EXPECT_FALSE(p.text || p.second || p.minute || p.hour || p.day);
    }
    const TickPlan same = plan(onScreen, now, SecondsOff, LogoDate);
    EXPECT_FALSE(same.size || same.repaint);
}

// --- jumps of the clock ------------------------------------------------------------

struct Changes {
    bool second, minute, hour, day, text, repaint;
};

struct Jump {
    const char* what;
    int64_t from;  // local ms at the jump
    int64_t to;
    int32_t secondsMode;
    Changes changes;  // what the first tick after the jump finds
};

const Jump jumps[] = {
    // 02:59:30 of summer time becomes 01:59:33 of winter time.
    {"summer time ends, no second hand", localMs(2026, 10, 25, 2, 59, 30), localMs(2026, 10, 25, 1, 59, 33),
     SecondsOff, {false, false, true, false, false, true}},
    {"summer time ends", localMs(2026, 10, 25, 2, 59, 30), localMs(2026, 10, 25, 1, 59, 33), SecondsNormal,
     {true, false, true, false, false, true}},
    {"summer time starts, no second hand", localMs(2026, 3, 29, 1, 59, 30), localMs(2026, 3, 29, 2, 59, 33),
     SecondsOff, {false, false, true, false, false, true}},
    {"summer time starts, full back", localMs(2026, 3, 29, 1, 59, 30), localMs(2026, 3, 29, 2, 59, 33),
     SecondsFullBack, {true, false, true, false, false, true}},
    {"back an hour, no second hand", localMs(2026, 3, 4, 10, 9, 36), localMs(2026, 3, 4, 9, 9, 36), SecondsOff,
     {false, false, true, false, false, true}},
    {"back an hour", localMs(2026, 3, 4, 10, 9, 36), localMs(2026, 3, 4, 9, 9, 36), SecondsNormal,
     {false, false, true, false, false, true}},
    {"on a day, no second hand", localMs(2026, 3, 4, 10, 9, 36), localMs(2026, 3, 5, 10, 9, 36), SecondsOff,
     {false, false, false, true, true, true}},
    {"on a day", localMs(2026, 3, 4, 10, 9, 36), localMs(2026, 3, 5, 10, 9, 36), SecondsNormal,
     {false, false, false, true, true, true}},
    {"back a second, no second hand", localMs(2026, 3, 4, 10, 9, 36), localMs(2026, 3, 4, 10, 9, 35), SecondsOff,
     {false, false, false, false, false, false}},
    {"back a second", localMs(2026, 3, 4, 10, 9, 36), localMs(2026, 3, 4, 10, 9, 35), SecondsNormal,
     {true, false, false, false, false, true}},
    {"the same minute of another hour, no second hand", localMs(2026, 3, 4, 10, 9, 36),
     localMs(2026, 3, 4, 17, 9, 40), SecondsOff, {false, false, true, false, false, true}},
    {"the same minute of another hour", localMs(2026, 3, 4, 10, 9, 36), localMs(2026, 3, 4, 17, 9, 40),
     SecondsNormal, {true, false, true, false, false, true}},
};

// The tick right after the jump, the frame before it on the screen.
TEST(TickPlan, AfterAJumpTheFirstTickFindsWhatChanged) {
    for (const Jump& j : jumps) {
        SCOPED_TRACE(j.what);
        const FrameMarks onScreen = frameMarksAt(clockAt(j.from), j.secondsMode, screen);
        const TickPlan p = plan(onScreen, clockAt(j.to), j.secondsMode, LogoDate);
        EXPECT_EQ(p.second, j.changes.second);
        EXPECT_EQ(p.minute, j.changes.minute);
        EXPECT_EQ(p.hour, j.changes.hour);
        EXPECT_EQ(p.day, j.changes.day);
        EXPECT_EQ(p.text, j.changes.text);
        EXPECT_EQ(p.redrawDial, j.changes.text);
        EXPECT_EQ(p.repaint, j.changes.repaint);
        EXPECT_FALSE(p.size);
        // Without the date on the dial a new day changes nothing it shows.
        const TickPlan noDate = plan(onScreen, clockAt(j.to), j.secondsMode, LogoText);
        EXPECT_FALSE(noDate.text);
        EXPECT_EQ(noDate.repaint, j.changes.second || j.changes.minute || j.changes.hour);
    }
}

// What the screen shows, as far as the settings make it visible.
bool sameFrame(const FrameMarks& a, const FrameMarks& b) {
    return a.second == b.second && a.minute == b.minute && a.hour == b.hour && a.year == b.year &&
           a.month == b.month && a.day == b.day;
}

struct JumpRun {
    int64_t wrongAfterJumpMs;  // how long the screen was wrong once the clock had jumped
    int64_t worstLatencyMs;    // elsewhere: the longest a change took to show
    int ticks;
    int rearms;  // times the timer was armed anew (SetTimer)
};

// A host running through the jump on its timer: ticks on the monotonic
// clock, each reading the local clock, which is moved by (to - from) at the
// monotonic moment jumpAt. timer: the X11 loop's one-shot timer, or a
// repeating one that keeps its period as the Windows window's does. Each
// tick comes lateMs after it was due.
JumpRun runThroughJump(const Jump& j, int64_t jumpPhaseMs, TickTimer timer, int64_t lateMs) {
    const int64_t start = j.from - 10000 - jumpPhaseMs;  // monotonic 0 is local `start`
    const int64_t jumpAt = 10000 + jumpPhaseMs;
    const int64_t end = jumpAt + 6000;
    auto local = [&](int64_t mono) { return start + mono + (mono >= jumpAt ? j.to - j.from : 0); };
    FrameMarks onScreen = frameMarksAt(clockAt(local(0)), j.secondsMode, screen);  // painted at creation
    int64_t due = tickDelayMs(clockAt(local(0)).milliseconds, timer.marginMs);
    int32_t armed = 0;
    JumpRun run{0, 0, 0, 0};
    int64_t wrongSince = -1;
    for (int64_t mono = 1; mono < end; ++mono) {
        if (mono == due + lateMs) {
            const ClockTime now = clockAt(local(mono));
            const TickPlan p = plan(onScreen, now, j.secondsMode, LogoDate, timer);
            if (p.repaint) onScreen = frameMarksAt(now, j.secondsMode, screen);
            ++run.ticks;
            if (timer.holdMs == 0 || p.delayMs != armed) {
                due = mono + p.delayMs;  // armed anew from this tick
                armed = p.delayMs;
                ++run.rearms;
            } else {
                due += armed;  // the repeating timer keeps its period
            }
        }
        const bool right = sameFrame(onScreen, frameMarksAt(clockAt(local(mono)), j.secondsMode, screen));
        if (!right && wrongSince < 0) wrongSince = mono;
        if (right && wrongSince >= 0) {
            // A wrong picture that lasted over the jump counts from the jump.
            if (wrongSince <= jumpAt && mono > jumpAt)
                run.wrongAfterJumpMs = mono - jumpAt;
            else
                run.worstLatencyMs = std::max(run.worstLatencyMs, mono - wrongSince);
            wrongSince = -1;
        }
    }
    if (wrongSince >= 0) run.wrongAfterJumpMs = end - std::max(wrongSince, jumpAt);  // never right again
    return run;
}

TEST(TickPlan, AfterAnyJumpThePictureIsRightWithinOneTick) {
    const struct {
        const char* name;
        TickTimer timer;
        int64_t lateMs;
    } hosts[] = {{"X11", oneShotTickTimer(pollMarginMs), 1}, {"Windows", repeatingTickTimer(systemTickMarginMs, 10), 3}};
    for (const auto& host : hosts) {
        for (const Jump& j : jumps) {
            SCOPED_TRACE(std::string(host.name) + ", " + j.what);
            const int64_t bound = j.secondsMode == SecondsOff ? 2500 : 1000;
            int64_t worst = 0;
            for (int64_t phase = 0; phase < 1000; phase += 37) {
                const JumpRun run = runThroughJump(j, phase, host.timer, host.lateMs);
                worst = std::max(worst, run.wrongAfterJumpMs);
                // Away from the jump every change shows within a tick's lateness.
                EXPECT_LE(run.worstLatencyMs, host.timer.marginMs + host.timer.holdMs + host.lateMs) << phase;
                // The repeating timer is armed again only to come back on
                // the second, not on every tick; the one-shot one each time.
                if (host.timer.holdMs > 0)
                    EXPECT_LE(run.rearms, 3) << phase << ", over " << run.ticks << " ticks";
                else
                    EXPECT_EQ(run.rearms, run.ticks);
            }
            EXPECT_LE(worst, bound);
            // Ticks come every second whatever the settings: within one.
            EXPECT_LE(worst, 1000 + host.timer.marginMs + host.timer.holdMs + host.lateMs);
        }
    }
}

// --- when the next tick comes ------------------------------------------------------

TEST(TickPlan, AOneShotTimerAimsAtTheMarginAfterTheNextSecond) {
    const FrameMarks onScreen = frameMarksAt(clockAt(t0), SecondsNormal, screen);
    for (int32_t ms = 0; ms < 1000; ++ms) {
        const TickPlan p = plan(onScreen, clockAt(t0 + ms), SecondsNormal, LogoText, oneShotTickTimer(pollMarginMs));
        ASSERT_EQ(p.delayMs, tickDelayMs(ms, pollMarginMs)) << ms;
    }
    // The settings do not change the rhythm: a jump is seen within a second.
    EXPECT_EQ(plan(onScreen, clockAt(t0 + 300), SecondsOff, LogoOff).delayMs, 705);
}

// A timer that may wait for the minute does so only without a second
// hand, and aims at the margin after it from anywhere in the minute: from
// the second before it (a tick that came early) only to that minute.
TEST(TickPlan, AMinuteTimerWithoutASecondHandAimsAtTheMarginAfterTheNextMinute) {
    const TickTimer timer = minuteTickTimer(pollMarginMs);
    const int64_t minute = localMs(2026, 3, 4, 10, 9, 0);
    const FrameMarks onScreen = frameMarksAt(clockAt(minute), SecondsOff, screen);
    const struct {
        int32_t secondsMode;
        int64_t at;  // ms into the minute
        int32_t delay;
    } cases[] = {
        {SecondsOff, 36250, 23755},
        {SecondsOff, 0, 60005},
        {SecondsOff, pollMarginMs, 60000},
        {SecondsOff, 59000, 1005},
        {SecondsOff, 59999, 6},  // early: before the minute it aimed at
        {SecondsNormal, 36250, 755},
        {SecondsFullBack, 59999, 6},
        {7, 0, 1005},  // any mode but Off shows a hand
    };
    for (const auto& c : cases)
        EXPECT_EQ(plan(onScreen, clockAt(minute + c.at), c.secondsMode, LogoText, timer).delayMs, c.delay)
            << c.secondsMode << " at " << c.at;
    // A leap second is the minute's last.
    ClockTime leap = clockAt(minute + 59500);
    leap.second = 60;
    EXPECT_EQ(plan(onScreen, leap, SecondsOff, LogoText, timer).delayMs, 505);
}

// Ticks on its plan's delays, each a little late or early, over midnight:
// one tick a minute, each showing its new minute (and the new day) within
// the margin and the lateness.
TEST(TickPlan, AMinuteTimerWithoutASecondHandShowsEveryMinuteOnTimeOnceAMinute) {
    const TickTimer timer = minuteTickTimer(pollMarginMs);
    for (int32_t late : {-3, 0, 1, 40}) {
        SCOPED_TRACE(late);
        FrameMarks onScreen;
        int64_t at = t0 + 250;  // 23:58:30.250
        const int64_t end = t0 + 5 * 60000;
        int ticks = 0, minutes = 0;
        while (at < end) {
            const ClockTime now = clockAt(at);
            const TickPlan p = plan(onScreen, now, SecondsOff, LogoDate, timer);
            if (p.repaint) {
                if (onScreen.any) {
                    EXPECT_NE(now.minute, onScreen.minute) << "a repaint of the same minute at " << at;
                    EXPECT_EQ(now.second, 0) << at;
                    EXPECT_LE(now.milliseconds, pollMarginMs + std::max(late, 0)) << at;
                    ++minutes;
                }
                onScreen = frameMarksAt(now, SecondsOff, screen);
            }
            ++ticks;
            at += p.delayMs + late;
        }
        EXPECT_EQ(minutes, 5);
        EXPECT_EQ(ticks, 6) << "the first tick, then one a minute";
        EXPECT_EQ(onScreen.day, 5) << "the new day shown";
    }
}

TEST(TickPlan, ARepeatingTimerKeepsItsPeriodNearTheAim) {
    const FrameMarks onScreen = frameMarksAt(clockAt(t0), SecondsNormal, screen);
    const TickTimer timer = repeatingTickTimer(systemTickMarginMs, 10);
    struct Case {
        int32_t ms, delay;
    } cases[] = {{timer.marginMs, 1000},
                 {timer.marginMs - timer.holdMs, 1000},
                 {timer.marginMs + timer.holdMs, 1000},
                 {timer.marginMs - timer.holdMs - 1, 1000 + timer.holdMs + 1},
                 {timer.marginMs + timer.holdMs + 1, 1000 - timer.holdMs - 1},
                 {0, 1000 + timer.marginMs},
                 {999, 1 + timer.marginMs},  // early: before the second it aimed at
                 {500, 500 + timer.marginMs}};
    for (const Case& c : cases) {
        EXPECT_EQ(plan(onScreen, clockAt(t0 + c.ms), SecondsNormal, LogoText, timer).delayMs, c.delay) << c.ms;
    }
}

}  // namespace
