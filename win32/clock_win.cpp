// The Windows program's clock, for core/picture/system_clock.h: the local
// time (GetLocalTime) and the short date in the user's default form
// (GetDateFormatW, LOCALE_NEUTRAL).
#include "core/picture/system_clock.h"

#include <windows.h>

#include "win32/utf16_win.h"

void formatShortDate(const ClockTime& time, char16_t* text, int capacity) {
    SYSTEMTIME date{};
    date.wYear = time.year;
    date.wMonth = time.month;
    date.wDayOfWeek = time.dayOfWeek;
    date.wDay = time.day;
    date.wHour = time.hour;
    date.wMinute = time.minute;
    date.wSecond = time.second;
    date.wMilliseconds = time.milliseconds;
    text[0] = 0;
    // A date the system cannot format leaves the line empty.
    if (GetDateFormatW(LOCALE_NEUTRAL, 0, &date, nullptr, wide(text), capacity) == 0) text[0] = 0;
}

ClockTime localClockTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return ClockTime{now.wYear, now.wMonth,  now.wDayOfWeek, now.wDay,
                     now.wHour, now.wMinute, now.wSecond,    now.wMilliseconds};
}
