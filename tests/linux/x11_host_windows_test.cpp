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
#include <cstdlib>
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

// The pixels of a and b, of one size, of which a channel differs by more
// than tolerance; -1 for pictures of different sizes.
int pixelsBeyond(const Picture& a, const Picture& b, int tolerance) {
    if (tolerance == 0) return differingPixels(a, b);
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const uint32_t p = a.pixels[i], q = b.pixels[i];
        n += std::abs(red(p) - red(q)) > tolerance || std::abs(green(p) - green(q)) > tolerance ||
             std::abs(blue(p) - blue(q)) > tolerance;
    }
    return n;
}

// Waits until the window's part shows the expected picture, exactly or
// with each channel within tolerance (a visual of fewer colours); on
// failure both pictures are kept under /tmp for a look.
::testing::AssertionResult showsEventually(Display* display, Window window, int x, int y, const Picture& expected,
                                           const std::string& what, int tolerance = 0) {
    Picture seen;
    const bool shown = eventually(5000, [&] {
        seen = windowPicture(display, window, x, y, expected.width, expected.height);
        return tolerance == 0 ? seen.pixels == expected.pixels : pixelsBeyond(seen, expected, tolerance) == 0;
    });
    if (shown) return ::testing::AssertionSuccess();
    savePng(seen, "/tmp/orlivane-" + what + "-seen.png");
    savePng(expected, "/tmp/orlivane-" + what + "-expected.png");
    return ::testing::AssertionFailure() << what << ": " << pixelsBeyond(seen, expected, tolerance)
                                         << " pixels differ from the expected frame by more than " << tolerance
                                         << " (pictures in /tmp/orlivane-" << what << "-*.png)";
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

// A window given with -window-id, or its own, resized by someone else:
// the clock of its new size, also when only its height changes (a window
// dragged taller, a monitor going from 1920 x 1080 to 1920 x 1200).
TEST_F(X11Host, AWindowThatChangesSizeGetsAClockOfItsNewSize) {
    PrivateXServer server({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.ready());
    const struct {
        const char* what;
        bool given;  // else its own window, placed with -geometry
        int width, height, newWidth, newHeight;
    } cases[] = {
        {"a given window, narrower and taller", true, 400, 300, 240, 320},
        {"a given window, only taller", true, 400, 300, 400, 360},
        {"its own window, only taller", false, 400, 300, 400, 360},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window window = None;
        if (c.given) {
            window = makeWindow(server.display, c.width, c.height);
            start(server, {"--window-id", hex(window)});
        } else {
            start(server, {"-geometry", std::to_string(c.width) + "x" + std::to_string(c.height) + "+0+0"});
            ASSERT_TRUE(eventually(5000, [&] { return (window = findProgramWindow(server.display)) != None; }));
        }
        ASSERT_TRUE(showsEventually(server.display, window, 0, 0,
                                    expectedFrame(c.width, c.height, c.given, clockAt(10, 9, 36)), "before-resize"));
        XResizeWindow(server.display, window, static_cast<unsigned>(c.newWidth), static_cast<unsigned>(c.newHeight));
        XSync(server.display, False);
        EXPECT_TRUE(showsEventually(server.display, window, 0, 0,
                                    expectedFrame(c.newWidth, c.newHeight, c.given, clockAt(10, 9, 36)),
                                    "after-resize"));
        stopProcess(pid);
        if (c.given) XDestroyWindow(server.display, window);
        XSync(server.display, False);
    }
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

// A screen of monitors, as Xvfb's RandR makes it (xvfb_monitors.h), and
// the parts of it that no monitor shows.
struct MonitorLayout {
    const char* what;
    int width, height;  // the screen
    std::vector<ScreenRect> monitors;
    std::vector<ScreenRect> black;
};

// Gives the running saver's screen the layout (a new size first, then the
// monitors) and checks what it shows: a clock on each monitor, the caption
// on the first (at the origin: there is no primary output), black where no
// monitor is, and its own full-screen window as large as the screen.
void expectLayoutShown(const PrivateXServer& server, bool fullScreen, const MonitorLayout& layout) {
    SCOPED_TRACE(layout.what);
    Display* display = server.display;
    const Window root = DefaultRootWindow(display);
    // The root's own size: DisplayWidth keeps the size this connection
    // started with.
    XWindowAttributes screen{};
    XGetWindowAttributes(display, root, &screen);
    if (screen.width != layout.width || screen.height != layout.height)
        xvfbSetScreenSize(display, layout.width, layout.height);
    xvfbSetMonitors(display, layout.monitors);
    for (size_t i = 0; i < layout.monitors.size(); ++i) {
        const ScreenRect& m = layout.monitors[i];
        EXPECT_TRUE(showsEventually(display, root, m.x, m.y,
                                    expectedFrame(m.width, m.height, false, clockAt(10, 7, 30), i == 0),
                                    "monitor-" + std::to_string(i)));
    }
    for (const ScreenRect& part : layout.black) EXPECT_TRUE(blackEventually(display, root, part));
    if (fullScreen) {
        const Window window = findProgramWindow(display);
        ASSERT_NE(window, None) << "no full-screen window";
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        EXPECT_EQ(attributes.width, layout.width);
        EXPECT_EQ(attributes.height, layout.height);
    }
}

// Monitors of different sizes leave parts of the screen that no one sees:
// black from the first frame, and after the monitors change, also where a
// clock was before, and after the screen changes size.
TEST_F(X11Host, OutsideEveryMonitorIsBlackAlsoAfterTheLayoutChanges) {
    const MonitorLayout layouts[] = {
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
        for (const MonitorLayout& layout : layouts)
            expectLayoutShown(server, std::string(target) == "-fullscreen", layout);
        ASSERT_TRUE(running(pid));
        stopProcess(pid);
    }
}

// A screen that grows past the size the saver started on, only taller
// first (a monitor's mode from 1280 x 720 to 1280 x 1024), then wider (a
// monitor plugged in beside it): its window and its clocks follow, and the
// new monitor gets a whole clock. Xvfb's screen never grows beyond the
// size the server starts with: it starts large, and is made small before
// the saver starts.
TEST_F(X11Host, AScreenThatGrowsGetsAWholeClockOnEveryMonitor) {
    const MonitorLayout layouts[] = {
        {"one monitor over the screen it starts on", 1280, 720, {{0, 0, 1280, 720}}, {}},
        {"only taller", 1280, 1024, {{0, 0, 1280, 1024}}, {}},
        {"a second monitor beyond the screen it started on", 2400, 1100, {{0, 0, 1280, 1024}, {1280, 0, 1024, 768}},
         {{2304, 0, 96, 1100}, {1280, 768, 1024, 332}, {0, 1024, 1280, 76}}},
    };
    for (const char* target : {"-fullscreen", "-root"}) {
        SCOPED_TRACE(target);
        PrivateXServer server({"-screen", "0", "2400x1100x24"});
        ASSERT_TRUE(server.ready());
        xvfbMonitorsOnly(server.display);
        xvfbSetScreenSize(server.display, layouts[0].width, layouts[0].height);
        xvfbSetMonitors(server.display, layouts[0].monitors);
        start(server, {target}, {}, frozenInMinute7);
        for (const MonitorLayout& layout : layouts)
            expectLayoutShown(server, std::string(target) == "-fullscreen", layout);
        ASSERT_TRUE(running(pid));
        stopProcess(pid);
    }
}

// Monitors that overlap, never a collage of clocks. A projector cloning the
// top-left of the screen at a smaller mode is a monitor inside the other:
// it has no clock of its own, and the screen shows exactly the larger
// monitor's picture, whichever of the two comes first. (The smaller one
// alone comes in between, so that each look waits for the layout before.)
TEST_F(X11Host, AMonitorInsideAnotherShowsExactlyThatOnesPictureInEitherOrder) {
    PrivateXServer server({"-screen", "0", "1920x1080x24"});
    ASSERT_TRUE(server.ready());
    xvfbMonitorsOnly(server.display);
    xvfbSetMonitors(server.display, {{0, 0, 1920, 1080}, {0, 0, 1024, 768}});
    ASSERT_EQ(heads(server.display), 2) << "Xinerama reports both monitors";
    start(server, {"-fullscreen"}, {}, frozenInMinute7);
    const Window root = DefaultRootWindow(server.display);
    const Picture larger = expectedFrame(1920, 1080, false, clockAt(10, 7, 30), true);
    EXPECT_TRUE(showsEventually(server.display, root, 0, 0, larger, "clone-larger-first"));
    xvfbSetMonitors(server.display, {{0, 0, 1024, 768}});
    EXPECT_TRUE(showsEventually(server.display, root, 0, 0, expectedFrame(1024, 768, false, clockAt(10, 7, 30), true),
                                "clone-smaller-alone"));
    xvfbSetMonitors(server.display, {{0, 0, 1024, 768}, {0, 0, 1920, 1080}});
    ASSERT_EQ(heads(server.display), 2);
    EXPECT_TRUE(showsEventually(server.display, root, 0, 0, larger, "clone-smaller-first"));
    EXPECT_TRUE(running(pid));
}

// Monitors that overlap in part: of two, the first (the one at the
// screen's origin, there being no primary, then the order they come in)
// shows its clock whole, exactly as when it is alone, on every tick, and
// the other its own clock only outside it. Three here, which the clock
// crosses with its second hand from 10:09:43 on, when it runs: the one at
// the origin (reduced for the screen, its frame sent whole on every tick)
// over the second's top-left corner; the second (sent band by band) over
// the third's (reduced again) top-left corner.
TEST_F(X11Host, OfTwoMonitorsOverlappingInPartTheFirstShowsItsClockWholeOnEveryTick) {
    PrivateXServer server({"-screen", "0", "1920x1080x24"});
    ASSERT_TRUE(server.ready());
    xvfbMonitorsOnly(server.display);
    const std::vector<ScreenRect> monitors = {{0, 0, 1024, 600}, {512, 0, 1280, 1024}, {1280, 600, 640, 480}};
    xvfbSetMonitors(server.display, monitors);
    ASSERT_EQ(heads(server.display), 3);
    // What each monitor shows of its own clock, in screen coordinates.
    const struct {
        size_t monitor;
        ScreenRect part;
    } shown[] = {
        {0, {0, 0, 1024, 600}},     {1, {1024, 0, 768, 600}},   {1, {512, 600, 1280, 424}},
        {2, {1792, 600, 128, 480}}, {2, {1280, 1024, 512, 56}},
    };
    std::vector<std::vector<Picture>> frames(std::size(shown));  // of 10:09:43 to 10:09:48
    for (int s = 43; s < 49; ++s) {
        for (size_t m = 0; m < monitors.size(); ++m) {
            const ScreenRect& at = monitors[m];
            const Picture whole = expectedFrame(at.width, at.height, false, clockAt(10, 9, s), m == 0);
            for (size_t k = 0; k < std::size(shown); ++k)
                if (shown[k].monitor == m)
                    frames[k].push_back(cropped(whole, shown[k].part.x - at.x, shown[k].part.y - at.y,
                                                shown[k].part.width, shown[k].part.height));
        }
    }
    {
        // The premise: the second hands of the two overlaid clocks move
        // within the parts the clocks before them show.
        const auto moves = [](const ScreenRect& at, const ScreenRect& under) {
            const Picture a = expectedFrame(at.width, at.height, false, clockAt(10, 9, 44), false);
            const Picture b = expectedFrame(at.width, at.height, false, clockAt(10, 9, 45), false);
            return differingPixels(cropped(a, under.x, under.y, under.width, under.height),
                                   cropped(b, under.x, under.y, under.width, under.height));
        };
        ASSERT_GT(moves(monitors[1], {0, 0, 512, 600}), 0);
        ASSERT_GT(moves(monitors[2], {0, 0, 512, 424}), 0);
    }
    start(server, {"-fullscreen"}, {}, "@2026-03-04 10:09:43");
    const Window root = DefaultRootWindow(server.display);
    // Which second's picture the screen shows in part k, -1 when none.
    const auto secondIn = [&](size_t k, Picture& seen) {
        const ScreenRect& r = shown[k].part;
        seen = windowPicture(server.display, root, r.x, r.y, r.width, r.height);
        for (size_t i = 0; i < frames[k].size(); ++i)
            if (seen.pixels == frames[k][i].pixels) return static_cast<int>(i);
        return -1;
    };
    Picture seen;
    ASSERT_TRUE(eventually(5000, [&] { return secondIn(0, seen) >= 0; })) << "the first monitor never showed its clock";
    std::vector<int> seconds;
    for (int look = 0; look < 3; ++look) {
        sleepMs(600);
        for (size_t k = 0; k < std::size(shown); ++k) {
            SCOPED_TRACE("look " + std::to_string(look) + ", part " + std::to_string(k));
            // A look that meets a tick half sent is taken again.
            int which = secondIn(k, seen);
            if (which < 0) {
                sleepMs(50);
                which = secondIn(k, seen);
            }
            if (which < 0) savePng(seen, "/tmp/orlivane-overlap-" + std::to_string(k) + "-seen.png");
            EXPECT_GE(which, 0) << "the monitor's part is no second's frame of its own clock (/tmp/orlivane-overlap-"
                                << k << "-seen.png)";
            if (k == 0) seconds.push_back(which);
        }
    }
    EXPECT_LT(seconds.front(), seconds.back()) << "the clock did not run";
    EXPECT_TRUE(running(pid));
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

// What ends the full-screen saver, and what does not. Each case starts a
// fresh saver, waits for its first frame, then acts. A movement ends it
// when it goes more than 10 pixels from where the pointer last stayed for
// a second: a hand's movement in small steps does, a slow drift does not
// (two 6-pixel moves 1.2 s apart here: the minute of drift is the core
// test's).
TEST_F(X11Host, FullScreenEndsOnKeysButtonsFocusAndMovesOfMoreThanTenPixels) {
    PrivateXServer server({"-screen", "0", "800x600x24"});
    ASSERT_TRUE(server.ready());
    // A hand moving the mouse 300 x 200 pixels in 0.8 s, reported as a
    // mouse does, in steps of 3 x 2 pixels: one xdotool run.
    std::vector<std::string> hand;
    for (int i = 0; i < 100; ++i) hand.insert(hand.end(), {"mousemove_relative", "3", "2", "sleep", "0.008"});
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
        {"a hand: 300 x 200 pixels in 0.8 s in 3 x 2-pixel steps", {hand}, true},
        {"a slow drift: 6 pixels, 1.2 s later 6 more",
         {{"mousemove_relative", "--", "6", "0"}, {"sleep", "1.2"}, {"mousemove_relative", "--", "6", "0"}},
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

// A program started with its standard error in a file of its own, ended
// (if still running) when the holder goes.
struct ProgramRun {
    explicit ProgramRun(const PrivateXServer& server, const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        char name[] = "/tmp/orlivane-test-errXXXXXX";
        const int fd = mkstemp(name);
        errPath = name;
        pid = startProcess(argv, withDisplay(server, frozenClock(frozenAt)), -1, fd);
        close(fd);
    }
    ~ProgramRun() {
        if (pid > 0 && running(pid)) stopProcess(pid);
        unlink(errPath.c_str());
    }
    std::string err() const { return fileText(errPath); }
    pid_t pid = -1;
    std::string errPath;
};

// Every depth a display may have draws the clock: the root, a window of
// its own and a given window, at once on one screen, each within the
// tolerance of the depth's colours. At 8 bits the screen's default visual
// is PseudoColor, whose pixels are colormap cells: its own window takes
// the screen's TrueColor visual (3-3-2 bits), the root and the given window
// are drawn in the colours allocated in their colormap, with one warning;
// a window whose colormap gives no colour at all is refused in one line
// with exit code 1. A given window drawn through its colormap is drawn
// again at its new size when it is resized.
TEST_F(X11Host, EveryDepthDrawsTheClockOnTheRootItsOwnWindowAndAGivenWindow) {
    struct Case {
        int depth;
        int tolerance;  // per channel: what the depth's coarsest channel loses
        const char* warning;  // a part of the root's and the given window's one warning; null: none
    } cases[] = {
        {8, 64, "PseudoColor visual"},  // blue in 2 bits in its own window; 5 levels a channel in the others
        {16, 8, nullptr},               // 5 bits
        {24, 0, nullptr},
        {30, 1, nullptr},               // 8 bits to 10 and back
    };
    const ClockTime time = clockAt(10, 9, 36);
    const Picture root = cropped(expectedFrame(1024, 768, false, time), 480, 0, 544, 768);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth);
        PrivateXServer server({"-screen", "0", "1024x768x" + std::to_string(c.depth)});
        ASSERT_TRUE(server.ready());
        Display* display = server.display;
        const Window given = makeWindow(display, 200, 150);  // at (20, 30), of the default visual
        const ProgramRun onRoot(server, {"-root"});
        const ProgramRun own(server, {"-geometry", "200x150+20+400"});
        const ProgramRun into(server, {"-window-id", hex(given)});
        const std::string depth = std::to_string(c.depth);
        // The root right of the two windows, which hide its left part.
        EXPECT_TRUE(showsEventually(display, DefaultRootWindow(display), 480, 0, root, "root-" + depth, c.tolerance));
        Window window = None;
        ASSERT_TRUE(eventually(5000, [&] { return (window = findProgramWindow(display)) != None; }));
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        EXPECT_EQ(attributes.visual->c_class, TrueColor) << "its own window's visual";
        EXPECT_TRUE(showsEventually(display, window, 0, 0, expectedFrame(200, 150, false, time), "own-" + depth,
                                    c.tolerance));
        EXPECT_TRUE(showsEventually(display, given, 0, 0, expectedFrame(200, 150, true, time), "given-" + depth,
                                    c.tolerance));
        XResizeWindow(display, given, 240, 180);
        XSync(display, False);
        EXPECT_TRUE(showsEventually(display, given, 0, 0, expectedFrame(240, 180, true, time),
                                    "given-resized-" + depth, c.tolerance));
        for (const ProgramRun* run : {&onRoot, &own, &into}) EXPECT_TRUE(running(run->pid));
        EXPECT_EQ(own.err(), "");
        for (const ProgramRun* run : {&onRoot, &into}) {
            const std::string err = run->err();
            if (!c.warning) {
                EXPECT_EQ(err, "");
                continue;
            }
            EXPECT_EQ(err.rfind("orlivane: ", 0), 0u) << err;
            EXPECT_NE(err.find(c.warning), std::string::npos) << err;
            EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
        }
        if (c.depth != 8) continue;

        // A colormap whose every cell another client holds for writing.
        XSetWindowAttributes full{};
        full.colormap = XCreateColormap(display, DefaultRootWindow(display), DefaultVisual(display, 0), AllocAll);
        const Window closed = XCreateWindow(display, DefaultRootWindow(display), 300, 30, 200, 150, 0, 8, InputOutput,
                                            DefaultVisual(display, 0), CWColormap, &full);
        XMapWindow(display, closed);
        XSync(display, False);
        const Finished refused = runToEnd({program, "-window-id", hex(closed)}, withDisplay(server, {}), 5000);
        EXPECT_TRUE(refused.ended);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, "orlivane: cannot draw on window " + hex(closed) +
                                   ": its PseudoColor colormap gives no colours for the clock\n");
    }
}

// The most memory the process ever held (VmHWM), in KiB; -1 when unknown.
long peakResidentKiB(pid_t process) { return static_cast<long>(processStatusNumber(process, "VmHWM")); }

// Thin and huge windows given with -window-id: each shows its clock (the
// pictures made within 4096 a side: of the dial's square alone for the thin
// and wide ones, reduced to the window), and the thin ones cost a few MB. Without the bound a 1 x 200 window asked for two
// pictures of 768 x 153,600, about 940 MB. The peak memory is printed.
TEST_F(X11Host, ThinAndHugeGivenWindowsDrawTheirClockWithinTheBound) {
    PrivateXServer server({"-screen", "0", "5100x1100x24"});
    ASSERT_TRUE(server.ready());
    struct Case {
        int width, height;
        long boundKiB;  // 0: printed only (the window's own pictures)
    } cases[] = {
        {1, 200, 150 * 1024}, {200, 1, 150 * 1024}, {2000, 3, 150 * 1024}, {3, 1000, 150 * 1024},
        {4000, 700, 0},  // its dial's square, composed at 768 x 768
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

// A thin or wide window given with -window-id, too long for its whole
// enlargement to fit the bound, shows in its dial's square exactly what a
// square window of that side shows, centred, and the dial's white around
// it: not the crowded dial of pictures enlarged less (the numerals over the
// bezel at 1000 x 50, a blot at 4000 x 50).
TEST_F(X11Host, AThinOrWideGivenWindowShowsASquareWindowsClockInItsDialSquare) {
    PrivateXServer server({"-screen", "0", "4100x360x24"});
    ASSERT_TRUE(server.ready());
    struct Case {
        int width, height;
        int squareX, squareY;  // where its dial's square is
    } cases[] = {
        {1000, 50, 475, 0},
        {4000, 50, 1975, 0},
        {40, 300, 0, 130},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(name);
        const int side = std::min(c.width, c.height);
        const Picture square = expectedFrame(side, side, true, clockAt(10, 9, 36));
        Picture expected;
        expected.width = c.width;
        expected.height = c.height;
        expected.pixels.assign(static_cast<size_t>(c.width) * c.height, 0xFFFFFFu);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                expected.pixels[static_cast<size_t>(c.squareY + y) * c.width + c.squareX + x] = square.at(x, y);
        const Window window = makeWindow(server.display, c.width, c.height);
        start(server, {"-window-id", hex(window)});
        EXPECT_TRUE(showsEventually(server.display, window, 0, 0, expected, "dial-square-" + name));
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
        // Control characters are shown as spaces: one line, no boxes.
        {{"-text", "TAB\tNL\nSOH\x01"}, "control characters",
         [](SaverSettings& s) { std::u16string(u"TAB NL SOH ").copy(s.logoText, 12); }},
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

// Like every other fatal case, each says why in one line on stderr: the
// dialogs point to xscreensaver's settings, a preview that names no window
// repeats what it was given.
TEST(CommandLine, WindowsSwitchesWithoutADialogHereEndWithExitCode1) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;  // what the line holds
    } cases[] = {
        {{"/c"}, "xscreensaver-settings"},
        {{"/c:1234"}, "xscreensaver-settings"},
        {{"-c", "1234"}, "xscreensaver-settings"},
        {{"/a", "99"}, "xscreensaver-settings"},
        {{"/A:77"}, "xscreensaver-settings"},
        {{"/p"}, "orlivane: '/p' names no window"},
        {{"/p", "0x20"}, "orlivane: '/p 0x20' names no window"},
        {{"/p:1234"}, "orlivane: '/p:1234' names no window"},
        {{"-P", "0"}, "orlivane: '-P 0' names no window"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::string trace;
        for (const std::string& w : c.arguments) trace += w + " ";
        SCOPED_TRACE(trace);
        const Finished done = runToEnd(argv, {"DISPLAY"}, 5000);
        ASSERT_TRUE(done.ended);
        EXPECT_EQ(done.exitCode, 1);
        EXPECT_NE(done.err.find(c.message), std::string::npos) << done.err;
        EXPECT_EQ(done.err.find('\n'), done.err.size() - 1) << "one line: " << done.err;
        EXPECT_EQ(done.out, "");
    }
}

TEST(CommandLine, NoDisplayOrNoSuchWindowEndWithExitCode1AndAMessage) {
    PrivateXServer server({"-screen", "0", "640x480x24"});
    ASSERT_TRUE(server.ready());
    // A display that cannot be opened: a screen the test's own server does
    // not have. (Another number would reach the server of some other test
    // running beside this one, or nothing, by chance.)
    const std::string missing = server.name() + ".99999";
    const Finished noDisplay = runToEnd({program, "-fullscreen"}, {"DISPLAY=" + missing}, 5000);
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
    const Finished named = runToEnd({program, "-display", missing}, {"DISPLAY=" + server.name()}, 5000);
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_NE(named.err.find("'" + missing + "'"), std::string::npos) << named.err;
}

// The same with RandR on, as X servers run today: RandR answers the
// Xinerama queries itself, listing first the monitor flagged primary,
// which need not be the one showing RandR's primary output. Here a
// monitor of its own, flagged primary (what xrandr --setmonitor '*A' ...
// makes), comes first at the origin, and the primary output, the one
// crtc, shows the second head; the caption belongs to the primary
// output. It follows when the primary output changes while the saver
// runs: with none, the caption goes to the head at the origin; with the
// output primary again, back to the second head. (Xvfb has one output:
// the heads keep their places, only the caption moves.)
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
        for (const RROutput primary : {static_cast<RROutput>(None), output}) {
            SCOPED_TRACE(primary == None ? "no primary output" : "the output primary again");
            XRRSetOutputPrimary(display, root, primary);
            XSync(display, False);
            const bool onSecond = primary != None;
            EXPECT_TRUE(showsEventually(display, root, 640, 0,
                                        expectedFrame(800, 600, false, clockAt(10, 7, 30), onSecond),
                                        "randr-primary-moved-second-head"));
            EXPECT_TRUE(showsEventually(display, root, 0, 0,
                                        expectedFrame(640, 480, false, clockAt(10, 7, 30), !onSecond),
                                        "randr-primary-moved-first-head"));
        }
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

// --- the settings file ---------------------------------------------------------

// The settings file under XDG_CONFIG_HOME, else under HOME's .config,
// gives the clock's settings; the command line comes over it; a bad line
// is one warning naming the file and its line, and the default is drawn;
// a file that cannot be read is one warning and no more.
TEST_F(X11Host, TheSettingsFileSetsTheClockUnderTheCommandLine) {
    PrivateXServer server({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.ready());
    SettingsFolder config;
    ASSERT_TRUE(config.ready());
    const std::string xdgFile =
        config.write("xdg", "# my clock\nseconds = off\n\nmarkers-color = gold\nlogo = sometimes\n");
    config.write("home/.config", "text = AT HOME\n");
    const std::string unreadable = config.write("unreadable", "");
    runToEnd({"rm", unreadable}, {}, 5000);
    runToEnd({"mkdir", unreadable}, {}, 5000);  // a folder where the file should be
    struct Case {
        std::vector<std::string> environment;
        std::vector<std::string> arguments;
        std::vector<std::string> warnings;
        void (*change)(SaverSettings&);
    } cases[] = {
        {{"XDG_CONFIG_HOME=" + config.folder + "/xdg"},
         {},
         {"orlivane: " + xdgFile + ":5: logo takes off, date or text, not 'sometimes'; the line of text stays text"},
         [](SaverSettings& s) {
             s.secondsMode = SecondsOff;
             s.markersColor = 0x0000D7FF;
         }},
        {{"XDG_CONFIG_HOME=" + config.folder + "/xdg"},
         {"-seconds", "fullback", "-logo", "off"},
         {"orlivane: " + xdgFile + ":5: logo takes off, date or text, not 'sometimes'; the line of text stays text"},
         [](SaverSettings& s) {
             s.secondsMode = SecondsFullBack;
             s.markersColor = 0x0000D7FF;
             s.logoMode = LogoOff;
         }},
        // An empty XDG_CONFIG_HOME counts as unset.
        {{"XDG_CONFIG_HOME=", "HOME=" + config.folder + "/home"},
         {},
         {},
         [](SaverSettings& s) { std::u16string(u"AT HOME").copy(s.logoText, 8); }},
        {{"XDG_CONFIG_HOME=" + config.folder + "/unreadable"},
         {},
         {"orlivane: " + unreadable + ": cannot be read (it is no regular file); ignoring it"},
         [](SaverSettings&) {}},
    };
    const Window window = makeWindow(server.display, 400, 300);
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& w : c.environment) trace += w + " ";
        for (const std::string& w : c.arguments) trace += w + " ";
        SCOPED_TRACE(trace);
        SaverSettings settings = defaultSettings();
        c.change(settings);
        std::vector<std::string> argv = {program, "-window-id", hex(window)};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::vector<std::string> environment = frozenClock(frozenAt);
        environment.insert(environment.end(), c.environment.begin(), c.environment.end());
        char errName[] = "/tmp/orlivane-test-settingsXXXXXX";
        const int errFd = mkstemp(errName);
        XClearWindow(server.display, window);  // no frame of the run before
        XSync(server.display, False);
        pid = startProcess(argv, withDisplay(server, environment), -1, errFd);
        close(errFd);
        EXPECT_TRUE(showsEventually(server.display, window, 0, 0,
                                    expectedFrameWith(settings, 400, 300, true, clockAt(10, 9, 36)), "settings-file"));
        stopProcess(pid);
        std::string expectedErr;
        for (const std::string& w : c.warnings) expectedErr += w + "\n";
        EXPECT_EQ(fileText(errName), expectedErr);
        unlink(errName);
    }
}

// The hack's X resources come between the settings file and the command
// line, as xscreensaver's hacks read theirs; a bad one is warned about
// under its name and leaves the value beneath it.
TEST_F(X11Host, TheResourcesComeOverTheSettingsFileAndUnderTheCommandLine) {
    PrivateXServer server({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.ready());
    SettingsFolder config;
    ASSERT_TRUE(config.ready());
    config.write("xdg", "markers-color = gold\nseconds = off\nlogo = off\n");
    struct Case {
        const char* resources;
        std::vector<std::string> arguments;
        const char* warning;  // the one line; null: none
        void (*change)(SaverSettings&);
    } cases[] = {
        {"orlivane.markersColor:\tred\n*seconds:\tfullback\n", {}, nullptr,
         [](SaverSettings& s) {
             s.markersColor = 0x000000FF;
             s.secondsMode = SecondsFullBack;
             s.logoMode = LogoOff;
         }},
        {"orlivane.markersColor:\tred\n*seconds:\tfullback\n", {"-markers-color", "white", "--logo", "text"}, nullptr,
         [](SaverSettings& s) {
             s.markersColor = 0x00FFFFFF;
             s.secondsMode = SecondsFullBack;
         }},
        {"Orlivane.Logo:\tsometimes\n", {},
         "orlivane: the resource orlivane.logo takes off, date or text, not 'sometimes'; the line of text stays off\n",
         [](SaverSettings& s) {
             s.markersColor = 0x0000D7FF;
             s.secondsMode = SecondsOff;
             s.logoMode = LogoOff;
         }},
    };
    const Window window = makeWindow(server.display, 400, 300);
    for (const Case& c : cases) {
        std::string trace = c.resources;
        for (const std::string& w : c.arguments) trace += w + " ";
        SCOPED_TRACE(trace);
        XChangeProperty(server.display, DefaultRootWindow(server.display), XA_RESOURCE_MANAGER, XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(c.resources),
                        static_cast<int>(std::strlen(c.resources)));
        XClearWindow(server.display, window);
        XSync(server.display, False);
        SaverSettings settings = defaultSettings();
        c.change(settings);
        std::vector<std::string> argv = {program, "-window-id", hex(window)};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::vector<std::string> environment = frozenClock(frozenAt);
        environment.push_back("XDG_CONFIG_HOME=" + config.folder + "/xdg");
        char errName[] = "/tmp/orlivane-test-resourcesXXXXXX";
        const int errFd = mkstemp(errName);
        pid = startProcess(argv, withDisplay(server, environment), -1, errFd);
        close(errFd);
        EXPECT_TRUE(showsEventually(server.display, window, 0, 0,
                                    expectedFrameWith(settings, 400, 300, true, clockAt(10, 9, 36)), "resources"));
        stopProcess(pid);
        EXPECT_EQ(fileText(errName), c.warning ? c.warning : "");
        unlink(errName);
    }
}

// A font the user names that fontconfig does not have is one warning,
// naming the family drawn in its place (fc-match's), and the clock draws
// on; an installed one, and the default, which most systems lack, are
// not warned about.
TEST_F(X11Host, AFontThatIsNotInstalledIsOneWarningNamingTheFamilyDrawnInstead) {
    PrivateXServer server({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.ready());
    SettingsFolder config;
    ASSERT_TRUE(config.ready());
    config.write("xdg", "font = Nope Sans\n");
    const auto substitute = [](const std::string& family) {
        const Finished match = runToEnd({"fc-match", "-f", "%{family[0]}", family}, {}, 5000);
        return match.out;
    };
    const std::string drawn = substitute("No Such Family");
    ASSERT_FALSE(drawn.empty()) << "fc-match gives no family";
    struct Case {
        std::vector<std::string> arguments;
        bool withFile;
        std::string family;  // the settings' font
        std::string err;
    } cases[] = {
        {{"-font", "No Such Family"}, false, "No Such Family",
         "orlivane: the font 'No Such Family' is not installed; the clock draws with '" + drawn + "' instead\n"},
        {{}, true, "Nope Sans",
         "orlivane: the font 'Nope Sans' is not installed; the clock draws with '" + substitute("Nope Sans") +
             "' instead\n"},
        {{"-font", "DejaVu Sans"}, true, "DejaVu Sans", ""},
        {{}, false, "Goodfish", ""},
    };
    const Window window = makeWindow(server.display, 400, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        SaverSettings settings = defaultSettings();
        std::u16string family(c.family.begin(), c.family.end());
        family.copy(settings.fontName, family.size());
        settings.fontName[family.size()] = 0;
        std::vector<std::string> argv = {program, "-window-id", hex(window)};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::vector<std::string> environment = frozenClock(frozenAt);
        if (c.withFile) environment.push_back("XDG_CONFIG_HOME=" + config.folder + "/xdg");
        char errName[] = "/tmp/orlivane-test-fontXXXXXX";
        const int errFd = mkstemp(errName);
        XClearWindow(server.display, window);
        XSync(server.display, False);
        pid = startProcess(argv, withDisplay(server, environment), -1, errFd);
        close(errFd);
        EXPECT_TRUE(showsEventually(server.display, window, 0, 0,
                                    expectedFrameWith(settings, 400, 300, true, clockAt(10, 9, 36)), "font"));
        stopProcess(pid);
        EXPECT_EQ(fileText(errName), c.err);
        unlink(errName);
    }
}

}  // namespace
