// The monotonic clock the native Linux hosts count their ticks on: the due
// time some milliseconds on, the whole milliseconds left until one, and
// microseconds. First counted from given readings, exactly; then from the
// clock itself, which each answer must lie between two readings of
// CLOCK_MONOTONIC taken just before and just after it.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/timerfd.h>
#include <time.h>

#include <cstdint>

#include "posix/clock_posix.h"

namespace {

long long nanosecondsOf(const timespec& t) { return t.tv_sec * 1000000000LL + t.tv_nsec; }

timespec monotonicReading() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

TEST(PosixClock, TheTimeAfterADelayCarriesIntoTheSeconds) {
    const struct {
        timespec from;
        int32_t delayMs;
        timespec due;
    } cases[] = {
        {{5, 0}, 0, {5, 0}},
        {{5, 0}, 1, {5, 1000000}},
        {{5, 123456789}, 1005, {6, 128456789}},
        {{5, 999000000}, 1, {6, 0}},
        {{5, 999999999}, 1000, {6, 999999999}},
        {{5, 400000000}, 2600, {8, 0}},
        {{1700000000, 500000000}, 999, {1700000001, 499000000}},
        {{0, 0}, INT32_MAX, {2147483, 647000000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.tv_sec << " s " << c.from.tv_nsec << " ns + " << c.delayMs
                                        << " ms");
        const timespec due = timeAfter(c.from, c.delayMs);
        EXPECT_EQ(due.tv_sec, c.due.tv_sec);
        EXPECT_EQ(due.tv_nsec, c.due.tv_nsec);
    }
}

TEST(PosixClock, TheMillisecondsLeftRoundUpAndAreNoneOnceDue) {
    const struct {
        const char* what;
        timespec from, to;
        long long ms;
    } cases[] = {
        {"due now", {5, 250000000}, {5, 250000000}, 0},
        {"passed by a nanosecond", {5, 250000001}, {5, 250000000}, 0},
        {"passed by seconds", {9, 0}, {5, 999999999}, 0},
        {"a nanosecond left", {5, 0}, {5, 1}, 1},
        {"just under a millisecond", {5, 0}, {5, 999999}, 1},
        {"one millisecond", {5, 0}, {5, 1000000}, 1},
        {"a nanosecond over one", {5, 0}, {5, 1000001}, 2},
        {"across a second", {5, 999000000}, {6, 1000000}, 2},
        {"half a second to the whole", {5, 500000000}, {6, 0}, 500},
        {"a second", {5, 0}, {6, 0}, 1000},
        {"an hour", {5, 0}, {3605, 0}, 3600000},
    };
    for (const auto& c : cases) EXPECT_EQ(millisecondsFrom(c.from, c.to), c.ms) << c.what;
}

TEST(PosixClock, MicrosecondsDropTheNanoseconds) {
    const struct {
        timespec t;
        long long us;
    } cases[] = {
        {{0, 0}, 0},
        {{0, 999}, 0},
        {{0, 1000}, 1},
        {{1, 0}, 1000000},
        {{2, 999999999}, 2999999},
        {{1700000000, 123456789}, 1700000000123456LL},
    };
    for (const auto& c : cases) EXPECT_EQ(microsecondsOf(c.t), c.us) << c.t.tv_sec << " s " << c.t.tv_nsec << " ns";
}

// The monotonic readings: what the functions read from the clock lies
// between the test's own readings before and after the call.
TEST(PosixClock, TheReadingsAreThoseOfTheMonotonicClockNow) {
    for (const int32_t delayMs : {0, 1, 1000, 60000}) {
        SCOPED_TRACE(testing::Message() << "due in " << delayMs << " ms");
        const timespec before = monotonicReading();
        const timespec due = monotonicDueIn(delayMs);
        const timespec after = monotonicReading();
        EXPECT_GE(nanosecondsOf(due), nanosecondsOf(before) + delayMs * 1000000LL);
        EXPECT_LE(nanosecondsOf(due), nanosecondsOf(after) + delayMs * 1000000LL);
        EXPECT_TRUE(due.tv_nsec >= 0 && due.tv_nsec < 1000000000L) << due.tv_nsec;
    }

    const timespec early = monotonicReading();
    const long long us = monotonicMicroseconds();
    const timespec late = monotonicReading();
    EXPECT_GE(us, microsecondsOf(early));
    EXPECT_LE(us, microsecondsOf(late));
}

// The watch of the wall clock stays quiet while the clock runs on as it
// should, also once armed again: a timer armed to expire (not a year
// ahead) would wake its loop for nothing. It is armed on the real-time
// clock, and cancelled by a step of it, which a test cannot make here.
TEST(PosixClock, TheWallClockWatchIsQuietWhileTheClockRunsOn) {
    WallClockWatch watch;
    ASSERT_GE(watch.fd(), 0);
    const auto readable = [&] {
        pollfd ready{watch.fd(), POLLIN, 0};
        return poll(&ready, 1, 20) > 0;
    };
    EXPECT_FALSE(readable());
    itimerspec armed{};
    ASSERT_EQ(timerfd_gettime(watch.fd(), &armed), 0);
    EXPECT_GT(armed.it_value.tv_sec, 300L * 24 * 3600) << "armed less than a year ahead";
    watch.rearm();
    EXPECT_FALSE(readable());
    ASSERT_EQ(timerfd_gettime(watch.fd(), &armed), 0);
    EXPECT_GT(armed.it_value.tv_sec, 300L * 24 * 3600);
}

}  // namespace
