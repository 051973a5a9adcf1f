// The system's clock as a frame reads it. Each platform binding defines the
// two functions (the Win32 one over GetLocalTime and GetDateFormatW, the
// POSIX one over clock_gettime, localtime_r and strftime); the services
// that hand them to a frame are the same everywhere and live here.
#pragma once

#include "core/picture/frame_cycle.h"

// The local time now, with its milliseconds.
ClockTime localClockTime();
// The short date in the user's form, as UTF-16; empty when the date cannot
// be formatted. Writes at most capacity units, terminator included.
void formatShortDate(const ClockTime& time, char16_t* text, int capacity);

// The local time and short date of the system, for the hosts.
inline const FrameServices& systemFrameServices() {
    static const FrameServices services{
        nullptr, [](void*) { return localClockTime(); },
        [](void*, const ClockTime& time, char16_t* text, int capacity) { formatShortDate(time, text, capacity); }};
    return services;
}
