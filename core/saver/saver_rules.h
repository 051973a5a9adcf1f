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

// What the full-screen saver remembers of the pointer, to tell a hand
// that moves the mouse from a slow drift or a shaking desk. A mouse
// reports its movement in steps of 1 to 3 pixels, each as its own event,
// so no single step says anything; the distance from a reference point
// does. The reference follows the pointer only once the pointer has stayed
// within 10 pixels of it for a whole second.
struct PointerWatch {
    CursorPoint reference{0, 0};  // where movements are measured from
    CursorPoint last{0, 0};       // where the pointer was reported last
    // When the reference was set, in milliseconds on the clock of the
    // host's input events; counted from the first movement, since the
    // saver's start has no time on that clock.
    uint32_t referenceSinceMs = 0;
    bool timed = false;
};

// The pointer is at `at`, the reference, and no movement has been seen
// from there yet: at the saver's start, or where the pointer came onto
// the saver's surface.
void watchPointerFrom(PointerWatch& watch, CursorPoint at);

// The pointer moved to `now` at `timeMs`, in milliseconds on the host's
// input clock (its events' own time, or a monotonic clock), which may wrap
// around past 2^32. True when that is more than 10 pixels on either axis
// from the reference point: the saver ends. Before that is measured, each
// whole second the pointer stayed within 10 pixels of the reference moves
// the reference to where the pointer stayed (the place it was last
// reported at). So a drift or a shaking of at most 10 pixels a second
// never ends the saver, and one jump of 11 pixels, or 11 pixels in small
// steps within a second, does. A time before the reference's (a clock
// that went back) starts its second again. A movement that ends the
// saver changes nothing: should the saver go on, the next is measured from
// the same reference.
bool mouseMoveCloses(PointerWatch& watch, CursorPoint now, uint32_t timeMs);
