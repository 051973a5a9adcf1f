#include "core/tick/tick_delay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "core/tick/tick_plan.h"
#include "core/settings/saver_settings.h"

namespace {

// The margins of the two kinds of host timer this is tuned for: one on the
// 15.6 ms system tick (the Windows saver's) and one that waits in poll()
// on a microsecond clock (the Linux hosts').
constexpr int32_t systemTickMarginMs = 20;
constexpr int32_t pollMarginMs = 5;

constexpr int32_t margins[] = {systemTickMarginMs, pollMarginMs, 0};

TEST(TickDelay, EveryMillisecondAimsAtTheMarginAfterTheNextSecond) {
    for (int32_t margin : margins) {
        for (int32_t ms = 0; ms < 1000; ++ms) {
            const int32_t delay = tickDelayMs(ms, margin);
            // The tick at ms shows this second; the next one lands in the
            // next second, margin into it, and never in this one.
            ASSERT_EQ(ms + delay, 1000 + margin) << "margin " << margin << " ms " << ms;
        }
    }
    // SetTimer raises anything below 10 ms to 10 ms, which would move a
    // tick aimed just after the second: the Windows margin stays clear.
    EXPECT_GT(tickDelayMs(999, systemTickMarginMs), 10);
}

TEST(TickDelay, MillisecondsOutsideTheSecondAreHeldToIt) {
    struct Case {
        int32_t ms, delay;
    } cases[] = {{-1, 1000}, {-999, 1000}, {INT32_MIN, 1000}, {1000, 1}, {1999, 1}, {INT32_MAX, 1}};
    for (int32_t margin : margins) {
        for (const Case& c : cases) EXPECT_EQ(tickDelayMs(c.ms, margin), c.delay + margin) << c.ms;
    }
}

// A tick aimed at margin after the whole second 10 s (10,020 ms with the
// Windows margin) that comes early or late: which second it shows, and
// where it aims the next one.
TEST(TickDelay, LateAndEarlyTicksStayOnTheGrid) {
    constexpr int32_t m = systemTickMarginMs;
    static_assert(m == 20, "the table below is written for a 20 ms margin");
    struct Case {
        const char* what;
        int64_t arrival;  // ms of the local clock
        int64_t shown;    // second it shows
        int64_t next;     // ms the next tick is aimed at
    } cases[] = {
        {"on time", 10020, 10, 11020},
        {"one system tick late", 10036, 10, 11020},
        {"60 ms late", 10080, 10, 11020},
        {"one system tick early, still after the second", 10004, 10, 11020},
        {"exactly on the second", 10000, 10, 11020},
        {"early by 1 ms more than the margin: the old second once more", 9999, 9, 10020},
        {"early by 35 ms", 9985, 9, 10020},
        {"late by almost a second", 10999, 10, 11020},
        {"late by a whole second: only then is a second lost", 11000, 11, 12020},
    };
    for (const Case& c : cases) {
        const int64_t next = c.arrival + tickDelayMs(int32_t(c.arrival % 1000), m);
        EXPECT_EQ(c.arrival / 1000, c.shown) << c.what;
        EXPECT_EQ(next, c.next) << c.what;
    }
}

// --- The whole timer policy over a simulated day.

// Deterministic on every standard library, unlike std::uniform_int_distribution.
struct SplitMix64 {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int32_t below(int32_t n) { return int32_t(next() % uint64_t(n)); }
};

struct Jitter {
    int32_t maxEarly;      // ms a tick may come before its due time
    int32_t maxLate;       // ms a tick may come after it
    int32_t earlyPercent;  // share of ticks that come early
};

struct TimerProfile {
    const char* name;
    int32_t margin;
    Jitter jitter;
};

constexpr int64_t msPerDay = 86400000;
// Local clock: 0 is midnight at the start of the 4th of the month. The run
// starts at 23:59:30.737 that day, so midnight comes after 30 s.
constexpr int64_t dayStart = msPerDay - 30000 + 737;
constexpr int64_t dayEnd = dayStart + msPerDay;
constexpr int64_t midnight = msPerDay;

struct DayReport {
    int64_t ticks = 0;
    int64_t firstShown = 0, lastShown = 0;  // in units: seconds, or minutes
    int64_t changes = 0;                    // a picture replaced by another
    int64_t skipped = 0;                    // units jumped over
    int64_t wentBack = 0;                   // changes to an earlier unit
    int64_t maxLatency = 0;                 // ms after the unit began until its picture came
    int64_t maxOnScreen = 0;                // ms one picture stayed
    int64_t dialDirtyTicks = 0;
    int64_t lastDialDirtyAt = -1;
};

// The local time at ms of the simulated clock.
ClockTime clockAt(int64_t ms) {
    return ClockTime{2026, 3, 3, static_cast<uint16_t>(4 + ms / msPerDay), static_cast<uint16_t>(ms / 3600000 % 24),
                     static_cast<uint16_t>(ms / 60000 % 60), static_cast<uint16_t>(ms / 1000 % 60),
                     static_cast<uint16_t>(ms % 1000)};
}

// The saver window's timer, simulated: the first frame is painted at
// creation, every tick reads the local clock at its arrival, asks the tick
// plan whether to repaint (a paint shows the time read at the tick), and
// re-arms the timer, with the plan's delay (a one-shot timer with the
// profile's margin) or, as a plain periodic timer does, 1000 ms after the
// tick.
DayReport simulateDay(int32_t secondsMode, bool rearmFromClock, const TimerProfile& profile, uint64_t seed) {
    const int64_t unit = secondsMode != SecondsOff ? 1000 : 60000;
    const TickTimer timer{profile.margin, 0};
    const TickSize size{1920, 1080};
    SplitMix64 random{seed};
    DayReport report;
    FrameMarks onScreen = frameMarksAt(clockAt(dayStart), secondsMode, size);
    auto planAt = [&](int64_t ms) {
        return planTick(TickInput{onScreen, clockAt(ms), secondsMode, LogoDate, size, timer});
    };

    int64_t now = dayStart;
    int64_t shown = now / unit;
    int64_t shownSince = now;
    report.firstShown = shown;
    int64_t due = now + (rearmFromClock ? planAt(now).delayMs : 1000);
    for (;;) {
        const Jitter& j = profile.jitter;
        const int64_t offset = random.below(100) < j.earlyPercent ? -1 - random.below(j.maxEarly)
                                                                   : random.below(j.maxLate + 1);
        // A timer never fires before it was set.
        int64_t fire = due + offset;
        if (fire <= now) fire = now + 1;
        if (fire >= dayEnd) break;
        now = fire;
        ++report.ticks;

        const TickPlan plan = planAt(now);
        if (plan.redrawDial) {
            ++report.dialDirtyTicks;
            report.lastDialDirtyAt = now;
        }
        if (plan.repaint) {
            onScreen = frameMarksAt(clockAt(now), secondsMode, size);
            const int64_t painted = now / unit;
            if (painted != shown) {
                if (painted > shown + 1) report.skipped += painted - shown - 1;
                if (painted < shown) ++report.wentBack;
                ++report.changes;
                report.maxLatency = std::max(report.maxLatency, now - painted * unit);
                report.maxOnScreen = std::max(report.maxOnScreen, now - shownSince);
                shown = painted;
                shownSince = now;
            }
        }
        due = now + (rearmFromClock ? plan.delayMs : 1000);
    }
    report.lastShown = shown;
    return report;
}

const TimerProfile profiles[] = {
    // The system tick either way, and a busy machine adding up to 14 ms.
    {"Windows", systemTickMarginMs, {16, 30, 30}},
    {"Windows, 0-60 ms late or up to 15 ms early", systemTickMarginMs, {15, 60, 25}},
    // Early ticks that often arrive before the whole second they aim at.
    {"Windows, up to 35 ms early", systemTickMarginMs, {35, 30, 40}},
    {"X11", pollMarginMs, {2, 3, 30}},
};

// The longest a picture can stay with ticks aimed margin after the second:
// it comes as early as the clock's second allows and leaves as late as the
// next tick may be.
int64_t onScreenBound(int64_t unit, const TimerProfile& p) {
    return unit + p.jitter.maxLate + std::min(p.margin, p.jitter.maxEarly);
}

void checkDay(const DayReport& r, int64_t unit, const TimerProfile& p, const char* mode) {
    SCOPED_TRACE(std::string(p.name) + ", " + mode);
    std::printf("%s, %s: %lld ticks, %lld pictures, latest change %lld ms after its %s, longest on screen %lld ms\n",
                p.name, mode, (long long)r.ticks, (long long)r.changes + 1, (long long)r.maxLatency,
                unit == 1000 ? "second" : "minute", (long long)r.maxOnScreen);
    // Every unit of the day came, in order, each once: the picture only
    // ever moved on by one, and it kept up with the clock to the end.
    EXPECT_EQ(r.skipped, 0);
    EXPECT_EQ(r.wentBack, 0);
    EXPECT_EQ(r.firstShown, dayStart / unit);
    EXPECT_GE(r.lastShown, dayEnd / unit - 1);
    EXPECT_EQ(r.changes, r.lastShown - r.firstShown);
    // No lateness adds up: a change is late by one tick's lateness at most.
    EXPECT_LE(r.maxLatency, p.margin + p.jitter.maxLate);
    EXPECT_LE(r.maxOnScreen, onScreenBound(unit, p));
    // The date on the dial: drawn with the first frame, and again once, at
    // midnight, by the first tick of the new day.
    EXPECT_EQ(r.dialDirtyTicks, 1);
    EXPECT_GE(r.lastDialDirtyAt, midnight);
    EXPECT_LE(r.lastDialDirtyAt, midnight + p.margin + p.jitter.maxLate);
}

TEST(TimerOverADay, SecondHandShowsEverySecondOnce) {
    uint64_t seed = 1;
    for (const TimerProfile& p : profiles) {
        const DayReport r = simulateDay(SecondsNormal, true, p, seed++);
        checkDay(r, 1000, p, "second hand");
        // About one tick a second; early ticks before the whole second add
        // one each.
        EXPECT_GE(r.ticks, msPerDay / 1000 - 1);
        EXPECT_LE(r.ticks, msPerDay / 1000 * 3 / 2);
    }
}

TEST(TimerOverADay, WithoutSecondHandTheMinuteTurnsOnTime) {
    uint64_t seed = 100;
    for (const TimerProfile& p : profiles) {
        const DayReport r = simulateDay(SecondsOff, true, p, seed++);
        checkDay(r, 60000, p, "no second hand");
    }
}

TEST(TimerOverADay, OnWindowsEveryChangeComesWithin50Ms) {
    const TimerProfile& windows = profiles[0];
    EXPECT_LE(simulateDay(SecondsNormal, true, windows, 7).maxLatency, 50);
    EXPECT_LE(simulateDay(SecondsOff, true, windows, 8).maxLatency, 50);
    EXPECT_LE(simulateDay(SecondsNormal, true, windows, 9).maxOnScreen, 1050);
}

// The same day with a timer of a fixed 1000 ms period, re-armed from each
// late or early tick as a window timer is: the same checks catch it
// skipping seconds.
TEST(TimerOverADay, AFixedPeriodTimerSkipsSeconds) {
    const TimerProfile& p = profiles[1];
    const DayReport r = simulateDay(SecondsNormal, false, p, 1);
    std::printf("fixed 1000 ms period, %s: %lld seconds skipped, longest on screen %lld ms\n", p.name,
                (long long)r.skipped, (long long)r.maxOnScreen);
    EXPECT_GT(r.skipped, 0);
    EXPECT_GT(r.maxOnScreen, onScreenBound(1000, p));
}

}  // namespace
