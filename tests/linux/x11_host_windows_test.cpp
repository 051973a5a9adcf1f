// The X11 host drawing into the windows it is given or makes: a given
// window's preview (ending with that window), a window resized by someone
// else, xscreensaver's window, every depth a display may have on the root,
// its own window and a given one, thin, huge and wide windows within the
// pictures' bound, and a storm of resizes drawn once. The program's clock
// is frozen by libfaketime, so that each window must hold exactly the frame
// the snapshot code renders for that time.
#include "x11_host_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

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

// -fps on a window drawn through its colormap (the PseudoColor default
// visual of an 8-bit screen): the overlay is drawn into the picture kept
// for the window, and must reach the window as the frames do, in the
// bottom-left corner; above it the frame is untouched.
TEST_F(X11Host, TheFpsOverlayReachesAWindowDrawnThroughItsColormap) {
    PrivateXServer server({"-screen", "0", "1024x768x8"});
    ASSERT_TRUE(server.ready());
    Display* display = server.display;
    const Window given = makeWindow(display, 500, 400);
    const ProgramRun run(server, {"-fps", "-window-id", hex(given)});
    const Picture frame = expectedFrame(500, 400, true, clockAt(10, 9, 36));
    constexpr int tolerance = 64;  // 5 levels a channel in the window's colormap
    EXPECT_TRUE(showsEventually(display, given, 0, 0, cropped(frame, 0, 0, 500, 300), "fps-colormap-above", tolerance));
    const Picture withoutOverlay = cropped(frame, 0, 330, 200, 70);
    int changed = 0;
    const bool overlay = eventually(5000, [&] {
        changed = pixelsBeyond(windowPicture(display, given, 0, 330, 200, 70), withoutOverlay, tolerance);
        return changed > 1000;
    });
    EXPECT_TRUE(overlay) << "the bottom-left corner differs from the frame in only " << changed << " pixels";
    EXPECT_TRUE(running(run.pid));
}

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

}  // namespace
