// When the one-second timer fires next. Each tick re-arms the timer from
// the local clock, so that the picture changes a small margin after every
// whole second instead of at a phase fixed by the window's creation, and
// the timer's own lateness never adds up from tick to tick. Platform-free.
#pragma once

#include <cstdint>

// Windows timers fire on the system tick (15.6 ms by default): up to one
// tick late, and up to one tick early since the due time is counted from
// the last tick. 20 ms keeps an early tick after the whole second and a
// late one within 36 ms of it, leaving 14 ms for a busy machine before the
// 50 ms the picture may take. Every delay is then above SetTimer's 10 ms
// minimum (USER_TIMER_MINIMUM), which would otherwise lengthen it.
constexpr int32_t windowsTickMarginMs = 20;

// A native X11 host waits in poll() and reads a clock precise to the
// microsecond: its ticks land within a millisecond or so of the due time.
constexpr int32_t x11TickMarginMs = 5;

// Milliseconds until the next tick, given how far the local clock is into
// its current second (0 to 999; other values are held to that range): the
// rest of this second plus the margin, from marginMs + 1 to marginMs + 1000.
// A tick shows the second the clock reads when it arrives. One that comes
// early, before the whole second it was aimed at, so shows the previous
// second once more (the same picture) and re-arms for the margin after the
// second that is about to begin: nothing is ever shown ahead of the clock,
// and no second is skipped.
int32_t tickDelayMs(int32_t msIntoSecond, int32_t marginMs);
