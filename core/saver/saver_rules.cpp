#include "core/saver/saver_rules.h"

#include "core/settings/saver_settings.h"

TimerDecision timerTick(TimerState& state, int32_t minute, int32_t day, int32_t secondsMode, int32_t logoMode) {
    if (minute == state.lastMinute) return TimerDecision{secondsMode != SecondsOff, false};
    TimerDecision decision{true, false};
    if (day != state.lastDay) {
        state.lastDay = day;
        decision.setFaceDirty = logoMode == LogoDate;
    }
    state.lastMinute = minute;
    return decision;
}

bool mouseMoveCloses(CursorPoint& reference, CursorPoint now) {
    // 64-bit differences: coordinates come from the platform and are not
    // trusted to stay small.
    const int64_t dx = int64_t(now.x) - reference.x;
    const int64_t dy = int64_t(now.y) - reference.y;
    if (dx > 10 || dx < -10 || dy > 10 || dy < -10) return true;
    reference = now;
    return false;
}
