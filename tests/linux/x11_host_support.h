// What the X11 host's tests share (x11_host_*_test.cpp): the program's
// frozen times and the frames the snapshot code renders for them, a look
// at a window that waits for the expected frame, windows to draw into,
// xdotool on a private server, and the fixture that starts the program and
// ends it after each test.
#pragma once

// GoogleTest before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/types.h>
#include <time.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/picture/frame_time.h"
#include "core/settings/saver_settings.h"
#include "test_support.h"

inline const std::string program = ORLIVANE_PROGRAM;
inline const char* const frozenAt = "2026-03-04 10:09:36";
inline const char* const frozenInMinute7 = "2026-03-04 10:07:30";

// 4 March 2026, a Wednesday, at this time of day.
ClockTime clockAt(int hour, int minute, int second);
SaverSettings defaultSettings();
long long realNowNs();
// The clock at a count of seconds since 1970, in UTC (the program runs
// with TZ=UTC).
ClockTime clockOfEpoch(time_t seconds);

// What the program must show for a clock of this size at this time: the
// frame the snapshot code renders with the settings (the default ones for
// expectedFrame; with the seconds and logo modes for
// expectedFrameWithModes).
Picture expectedFrameWith(const SaverSettings& settings, int width, int height, bool preview, const ClockTime& time,
                          bool caption = true, int dpi = 96);
Picture expectedFrame(int width, int height, bool preview, const ClockTime& time, bool caption = true, int dpi = 96);
Picture expectedFrameWithModes(int width, int height, bool preview, const ClockTime& time, bool caption,
                               int32_t secondsMode, int32_t logoMode);

std::string fileText(const std::string& path);
// The pixels that differ; -1 for pictures of different sizes.
int differingPixels(const Picture& a, const Picture& b);
// The pixels of a and b, of one size, of which a channel differs by more
// than tolerance; -1 for pictures of different sizes.
int pixelsBeyond(const Picture& a, const Picture& b, int tolerance);

// Waits until the window's part shows the expected picture, exactly or
// with each channel within tolerance (a visual of fewer colours); on
// failure both pictures are kept under /tmp for a look.
::testing::AssertionResult showsEventually(Display* display, Window window, int x, int y, const Picture& expected,
                                           const std::string& what, int tolerance = 0);

std::vector<std::string> withDisplay(const PrivateXServer& server, std::vector<std::string> environment);
// A window of the screen's default depth, or of 32 bits with an alpha
// channel, as compositing toolkits make them.
Window makeWindow(Display* display, int width, int height, int depth = 24);
std::string hex(Window window);
void xdotool(const PrivateXServer& server, const std::vector<std::string>& words);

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
