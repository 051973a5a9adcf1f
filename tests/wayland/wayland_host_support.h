// What the Wayland host's tests share (wayland_host_*_test.cpp): the
// program's frozen times and the frames the snapshot code renders for
// them, looks at an output's screenshot that wait for a frame or for its
// going, the check of every buffer a running clock attaches, a file for a
// child's standard error, and the fixture that starts the program on a
// headless sway and ends it after each test.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/picture/frame_time.h"
#include "core/settings/saver_settings.h"
#include "sway_support.h"
#include "test_support.h"
#include "wayland_tap.h"

inline const std::string program = ORLIVANE_WAYLAND_PROGRAM;
inline const char* const frozenAt = "2026-03-04 10:09:36";
inline const char* const frozenInMinute7 = "2026-03-04 10:07:30";

// 4 March 2026, a Wednesday, at this time of day.
ClockTime clockAt(int hour, int minute, int second);
// What an output of this size must show at this time: the frame the
// snapshot code renders with the settings (the default ones for
// expectedFrame).
Picture expectedFrameWith(const SaverSettings& settings, int width, int height, const ClockTime& time, bool caption);
Picture expectedFrame(int width, int height, const ClockTime& time, bool caption);

// The pixels that differ; -1 for pictures of different sizes.
int differingPixels(const Picture& a, const Picture& b);

// Waits until the output's screenshot is the expected picture; on failure
// both pictures are kept under /tmp for a look.
::testing::AssertionResult showsEventually(const HeadlessSway& sway, const std::string& output,
                                           const Picture& expected, const std::string& what);
std::string readFile(const std::string& path);

// The output shows something other than the frame (what sway shows where
// no client draws): a clock that was there is gone.
bool goneEventually(const HeadlessSway& sway, const std::string& output, const Picture& frame);

// Each buffer holds one of the frames (one second's each, in order) whole,
// and none comes before the one before it: what a running clock attaches.
void expectEverySecondsFrame(const std::vector<Picture>& buffers, const std::vector<Picture>& frames,
                             const std::string& what);

// A process that is no child of the test's: there and not a zombie.
bool alive(pid_t pid);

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
