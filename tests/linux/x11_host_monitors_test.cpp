// The X11 host over the monitors of a private X server: a clock per
// monitor with the caption on the first, or on RandR's primary output;
// black where no monitor is, also after the layout or the screen's size
// changes; a screen that grows; monitors inside another or overlapping in
// part, frozen and running.
#include "x11_host_support.h"

#include <X11/extensions/Xinerama.h>
// Xrandr.h brings Xrender.h, whose Picture (an XID) would hide the test's
// own pictures; under another name here, it is not used.
#define Picture XRenderPictureId
#include <X11/extensions/Xrandr.h>
#undef Picture

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "xvfb_monitors.h"

namespace {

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

}  // namespace
