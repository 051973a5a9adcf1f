// The X11 host's running clock: after every tick the screen holds exactly
// one second's frame (with MIT-SHM and without), a frame without memory to
// compose in is sent by the next tick, the saver wakes only a handful of
// times a second, a jump of the clock is shown within a tick, and each
// second is on the screen from its start.
#include "x11_host_support.h"

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/picture/frame_cycle.h"

namespace {

// Ticks send only what changed to the X server: whenever the screen is
// looked at, it holds exactly the frame of one second, with no hand left
// where an earlier second had it, also across the turn of a minute; through
// shared memory, and through XPutImage where the server has no MIT-SHM.
// The clock runs here, from 10:09:57 on; the seconds it may show are known.
TEST_F(X11Host, AfterEveryTickTheScreenHoldsExactlyOneSecondsFrame) {
    std::vector<Picture> frames;  // 10:09:57 to 10:10:12
    for (int s = 0; s < 16; ++s) {
        const int second = 57 + s;
        frames.push_back(expectedFrame(800, 600, false, clockAt(10, 9 + second / 60, second % 60)));
    }
    const struct {
        const char* what;
        std::vector<std::string> serverArguments;
    } servers[] = {
        {"MIT-SHM", {"-screen", "0", "800x600x24"}},
        {"no MIT-SHM", {"-extension", "MIT-SHM", "-screen", "0", "800x600x24"}},
    };
    for (const auto& c : servers) {
        SCOPED_TRACE(c.what);
        PrivateXServer server(c.serverArguments);
        ASSERT_TRUE(server.ready());
        start(server, {"-fullscreen"}, {}, "@2026-03-04 10:09:57");
        const Window root = DefaultRootWindow(server.display);
        std::vector<int> seen;
        for (int look = 0; look < 8; ++look) {
            sleepMs(700);
            const Picture screen = windowPicture(server.display, root, 0, 0, 800, 600);
            int which = -1;
            for (size_t i = 0; i < frames.size() && which < 0; ++i)
                if (screen.pixels == frames[i].pixels) which = static_cast<int>(i);
            if (which < 0) savePng(screen, "/tmp/orlivane-tick-seen.png");
            EXPECT_GE(which, 0) << "look " << look << ": the screen is no second's frame (/tmp/orlivane-tick-seen.png)";
            seen.push_back(which);
        }
        ASSERT_TRUE(running(pid));
        // The clock went on: later looks show later seconds, past the minute.
        EXPECT_LT(seen.front(), seen.back());
        EXPECT_GE(seen.back(), 4) << "10:10:01 or later";
        stopProcess(pid);
        pid = -1;
    }
}

// A frame that cannot be composed (the part buffer's memory runs out, on a
// server without MIT-SHM, where the buffer is the program's own; the screen
// is large enough for its clock to be shown as it is, through that buffer)
// reaches no screen, and the next tick sends it: with the second hand off
// and the clock frozen, nothing else would paint the clock again.
TEST_F(X11Host, AFrameWithoutMemoryToComposeInIsSentByTheNextTick) {
    PrivateXServer server({"-extension", "MIT-SHM", "-screen", "0", "1100x800x24"});
    ASSERT_TRUE(server.ready());
    const std::string seen = "/tmp/orlivane-failed-alloc-" + std::to_string(getpid());
    std::remove(seen.c_str());
    const int bufferBytes = 1100 * 4 * partBufferRows(1100, 800);
    std::vector<std::string> env = frozenClock(frozenAt);
    for (std::string& variable : env)
        if (variable.rfind("LD_PRELOAD=", 0) == 0) variable += std::string(":") + ORLIVANE_FAILING_ALLOC;
    env.push_back("ORLIVANE_TEST_FAIL_ALLOC=" + std::to_string(bufferBytes) + ":1");
    env.push_back("ORLIVANE_TEST_FAIL_ALLOC_SEEN=" + seen);
    pid = startProcess({program, "-fullscreen", "-seconds", "off"}, withDisplay(server, env));
    const Picture expected = expectedFrameWithModes(1100, 800, false, clockAt(10, 9, 36), true, SecondsOff, LogoText);
    const Window root = DefaultRootWindow(server.display);
    Picture screen;
    const bool shown = eventually(3000, [&] {
        screen = windowPicture(server.display, root, 0, 0, 1100, 800);
        return screen.pixels == expected.pixels;
    });
    const std::string failures = fileText(seen);
    std::remove(seen.c_str());
    EXPECT_EQ(failures, "failed\n") << "the premise: the part buffer's memory ran out once";
    if (!shown) savePng(screen, "/tmp/orlivane-no-memory-seen.png");
    EXPECT_TRUE(shown) << differingPixels(screen, expected)
                       << " pixels differ from the frame (/tmp/orlivane-no-memory-seen.png)";
    EXPECT_TRUE(running(pid));
}

// A running clock wakes the saver about once a second: its tick, and the
// answers and events its frame brings. The count of its main thread's
// wake-ups over a few seconds tells a timer armed far too short (a due
// time in microseconds where nanoseconds were meant wakes it every
// millisecond), which the pictures never show.
TEST_F(X11Host, ARunningClockWakesTheSaverAHandfulOfTimesASecond) {
    PrivateXServer server({"-screen", "0", "640x480x24"});
    ASSERT_TRUE(server.ready());
    start(server, {"-fullscreen"}, {}, "@2026-03-04 10:09:57");
    ASSERT_NE(fullScreenWindow(server), None) << "no full-screen window";
    sleepMs(200);  // past the first frame
    const int seconds = 2;
    const long long wakeUps = wakeUpsDuring(pid, seconds * 1000);
    std::printf("a running clock woke the saver %lld times in %d s\n", wakeUps, seconds);
    ASSERT_TRUE(running(pid));
    EXPECT_GE(wakeUps, seconds - 1) << "a tick a second";
    EXPECT_LE(wakeUps, seconds * 20);
}

// The clock jumps while the saver runs (libfaketime reads the time from a
// file the test rewrites; the clock stands still otherwise): within 2.5 s
// with the second hand off, or 1 s with it on, the screen holds exactly the
// frame of the new time, also where only the hour hand or the date moved.
TEST_F(X11Host, AfterTheClockJumpsTheScreenShowsTheNewTimeWithinATick) {
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        int32_t secondsMode, logoMode;
        const char* from;
        const char* to;
        ClockTime fromTime, toTime;
        long long boundMs;
    } cases[] = {
        {"summer time ends, no second hand", {"-fullscreen", "-seconds", "off", "-logo", "date"}, SecondsOff,
         LogoDate, "2026-10-25 02:59:30", "2026-10-25 01:59:33", ClockTime{2026, 10, 0, 25, 2, 59, 30, 0},
         ClockTime{2026, 10, 0, 25, 1, 59, 33, 0}, 2500},
        {"the same minute of another hour, no second hand", {"-fullscreen", "-seconds", "off"}, SecondsOff,
         LogoText, "2026-03-04 10:09:36", "2026-03-04 17:09:40", ClockTime{2026, 3, 3, 4, 10, 9, 36, 0},
         ClockTime{2026, 3, 3, 4, 17, 9, 40, 0}, 2500},
        {"a day on, the date on the dial", {"-fullscreen", "-logo", "date"}, SecondsNormal, LogoDate,
         "2026-03-04 10:09:36", "2026-03-05 10:09:36", ClockTime{2026, 3, 3, 4, 10, 9, 36, 0},
         ClockTime{2026, 3, 4, 5, 10, 9, 36, 0}, 1000},
    };
    const std::string clockFile = "/tmp/orlivane-jump-clock-" + std::to_string(getpid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateXServer server({"-screen", "0", "800x600x24"});
        ASSERT_TRUE(server.ready());
        ASSERT_TRUE(setClockFile(clockFile, c.from));
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        // The date as this process formats it for the expected frame.
        std::vector<std::string> environment = clockFromFile(clockFile);
        environment.push_back("LC_ALL=C");
        pid = startProcess(argv, withDisplay(server, environment));
        const Window root = DefaultRootWindow(server.display);
        // The frame of the old time, a tick or more of it, then the jump.
        const Picture before = expectedFrameWithModes(800, 600, false, c.fromTime, true, c.secondsMode, c.logoMode);
        const Picture after = expectedFrameWithModes(800, 600, false, c.toTime, true, c.secondsMode, c.logoMode);
        ASSERT_NE(before.pixels, after.pixels) << "the premise: the jump changes the picture";
        ASSERT_TRUE(showsEventually(server.display, root, 0, 0, before, "before-jump"));
        sleepMs(1200);
        ASSERT_TRUE(showsEventually(server.display, root, 0, 0, before, "before-jump"));
        ASSERT_TRUE(setClockFile(clockFile, c.to));
        const long long jumped = monotonicMs();
        Picture seen;
        const bool shown = eventually(c.boundMs + 2000, [&] {
            seen = windowPicture(server.display, root, 0, 0, 800, 600);
            return seen.pixels == after.pixels;
        });
        const long long took = monotonicMs() - jumped;
        if (!shown) savePng(seen, "/tmp/orlivane-jump-seen.png");
        EXPECT_TRUE(shown) << "never the new time's frame (/tmp/orlivane-jump-seen.png)";
        EXPECT_LE(took, c.boundMs) << "the new time showed after " << took << " ms";
        std::printf("%s: the new time showed %lld ms after the jump\n", c.what, took);
        stopProcess(pid);
        pid = -1;
    }
    std::remove(clockFile.c_str());
}

// The picture changes on the whole second: with the clock running, the
// screen read about 100 ms after each whole second shows that second. The
// program's clock is the real one moved by whole seconds (libfaketime's
// offset form), so it keeps the real clock's fraction of a second and the
// test can aim at its seconds; it starts at 10:09:54, so the minute turns
// during the run. A capture is judged by when it really happened: the
// times before and after it bracket the moment the screen was read, and
// the picture may take 50 ms after a whole second to change, so the
// seconds allowed are those the clock showed in the bracket, and the one
// before for the part of the bracket within 50 ms of a whole second.
TEST_F(X11Host, WithTheClockRunningTheScreenShowsEachSecondFromItsStart) {
    PrivateXServer server({"-screen", "0", "640x480x24"});
    ASSERT_TRUE(server.ready());
    const long long second = 1000000000LL;
    const long long margin = 50000000LL;  // how long after the whole second the picture may change
    const long long aim = 100000000LL;    // how long after the whole second each capture starts
    tm startAt{};
    startAt.tm_year = 2026 - 1900;
    startAt.tm_mon = 2;
    startAt.tm_mday = 4;
    startAt.tm_hour = 10;
    startAt.tm_min = 9;
    startAt.tm_sec = 54;
    const long long offset = static_cast<long long>(timegm(&startAt)) - realNowNs() / second;
    start(server, {"-fullscreen"}, {}, ((offset >= 0 ? "+" : "") + std::to_string(offset)).c_str());
    ASSERT_NE(fullScreenWindow(server), None) << "no full-screen window";
    sleepMs(300);

    struct Capture {
        long long begin, end;  // real time, ns
        Picture screen;
    };
    std::vector<Capture> captures;
    const Window root = DefaultRootWindow(server.display);
    long long next = realNowNs() / second + 1;
    for (int k = 0; k < 6; ++k) {
        long long target = next * second + aim;
        // A capture that ended too late for this second waits for the next.
        if (realNowNs() > target) {
            next = realNowNs() / second + 1;
            target = next * second + aim;
        }
        const long long wait = target - realNowNs();
        timespec pause{static_cast<time_t>(wait / second), static_cast<long>(wait % second)};
        nanosleep(&pause, nullptr);
        Capture capture;
        capture.begin = realNowNs();
        capture.screen = windowPicture(server.display, root, 0, 0, 640, 480);
        capture.end = realNowNs();
        captures.push_back(capture);
        ++next;
    }
    ASSERT_TRUE(running(pid));

    std::map<long long, Picture> frames;  // by real second
    auto frameOf = [&](long long realSecond) -> const Picture& {
        auto found = frames.find(realSecond);
        if (found == frames.end())
            found = frames.emplace(realSecond, expectedFrame(640, 480, false,
                                                             clockOfEpoch(static_cast<time_t>(realSecond + offset))))
                        .first;
        return found->second;
    };
    auto clockText = [&](long long realSecond) {
        const ClockTime t = clockOfEpoch(static_cast<time_t>(realSecond + offset));
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
        return std::string(text);
    };
    for (size_t k = 0; k < captures.size(); ++k) {
        const Capture& c = captures[k];
        const long long first = (c.begin - margin) / second;
        const long long last = c.end / second;
        long long shown = -1;
        for (long long s = first - 1; s <= last + 1 && shown < 0; ++s)
            if (c.screen.pixels == frameOf(s).pixels) shown = s;
        const std::string when = "capture " + std::to_string(k + 1) + " read the screen " +
                                 std::to_string((c.begin % second) / 1000000) + " to " +
                                 std::to_string((c.begin % second + c.end - c.begin) / 1000000) + " ms into " +
                                 clockText(c.begin / second);
        if (shown < 0) {
            savePng(c.screen, "/tmp/orlivane-on-the-second-seen.png");
            ADD_FAILURE() << when << ": it equals none of the frames from " << clockText(first - 1) << " to "
                          << clockText(last + 1) << " (/tmp/orlivane-on-the-second-seen.png)";
            continue;
        }
        EXPECT_TRUE(shown >= first && shown <= last)
            << when << ": it shows " << clockText(shown) << ", allowed " << clockText(first) << " to "
            << clockText(last);
    }
}

}  // namespace
