// A local clock for tests as one number, milliseconds since 1970-01-01
// 00:00:00 of the local calendar, and its ClockTime (proleptic Gregorian,
// the day of the week included), so that a test can run the clock on by a
// second, a day or back an hour and hand the time to the frame.
#pragma once

#include <cstdint>

#include "core/picture/frame_time.h"

inline int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

inline int64_t localMs(int year, int month, int day, int hour, int minute, int second) {
    return ((daysFromCivil(year, month, day) * 24 + hour) * 60 + minute) * 60000 + second * 1000LL;
}

inline int64_t localMsOf(const ClockTime& t) {
    return localMs(t.year, t.month, t.day, t.hour, t.minute, t.second) + t.milliseconds;
}

// For times from 1970 on.
inline ClockTime clockAt(int64_t ms) {
    const int64_t days = ms / 86400000;
    const int64_t inDay = ms % 86400000;
    const int64_t z = days + 719468;
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2);
    return ClockTime{static_cast<uint16_t>(y),
                     static_cast<uint16_t>(m),
                     static_cast<uint16_t>((days + 4) % 7),  // 1970-01-01 was a Thursday
                     static_cast<uint16_t>(d),
                     static_cast<uint16_t>(inDay / 3600000),
                     static_cast<uint16_t>(inDay / 60000 % 60),
                     static_cast<uint16_t>(inDay / 1000 % 60),
                     static_cast<uint16_t>(inDay % 1000)};
}
