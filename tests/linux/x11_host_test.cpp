// The program itself on private X servers: what it draws where it is told
// to, with its clock frozen by libfaketime so that each window must hold
// exactly the frame the snapshot code renders for that time; when input
// ends it and when it does not; and how it answers bad command lines.
// GoogleTest before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xinerama.h>
// Xrandr.h brings Xrender.h, whose Picture (an XID) would hide the test's
// own pictures; under another name here, it is not used.
#define Picture XRenderPictureId
#include <X11/extensions/Xrandr.h>
#undef Picture

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/picture/frame_cycle.h"
#include "posix/clock_posix.h"
#include "core/cli/hack_options.h"
#include "core/settings/saver_settings.h"
#include "test_support.h"
#include "xvfb_monitors.h"
#include "tools/linux/snapshot_render_cairo.h"

namespace {

const std::string program = ORLIVANE_PROGRAM;
const char* const frozenAt = "2026-03-04 10:09:36";
const char* const frozenInMinute7 = "2026-03-04 10:07:30";

ClockTime clockAt(int hour, int minute, int second) {
    return ClockTime{2026, 3, 3, 4, static_cast<uint16_t>(hour), static_cast<uint16_t>(minute),
                     static_cast<uint16_t>(second), 0};
}

SaverSettings defaultSettings() {
    SaverSettings settings{};
    setDefaultSettings(settings);
    return settings;
}

long long realNowNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// The clock at a count of seconds since 1970, in UTC (the program runs
// with TZ=UTC).
ClockTime clockOfEpoch(time_t seconds) {
    tm utc{};
    gmtime_r(&seconds, &utc);
    return ClockTime{static_cast<uint16_t>(utc.tm_year + 1900), static_cast<uint16_t>(utc.tm_mon + 1),
                     static_cast<uint16_t>(utc.tm_wday),        static_cast<uint16_t>(utc.tm_mday),
                     static_cast<uint16_t>(utc.tm_hour),        static_cast<uint16_t>(utc.tm_min),
                     static_cast<uint16_t>(utc.tm_sec),         0};
}

// What the program must show for a clock of this size at this time: the
// frame the snapshot code renders with the default settings.
Picture expectedFrameWith(const SaverSettings& settings, int width, int height, bool preview, const ClockTime& time,
                          bool caption = true, int dpi = 96) {
    SnapshotRequest request{width, height, preview, time, caption};
    request.dpi = dpi;
    cairo_surface_t* image = renderSnapshot(request, settings, formatShortDate);
    Picture picture = pictureOf(image);
    cairo_surface_destroy(image);
    return picture;
}

Picture expectedFrame(int width, int height, bool preview, const ClockTime& time, bool caption = true, int dpi = 96) {
    SaverSettings settings{};
    setDefaultSettings(settings);
    return expectedFrameWith(settings, width, height, preview, time, caption, dpi);
}

Picture expectedFrameWithModes(int width, int height, bool preview, const ClockTime& time, bool caption,
                               int32_t secondsMode, int32_t logoMode) {
    SaverSettings settings{};
    setDefaultSettings(settings);
    settings.secondsMode = secondsMode;
    settings.logoMode = logoMode;
    return expectedFrameWith(settings, width, height, preview, time, caption);
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int differingPixels(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

// Waits until the window's part shows exactly the expected picture; on
// failure both pictures are kept under /tmp for a look.
::testing::AssertionResult showsEventually(Display* display, Window window, int x, int y, const Picture& expected,
                                           const std::string& what) {
    Picture seen;
    const bool shown = eventually(5000, [&] {
        seen = windowPicture(display, window, x, y, expected.width, expected.height);
        return seen.pixels == expected.pixels;
    });
    if (shown) return ::testing::AssertionSuccess();
    savePng(seen, "/tmp/orlivane-" + what + "-seen.png");
    savePng(expected, "/tmp/orlivane-" + what + "-expected.png");
    return ::testing::AssertionFailure() << what << ": " << differingPixels(seen, expected)
                                         << " pixels differ from the expected frame (pictures in /tmp/orlivane-"
                                         << what << "-*.png)";
}

std::vector<std::string> withDisplay(const PrivateXServer& server, std::vector<std::string> environment) {
    environment.push_back("DISPLAY=" + server.name());
    return environment;
}

// A window of the screen's default depth, or of 32 bits with an alpha
// channel, as compositing toolkits make them.
Window makeWindow(Display* display, int width, int height, int depth = 24) {
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    Window window = None;
    if (depth == 32) {
        XVisualInfo info{};
        if (!XMatchVisualInfo(display, screen, 32, TrueColor, &info)) return None;
        XSetWindowAttributes attributes{};
        attributes.colormap = XCreateColormap(display, root, info.visual, AllocNone);
        attributes.border_pixel = 0;
        attributes.background_pixel = 0;
        window = XCreateWindow(display, root, 20, 30, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                               32, InputOutput, info.visual, CWColormap | CWBorderPixel | CWBackPixel, &attributes);
    } else {
        window = XCreateSimpleWindow(display, root, 20, 30, static_cast<unsigned>(width),
                                     static_cast<unsigned>(height), 0, BlackPixel(display, screen),
                                     BlackPixel(display, screen));
    }
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}

std::string hex(Window window) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(window));
    return text;
}

void xdotool(const PrivateXServer& server, const std::vector<std::string>& words) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), words.begin(), words.end());
    const Finished done = runToEnd(argv, withDisplay(server, {}), 5000);
    ASSERT_TRUE(done.ended && done.exitCode == 0) << "xdotool failed: " << done.err;
}

class X11Host : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(faketimeAvailable()) << "libfaketime is needed to freeze the clock"; }
    void TearDown() override {
        if (pid > 0 && running(pid)) stopProcess(pid);
    }
    void start(const PrivateXServer& server, const std::vector<std::string>& arguments,
               std::vector<std::string> environment = {}, const char* time = frozenAt) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<std::string> env = frozenClock(time);
        env.insert(env.end(), environment.begin(), environment.end());
        pid = startProcess(argv, withDisplay(server, env));
    }
    // The full-screen window, once it is up.
    Window fullScreenWindow(const PrivateXServer& server) {
        Window window = None;
        eventually(5000, [&] { return (window = findProgramWindow(server.display)) != None; });
        return window;
    }
    pid_t pid = -1;
};

TEST_F(X11Host, IntoAGivenWindowItShowsThePreviewAndEndsWithinASecondOfTheWindow) {
    PrivateXServer server({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.ready());
    for (const bool decimal : {false, true}) {
        SCOPED_TRACE(decimal ? "window number in decimal" : "window number in 0x hex");
        const Window window = makeWindow(server.display, 400, 300);
        start(server, {"-window-id", decimal ? std::to_string(window) : hex(window)});
        EXPECT_TRUE(showsEventually(server.display, window, 0, 0, expectedFrame(400, 300, true, clockAt(10, 9, 36)),
                                    "window-id"));
        ASSERT_TRUE(running(pid));

        XDestroyWindow(server.display, window);
        XSync(server.display, False);
        int exitCode = -1;
        EXPECT_TRUE(waitForExit(pid, 1000, &exitCode)) << "still running a second after its window went";
        EXPECT_EQ(exitCode, 0);
        if (running(pid)) stopProcess(pid);
    }
}

TEST_F(X11Host, AGivenWindowThatChangesSizeGetsAClockOfItsNewSize) {
    PrivateXServer server({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.ready());
    const Window window = makeWindow(server.display, 400, 300);
    start(server, {"--window-id", hex(window)});
    ASSERT_TRUE(showsEventually(server.display, window, 0, 0, expectedFrame(400, 300, true, clockAt(10, 9, 36)),
                                "before-resize"));
    XResizeWindow(server.display, window, 240, 320);
    XSync(server.display, False);
    EXPECT_TRUE(showsEventually(server.display, window, 0, 0, expectedFrame(240, 320, true, clockAt(10, 9, 36)),
                                "after-resize"));
}

TEST_F(X11Host, XscreensaverWindowGetsTheFullScreenPictureAndWindowIdStillWins) {
    PrivateXServer server({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.ready());
    // As xscreensaver runs a hack: --root, and the window in the variable.
    // In minute 7 the full-screen picture carries the caption.
    Window window = makeWindow(server.display, 640, 480);
    start(server, {"--root"}, {"XSCREENSAVER_WINDOW=" + hex(window)}, frozenInMinute7);
    EXPECT_TRUE(showsEventually(server.display, window, 0, 0, expectedFrame(640, 480, false, clockAt(10, 7, 30)),
                                "xscreensaver-window"));
    stopProcess(pid);

    // The same into a window with an alpha channel: the frame's pixels
    // reach it through Cairo, opaque.
    Window deep = makeWindow(server.display, 640, 480, 32);
    ASSERT_NE(deep, None) << "no 32-bit visual";
    start(server, {"--root"}, {"XSCREENSAVER_WINDOW=" + hex(deep)}, frozenInMinute7);
    EXPECT_TRUE(showsEventually(server.display, deep, 0, 0, expectedFrame(640, 480, false, clockAt(10, 7, 30)),
                                "xscreensaver-window-32-bit"));
    stopProcess(pid);

    // As its settings preview runs one: the variable and --window-id.
    Window preview = makeWindow(server.display, 300, 200);
    start(server, {"--root", "--window-id", hex(preview)}, {"XSCREENSAVER_WINDOW=" + hex(window)}, frozenInMinute7);
    EXPECT_TRUE(showsEventually(server.display, preview, 0, 0, expectedFrame(300, 200, true, clockAt(10, 7, 30)),
                                "settings-preview"));
}

TEST_F(X11Host, FullScreenHasAClockPerMonitorAndTheCaptionOnTheFirstOnly) {
    PrivateXServer outer({"-screen", "0", "2400x1100x24"});
    ASSERT_TRUE(outer.ready());
    PrivateXServer server({"+xinerama", "-extension", "RANDR", "-screen", "1280x1024", "-screen", "1024x768"},
                          "Xephyr", outer.name());
    ASSERT_TRUE(server.ready()) << "Xephyr did not start";
    const Window root = DefaultRootWindow(server.display);
    for (const bool fullScreen : {true, false}) {
        SCOPED_TRACE(fullScreen ? "-fullscreen" : "-root");
        start(server, {fullScreen ? "-fullscreen" : "-root"}, {}, frozenInMinute7);
        EXPECT_TRUE(showsEventually(server.display, root, 0, 0,
                                    expectedFrame(1280, 1024, false, clockAt(10, 7, 30), true), "first-monitor"));
        EXPECT_TRUE(showsEventually(server.display, root, 1280, 0,
                                    expectedFrame(1024, 768, false, clockAt(10, 7, 30), false), "second-monitor"));
        // (The part of the joint screen that no monitor shows cannot be
        // checked here: Xephyr keeps no pixels for it.)
        stopProcess(pid);
    }
}

int heads(Display* display) {
    int count = 0;
    XineramaScreenInfo* info = XineramaQueryScreens(display, &count);
    if (info) XFree(info);
    return count;
}

// Waits until every pixel of the part of the window is black.
::testing::AssertionResult blackEventually(Display* display, Window window, const ScreenRect& r) {
    Picture seen;
    int lit = 0;
    const bool black = eventually(5000, [&] {
        seen = windowPicture(display, window, r.x, r.y, r.width, r.height);
        lit = 0;
        for (uint32_t p : seen.pixels) lit += (p & 0xFFFFFF) != 0;
        return !seen.empty() && lit == 0;
    });
    if (black) return ::testing::AssertionSuccess();
    savePng(seen, "/tmp/orlivane-uncovered-seen.png");
    return ::testing::AssertionFailure() << lit << " pixels of " << r.width << "x" << r.height << "+" << r.x << "+"
                                         << r.y << " are not black (/tmp/orlivane-uncovered-seen.png)";
}

// Monitors of different sizes leave parts of the screen that no one sees:
// black from the first frame, and after the monitors change, also where a
// clock was before, and after the screen changes size.
TEST_F(X11Host, OutsideEveryMonitorIsBlackAlsoAfterTheLayoutChanges) {
    struct Layout {
        const char* what;
        int width, height;  // the screen
        std::vector<ScreenRect> monitors;
        std::vector<ScreenRect> black;
    } layouts[] = {
        {"the smaller monitor on the right", 2400, 1100, {{0, 0, 1280, 1024}, {1280, 0, 1024, 768}},
         {{2304, 0, 96, 1100}, {1280, 768, 1024, 332}, {0, 1024, 1280, 76}}},
        {"the smaller monitor moved down: where its top was is black", 2400, 1100,
         {{0, 0, 1280, 1024}, {1280, 332, 1024, 768}}, {{1280, 0, 1024, 332}, {2304, 0, 96, 1100}, {0, 1024, 1280, 76}}},
        {"a smaller screen and a smaller second monitor", 2200, 1024, {{0, 0, 1280, 1024}, {1280, 0, 920, 700}},
         {{1280, 700, 920, 324}}},
    };
    for (const char* target : {"-fullscreen", "-root"}) {
        SCOPED_TRACE(target);
        PrivateXServer server({"-screen", "0", "2400x1100x24"});
        ASSERT_TRUE(server.ready());
        xvfbMonitorsOnly(server.display);
        xvfbSetMonitors(server.display, layouts[0].monitors);
        ASSERT_EQ(heads(server.display), 2) << "Xinerama reports the two monitors";
        start(server, {target}, {}, frozenInMinute7);
        const Window root = DefaultRootWindow(server.display);
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(layout.what);
            if (layout.width != DisplayWidth(server.display, 0)) {
                xvfbSetScreenSize(server.display, layout.width, layout.height);
            }
            xvfbSetMonitors(server.display, layout.monitors);
            // The monitor at the screen's origin shows the caption: there is
            // no primary output.
            for (size_t i = 0; i < layout.monitors.size(); ++i) {
                const ScreenRect& m = layout.monitors[i];
                EXPECT_TRUE(showsEventually(server.display, root, m.x, m.y,
                                            expectedFrame(m.width, m.height, false, clockAt(10, 7, 30), i == 0),
                                            "monitor-" + std::to_string(i)));
            }
            for (const ScreenRect& part : layout.black) EXPECT_TRUE(blackEventually(server.display, root, part));
            if (std::string(target) == "-fullscreen") {
                XWindowAttributes attributes{};
                XGetWindowAttributes(server.display, fullScreenWindow(server), &attributes);
                EXPECT_EQ(attributes.width, layout.width);
                EXPECT_EQ(attributes.height, layout.height);
            }
        }
        ASSERT_TRUE(running(pid));
        stopProcess(pid);
    }
}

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

// What ends the full-screen saver, and what does not. Each case starts a
// fresh saver, waits for its first frame, then acts.
TEST_F(X11Host, FullScreenEndsOnKeysButtonsFocusAndMovesOfMoreThanTenPixels) {
    PrivateXServer server({"-screen", "0", "800x600x24"});
    ASSERT_TRUE(server.ready());
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> actions;  // xdotool words; "focus" moves the focus away
        bool ends;
    } cases[] = {
        {"a key", {{"key", "space"}}, true},
        {"the left button", {{"click", "1"}}, true},
        {"the right button", {{"click", "3"}}, true},
        {"11 pixels right", {{"mousemove_relative", "--", "11", "0"}}, true},
        {"11 pixels up", {{"mousemove_relative", "--", "0", "-11"}}, true},
        {"11 pixels left and down", {{"mousemove_relative", "--", "-11", "11"}}, true},
        {"the focus taken by another window", {{"focus"}}, true},
        {"10 pixels right", {{"mousemove_relative", "--", "10", "0"}}, false},
        {"10 pixels on both axes", {{"mousemove_relative", "--", "-10", "-10"}}, false},
        {"a drift of six 10-pixel steps",
         {{"mousemove_relative", "--", "10", "0"},
          {"mousemove_relative", "--", "10", "0"},
          {"mousemove_relative", "--", "10", "0"},
          {"mousemove_relative", "--", "10", "0"},
          {"mousemove_relative", "--", "0", "10"},
          {"mousemove_relative", "--", "0", "10"}},
         false},
        {"the wheel", {{"click", "4"}, {"click", "5"}}, false},
    };
    const Picture frame = expectedFrame(800, 600, false, clockAt(10, 9, 36));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(server, {"-fullscreen"});
        const Window window = fullScreenWindow(server);
        ASSERT_NE(window, None) << "no full-screen window";
        ASSERT_TRUE(showsEventually(server.display, DefaultRootWindow(server.display), 0, 0, frame, "fullscreen"));
        for (const auto& action : c.actions) {
            if (action[0] == "focus") {
                XSetInputFocus(server.display, PointerRoot, RevertToPointerRoot, CurrentTime);
                XSync(server.display, False);
            } else {
                xdotool(server, action);
            }
            sleepMs(50);
        }
        int exitCode = -1;
        const bool ended = waitForExit(pid, c.ends ? 2000 : 600, &exitCode);
        EXPECT_EQ(ended, c.ends);
        if (ended) {
            EXPECT_EQ(exitCode, 0);
        } else {
            stopProcess(pid);
        }
    }
}

TEST_F(X11Host, ItsOwnWindowIsResizableAndClosesLikeAHack) {
    PrivateXServer server({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.ready());
    for (const char* how : {"q", "Escape", "close"}) {
        SCOPED_TRACE(how);
        start(server, {});
        Window window = None;
        ASSERT_TRUE(eventually(5000, [&] { return (window = findProgramWindow(server.display)) != None; }));
        XWindowAttributes attributes;
        XGetWindowAttributes(server.display, window, &attributes);
        EXPECT_EQ(attributes.width, 800);
        EXPECT_EQ(attributes.height, 600);
        EXPECT_FALSE(attributes.override_redirect) << "a window the window manager may move and size";
        EXPECT_TRUE(showsEventually(server.display, window, 0, 0, expectedFrame(800, 600, false, clockAt(10, 9, 36)),
                                    "own-window"));
        // Other keys and the mouse do not close it. Keys go to the window
        // under the pointer (the server's focus follows it).
        xdotool(server, {"mousemove", "--window", hex(window), "100", "100"});
        xdotool(server, {"click", "1"});
        xdotool(server, {"key", "space"});
        sleepMs(200);
        EXPECT_TRUE(running(pid));
        if (std::string(how) == "close") {
            XEvent close{};
            close.xclient.type = ClientMessage;
            close.xclient.window = window;
            close.xclient.message_type = XInternAtom(server.display, "WM_PROTOCOLS", False);
            close.xclient.format = 32;
            close.xclient.data.l[0] = static_cast<long>(XInternAtom(server.display, "WM_DELETE_WINDOW", False));
            XSendEvent(server.display, window, False, NoEventMask, &close);
            XSync(server.display, False);
        } else {
            runToEnd({"xdotool", "key", how}, withDisplay(server, {}), 5000);
        }
        int exitCode = -1;
        EXPECT_TRUE(waitForExit(pid, 2000, &exitCode));
        EXPECT_EQ(exitCode, 0);
        if (running(pid)) stopProcess(pid);
    }
}

// The most memory the process ever held (VmHWM), in KiB; -1 when unknown.
long peakResidentKiB(pid_t process) {
    FILE* status = std::fopen(("/proc/" + std::to_string(process) + "/status").c_str(), "r");
    if (!status) return -1;
    long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    std::fclose(status);
    return kib;
}

// Thin and huge windows given with -window-id: each shows its clock (the
// pictures made within 4096 a side, reduced to the window), and the thin
// ones cost a few MB. Without the bound a 1 x 200 window asked for two
// pictures of 768 x 153,600, about 940 MB. The peak memory is printed.
TEST_F(X11Host, ThinAndHugeGivenWindowsDrawTheirClockWithinTheBound) {
    PrivateXServer server({"-screen", "0", "5100x1100x24"});
    ASSERT_TRUE(server.ready());
    struct Case {
        int width, height;
        long boundKiB;  // 0: printed only (the window's own pictures)
    } cases[] = {
        {1, 200, 150 * 1024}, {200, 1, 150 * 1024}, {2000, 3, 150 * 1024}, {3, 1000, 150 * 1024},
        {4000, 700, 0},  // composed at 4096 x 717
        {5000, 1000, 0},  // wider than the bound: at its own size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const Window window = makeWindow(server.display, c.width, c.height);
        start(server, {"-window-id", hex(window)});
        EXPECT_TRUE(showsEventually(server.display, window, 0, 0,
                                    expectedFrame(c.width, c.height, true, clockAt(10, 9, 36)),
                                    "window-" + std::to_string(c.width) + "x" + std::to_string(c.height)));
        ASSERT_TRUE(running(pid)) << "it ended instead of drawing";
        const long peak = peakResidentKiB(pid);
        std::printf("window %dx%d: peak resident memory %.1f MB\n", c.width, c.height, peak / 1024.0);
        EXPECT_GT(peak, 0);
        if (c.boundKiB > 0) {
            EXPECT_LT(peak, c.boundKiB);
        }
        stopProcess(pid);
        XDestroyWindow(server.display, window);
        XSync(server.display, False);
    }
}

// A storm of 100 resizes, as a window manager sends while a window's edge
// is dragged: the saver draws the size the storm ends with, not every size
// it passed through. What the window shows tells when that frame arrived;
// the time from the last resize is printed and must stay well below the
// seconds that drawing every size took. (The sizes are at least 768 on
// both sides, where every rule so far composed the window's own size, so
// that an earlier build can be measured the same way.)
TEST_F(X11Host, AStormOfResizesIsDrawnOnceAtItsLastSize) {
    PrivateXServer server({"-screen", "0", "1280x1024x24"});
    ASSERT_TRUE(server.ready());
    const Window window = makeWindow(server.display, 800, 780);
    start(server, {"-window-id", hex(window)});
    ASSERT_TRUE(showsEventually(server.display, window, 0, 0, expectedFrame(800, 780, true, clockAt(10, 9, 36)),
                                "before-storm"));
    const int finalWidth = 1000, finalHeight = 800;
    const Picture last = expectedFrame(finalWidth, finalHeight, true, clockAt(10, 9, 36));
    for (int i = 0; i < 100; ++i) {
        const int width = i == 99 ? finalWidth : 780 + 2 * i;
        const int height = i == 99 ? finalHeight : 980 - i;
        XResizeWindow(server.display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(server.display, False);
    }
    const long long stormEnd = monotonicMs();
    Picture seen;
    const bool shown = eventually(15000, [&] {
        seen = windowPicture(server.display, window, 0, 0, finalWidth, finalHeight);
        return seen.pixels == last.pixels;
    });
    const long long lag = monotonicMs() - stormEnd;
    std::printf("after 100 resizes the last size's frame showed %lld ms after the last one\n", lag);
    ASSERT_TRUE(shown) << "the final size's frame never showed";
    EXPECT_LT(lag, 1000) << "the saver drew sizes the window no longer had";
    EXPECT_TRUE(running(pid));
}

// The caption of minute 7 grows with the screen's density: Xft.dpi from the
// resource database (RESOURCE_MANAGER, as xrdb sets it) first, else the
// size the server gives its screen, counted in Windows' scale steps. The
// root of a 1024 x 768 screen must show exactly the frame for the dpi that
// wins; the larger caption changes only the caption's band, and at 96 the
// frame is the one every other test expects.
TEST_F(X11Host, TheCaptionFollowsTheScreensDpi) {
    struct Case {
        const char* resources;  // nullptr: none
        const char* serverDpi;  // nullptr: Xvfb's own (100)
        int dpi;
    } cases[] = {
        {nullptr, nullptr, 96},
        {"Xft.dpi:\t144\n", nullptr, 144},
        {"Xft.antialias:\t1\nXft.dpi:\t120\n", "200", 120},  // the resource wins
        {nullptr, "150", 144},                                  // 150 dpi: the 144 step
        {"Xft.dpi:\tlarge\n", nullptr, 96},                    // not a number: the screen's 100
    };
    const ClockTime time = clockAt(10, 7, 30);
    const Picture standard = expectedFrame(1024, 768, false, time);
    const int bandRows = 100;  // below the largest band here (60 pixels)
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.resources ? c.resources : "no resources") << ", server dpi "
                                        << (c.serverDpi ? c.serverDpi : "default"));
        std::vector<std::string> arguments = {"-screen", "0", "1024x768x24"};
        if (c.serverDpi) arguments.insert(arguments.end(), {"-dpi", c.serverDpi});
        PrivateXServer server(arguments);
        ASSERT_TRUE(server.ready());
        const Window root = DefaultRootWindow(server.display);
        if (c.resources) {
            XChangeProperty(server.display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(c.resources),
                            static_cast<int>(std::strlen(c.resources)));
            XSync(server.display, False);
        }
        const Picture expected = expectedFrame(1024, 768, false, time, true, c.dpi);
        start(server, {"-root"}, {}, frozenInMinute7);
        EXPECT_TRUE(showsEventually(server.display, root, 0, 0, expected, "caption-dpi"));
        const Picture belowBand = cropped(expected, 0, bandRows, 1024, 768 - bandRows);
        EXPECT_EQ(belowBand.pixels, cropped(standard, 0, bandRows, 1024, 768 - bandRows).pixels)
            << "only the caption's band changes";
        const Picture band = cropped(expected, 0, 0, 1024, bandRows);
        const Picture standardBand = cropped(standard, 0, 0, 1024, bandRows);
        if (c.dpi == 96)
            EXPECT_EQ(band.pixels, standardBand.pixels);
        else
            EXPECT_GT(differingPixels(band, standardBand), 100) << "a larger caption";
        stopProcess(pid);
    }
}

// No cosmetic value stops the hack: each bad one gives one warning line,
// and the window shows the clock with the default or the nearest sound
// value in its place.
TEST_F(X11Host, ACosmeticValueWarnsOnceAndTheClockDrawsWithTheSoundValue) {
    PrivateXServer server({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.ready());
    struct Case {
        std::vector<std::string> arguments;
        const char* warning;  // a part of the one warning; null: there is none
        void (*change)(SaverSettings&);
    } cases[] = {
        {{"-markers-color", "#12345"}, "-markers-color", [](SaverSettings&) {}},
        {{"-markers-color", "light goldenrod"}, nullptr, [](SaverSettings& s) { s.markersColor = 0x0082DDEE; }},
        {{"-markers-color", "rgb:0/8/f"}, nullptr, [](SaverSettings& s) { s.markersColor = 0x00FF8800; }},
        {{"-seconds", "sometimes"}, "'sometimes'", [](SaverSettings&) {}},
        {{"--logo", "picture", "--seconds", "off"}, "--logo", [](SaverSettings& s) { s.secondsMode = SecondsOff; }},
        {{"-text", "ABCDEFGHIJKLMNOPQRSTUVW"}, "20 characters",
         [](SaverSettings& s) { std::u16string(u"ABCDEFGHIJKLMNOPQRST").copy(s.logoText, 21); }},
        {{"-text", "Zeit \xC3\x28"}, "UTF-8", [](SaverSettings& s) { std::u16string(u"Zeit \uFFFD(").copy(s.logoText, 8); }},
        {{"-bogus", "-seconds", "fullback"}, "'-bogus'", [](SaverSettings& s) { s.secondsMode = SecondsFullBack; }},
        {{"-logo", "off", "-font"}, "-font", [](SaverSettings& s) { s.logoMode = LogoOff; }},
    };
    const Window window = makeWindow(server.display, 400, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + (c.arguments.size() > 1 ? c.arguments[1] : ""));
        SaverSettings settings{};
        setDefaultSettings(settings);
        c.change(settings);
        std::vector<std::string> argv = {program, "-window-id", hex(window)};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        char errName[] = "/tmp/orlivane-test-warnXXXXXX";
        const int errFd = mkstemp(errName);
        pid = startProcess(argv, withDisplay(server, frozenClock(frozenAt)), -1, errFd);
        close(errFd);
        EXPECT_TRUE(showsEventually(server.display, window, 0, 0,
                                    expectedFrameWith(settings, 400, 300, true, clockAt(10, 9, 36)), "cosmetic"));
        EXPECT_TRUE(running(pid));
        stopProcess(pid);
        const std::string err = fileText(errName);
        unlink(errName);
        if (c.warning) {
            EXPECT_EQ(err.rfind("orlivane: ", 0), 0u) << err;
            EXPECT_NE(err.find(c.warning), std::string::npos) << err;
            EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

// The options every hack takes: -display instead of DISPLAY, -geometry for
// its own window, -sync, -install, -visual default, -delay and -mono
// change no pixel; -fps adds the overlay in the bottom-left corner only.
TEST_F(X11Host, TheStandardHackOptionsDrawTheSameClockAndFpsAddsItsOverlay) {
    PrivateXServer server({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.ready());
    std::vector<std::string> argv = {program, "-display", server.name(), "-geometry", "500x400-24+16", "-sync",
                                     "-install", "-visual", "default", "-delay", "20000", "-mono", "-pair"};
    pid = startProcess(argv, frozenClock(frozenAt));  // no DISPLAY
    Window window = None;
    ASSERT_TRUE(eventually(5000, [&] { return (window = findProgramWindow(server.display)) != None; }));
    XWindowAttributes attributes;
    XGetWindowAttributes(server.display, window, &attributes);
    Window child = None;
    int x = 0, y = 0;
    XTranslateCoordinates(server.display, window, DefaultRootWindow(server.display), 0, 0, &x, &y, &child);
    EXPECT_EQ(attributes.width, 500);
    EXPECT_EQ(attributes.height, 400);
    EXPECT_EQ(x, 1024 - 500 - 24) << "24 pixels from the right edge";
    EXPECT_EQ(y, 16);
    const Picture plain = expectedFrame(500, 400, false, clockAt(10, 9, 36));
    EXPECT_TRUE(showsEventually(server.display, window, 0, 0, plain, "standard-options"));
    stopProcess(pid);

    start(server, {"-fps", "-geometry", "500x400+0+0"});
    ASSERT_TRUE(eventually(5000, [&] { return (window = findProgramWindow(server.display)) != None; }));
    // Above the overlay's corner the frame is untouched; the corner holds
    // the black box with white figures.
    EXPECT_TRUE(showsEventually(server.display, window, 0, 0, cropped(plain, 0, 0, 500, 300), "fps-above"));
    Picture corner;
    const bool overlay = eventually(5000, [&] {
        corner = windowPicture(server.display, window, 0, 330, 200, 70);
        int black = 0, white = 0;
        for (uint32_t p : corner.pixels) {
            black += p == 0;
            white += p == 0xFFFFFF;
        }
        return black > 2000 && white > 100;
    });
    if (!overlay) savePng(corner, "/tmp/orlivane-fps-corner.png");
    EXPECT_TRUE(overlay) << "no black box with white figures in the bottom-left corner (/tmp/orlivane-fps-corner.png)";
    EXPECT_TRUE(running(pid));
}

TEST(CommandLine, VersionAndHelpPrintToStandardOutputAndEndWithExitCode0) {
    const Finished version = runToEnd({program, "--root", "-version"}, {"DISPLAY"}, 5000);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string(hackVersionLine()) + "\n");
    EXPECT_EQ(version.out.rfind("Orlivane 2.", 0), 0u) << version.out;
    EXPECT_EQ(version.err, "");
    const Finished help = runToEnd({program, "-help"}, {"DISPLAY"}, 5000);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("-fps"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

TEST(CommandLine, WindowsSwitchesWithoutADialogHereEndWithExitCode1) {
    struct Case {
        std::vector<std::string> arguments;
        bool message;  // naming xscreensaver's settings
    } cases[] = {
        {{"/c"}, true},        {{"/c:1234"}, true}, {{"-c", "1234"}, true}, {{"/a", "99"}, true},
        {{"/A:77"}, true},     {{"/p"}, false},     {{"/p:1234"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        SCOPED_TRACE(c.arguments[0]);
        const Finished done = runToEnd(argv, {"DISPLAY"}, 5000);
        ASSERT_TRUE(done.ended);
        EXPECT_EQ(done.exitCode, 1);
        if (c.message) {
            EXPECT_NE(done.err.find("xscreensaver-settings"), std::string::npos) << done.err;
            EXPECT_EQ(done.err.find('\n'), done.err.size() - 1) << "one line: " << done.err;
        } else {
            EXPECT_EQ(done.err, "") << "a preview without its window ends silently, as on Windows";
        }
    }
}

TEST(CommandLine, NoDisplayOrNoSuchWindowEndWithExitCode1AndAMessage) {
    PrivateXServer server({"-screen", "0", "640x480x24"});
    ASSERT_TRUE(server.ready());
    const Finished noDisplay = runToEnd({program, "-fullscreen"}, {"DISPLAY=:0.99999"}, 5000);
    EXPECT_EQ(noDisplay.exitCode, 1);
    EXPECT_NE(noDisplay.err.find("display"), std::string::npos) << noDisplay.err;

    // The Windows grammar reads the window number in decimal.
    for (const auto& number : {std::vector<std::string>{"-window-id", "0x1fffffff"},
                               std::vector<std::string>{"/p", "536870911"}}) {
        const Finished noWindow = runToEnd({program, number[0], number[1]}, {"DISPLAY=" + server.name()}, 5000);
        EXPECT_EQ(noWindow.exitCode, 1) << number[0];
        EXPECT_NE(noWindow.err.find("no window 0x1fffffff"), std::string::npos) << noWindow.err;
    }

    const Finished help = runToEnd({program, "--help"}, {"DISPLAY"}, 5000);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: orlivane"), std::string::npos);

    // A -window-id that is no window number names no window either; the
    // warnings before it still come first.
    const Finished junk = runToEnd({program, "-seconds", "bad", "-window-id", "12ab"}, {"DISPLAY"}, 5000);
    EXPECT_EQ(junk.exitCode, 1);
    EXPECT_NE(junk.err.find("-window-id takes a window number"), std::string::npos) << junk.err;
    EXPECT_NE(junk.err.find("'12ab'"), std::string::npos) << junk.err;
    EXPECT_EQ(std::count(junk.err.begin(), junk.err.end(), '\n'), 2) << junk.err;

    // A display named with -display that is not there.
    const Finished named = runToEnd({program, "-display", ":0.99999"}, {"DISPLAY=" + server.name()}, 5000);
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_NE(named.err.find("':0.99999'"), std::string::npos) << named.err;
}

// The same with RandR on, as X servers run today: RandR answers the
// Xinerama queries itself, listing first the monitor flagged primary,
// which need not be the one showing RandR's primary output. Here a
// monitor of its own, flagged primary (what xrandr --setmonitor '*A' ...
// makes), comes first at the origin, and the primary output, the one
// crtc, shows the second head; the caption belongs to the primary
// output.
TEST_F(X11Host, FullScreenPutsTheCaptionOnRandrsPrimaryOutputEvenWhenItIsNotTheFirstHead) {
    PrivateXServer server({"-screen", "0", "1440x600x24"});
    ASSERT_TRUE(server.ready());
    Display* display = server.display;
    const Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    ASSERT_TRUE(resources && resources->noutput == 1 && resources->ncrtc == 1) << "Xvfb's one output and crtc";
    RROutput output = resources->outputs[0];
    char modeName[] = "800x600";
    XRRModeInfo modeInfo{};
    modeInfo.width = 800;
    modeInfo.height = 600;
    modeInfo.hTotal = 800;
    modeInfo.vTotal = 600;
    modeInfo.dotClock = 60UL * 800 * 600;
    modeInfo.name = modeName;
    modeInfo.nameLength = static_cast<unsigned>(std::strlen(modeName));
    const RRMode mode = XRRCreateMode(display, root, &modeInfo);
    XRRAddOutputMode(display, output, mode);
    ASSERT_EQ(XRRSetCrtcConfig(display, resources, resources->crtcs[0], CurrentTime, 640, 0, mode, RR_Rotate_0,
                               &output, 1),
              0);
    XRRSetOutputPrimary(display, root, output);
    XRRMonitorInfo* first = XRRAllocateMonitor(display, 0);
    first->name = XInternAtom(display, "FIRST", False);
    first->primary = True;
    first->x = 0;
    first->y = 0;
    first->width = 640;
    first->height = 480;
    first->mwidth = 169;
    first->mheight = 127;
    XRRSetMonitor(display, root, first);
    XFree(first);
    XRRFreeScreenResources(resources);
    XSync(display, False);

    // The premise: the heads in this order, the primary output on the second.
    int count = 0;
    XineramaScreenInfo* heads = XineramaQueryScreens(display, &count);
    ASSERT_TRUE(heads && count == 2) << count << " heads";
    EXPECT_TRUE(heads[0].x_org == 0 && heads[0].y_org == 0 && heads[0].width == 640 && heads[0].height == 480);
    EXPECT_TRUE(heads[1].x_org == 640 && heads[1].y_org == 0 && heads[1].width == 800 && heads[1].height == 600);
    XFree(heads);
    ASSERT_EQ(XRRGetOutputPrimary(display, root), output);

    for (const bool fullScreen : {true, false}) {
        SCOPED_TRACE(fullScreen ? "-fullscreen" : "-root");
        start(server, {fullScreen ? "-fullscreen" : "-root"}, {}, frozenInMinute7);
        EXPECT_TRUE(showsEventually(display, root, 640, 0, expectedFrame(800, 600, false, clockAt(10, 7, 30), true),
                                    "randr-primary-output"));
        EXPECT_TRUE(showsEventually(display, root, 0, 0, expectedFrame(640, 480, false, clockAt(10, 7, 30), false),
                                    "randr-first-head"));
        stopProcess(pid);
    }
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

// -logo date: the date line of the program's local time, as the snapshot
// code draws it for that date. The frame of the month before differs, so
// the comparison sees the month.
TEST_F(X11Host, TheDateLineShowsTheLocalDate) {
    PrivateXServer server({"-screen", "0", "800x600x24"});
    ASSERT_TRUE(server.ready());
    SaverSettings withDate = defaultSettings();
    withDate.logoMode = LogoDate;
    const Picture frame = expectedFrameWith(withDate, 800, 600, false, clockAt(10, 9, 36), true);
    ClockTime monthBefore = clockAt(10, 9, 36);
    monthBefore.month = 2;
    monthBefore.dayOfWeek = 3;
    ASSERT_NE(frame.pixels, expectedFrameWith(withDate, 800, 600, false, monthBefore, true).pixels)
        << "the date line does not show the month";
    start(server, {"-fullscreen", "-logo", "date"}, {"LC_ALL=C"});
    EXPECT_TRUE(showsEventually(server.display, DefaultRootWindow(server.display), 0, 0, frame, "date-line"));
}

// Another client that grabs the keyboard and lets it go (a hot-key
// daemon, a screenshot tool) moves the focus away and back with
// NotifyGrab and NotifyUngrab: no user did anything, so the saver runs
// on, and a key still ends it afterwards.
TEST_F(X11Host, FullScreenRunsOnWhileAnotherClientGrabsAndReleasesTheKeyboard) {
    PrivateXServer server({"-screen", "0", "800x600x24"});
    ASSERT_TRUE(server.ready());
    start(server, {"-fullscreen"});
    ASSERT_NE(fullScreenWindow(server), None) << "no full-screen window";
    ASSERT_TRUE(showsEventually(server.display, DefaultRootWindow(server.display), 0, 0,
                                expectedFrame(800, 600, false, clockAt(10, 9, 36)), "before-grab"));
    // A client of its own, as the other program would be.
    Display* other = XOpenDisplay(server.name().c_str());
    ASSERT_NE(other, nullptr);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(XGrabKeyboard(other, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync, CurrentTime),
                  GrabSuccess);
        XSync(other, False);
        sleepMs(200);
        XUngrabKeyboard(other, CurrentTime);
        XSync(other, False);
        sleepMs(200);
    }
    XCloseDisplay(other);
    int exitCode = -1;
    EXPECT_FALSE(waitForExit(pid, 600, &exitCode)) << "the saver ended (exit code " << exitCode << ")";
    xdotool(server, {"key", "space"});
    EXPECT_TRUE(waitForExit(pid, 2000, &exitCode)) << "a key after the grab did not end it";
    EXPECT_EQ(exitCode, 0);
}

}  // namespace
