// orlivane-wayland's pictures on real compositors: on headless sway each
// output must show exactly the frame the snapshot code renders for its
// size at the frozen time (grim's screenshot against the X11 host's
// picture), the caption on the first; an output inside another shows that
// one's clock for its area, and one overlapping another in part shows the
// first one's clock in the overlap, frozen and running; after every tick
// of a running clock exactly one second's frame, in the screenshots and in
// the whole of every buffer it attaches, waking a handful of times a
// second; a scale change gets a buffer at the new scale and no second
// surface; a window follows its output's scale; weston without a layer
// shell gets a full-screen window.
#include "wayland_host_support.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST_F(WaylandHost, EveryOutputShowsTheClockOfItsSizeAndTheCaptionOnTheFirstOnly) {
    HeadlessSway sway({"output HEADLESS-1 mode 1600x900"});
    REQUIRE_SWAY(sway);
    start(sway, {}, frozenInMinute7);
    EXPECT_TRUE(showsEventually(sway, "HEADLESS-1", expectedFrame(1600, 900, clockAt(10, 7, 30), true), "first"));

    // An output that comes while it runs gets its own clock, without the
    // caption, and a new one when its size or scale changes.
    ASSERT_EQ(sway.swaymsg({"create_output"}).exitCode, 0);
    ASSERT_EQ(sway.swaymsg({"output", "HEADLESS-2", "mode", "1024x768"}).exitCode, 0);
    EXPECT_TRUE(showsEventually(sway, "HEADLESS-2", expectedFrame(1024, 768, clockAt(10, 7, 30), false), "second"));
    ASSERT_EQ(sway.swaymsg({"output", "HEADLESS-2", "scale", "2"}).exitCode, 0);
    EXPECT_TRUE(showsEventually(sway, "HEADLESS-2", expectedFrame(1024, 768, clockAt(10, 7, 30), false),
                                "second-at-scale-2"));
    EXPECT_TRUE(showsEventually(sway, "HEADLESS-1", expectedFrame(1600, 900, clockAt(10, 7, 30), true),
                                "first-after-second"));
    EXPECT_TRUE(running(pid));
}

// A smaller output at the place of a larger one mirrors it: it shows the
// part of the larger one's clock it covers, caption and all, whether it
// comes first or second, and the larger one shows its clock as alone; on
// a running clock too, where hands cross the smaller one's edges. The
// buffers are read on the way (a tap): grim puts the outputs of a region
// together, the first one's pixels over the other's, so its screenshot
// of either shows only one of them where they overlap.
TEST_F(WaylandHost, AnOutputInsideAnotherShowsThatOnesClockForItsArea) {
    const struct {
        const char* first;
        const char* second;
        bool runs;
    } cases[] = {{"1600x900", "1024x768", false}, {"1024x768", "1600x900", false}, {"1600x900", "1024x768", true}};
    const Picture whole = expectedFrame(1600, 900, clockAt(10, 7, 30), true);
    const Picture part = cropped(whole, 0, 0, 1024, 768);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("HEADLESS-1 at ") + c.first + ", HEADLESS-2 at " + c.second +
                     (c.runs ? ", running" : ""));
        HeadlessSway sway({std::string("output HEADLESS-1 mode ") + c.first + " pos 0 0"});
        REQUIRE_SWAY(sway);
        ASSERT_EQ(sway.swaymsg({"create_output"}).exitCode, 0);
        ASSERT_EQ(sway.swaymsg({"output", "HEADLESS-2", "mode", c.second, "pos", "0", "0"}).exitCode, 0);
        WaylandTap tap(sway.runtimeDir(), "orlivane-tap", sway.socketName());
        ASSERT_TRUE(tap.ready());
        start(sway, {}, c.runs ? std::string("@") + frozenAt : std::string(frozenInMinute7), -1, &tap);
        // The buffers of each size: the clone's and the container's.
        const auto attached = [&](int width) {
            std::vector<Picture> seen;
            for (const WaylandTap::Commit& commit : tap.commits())
                if (commit.picture.width == width) seen.push_back(commit.picture);
            return seen;
        };
        if (c.runs) {
            // The whole first frames, then at least two partial ones each.
            ASSERT_TRUE(eventually(6000, [&] { return attached(1024).size() >= 3 && attached(1600).size() >= 3; }))
                << "fewer than three frames on each output";
            std::vector<Picture> wholes, parts;
            for (int s = 36; s < 44; ++s) {
                wholes.push_back(expectedFrame(1600, 900, clockAt(10, 9, s), true));
                parts.push_back(cropped(wholes.back(), 0, 0, 1024, 768));
            }
            expectEverySecondsFrame(attached(1600), wholes, "container");
            expectEverySecondsFrame(attached(1024), parts, "clone");
        } else {
            const auto last = [&](int width) {
                const std::vector<Picture> seen = attached(width);
                return seen.empty() ? Picture{} : seen.back();
            };
            const bool shown = eventually(3000, [&] {
                return last(1024).pixels == part.pixels && last(1600).pixels == whole.pixels;
            });
            EXPECT_TRUE(shown) << differingPixels(last(1024), part) << " pixels of the clone's buffer and "
                               << differingPixels(last(1600), whole) << " of the container's differ";
        }
        EXPECT_TRUE(running(pid));
        stopProcess(pid);
        pid = -1;
    }
}

// Two outputs that overlap in part show what the one window over both
// shows on X11: the first output (with the caption) its clock exactly as
// when it is alone, the second its own clock but in the overlap, where it
// shows the pixels of the first one's clock lying there, at that one's
// place: the first output right and below of the second's corner, or left
// and above it; and on a running clock every buffer either attaches holds
// one second's such frame, the partial redraws of each clock included.
// Read from the buffers (a tap), as grim shows only one of two outputs
// where they overlap.
TEST_F(WaylandHost, OutputsOverlappingInPartShowTheFirstOnesClockInTheOverlap) {
    const struct {
        int firstX, firstY, firstWidth, firstHeight;
        int secondX, secondY, secondWidth, secondHeight;
        bool runs;
    } cases[] = {
        {0, 0, 1024, 768, 600, 400, 1280, 800, false},
        {500, 300, 1280, 800, 0, 0, 1024, 768, false},
        {0, 0, 1024, 768, 600, 400, 1280, 800, true},
    };
    for (const auto& c : cases) {
        const std::string first = std::to_string(c.firstWidth) + "x" + std::to_string(c.firstHeight);
        const std::string second = std::to_string(c.secondWidth) + "x" + std::to_string(c.secondHeight);
        SCOPED_TRACE("HEADLESS-1 at " + first + "+" + std::to_string(c.firstX) + "+" + std::to_string(c.firstY) +
                     ", HEADLESS-2 at " + second + "+" + std::to_string(c.secondX) + "+" + std::to_string(c.secondY) +
                     (c.runs ? ", running" : ""));
        HeadlessSway sway({"output HEADLESS-1 mode " + first + " pos " + std::to_string(c.firstX) + " " +
                           std::to_string(c.firstY)});
        REQUIRE_SWAY(sway);
        ASSERT_EQ(sway.swaymsg({"create_output"}).exitCode, 0);
        ASSERT_EQ(sway.swaymsg({"output", "HEADLESS-2", "mode", second, "pos", std::to_string(c.secondX),
                                std::to_string(c.secondY)})
                      .exitCode,
                  0);
        WaylandTap tap(sway.runtimeDir(), "orlivane-tap", sway.socketName());
        ASSERT_TRUE(tap.ready());
        start(sway, {}, c.runs ? std::string("@") + frozenAt : std::string(frozenInMinute7), -1, &tap);
        // Each second's pair of frames: the first's alone, and the
        // second's own clock with the first's pixels over the overlap.
        const int left = std::max(c.firstX, c.secondX), top = std::max(c.firstY, c.secondY);
        const int right = std::min(c.firstX + c.firstWidth, c.secondX + c.secondWidth);
        const int bottom = std::min(c.firstY + c.firstHeight, c.secondY + c.secondHeight);
        const auto framesAt = [&](const ClockTime& time) {
            std::pair<Picture, Picture> frames{expectedFrame(c.firstWidth, c.firstHeight, time, true),
                                               expectedFrame(c.secondWidth, c.secondHeight, time, false)};
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    frames.second.pixels[static_cast<size_t>(y - c.secondY) * c.secondWidth + (x - c.secondX)] =
                        frames.first.at(x - c.firstX, y - c.firstY);
            return frames;
        };
        // The buffers of each size: the first's and the second's.
        const auto attached = [&](int width) {
            std::vector<Picture> seen;
            for (const WaylandTap::Commit& commit : tap.commits())
                if (commit.picture.width == width) seen.push_back(commit.picture);
            return seen;
        };
        if (!c.runs) {
            const std::pair<Picture, Picture> expected = framesAt(clockAt(10, 7, 30));
            const auto last = [&](int width) {
                const std::vector<Picture> seen = attached(width);
                return seen.empty() ? Picture{} : seen.back();
            };
            const bool shown = eventually(3000, [&] {
                return last(c.firstWidth).pixels == expected.first.pixels &&
                       last(c.secondWidth).pixels == expected.second.pixels;
            });
            if (!shown) {
                savePng(last(c.secondWidth), "/tmp/orlivane-wayland-overlap-seen.png");
                savePng(expected.second, "/tmp/orlivane-wayland-overlap-expected.png");
            }
            EXPECT_TRUE(shown) << differingPixels(last(c.firstWidth), expected.first)
                               << " pixels of the first's buffer and "
                               << differingPixels(last(c.secondWidth), expected.second)
                               << " of the second's differ (its pictures in /tmp/orlivane-wayland-overlap-*.png)";
        } else {
            // The whole first frames, then at least two partial ones each.
            ASSERT_TRUE(eventually(6000, [&] {
                return attached(c.firstWidth).size() >= 3 && attached(c.secondWidth).size() >= 3;
            })) << "fewer than three frames on each output";
            std::vector<Picture> firsts, seconds;
            for (int s = 36; s < 44; ++s) {
                const std::pair<Picture, Picture> frames = framesAt(clockAt(10, 9, s));
                firsts.push_back(frames.first);
                seconds.push_back(frames.second);
            }
            expectEverySecondsFrame(attached(c.firstWidth), firsts, "first-output");
            expectEverySecondsFrame(attached(c.secondWidth), seconds, "second-output");
        }
        EXPECT_TRUE(running(pid));
        stopProcess(pid);
        pid = -1;
    }
}

TEST_F(WaylandHost, AfterEveryTickTheScreenHoldsExactlyOneSecondsFrame) {
    HeadlessSway sway({"output HEADLESS-1 mode 800x600"});
    REQUIRE_SWAY(sway);
    // The clock runs from 10:09:36 when the program starts: each partial
    // redraw into either of the two buffers must leave the whole frame.
    start(sway, {}, std::string("@") + frozenAt);
    std::vector<Picture> frames;
    for (int second = 36; second < 46; ++second) frames.push_back(expectedFrame(800, 600, clockAt(10, 9, second), true));
    std::set<int> seenSeconds;
    const long long end = monotonicMs() + 4500;
    int shots = 0;
    while (monotonicMs() < end) {
        const Picture shot = sway.screenshot("HEADLESS-1");
        ASSERT_FALSE(shot.empty());
        ++shots;
        int which = -1;
        for (size_t i = 0; i < frames.size() && which < 0; ++i)
            if (shot.pixels == frames[i].pixels) which = 36 + static_cast<int>(i);
        // A screenshot taken while the first frame is still on its way is
        // black; any other must be one second's frame.
        if (which < 0 && seenSeconds.empty()) continue;
        ASSERT_GE(which, 0) << "screenshot " << shots << " is no second's frame";
        seenSeconds.insert(which);
    }
    EXPECT_GE(seenSeconds.size(), 3u) << "the clock did not move on every second";
}

// Each tick redraws only the bands the hands crossed, into whichever of
// the two buffers the compositor has released, which must first get what
// changed while the other one was shown. Headless sway copies only the
// damaged rectangles, so its screenshots never show a hand left over in a
// buffer: the tap reads the whole of each buffer as it is committed. The
// output is 768 pixels high: a smaller picture is composed larger and
// reduced, and then sent whole every second.
TEST_F(WaylandHost, EveryBufferItAttachesHoldsTheWholeFrameOfItsSecond) {
    HeadlessSway sway({"output HEADLESS-1 mode 1024x768"});
    REQUIRE_SWAY(sway);
    WaylandTap tap(sway.runtimeDir(), "orlivane-tap", sway.socketName());
    ASSERT_TRUE(tap.ready());
    start(sway, {}, std::string("@") + frozenAt, -1, &tap);
    // The whole first frame, then three partial ones: the third goes into
    // a buffer for the second time, after a frame it did not hold.
    ASSERT_TRUE(eventually(6000, [&] { return tap.commits().size() >= 4; })) << "fewer than four frames";
    const std::vector<WaylandTap::Commit> commits = tap.commits();
    std::vector<Picture> frames;
    for (int second = 36; second < 44; ++second) frames.push_back(expectedFrame(1024, 768, clockAt(10, 9, second), true));
    int previous = -1;
    for (size_t n = 0; n < commits.size(); ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        const Picture& buffer = commits[n].picture;
        int which = -1;
        for (size_t i = 0; i < frames.size() && which < 0; ++i)
            if (buffer.width == frames[i].width && buffer.pixels == frames[i].pixels) which = static_cast<int>(i);
        if (which < 0) {
            // The frame it should be: the second after the one before.
            const size_t meant = std::min(frames.size() - 1, static_cast<size_t>(previous + 1));
            savePng(buffer, "/tmp/orlivane-wayland-buffer-seen.png");
            savePng(frames[meant], "/tmp/orlivane-wayland-buffer-expected.png");
            ADD_FAILURE() << "the attached buffer is no second's whole frame: " << differingPixels(buffer, frames[meant])
                          << " pixels differ from 10:09:" << 36 + meant
                          << "'s (pictures in /tmp/orlivane-wayland-buffer-*.png)";
            break;
        }
        EXPECT_GT(which, previous) << "a frame of an earlier second came again";
        previous = which;
    }
}

// Each partial frame's damage holds every pixel in which its buffer
// differs from the buffer committed before it (headless sway repaints the
// damaged pixels alone, so a pixel left out would show the older frame),
// and comes as a few rectangles: the tens of bands the hands cross would
// make wlroots repaint their bounding box.
TEST_F(WaylandHost, EachFrameDamagesEveryPixelItChangesInAFewRectangles) {
    HeadlessSway sway({"output HEADLESS-1 mode 1024x768"});
    REQUIRE_SWAY(sway);
    WaylandTap tap(sway.runtimeDir(), "orlivane-tap", sway.socketName());
    ASSERT_TRUE(tap.ready());
    start(sway, {}, std::string("@") + frozenAt, -1, &tap);
    ASSERT_TRUE(eventually(6000, [&] { return tap.commits().size() >= 4; })) << "fewer than four frames";
    const std::vector<WaylandTap::Commit> commits = tap.commits();
    for (size_t n = 1; n < commits.size(); ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        const Picture& before = commits[n - 1].picture;
        const Picture& now = commits[n].picture;
        ASSERT_TRUE(now.width == before.width && now.height == before.height && !now.empty());
        const std::vector<WaylandTap::Damage>& damage = commits[n].damage;
        EXPECT_GE(damage.size(), 1u);
        EXPECT_LE(damage.size(), 4u);
        const auto damaged = [&](int x, int y) {
            return std::any_of(damage.begin(), damage.end(), [&](const WaylandTap::Damage& d) {
                return x >= d.x && x - d.x < d.width && y >= d.y && y - d.y < d.height;
            });
        };
        int changed = 0, undamaged = 0;
        for (int y = 0; y < now.height; ++y)
            for (int x = 0; x < now.width; ++x) {
                const size_t at = static_cast<size_t>(y) * now.width + x;
                if (now.pixels[at] == before.pixels[at]) continue;
                ++changed;
                undamaged += !damaged(x, y);
            }
        EXPECT_GT(changed, 0) << "a frame that changes nothing";
        EXPECT_EQ(undamaged, 0) << "of " << changed << " changed pixels";
    }
}

// The tick is aimed just after each whole second: the loop wakes for it,
// for the frame callback and for the release of the buffer before, a
// handful of times a second. A due time reckoned in the wrong unit would
// wake it every millisecond and draw the same pictures.
TEST_F(WaylandHost, ARunningClockWakesOnlyAHandfulOfTimesASecond) {
    HeadlessSway sway({"output HEADLESS-1 mode 640x480"});
    REQUIRE_SWAY(sway);
    start(sway, {}, std::string("@") + frozenAt);
    ASSERT_TRUE(eventually(6000, [&] {
        const Picture shot = sway.screenshot("HEADLESS-1");
        return std::any_of(shot.pixels.begin(), shot.pixels.end(), [](uint32_t p) { return p != 0; });
    })) << "no clock shown";
    // The waits in poll() the main thread came out of.
    const auto wakeUps = [&] {
        const std::string status = readFile("/proc/" + std::to_string(pid) + "/status");
        const std::string key = "\nvoluntary_ctxt_switches:";
        const size_t at = status.find(key);
        return at == std::string::npos ? -1LL : std::atoll(status.c_str() + at + key.size());
    };
    const long long before = wakeUps();
    ASSERT_GE(before, 0);
    sleepMs(2000);
    const long long after = wakeUps();
    EXPECT_LE(after - before, 30) << "woke " << after - before << " times in 2 s";
    EXPECT_TRUE(running(pid));
}

// Without a second hand the picture changes once a minute, and the
// saver, which hears of any step of the wall clock, sleeps until then: it
// shows the new minute on time, and in the seconds after it wakes for
// nothing (a tick a second would wake it two times in 2 s).
TEST_F(WaylandHost, WithoutASecondHandItShowsTheNewMinuteAndSleepsUntilTheNext) {
    HeadlessSway sway({"output HEADLESS-1 mode 640x480"});
    REQUIRE_SWAY(sway);
    start(sway, {"-seconds", "off"}, "@2026-03-04 10:09:59");
    SaverSettings settings{};
    setDefaultSettings(settings);
    settings.secondsMode = SecondsOff;
    ASSERT_TRUE(showsEventually(sway, "HEADLESS-1", expectedFrameWith(settings, 640, 480, clockAt(10, 10, 0), true),
                                "new-minute"));
    const long long wakeUps = wakeUpsDuring(pid, 2000);
    ASSERT_GE(wakeUps, 0);
    EXPECT_LE(wakeUps, 1) << "woke " << wakeUps << " times in 2 s";
    EXPECT_TRUE(running(pid));
}

// The output's mode and scale change together and keep its logical size
// of 1024x768 (sway 1.7 configures the layer at 2048x1536 on the way,
// before the client redraws): the pane ends at the size it had, and the
// clock must still be drawn again, at 2048x1536 in a buffer of scale 2,
// not the old one enlarged. The output's done that ends the change is no
// new output: it keeps its one layer surface.
TEST_F(WaylandHost, AScaleChangeThatKeepsTheLogicalSizeGetsABufferAtTheNewScaleOnTheSameSurface) {
    HeadlessSway sway({"output HEADLESS-1 mode 1024x768"});
    REQUIRE_SWAY(sway);
    WaylandTap tap(sway.runtimeDir(), "orlivane-tap", sway.socketName());
    ASSERT_TRUE(tap.ready());
    start(sway, {}, frozenAt, -1, &tap);
    ASSERT_TRUE(showsEventually(sway, "HEADLESS-1", expectedFrame(1024, 768, clockAt(10, 9, 36), true), "scale-1"));
    EXPECT_EQ(tap.layerSurfacesMade(), 1);
    ASSERT_EQ(sway.swaymsg({"output", "HEADLESS-1", "mode", "2048x1536", "scale", "2"}).exitCode, 0);
    const Picture rescaled = expectedFrame(2048, 1536, clockAt(10, 9, 36), true);
    EXPECT_TRUE(showsEventually(sway, "HEADLESS-1", rescaled, "scale-2"));
    const std::vector<WaylandTap::Commit> commits = tap.commits();
    ASSERT_FALSE(commits.empty());
    const WaylandTap::Commit& last = commits.back();
    EXPECT_EQ(last.bufferScale, 2);
    EXPECT_EQ(last.picture.width, 2048);
    EXPECT_EQ(last.picture.height, 1536);
    EXPECT_TRUE(last.picture.pixels == rescaled.pixels) << "the buffer is not the 2048x1536 frame";
    EXPECT_EQ(tap.layerSurfacesMade(), 1) << "the output's new description got a layer surface of its own";
    EXPECT_TRUE(running(pid));
}

// -window on an output whose scale goes from 1 to 2: sway sends the window
// no new enter, only the output's new scale (and a configure at half the
// size); the window must follow it with a buffer of scale 2 at the
// output's pixels, not one of scale 1 at its logical size.
TEST_F(WaylandHost, AWindowFollowsTheScaleOfTheOutputItIsOn) {
    HeadlessSway sway({"output HEADLESS-1 mode 1024x768", "default_border none"});
    REQUIRE_SWAY(sway);
    WaylandTap tap(sway.runtimeDir(), "orlivane-tap", sway.socketName());
    ASSERT_TRUE(tap.ready());
    start(sway, {"-window"}, frozenAt, -1, &tap);
    const Picture frame = expectedFrame(1024, 768, clockAt(10, 9, 36), true);
    ASSERT_TRUE(showsEventually(sway, "HEADLESS-1", frame, "window-scale-1"));
    const size_t before = tap.commits().size();
    ASSERT_EQ(sway.swaymsg({"output", "HEADLESS-1", "scale", "2"}).exitCode, 0);
    WaylandTap::Commit last;
    const bool followed = eventually(3000, [&] {
        const std::vector<WaylandTap::Commit> commits = tap.commits();
        if (commits.size() <= before) return false;
        last = commits.back();
        return last.bufferScale == 2 && last.picture.width == 1024 && last.picture.height == 768;
    });
    EXPECT_TRUE(followed) << "the last buffer is " << last.picture.width << "x" << last.picture.height
                          << " at scale " << last.bufferScale << ", not 1024x768 at scale 2";
    EXPECT_TRUE(last.picture.pixels == frame.pixels) << "the buffer is not the 1024x768 frame";
    EXPECT_TRUE(showsEventually(sway, "HEADLESS-1", frame, "window-scale-2"));
    EXPECT_TRUE(running(pid));
}

TEST_F(WaylandHost, WithoutALayerShellEachOutputGetsAFullScreenWindow) {
    if (access("/usr/bin/weston", X_OK) != 0) GTEST_SKIP() << "weston is not installed";
    char runtime[] = "/tmp/orlivane-weston-XXXXXX";
    ASSERT_NE(mkdtemp(runtime), nullptr);
    chmod(runtime, 0700);
    const std::vector<std::string> env = {std::string("XDG_RUNTIME_DIR=") + runtime, "WAYLAND_DISPLAY=orlivane-weston"};
    const pid_t weston = startProcess({"weston", "--backend=headless-backend.so", "--use-pixman", "--width=800",
                                       "--height=600", "--socket=orlivane-weston", "--no-config"},
                                      env);
    const bool up = eventually(5000, [&] { return access((std::string(runtime) + "/orlivane-weston").c_str(), F_OK) == 0; });
    if (!up) {
        stopProcess(weston);
        GTEST_SKIP() << "weston cannot start here";
    }
    // grim cannot read weston's screen: its protocol log shows the window.
    char errName[] = "/tmp/orlivane-wayland-logXXXXXX";
    const int errFd = mkstemp(errName);
    std::vector<std::string> programEnv = frozenClock(frozenAt);
    programEnv.insert(programEnv.end(), env.begin(), env.end());
    programEnv.push_back("WAYLAND_DEBUG=1");
    pid = startProcess({program}, programEnv, -1, errFd);
    EXPECT_TRUE(eventually(5000, [&] {
        const std::string log = readFile(errName);
        return log.find("wl_surface@") != std::string::npos && log.find(".attach(wl_buffer@") != std::string::npos;
    })) << "no buffer attached";
    const std::string log = readFile(errName);
    EXPECT_NE(log.find("xdg_toplevel@"), std::string::npos);
    EXPECT_NE(log.find(".set_fullscreen(wl_output@"), std::string::npos) << "no full-screen window";
    EXPECT_NE(log.find("wl_shm_pool@"), std::string::npos);
    EXPECT_NE(log.find(", 0, 800, 600, 3200, 1)"), std::string::npos) << "no buffer of the output's size";
    EXPECT_EQ(log.find("zwlr_layer"), std::string::npos);
    ASSERT_TRUE(running(pid));
    kill(pid, SIGINT);
    int exitCode = -1;
    EXPECT_TRUE(waitForExit(pid, 3000, &exitCode));
    EXPECT_EQ(exitCode, 0) << "SIGINT did not end it with 0";
    kill(weston, SIGTERM);
    int code = 0;
    if (!waitForExit(weston, 3000, &code)) stopProcess(weston);
    close(errFd);
    unlink(errName);
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
}

}  // namespace
