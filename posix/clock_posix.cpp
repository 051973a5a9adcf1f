#include "posix/clock_posix.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <string>

#include "core/text/utf.h"

ClockTime localClockTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return ClockTime{static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
                     static_cast<uint16_t>(local.tm_wday),        static_cast<uint16_t>(local.tm_mday),
                     static_cast<uint16_t>(local.tm_hour),        static_cast<uint16_t>(local.tm_min),
                     static_cast<uint16_t>(local.tm_sec),         static_cast<uint16_t>(now.tv_nsec / 1000000)};
}

void formatShortDate(const ClockTime& time, char16_t* text, int capacity) {
    if (!text || capacity <= 0) return;
    text[0] = 0;
    tm date{};
    date.tm_year = time.year - 1900;
    date.tm_mon = time.month - 1;
    date.tm_mday = time.day;
    date.tm_wday = time.dayOfWeek;
    date.tm_hour = time.hour;
    date.tm_min = time.minute;
    date.tm_sec = time.second;
    date.tm_isdst = -1;
    char bytes[256];
    if (std::strftime(bytes, sizeof bytes, "%x", &date) == 0) return;
    // The locale's own encoding to wide characters, then to UTF-16.
    wchar_t wide[256];
    std::mbstate_t state{};
    const char* from = bytes;
    const size_t n = std::mbsrtowcs(wide, &from, 255, &state);
    if (n == static_cast<size_t>(-1)) return;
    wide[n] = 0;
    std::u16string units;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = static_cast<uint32_t>(wide[i]);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) continue;  // not a character
        appendUtf16(units, c);
    }
    copyUtf16Field(units.c_str(), static_cast<int>(units.size()), text, capacity);
}

timespec monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

long long microsecondsOf(const timespec& t) { return t.tv_sec * 1000000LL + t.tv_nsec / 1000; }

timespec timeAfter(const timespec& from, int32_t delayMs) {
    timespec due = from;
    const long long ns = due.tv_nsec + delayMs * 1000000LL;
    due.tv_sec += static_cast<time_t>(ns / 1000000000LL);
    due.tv_nsec = static_cast<long>(ns % 1000000000LL);
    return due;
}

long long millisecondsFrom(const timespec& from, const timespec& to) {
    const long long ns = (to.tv_sec - from.tv_sec) * 1000000000LL + (to.tv_nsec - from.tv_nsec);
    return ns <= 0 ? 0 : (ns + 999999) / 1000000;
}

long long monotonicMicroseconds() { return microsecondsOf(monotonicNow()); }

timespec monotonicDueIn(int32_t delayMs) { return timeAfter(monotonicNow(), delayMs); }

namespace {

// Armed a year ahead of the wall clock: it never expires in a saver's run
// (and were it to, it is only armed again), it is there to be cancelled.
bool armWatch(int fd) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    itimerspec ahead{};
    ahead.it_value.tv_sec = now.tv_sec + 365L * 24 * 3600;
    return timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &ahead, nullptr) == 0;
}

}  // namespace

WallClockWatch::WallClockWatch() {
    fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ >= 0 && !armWatch(fd_)) {
        close(fd_);
        fd_ = -1;
    }
}

WallClockWatch::~WallClockWatch() {
    if (fd_ >= 0) close(fd_);
}

void WallClockWatch::rearm() {
    if (fd_ < 0) return;
    // The read fails with ECANCELED after a change of the clock and clears
    // the cancellation; after an expiry it takes the count. Either way the
    // timer is armed again from the clock as it reads now.
    uint64_t expired = 0;
    [[maybe_unused]] const ssize_t got = read(fd_, &expired, sizeof expired);
    armWatch(fd_);
}
