// The saver window's decisions on input as plain functions: when a mouse
// movement ends the saver. (What a timer tick does is the tick plan's,
// core/tick/tick_plan.h.) The window gathers the values and carries out the
// answer.
#pragma once

#include <cstdint>

struct CursorPoint {
    int32_t x;
    int32_t y;
};

// True when the cursor moved more than 10 pixels on either axis from the
// reference point; otherwise the reference follows the cursor, so a slow
// drift never ends the saver.
bool mouseMoveCloses(CursorPoint& reference, CursorPoint now);
