// orlivane-wayland on real compositors: on headless sway each output must
// show exactly the frame the snapshot code renders for its size at the
// frozen time (grim's screenshot against the X11 host's picture), also on
// an output created while it runs and at scale 2; after every tick of a
// running clock exactly one second's frame, in the screenshots and in the
// whole of every buffer it attaches, waking a handful of times a second;
// a scale change gets a buffer at the new scale and no second surface; a
// key ends it, so does a second seat's key, button or move, and a seat
// that goes does not; swayidle starts and ends it, the compositor's end
// ends it with 1; weston without a layer shell gets a full-screen window;
// a window follows its output's scale; an output inside another shows
// that one's clock for its area, and one overlapping another in part
// shows the first one's clock in the overlap, frozen and running; SIGTERM, SIGINT and SIGHUP end it
// cleanly; one clock runs on each display; the swayidle lines the usage,
// the manual page and the README show let the locker come while the clock
// runs; and the command lines it refuses, each with one line of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/saver_settings.h"
#include "sway_support.h"
#include "test_support.h"
#include "tools/linux/snapshot_render_cairo.h"
#include "posix/clock_posix.h"
#include "wayland_tap.h"

namespace {

const std::string program = ORLIVANE_WAYLAND_PROGRAM;
const char* const frozenAt = "2026-03-04 10:09:36";
const char* const frozenInMinute7 = "2026-03-04 10:07:30";

ClockTime clockAt(int hour, int minute, int second) {
    return ClockTime{2026, 3, 3, 4, static_cast<uint16_t>(hour), static_cast<uint16_t>(minute),
                     static_cast<uint16_t>(second), 0};
}

Picture expectedFrameWith(const SaverSettings& settings, int width, int height, const ClockTime& time, bool caption) {
    SnapshotRequest request{width, height, false, time, caption};
    cairo_surface_t* image = renderSnapshot(request, settings, formatShortDate);
    Picture picture = pictureOf(image);
    cairo_surface_destroy(image);
    return picture;
}

Picture expectedFrame(int width, int height, const ClockTime& time, bool caption) {
    SaverSettings settings{};
    setDefaultSettings(settings);
    return expectedFrameWith(settings, width, height, time, caption);
}

int differingPixels(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

::testing::AssertionResult showsEventually(const HeadlessSway& sway, const std::string& output,
                                           const Picture& expected, const std::string& what) {
    Picture seen;
    const bool shown = eventually(6000, [&] {
        seen = sway.screenshot(output);
        return seen.pixels == expected.pixels && seen.width == expected.width;
    });
    if (shown) return ::testing::AssertionSuccess();
    if (!seen.empty()) savePng(seen, "/tmp/orlivane-wayland-" + what + "-seen.png");
    savePng(expected, "/tmp/orlivane-wayland-" + what + "-expected.png");
    return ::testing::AssertionFailure() << what << ": " << differingPixels(seen, expected) << " pixels of "
                                         << seen.width << "x" << seen.height
                                         << " differ from the expected frame (pictures in /tmp/orlivane-wayland-"
                                         << what << "-*.png)";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The output shows something other than the frame (what sway shows where
// no client draws): a clock that was there is gone.
bool goneEventually(const HeadlessSway& sway, const std::string& output, const Picture& frame) {
    return eventually(3000, [&] {
        const Picture shot = sway.screenshot(output);
        return !shot.empty() && shot.pixels != frame.pixels;
    });
}

// Each buffer holds one of the frames (one second's each, in order) whole,
// and none comes before the one before it: what a running clock attaches.
void expectEverySecondsFrame(const std::vector<Picture>& buffers, const std::vector<Picture>& frames,
                             const std::string& what) {
    int previous = -1;
    for (const Picture& buffer : buffers) {
        int which = -1;
        for (size_t i = 0; i < frames.size() && which < 0; ++i)
            if (buffer.width == frames[i].width && buffer.pixels == frames[i].pixels) which = static_cast<int>(i);
        if (which < 0) {
            const std::string path = "/tmp/orlivane-wayland-" + what + "-seen.png";
            savePng(buffer, path);
            ADD_FAILURE() << "a buffer of the " << what << " is no second's frame (it is in " << path << ")";
            return;
        }
        EXPECT_GT(which, previous) << "a frame of an earlier second came again on the " << what;
        previous = which;
    }
}

// A process that is no child of the test's: there and not a zombie.
bool alive(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z' && stat[close + 2] != 'X';
}

// A temporary file for a child's standard error, read back and removed.
class ErrFile {
public:
    ErrFile() : fd_(mkstemp(name_)) {}
    ~ErrFile() {
        close(fd_);
        unlink(name_);
    }
    int fd() const { return fd_; }
    std::string text() const { return readFile(name_); }

private:
    char name_[32] = "/tmp/orlivane-wayland-errXXXXXX";
    int fd_;
};

class WaylandHost : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(faketimeAvailable()) << "libfaketime is needed to freeze the clock"; }
    void TearDown() override {
        if (pid > 0 && running(pid)) stopProcess(pid);
    }
    // Skips the test, with one line, where sway cannot start.
    bool swayUp(const HeadlessSway& sway) {
        if (sway.ready()) return true;
        std::printf("skipped: %s\n", sway.problem().c_str());
        return false;
    }
    // through: a tap the program connects through instead of straight to
    // sway.
    void start(const HeadlessSway& sway, const std::vector<std::string>& arguments, const std::string& time,
               int errFd = -1, const WaylandTap* through = nullptr) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<std::string> env = time.empty() ? std::vector<std::string>{} : frozenClock(time);
        const std::vector<std::string> wayland = sway.environment();
        env.insert(env.end(), wayland.begin(), wayland.end());
        if (through) env.push_back(through->display());
        pid = startProcess(argv, env, -1, errFd);
    }
    pid_t pid = -1;
};

#define REQUIRE_SWAY(sway)                                                  \
    if (!swayUp(sway)) GTEST_SKIP() << "sway cannot start: " << (sway).problem()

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

// swayidle's resume sends SIGTERM, Ctrl+C SIGINT, a closed terminal
// SIGHUP: each ends the saver cleanly, with 0 and not a line.
TEST_F(WaylandHost, SigtermSigintAndSighupEndItWithZeroAndNoLine) {
    HeadlessSway sway({"output HEADLESS-1 mode 320x240"});
    REQUIRE_SWAY(sway);
    const Picture frame = expectedFrame(320, 240, clockAt(10, 9, 36), true);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        // The clock before is gone from the screen: this one is shown.
        ASSERT_TRUE(goneEventually(sway, "HEADLESS-1", frame));
        ErrFile err;
        start(sway, {}, frozenAt, err.fd());
        ASSERT_TRUE(showsEventually(sway, "HEADLESS-1", frame, "before-signal"));
        kill(pid, signal);
        int exitCode = -1;
        EXPECT_TRUE(waitForExit(pid, 3000, &exitCode)) << "still running";
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(err.text(), "");
        if (running(pid)) stopProcess(pid);
    }
}

// One clock a display: a second start finds the first one's lock beside
// the socket, says so in one line and ends with 0, and the first one
// stays. A clock on another compositor runs beside it, and so does a start
// through a connection to that one handed over in WAYLAND_SOCKET, whatever
// WAYLAND_DISPLAY names. A lock that cannot be taken is said in a line,
// and the clock runs. A lock file that a killed clock left behind holds no
// one back.
TEST_F(WaylandHost, OneClockRunsOnEachDisplay) {
    HeadlessSway sway({"output HEADLESS-1 mode 320x240"});
    REQUIRE_SWAY(sway);
    HeadlessSway other({"output HEADLESS-1 mode 240x180"});
    REQUIRE_SWAY(other);
    const Picture frame = expectedFrame(320, 240, clockAt(10, 9, 36), true);
    const Picture otherFrame = expectedFrame(240, 180, clockAt(10, 9, 36), true);
    start(sway, {}, frozenAt);
    ASSERT_TRUE(showsEventually(sway, "HEADLESS-1", frame, "first"));

    const Finished second = runToEnd({program}, sway.environment(), 5000);
    EXPECT_TRUE(second.ended);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.err, "orlivane-wayland: a clock is on " + sway.socketName() + " already (process " +
                              std::to_string(pid) + "); this start leaves it be\n");
    EXPECT_TRUE(running(pid)) << "the second start ended the first";

    std::vector<std::string> onOther = frozenClock(frozenAt);
    for (const std::string& entry : other.environment()) onOther.push_back(entry);
    const pid_t beside = startProcess({program}, onOther);
    EXPECT_TRUE(showsEventually(other, "HEADLESS-1", otherFrame, "other-display"));
    kill(beside, SIGTERM);
    int code = -1;
    EXPECT_TRUE(waitForExit(beside, 3000, &code));
    ASSERT_TRUE(goneEventually(other, "HEADLESS-1", otherFrame));

    // The descriptor stays open across the exec: the child's WAYLAND_SOCKET.
    const int connection = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = other.runtimeDir() + "/" + other.socketName();
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::vector<std::string> handedOver = frozenClock(frozenAt);
    for (const std::string& entry : sway.environment()) handedOver.push_back(entry);
    handedOver.push_back("WAYLAND_SOCKET=" + std::to_string(connection));
    const pid_t handed = startProcess({program}, handedOver);
    close(connection);
    EXPECT_TRUE(showsEventually(other, "HEADLESS-1", otherFrame, "handed-over"));
    EXPECT_TRUE(running(handed));
    stopProcess(handed);

    // Where no lock can be taken (here a folder in the file's place), the
    // clock runs all the same, and says that a second start will not see it.
    const std::string otherLock = other.runtimeDir() + "/orlivane-wayland." + other.socketName() + ".lock";
    ASSERT_EQ(unlink(otherLock.c_str()), 0);
    ASSERT_EQ(mkdir(otherLock.c_str(), 0700), 0);
    ASSERT_TRUE(goneEventually(other, "HEADLESS-1", otherFrame));
    ErrFile unlocked;
    const pid_t withoutLock = startProcess({program}, onOther, -1, unlocked.fd());
    EXPECT_TRUE(showsEventually(other, "HEADLESS-1", otherFrame, "without-a-lock"));
    EXPECT_TRUE(running(withoutLock));
    EXPECT_EQ(unlocked.text(), "orlivane-wayland: cannot lock " + otherLock +
                                   " (Is a directory): another start on this display will not see this clock\n");
    stopProcess(withoutLock);

    // A crash leaves the file, but no lock on it.
    stopProcess(pid);
    EXPECT_EQ(access((sway.runtimeDir() + "/orlivane-wayland." + sway.socketName() + ".lock").c_str(), F_OK), 0);
    ASSERT_TRUE(goneEventually(sway, "HEADLESS-1", frame));
    start(sway, {}, frozenAt);
    EXPECT_TRUE(showsEventually(sway, "HEADLESS-1", frame, "after-a-crash"));
    EXPECT_TRUE(running(pid));
}

// The command from "swayidle -w \" to the end of the lines it continues
// with a backslash, as one line.
std::string swayidleCommand(const std::string& text) {
    size_t at = text.find("swayidle -w \\\n");
    if (at == std::string::npos) return "";
    std::string command;
    for (;;) {
        const size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const bool continued = !line.empty() && line.back() == '\\';
        if (continued) line.pop_back();
        command += line;
        if (!continued || end == std::string::npos) return command;
        at = end + 1;
    }
}

bool replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

// The swayidle line of the usage, of the manual page and of the README,
// run as written, with the clock's timeout at 1 second and the locker's at
// 2, and a file made in the locker's place: swayidle -w waits for each
// command, so the clock's must end at once, and the locker then comes
// while the clock is on the screen. The three run side by side, each on a
// compositor of its own.
TEST_F(WaylandHost, TheSwayidleLinesShownLetTheLockerComeWhileTheClockRuns) {
    const Finished usage = runToEnd({program, "-help"}, {}, 5000);
    const Finished page =
        runToEnd({"groff", "-man", "-Tascii", "-P-cbou", ORLIVANE_SOURCE_DIR "/resources/man/orlivane.6"}, {}, 5000);
    ASSERT_EQ(page.exitCode, 0) << "groff cannot render the manual page";
    const struct {
        const char* where;
        std::string text;
    } sources[] = {
        {"the usage", usage.out},
        {"the manual page", page.out},
        {"the README", readFile(ORLIVANE_SOURCE_DIR "/README.md")},
    };
    char bin[] = "/tmp/orlivane-wayland-binXXXXXX";
    ASSERT_NE(mkdtemp(bin), nullptr);
    ASSERT_EQ(symlink(program.c_str(), (std::string(bin) + "/orlivane-wayland").c_str()), 0);
    struct Run {
        std::unique_ptr<HeadlessSway> sway;
        pid_t idle = -1;
        std::string marker;
    };
    std::vector<Run> runs;
    for (const auto& source : sources) {
        SCOPED_TRACE(source.where);
        std::string command = swayidleCommand(source.text);
        ASSERT_FALSE(command.empty()) << "no swayidle -w line";
        Run run;
        run.sway = std::make_unique<HeadlessSway>(std::vector<std::string>{"output HEADLESS-1 mode 320x240"});
        REQUIRE_SWAY(*run.sway);
        run.marker = run.sway->runtimeDir() + "/locked";
        ASSERT_TRUE(replaceOnce(command, "timeout 300 ", "timeout 1 ")) << command;
        ASSERT_TRUE(replaceOnce(command, "timeout 600 'swaylock -f'", "timeout 2 'touch " + run.marker + "'"))
            << "no locker beside the clock: " << command;
        std::vector<std::string> env = run.sway->environment();
        env.push_back("PATH=" + std::string(bin) + ":/usr/bin:/bin");
        run.idle = startProcess({"sh", "-c", "exec " + command}, env);
        runs.push_back(std::move(run));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(sources[i].where);
        Run& run = runs[i];
        EXPECT_TRUE(eventually(4000, [&] { return access(run.marker.c_str(), F_OK) == 0; }))
            << "the locker's timeout did not come";
        const pid_t clock = std::atoi(readFile(run.sway->runtimeDir() + "/orlivane.pid").c_str());
        EXPECT_GT(clock, 0) << "no pid of the clock";
        EXPECT_TRUE(clock > 0 && alive(clock)) << "the clock did not run until the locker came";
        if (clock > 0) kill(clock, SIGTERM);
        stopProcess(run.idle);
    }
    std::error_code ignored;
    std::filesystem::remove_all(bin, ignored);
}

TEST_F(WaylandHost, AKeyEndsTheSaverButOnlyQOrEscapeEndTheWindow) {
    HeadlessSway sway({"output HEADLESS-1 mode 1280x720", "default_border none"});
    REQUIRE_SWAY(sway);
    start(sway, {}, frozenAt);
    ASSERT_TRUE(showsEventually(sway, "HEADLESS-1", expectedFrame(1280, 720, clockAt(10, 9, 36), true), "saver"));
    ASSERT_EQ(runToEnd({"wtype", "-s", "300", "x"}, sway.environment(), 5000).exitCode, 0);
    int exitCode = -1;
    EXPECT_TRUE(waitForExit(pid, 3000, &exitCode)) << "a key did not end the saver";
    EXPECT_EQ(exitCode, 0);

    // -window: an ordinary window, here tiled over the whole output; other
    // keys leave it alone.
    const std::vector<std::vector<std::string>> closingKeys = {{"q"}, {"-k", "Escape"}};
    for (const std::vector<std::string>& key : closingKeys) {
        SCOPED_TRACE(key.back());
        start(sway, {"-window"}, frozenAt);
        EXPECT_TRUE(showsEventually(sway, "HEADLESS-1", expectedFrame(1280, 720, clockAt(10, 9, 36), true), "window"));
        ASSERT_EQ(runToEnd({"wtype", "-s", "300", "x"}, sway.environment(), 5000).exitCode, 0);
        sleepMs(300);
        EXPECT_TRUE(running(pid)) << "x ended the window";
        std::vector<std::string> argv = {"wtype", "-s", "300"};
        argv.insert(argv.end(), key.begin(), key.end());
        ASSERT_EQ(runToEnd(argv, sway.environment(), 5000).exitCode, 0);
        exitCode = -1;
        EXPECT_TRUE(waitForExit(pid, 3000, &exitCode)) << "the key did not end the window";
        EXPECT_EQ(exitCode, 0);
        if (running(pid)) stopProcess(pid);
    }
}

// Pointer moves of up to 10 pixels on each axis, a slow drift (two moves
// of 6 pixels 1.2 s apart: the minute of drift is the core test's), the
// wheel and the extra buttons leave the saver; a move of 11 pixels from
// where the pointer stayed for a second, a hand's movement in steps of 3
// pixels, or one of the three buttons ends it with 0.
TEST_F(WaylandHost, AMoveOfMoreThanTenPixelsOrAButtonEndsTheSaverTheWheelDoesNot) {
    HeadlessSway sway({"output HEADLESS-1 mode 1280x720"});
    REQUIRE_SWAY(sway);
    const std::string pointer = ORLIVANE_VIRTUAL_POINTER;
    // A hand moving the mouse 300 x 200 pixels in 0.8 s, reported as a
    // mouse does, in steps of 3 x 2 pixels.
    std::vector<std::string> hand;
    for (int i = 1; i <= 100; ++i)
        hand.insert(hand.end(), {"at", std::to_string(601 + 3 * i), std::to_string(300 + 2 * i), "1280", "720", "sleep", "8"});
    struct Case {
        const char* what;
        std::vector<std::string> harmless;  // after the pointer came onto the clock at (601, 300)
        std::vector<std::string> ending;
        int harmlessMs;  // how long the harmless part takes
    } cases[] = {
        {"11 pixels right after a slow drift",
         {"at", "607", "300", "1280", "720", "sleep", "1200", "at", "613", "300", "1280", "720"},
         {"at", "624", "300", "1280", "720"}, 1200},
        {"a hand: 300 x 200 pixels in 0.8 s in 3 x 2-pixel steps", {}, hand, 0},
        {"11 pixels up", {"at", "600", "290", "1280", "720"}, {"at", "600", "279", "1280", "720"}, 0},
        {"left button", {}, {"button", "272"}, 0},
        {"middle button after the wheel and the side button", {"wheel", "sleep", "100", "button", "275"},
         {"button", "274"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One device throughout, there before the saver, so that the
        // pointer waits where the saver appears: the moves count from
        // there (a new device would enter the clock afresh).
        const std::string started = sway.runtimeDir() + "/started";
        const std::string go = sway.runtimeDir() + "/go";
        unlink(started.c_str());
        unlink(go.c_str());
        std::vector<std::string> argv = {pointer, "at", "600", "300", "1280", "720", "until", started,
                                         "at", "601", "300", "1280", "720", "sleep", "200"};
        argv.insert(argv.end(), c.harmless.begin(), c.harmless.end());
        argv.insert(argv.end(), {"sleep", "300", "until", go});
        argv.insert(argv.end(), c.ending.begin(), c.ending.end());
        const pid_t tool = startProcess(argv, sway.environment());
        sleepMs(300);
        start(sway, {}, frozenAt);
        ASSERT_TRUE(showsEventually(sway, "HEADLESS-1", expectedFrame(1280, 720, clockAt(10, 9, 36), true), "pointer"));
        std::ofstream{started};
        sleepMs(1200 + c.harmlessMs);
        EXPECT_TRUE(running(pid)) << "ended before the ending step";
        std::ofstream{go};
        int toolExit = -1;
        EXPECT_TRUE(waitForExit(tool, 5000, &toolExit));
        EXPECT_EQ(toolExit, 0);
        int exitCode = -1;
        EXPECT_TRUE(waitForExit(pid, 3000, &exitCode)) << "did not end";
        EXPECT_EQ(exitCode, 0);
        if (running(pid)) stopProcess(pid);
    }
}

// sway offers a second seat once a command names it: a keyboard, a pointer
// and a cursor of its own, which wtype and the virtual pointer with
// -last-seat use (both take the seat announced last). Its buttons, its
// moves and its keys end the saver as the first seat's do, its pointer
// counted from where it is, not from where the first seat's is; in
// -window they leave the window, and its q closes it. A reload of sway's
// configuration, which does not name the seat, takes the seat away while
// the clock runs, with a device on it (sway 1.7 destroys the seat's
// objects before it says the seat went): the clock runs on and says
// nothing, and a seat that comes then is heard. (sway 1.7 gives a seat that
// comes no focus on the surfaces there already: its key reaches the clock
// of an output that comes after it.)
TEST_F(WaylandHost, EverySeatsButtonsMovesAndKeysEndTheSaverAsTheFirstSeatsDo) {
    HeadlessSway sway({"output HEADLESS-1 mode 640x480", "default_border none"});
    REQUIRE_SWAY(sway);
    const auto addSecondSeat = [&] { return sway.swaymsg({"seat", "seat1", "hide_cursor", "0"}).exitCode == 0; };
    ASSERT_TRUE(addSecondSeat());
    const Picture frame = expectedFrame(640, 480, clockAt(10, 9, 36), true);
    const std::string folder = sway.runtimeDir();
    const std::string go = folder + "/go";
    const std::string end = folder + "/end";
    // A virtual pointer on the first seat or the second, with its steps.
    const auto pointerOn = [&](bool second, std::vector<std::string> steps) {
        std::vector<std::string> argv = {ORLIVANE_VIRTUAL_POINTER};
        if (second) argv.push_back("-last-seat");
        argv.insert(argv.end(), steps.begin(), steps.end());
        return startProcess(argv, sway.environment());
    };
    const auto toolDone = [](pid_t tool) {
        int toolExit = -1;
        EXPECT_TRUE(waitForExit(tool, 5000, &toolExit));
        EXPECT_EQ(toolExit, 0);
    };
    const auto endsWithZero = [&](const char* what) {
        int exitCode = -1;
        EXPECT_TRUE(waitForExit(pid, 3000, &exitCode)) << what << " did not end it";
        EXPECT_EQ(exitCode, 0);
        if (running(pid)) stopProcess(pid);
    };
    // Each start waits for the clock before it to leave the screen, and
    // for the pointers to be placed: a surface mapped under a pointer gets
    // it where it is, from where its moves count. In the saver no seat's
    // cursor may stay over the clock.
    const auto startShown = [&](const std::vector<std::string>& arguments, const std::vector<std::string>& placed,
                                int errFd = -1) {
        for (const std::string& file : placed)
            ASSERT_TRUE(eventually(5000, [&] { return access(file.c_str(), F_OK) == 0; })) << "no pointer placed";
        ASSERT_TRUE(goneEventually(sway, "HEADLESS-1", frame));
        start(sway, arguments, frozenAt, errFd);
        EXPECT_TRUE(showsEventually(sway, "HEADLESS-1", frame, "seats"));
    };
    const auto clear = [&] {
        unlink(go.c_str());
        unlink(end.c_str());
    };

    {
        SCOPED_TRACE("both seats' pointers move a little, then the second seat's left button");
        const pid_t first = pointerOn(false, {"at", "100", "100", "640", "480", "touch", folder + "/placed-a", "until",
                                              go, "at", "104", "103", "640", "480"});
        const pid_t second = pointerOn(true, {"at", "500", "300", "640", "480", "touch", folder + "/placed-b", "until",
                                              go, "at", "496", "304", "640", "480", "until", end, "button", "272"});
        ASSERT_NO_FATAL_FAILURE(startShown({}, {folder + "/placed-a", folder + "/placed-b"}));
        std::ofstream{go};
        toolDone(first);
        sleepMs(200);
        EXPECT_TRUE(running(pid)) << "a move of 4 pixels ended it: counted from the other seat's pointer";
        std::ofstream{end};
        endsWithZero("the second seat's button");
        toolDone(second);
    }
    clear();

    {
        SCOPED_TRACE("the second seat's pointer moves 11 pixels");
        const pid_t second = pointerOn(true, {"at", "300", "200", "640", "480", "touch", folder + "/placed-c", "until",
                                              go, "at", "311", "200", "640", "480"});
        ASSERT_NO_FATAL_FAILURE(startShown({}, {folder + "/placed-c"}));
        std::ofstream{go};
        toolDone(second);
        endsWithZero("the second seat's move");
    }
    clear();

    {
        SCOPED_TRACE("-window: the second seat's move, buttons and x, then its q");
        ASSERT_NO_FATAL_FAILURE(startShown({"-window"}, {}));
        toolDone(pointerOn(true, {"at", "300", "200", "640", "480", "sleep", "50", "at", "360", "260", "640", "480",
                                  "button", "272", "button", "273", "button", "274"}));
        ASSERT_EQ(runToEnd({"wtype", "-s", "300", "x"}, sway.environment(), 5000).exitCode, 0);
        sleepMs(200);
        EXPECT_TRUE(running(pid)) << "the second seat's pointer or x ended the window";
        ASSERT_EQ(runToEnd({"wtype", "-s", "300", "q"}, sway.environment(), 5000).exitCode, 0);
        endsWithZero("the second seat's q");
    }

    {
        SCOPED_TRACE("the second seat goes with its pointer; a seat comes, and its key");
        ErrFile err;
        const pid_t second = pointerOn(true, {"at", "300", "200", "640", "480", "touch", folder + "/placed-d", "until",
                                              end});
        ASSERT_NO_FATAL_FAILURE(startShown({}, {folder + "/placed-d"}, err.fd()));
        ASSERT_EQ(sway.swaymsg({"reload"}).exitCode, 0);
        EXPECT_EQ(sway.swaymsg({"-t", "get_seats"}).out.find("\"seat1\""), std::string::npos)
            << "the reload left the second seat";
        sleepMs(200);
        EXPECT_TRUE(running(pid)) << "the second seat's going ended it";
        std::ofstream{end};
        toolDone(second);
        ASSERT_TRUE(addSecondSeat());
        ASSERT_EQ(sway.swaymsg({"create_output"}).exitCode, 0);
        ASSERT_EQ(runToEnd({"wtype", "-s", "300", "x"}, sway.environment(), 5000).exitCode, 0);
        endsWithZero("the new seat's key");
        EXPECT_EQ(err.text(), "");
    }
}

TEST_F(WaylandHost, SwayidlesTimeoutStartsItAndItsResumeEndsItCleanly) {
    HeadlessSway sway({"output HEADLESS-1 mode 1024x768"});
    REQUIRE_SWAY(sway);
    const std::string folder = sway.runtimeDir();
    std::string frozen;
    for (const std::string& entry : frozenClock(frozenAt)) {
        const size_t equals = entry.find('=');
        frozen += entry.substr(0, equals + 1) + "'" + entry.substr(equals + 1) + "' ";
    }
    // As a user's configuration runs it, with its pid kept for the resume;
    // the shell waits for it and notes how it ended.
    const std::string timeout = "env " + frozen + "'" + program + "' & echo $! >" + folder + "/pid; wait $!; echo $? >" +
                                folder + "/status";
    const std::string resume = "kill $(cat " + folder + "/pid)";
    const pid_t idle = startProcess({"swayidle", "timeout", "1", timeout, "resume", resume}, sway.environment());
    EXPECT_TRUE(showsEventually(sway, "HEADLESS-1", expectedFrame(1024, 768, clockAt(10, 9, 36), true), "swayidle"));
    // Activity that reaches no client: only swayidle's resume can end it.
    ASSERT_EQ(sway.swaymsg({"seat", "-", "cursor", "move", "10", "10"}).exitCode, 0);
    EXPECT_TRUE(eventually(5000, [&] { return !readFile(folder + "/status").empty(); })) << "the resume did not end it";
    EXPECT_EQ(readFile(folder + "/status"), "0\n") << "SIGTERM did not end it with 0";
    kill(idle, SIGTERM);
    int code = 0;
    if (!waitForExit(idle, 3000, &code)) stopProcess(idle);
}

TEST_F(WaylandHost, TheCompositorGoingAwayEndsItWithOneAndOneLine) {
    HeadlessSway sway({"output HEADLESS-1 mode 640x480"});
    REQUIRE_SWAY(sway);
    char errName[] = "/tmp/orlivane-wayland-errXXXXXX";
    const int errFd = mkstemp(errName);
    start(sway, {}, frozenAt, errFd);
    ASSERT_TRUE(showsEventually(sway, "HEADLESS-1", expectedFrame(640, 480, clockAt(10, 9, 36), true), "before-end"));
    sway.stop();
    int exitCode = -1;
    EXPECT_TRUE(waitForExit(pid, 3000, &exitCode)) << "still running without its compositor";
    EXPECT_EQ(exitCode, 1);
    const std::string err = readFile(errName);
    EXPECT_EQ(err, "orlivane-wayland: lost the connection to the Wayland compositor\n");
    close(errFd);
    unlink(errName);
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

// The settings file gives the clock's settings here too, read by the same
// parser: a bad line is one warning naming the file and its line, and the
// default is drawn.
TEST_F(WaylandHost, TheSettingsFileSetsTheClock) {
    HeadlessSway sway({"output HEADLESS-1 mode 800x600"});
    REQUIRE_SWAY(sway);
    SettingsFolder config;
    ASSERT_TRUE(config.ready());
    const std::string file = config.write("xdg", "seconds = fullback\nmarkers-color = rgb:0/8/f\nlogo = picture\n");
    char errName[] = "/tmp/orlivane-wayland-errXXXXXX";
    const int errFd = mkstemp(errName);
    std::vector<std::string> argv = {program};
    std::vector<std::string> env = frozenClock(frozenAt);
    const std::vector<std::string> wayland = sway.environment();
    env.insert(env.end(), wayland.begin(), wayland.end());
    env.push_back("XDG_CONFIG_HOME=" + config.folder + "/xdg");
    pid = startProcess(argv, env, -1, errFd);
    close(errFd);
    SaverSettings settings{};
    setDefaultSettings(settings);
    settings.secondsMode = SecondsFullBack;
    settings.markersColor = 0x00FF8800;
    EXPECT_TRUE(showsEventually(sway, "HEADLESS-1", expectedFrameWith(settings, 800, 600, clockAt(10, 9, 36), true),
                                "settings-file"));
    EXPECT_EQ(readFile(errName),
              "orlivane-wayland: " + file + ":3: logo takes off, date or text, not 'picture'; the line of text stays text\n");
    unlink(errName);
}

// Without a compositor, with X windows, with the Windows switches and with
// options for X alone: each case its one line (or lines: the warnings,
// then the line that ends it), every one starting with the program's name.
// A failed connection names the socket libwayland tried, or WAYLAND_SOCKET.
TEST(WaylandHostCommandLine, EachRefusalAndWarningIsOneLineOfItsOwn) {
    char runtime[] = "/tmp/orlivane-nowayland-XXXXXX";
    ASSERT_NE(mkdtemp(runtime), nullptr);
    const std::string at = std::string("orlivane-wayland: cannot connect to a Wayland compositor at ") + runtime;
    const std::string noCompositor =
        at + "/orlivane-none (WAYLAND_DISPLAY='orlivane-none'): No such file or directory\n";
    const std::string xWindow =
        "orlivane-wayland: -window-id and /p name an X window, which Wayland has not (try -help)\n";
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;  // over the runtime folder and WAYLAND_DISPLAY=orlivane-none
        int exitCode;
        std::string err;                // the whole of stderr, or how it starts with mentions
        std::vector<std::string> mentions;  // words its one line must hold, when err is only its start
        std::string outStart;
    } cases[] = {
        {{}, {}, 1, noCompositor, {}, ""},
        {{}, {"WAYLAND_DISPLAY"}, 1, at + "/wayland-0 (WAYLAND_DISPLAY is not set): No such file or directory\n", {},
         ""},
        {{}, {"WAYLAND_DISPLAY=/nowhere/wayland-5"}, 1,
         "orlivane-wayland: cannot connect to a Wayland compositor at /nowhere/wayland-5 "
         "(WAYLAND_DISPLAY='/nowhere/wayland-5'): No such file or directory\n", {}, ""},
        {{}, {"XDG_RUNTIME_DIR"}, 1,
         "orlivane-wayland: cannot connect to a Wayland compositor: WAYLAND_DISPLAY='orlivane-none' names a socket "
         "in XDG_RUNTIME_DIR, which is not set\n", {}, ""},
        {{}, {"XDG_RUNTIME_DIR=relative"}, 1,
         "orlivane-wayland: cannot connect to a Wayland compositor: WAYLAND_DISPLAY='orlivane-none' names a socket "
         "in XDG_RUNTIME_DIR, which is no absolute path\n", {}, ""},
        // WAYLAND_SOCKET comes before WAYLAND_DISPLAY.
        {{}, {"WAYLAND_SOCKET=x1"}, 1,
         "orlivane-wayland: cannot connect to a Wayland compositor: WAYLAND_SOCKET='x1' is no descriptor number\n", {},
         ""},
        {{}, {"WAYLAND_SOCKET=99"}, 1,
         "orlivane-wayland: cannot take the connection in WAYLAND_SOCKET='99': Bad file descriptor\n", {}, ""},
        {{}, {"WAYLAND_SOCKET=0"}, 1,
         "orlivane-wayland: no Wayland compositor answers on the connection in WAYLAND_SOCKET='0': Socket operation "
         "on non-socket\n", {}, ""},
        {{"-window-id", "0x2a"}, {}, 1, xWindow, {}, ""},
        {{"-window-id", "none"}, {}, 1, xWindow, {}, ""},
        {{"/p", "1234"}, {}, 1, xWindow, {}, ""},
        {{"/p"}, {}, 1, xWindow, {}, ""},
        {{"/p:1234"}, {}, 1, xWindow, {}, ""},
        {{"/p", "0x20"}, {}, 1, xWindow, {}, ""},
        // A bad option or value only warns: the saver goes on to look for
        // its compositor.
        {{"-bogus"}, {}, 1, "orlivane-wayland: ignoring the unknown option '-bogus'\n" + noCompositor, {}, ""},
        {{"-seconds", "sometimes"}, {}, 1,
         "orlivane-wayland: -seconds takes off, normal or fullback, not 'sometimes'; the second hand stays normal\n" +
             noCompositor, {}, ""},
        {{"-display", ":0", "-fps", "--geometry", "10x10", "-visual", "best", "-install", "-sync", "-mono", "-pair",
          "-delay", "5"},
         {}, 1,
         "orlivane-wayland: ignoring -display, -fps, --geometry, -visual, -install, -sync, -mono, -pair, -delay, "
         "which are for X displays and mean nothing on Wayland\n" + noCompositor, {}, ""},
        {{"-fps", "-window"}, {}, 1,
         "orlivane-wayland: ignoring -fps, which is for X displays and means nothing on Wayland\n" + noCompositor, {},
         ""},
        {{"/c"}, {}, 1, "orlivane-wayland: there is no settings dialog here", {"options", "orlivane.conf"}, ""},
        {{"/a"}, {}, 1, "orlivane-wayland: there is no screen-saver password here", {"swaylock"}, ""},
        {{"-help"}, {}, 0, "", {}, "usage: orlivane-wayland [-window]"},
        {{"-version"}, {}, 0, "", {}, "Orlivane "},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& w : c.arguments) trace += w + " ";
        for (const std::string& e : c.environment) trace += "[" + e + "] ";
        SCOPED_TRACE(trace);
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::vector<std::string> env = {std::string("XDG_RUNTIME_DIR=") + runtime, "WAYLAND_DISPLAY=orlivane-none",
                                        "WAYLAND_SOCKET"};
        env.insert(env.end(), c.environment.begin(), c.environment.end());
        const Finished done = runToEnd(argv, env, 5000);
        ASSERT_TRUE(done.ended);
        EXPECT_EQ(done.exitCode, c.exitCode);
        if (c.mentions.empty()) {
            EXPECT_EQ(done.err, c.err);
        } else {
            EXPECT_EQ(done.err.compare(0, c.err.size(), c.err), 0) << done.err;
            EXPECT_EQ(std::count(done.err.begin(), done.err.end(), '\n'), 1) << done.err;
            for (const std::string& word : c.mentions) EXPECT_NE(done.err.find(word), std::string::npos) << word;
            EXPECT_EQ(done.err.find("xscreensaver"), std::string::npos) << "X11's settings named: " << done.err;
        }
        EXPECT_EQ(done.out.compare(0, c.outStart.size(), c.outStart), 0) << done.out;
    }

    // A name too long for a socket's address: libwayland says so in a line
    // of its own, which starts with the program's name too.
    const Finished tooLong = runToEnd({program},
                                      {std::string("XDG_RUNTIME_DIR=") + runtime,
                                       "WAYLAND_DISPLAY=" + std::string(120, 'w'), "WAYLAND_SOCKET"},
                                      5000);
    EXPECT_EQ(tooLong.exitCode, 1);
    EXPECT_EQ(std::count(tooLong.err.begin(), tooLong.err.end(), '\n'), 2) << tooLong.err;
    for (size_t line = 0; line < tooLong.err.size(); line = tooLong.err.find('\n', line) + 1)
        EXPECT_EQ(tooLong.err.compare(line, 18, "orlivane-wayland: "), 0) << tooLong.err.substr(line);
    EXPECT_NE(tooLong.err.find("): File name too long\n"), std::string::npos) << tooLong.err;
    rmdir(runtime);
}

}  // namespace
