// The local time of one frame, in the platform's own field layout but
// without its headers, so the dial and the hands can be driven by tests.
#pragma once

#include <cstdint>

struct ClockTime {
    uint16_t year;
    uint16_t month;
    uint16_t dayOfWeek;
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint16_t milliseconds;
};
