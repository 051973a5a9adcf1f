// When the one-second timer fires next. Each tick re-arms the timer from
// the local clock, so that the picture changes a small margin after every
// whole second instead of at a phase fixed by the window's creation, and
// the timer's own lateness never adds up from tick to tick. Platform-free.
#pragma once

#include <cstdint>

// Milliseconds until the next tick, given how far the local clock is into
// its current second (0 to 999; other values are held to that range): the
// rest of this second plus the margin (each host chooses its own, for how
// precisely its timer fires), from marginMs + 1 to marginMs + 1000.
// A tick shows the second the clock reads when it arrives. One that comes
// early, before the whole second it was aimed at, so shows the previous
// second once more (the same picture) and re-arms for the margin after the
// second that is about to begin: nothing is ever shown ahead of the clock,
// and no second is skipped.
int32_t tickDelayMs(int32_t msIntoSecond, int32_t marginMs);
