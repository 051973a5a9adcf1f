// The saver window's decisions as plain functions: when a timer tick
// repaints and redraws the dial, and when a mouse movement ends the saver.
// The window procedure gathers the values and carries out the answer.
#pragma once

#include <cstdint>

struct TimerState {
    int32_t lastMinute = 0;  // minute of the last tick that found a new one
    int32_t lastDay = 0;     // day of the month seen on such a tick
};

struct TimerDecision {
    bool invalidate;    // repaint the whole client area, no erase
    bool setFaceDirty;  // the dial's date line must be drawn again
};

// One tick at the given local minute and day of the month. Only the minute
// is compared: a change of the day is noticed at the next change of minute.
TimerDecision timerTick(TimerState& state, int32_t minute, int32_t day, int32_t secondsMode, int32_t logoMode);

struct CursorPoint {
    int32_t x;
    int32_t y;
};

// True when the cursor moved more than 10 pixels on either axis from the
// reference point; otherwise the reference follows the cursor, so a slow
// drift never ends the saver.
bool mouseMoveCloses(CursorPoint& reference, CursorPoint now);
