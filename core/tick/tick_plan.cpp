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
    const int32_t drift = plan.delayMs - 1000;  // the aim less where this tick landed
    if (in.timer.holdMs > 0 && drift <= in.timer.holdMs && drift >= -in.timer.holdMs) plan.delayMs = 1000;
    return plan;
}
