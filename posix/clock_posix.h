// The clocks of the native Linux hosts (X11 and Wayland), over POSIX alone:
// the local time with its milliseconds, the short date in the user's locale
// (LC_TIME), which the program takes from the environment at start-up, and
// the monotonic clock the hosts' ticks are counted on.
#pragma once

#include <ctime>

#include "core/picture/system_clock.h"
#include "core/tick/tick_plan.h"

// localClockTime and formatShortDate (strftime's %x, the locale's short
// date form) are defined here, for core/picture/system_clock.h.

// The native hosts wait in poll() for a due time set anew on every tick
// and read a clock precise to the microsecond: their ticks land within a
// millisecond or so of the due time.
constexpr int32_t pollTickMarginMs = 5;
constexpr TickTimer pollTickTimer = oneShotTickTimer(pollTickMarginMs);
// The same for a host that watches the wall clock (WallClockWatch): without
// a second hand it sleeps until the next minute.
constexpr TickTimer pollMinuteTickTimer = minuteTickTimer(pollTickMarginMs);

// A descriptor that turns readable when the wall clock is set or steps
// (settimeofday, NTP's step, the resume from a suspend): a timer on the
// real-time clock, armed a year ahead, that the kernel cancels on such a
// change. A loop that polls it beside its other descriptors can sleep
// for long and still see the local time jump at once. fd() is -1 where
// the system offers no such timer.
class WallClockWatch {
public:
    WallClockWatch();
    ~WallClockWatch();
    WallClockWatch(const WallClockWatch&) = delete;
    WallClockWatch& operator=(const WallClockWatch&) = delete;
    int fd() const { return fd_; }
    // After poll() found fd() readable: the watch read and armed again.
    void rearm();

private:
    int fd_ = -1;
};

// The monotonic clock, which no change of the wall clock moves.
timespec monotonicNow();
long long monotonicMicroseconds();
// The monotonic time delayMs from now.
timespec monotonicDueIn(int32_t delayMs);

// The same counted from a given reading of a clock, which the ones above
// take from the monotonic clock now.
long long microsecondsOf(const timespec& t);
// The time delayMs (0 or more) after from, its nanoseconds within a second.
timespec timeAfter(const timespec& from, int32_t delayMs);
// Whole milliseconds from from until to (rounded up), 0 when to is not later.
long long millisecondsFrom(const timespec& from, const timespec& to);
