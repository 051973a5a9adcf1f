#include "core/tick/tick_plan.h"

#include "core/settings/saver_settings.h"

FrameMarks frameMarksAt(const ClockTime& t, int32_t secondsMode, TickSize size) {
    FrameMarks frame;
    frame.any = true;
    // Any stored mode but Off shows a hand (shownSecond); the hand's place
    // follows the clock's second one to one, so the second itself is kept.
    frame.second = secondsMode != SecondsOff ? t.second : -1;
    frame.minute = t.minute;
    frame.hour = t.hour;
    frame.year = t.year;
    frame.month = t.month;
    frame.day = t.day;
    frame.size = size;
    return frame;
}

TickPlan planTick(const TickInput& in) {
    const FrameMarks next = frameMarksAt(in.now, in.secondsMode, in.size);
    const FrameMarks& onScreen = in.onScreen;
    const bool first = !onScreen.any;
    TickPlan plan{};
    plan.second = first || next.second != onScreen.second;
    plan.minute = first || next.minute != onScreen.minute;
    plan.hour = first || next.hour != onScreen.hour;
    plan.day = first || next.year != onScreen.year || next.month != onScreen.month || next.day != onScreen.day;
    plan.text = plan.day && in.logoMode == LogoDate;
    plan.size = first || next.size.width != onScreen.size.width || next.size.height != onScreen.size.height;
    plan.repaint = plan.second || plan.minute || plan.hour || plan.text || plan.size;
    plan.redrawDial = plan.text;

    plan.delayMs = tickDelayMs(in.now.milliseconds, in.timer.marginMs);
    if (in.timer.untilMinute && in.secondsMode == SecondsOff) {
        // The rest of the minute's whole seconds on top of the next
        // second's aim: a tick that came early, in the second before the
        // minute it aimed at, so waits only for that minute, and none is
        // skipped. (A leap second's 60 counts as the minute's last.)
        const int32_t second = in.now.second > 59 ? 59 : in.now.second;
        plan.delayMs += (59 - second) * 1000;
        return plan;
    }
    const int32_t drift = plan.delayMs - 1000;  // the aim less where this tick landed
    if (in.timer.holdMs > 0 && drift <= in.timer.holdMs && drift >= -in.timer.holdMs) plan.delayMs = 1000;
    return plan;
}
