// One timer tick of a running saver, as data: from what the screen shows,
// the local time now, the settings and the window's size, what the next
// frame changes and when the host's timer fires next. Every host (the Win32
// window, the X11 loop, any other), the soak tool and the benches ask this
// on each tick and carry the answer out; none compares times of its own.
// Platform-free.
//
// How a host uses it (records in, one record out; planSaverTick in
// core/saver/saver_state.h asks it for every clock of a window):
//
//   on every timer tick, with now = the local time, read once:
//     for each clock, onScreen = frameMarksAt(t, secondsMode, size) of the frame
//     that last reached its screen (SentFrame), or FrameMarks{} for none:
//     plan = planTick(TickInput{onScreen, now, settings.secondsMode,
//                               settings.logoMode, {width, height}, hostTickTimer});
//     if (plan.size)       lay the clocks out for the new size (and paint all);
//     if (plan.redrawDial) markDialsDirty(state);
//     if (plan.repaint)    paint what the frame for now changes (planFrame);
//     wait plan.delayMs (a one-shot timer is armed every tick; a repeating
//     one only when plan.delayMs differs from the delay it was armed with);
//
//   whenever a clock's frame reaches the screen, composed for the time t,
//   that clock's record says so (frameSent); a frame that did not reach it
//   changes no record, and the next tick finds the change still to show.
//
// The size is the host's own measure of its drawing area (the window's
// client size); the plan only compares it with the size of the shown frame.
#pragma once

#include <cstdint>

#include "core/picture/frame_time.h"
#include "core/tick/tick_delay.h"

struct TickSize {
    int32_t width = 0;
    int32_t height = 0;
};

// What the frame on the screen shows, as far as a tick can change it.
struct FrameMarks {
    bool any = false;     // a frame has reached the screen
    int32_t second = -1;  // the second hand's second; -1 without a second hand
    int32_t minute = -1;  // the minute hand, the caption of minute 7
    int32_t hour = -1;    // the hour hand
    int32_t year = 0;     // the date line's inputs (the day of the week follows)
    int32_t month = 0;
    int32_t day = 0;
    TickSize size;
};

// The frame for time t at that size, as a FrameMarks.
FrameMarks frameMarksAt(const ClockTime& t, int32_t secondsMode, TickSize size);

// A host's timer. Ticks aim marginMs after each whole second of the local
// clock (tickDelayMs). A repeating timer (holdMs > 0) keeps its one-second
// period while the ticks land within holdMs of that aim: re-arming it on
// every tick would cost a call each second for nothing, but a tick that
// drifted further is moved back on the second. A one-shot timer (holdMs 0)
// is armed anew from each tick.
//
// A one-shot timer of a host that hears of every step of the wall clock
// (its own wake-up when the clock is set) can sleep through a minute's
// seconds where no second hand shows them (untilMinute): its ticks then
// aim marginMs after each whole minute instead, as nothing else on the
// picture changes in between. Without that wake-up a step of the clock
// would stay unseen until the next minute, so the others tick every second.
struct TickTimer {
    int32_t marginMs;
    int32_t holdMs;
    bool untilMinute = false;
};

// A timer armed anew from each tick.
constexpr TickTimer oneShotTickTimer(int32_t marginMs) { return TickTimer{marginMs, 0}; }
// A timer that keeps its one-second period while its ticks land within
// holdMs of their aim.
constexpr TickTimer repeatingTickTimer(int32_t marginMs, int32_t holdMs) { return TickTimer{marginMs, holdMs}; }
// A one-shot timer that, without a second hand, waits for the next minute.
constexpr TickTimer minuteTickTimer(int32_t marginMs) { return TickTimer{marginMs, 0, true}; }

struct TickInput {
    FrameMarks onScreen;  // what the screen shows now
    ClockTime now;     // the local time read at this tick
    int32_t secondsMode;
    int32_t logoMode;
    TickSize size;  // the drawing area now
    TickTimer timer;
};

struct TickPlan {
    // What the frame for `now` shows differently from the shown one. All
    // are true before any frame was shown.
    bool second;  // the second hand's second (never without a hand)
    bool minute;
    bool hour;
    bool day;   // the date (year, month or day of the month)
    bool text;  // the dial's date line: the date, where the dial shows it
    bool size;  // the drawing area's size
    // Paint the frame for `now`: anything it shows differs from the screen
    // (second, minute, hour, text or size), whatever way the clock moved
    // (on by a second, back an hour, on by a day).
    bool repaint;
    // The dial's pictures must be drawn again before that paint: its date
    // line changed. (A new size makes new pictures, which are drawn anyway.)
    bool redrawDial;
    // Milliseconds until the next tick: tickDelayMs with the timer's margin,
    // or exactly 1000 where a repeating timer keeps its period, or until the
    // margin after the next minute where the timer may wait for it.
    int32_t delayMs;
};

TickPlan planTick(const TickInput& input);
