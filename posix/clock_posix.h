// The native host's clock and calendar: the local time with its
// milliseconds, and the short date in the user's locale (LC_TIME), which
// the program takes from the environment at start-up.
#pragma once

#include "core/picture/frame_cycle.h"

ClockTime localClockTime();
// strftime's %x, the locale's short date form, as UTF-16; empty when the
// date cannot be formatted.
void formatShortDate(const ClockTime& time, char16_t* text, int capacity);
const FrameServices& systemFrameServices();
