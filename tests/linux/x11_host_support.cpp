// The X11 host's tests' shared helpers (x11_host_support.h).
#include "x11_host_support.h"

#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "posix/clock_posix.h"
#include "tools/linux/snapshot_render_cairo.h"

// Gives the tests both sides of a comparison: the frame to expect and the frame a window holds. A
// clock time and settings go through renderSnapshot into a Picture, and showsEventually captures a
// window again and again until it matches that Picture or about five seconds pass. The remaining
// helpers prepare the scene by creating windows, passing a display's name on to child processes
// and sending input through xdotool. They keep no state between calls, so whoever calls them owns
// the windows and the server.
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
    // The LL constant widens the product, so nanoseconds since 1970 fit even where time_t is
    // narrower; 2 s and 5 ns give 2000000005.
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

ClockTime clockOfEpoch(time_t seconds) {
    tm utc{};
    gmtime_r(&seconds, &utc);
    // struct tm counts years from 1900 and months from 0, but weekdays already run from Sunday as
    // 0. Second 0 becomes 1970, month 1, weekday 4 (Thursday), day 1.
    return ClockTime{static_cast<uint16_t>(utc.tm_year + 1900), static_cast<uint16_t>(utc.tm_mon + 1),
                     static_cast<uint16_t>(utc.tm_wday),        static_cast<uint16_t>(utc.tm_mday),
                     static_cast<uint16_t>(utc.tm_hour),        static_cast<uint16_t>(utc.tm_min),
                     static_cast<uint16_t>(utc.tm_sec),         0};
}

Picture expectedFrameWith(const SaverSettings& settings, int width, int height, bool preview, const ClockTime& time,
                          bool caption, int dpi) {
    SnapshotRequest request{width, height, preview, time, caption};
    request.dpi = dpi;
    // The surface belongs to this function, and pictureOf has to read it before it is destroyed.
    cairo_surface_t* image = renderSnapshot(request, settings, formatShortDate);
    Picture picture = pictureOf(image);
    cairo_surface_destroy(image);
    return picture;
}

Picture expectedFrame(int width, int height, bool preview, const ClockTime& time, bool caption, int dpi) {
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
    // A file that cannot be opened yields an empty string, just like an empty file.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int differingPixels(const Picture& a, const Picture& b) {
    // The loop indexes b by a's length, so sizes must agree first. The -1 also keeps a size
    // mismatch from passing as zero differences.
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

int pixelsBeyond(const Picture& a, const Picture& b, int tolerance) {
    // Tolerance 0 compares whole 32-bit values; above 0 only red, green and blue count.
    if (tolerance == 0) return differingPixels(a, b);
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const uint32_t p = a.pixels[i], q = b.pixels[i];
        // A pixel counts once however many channels are off. With tolerance 8, red 100 against 108
        // passes and 100 against 109 counts.
        n += std::abs(red(p) - red(q)) > tolerance || std::abs(green(p) - green(q)) > tolerance ||
             std::abs(blue(p) - blue(q)) > tolerance;
    }
    return n;
}

::testing::AssertionResult showsEventually(Display* display, Window window, int x, int y, const Picture& expected,
                                           const std::string& what, int tolerance) {
    Picture seen;
    const bool shown = eventually(5000, [&] {
        // The last capture outlives the wait, so the failure branch saves and counts what was
        // really seen.
        seen = windowPicture(display, window, x, y, expected.width, expected.height);
        return tolerance == 0 ? seen.pixels == expected.pixels : pixelsBeyond(seen, expected, tolerance) == 0;
    });
    if (shown) return ::testing::AssertionSuccess();
    // The label becomes part of a file name, so it must not contain a slash.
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

Window makeWindow(Display* display, int width, int height, int depth) {
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    Window window = None;
    if (depth == 32) {
        XVisualInfo info{};
        // Callers asking for 32 bits must be ready for None.
        if (!XMatchVisualInfo(display, screen, 32, TrueColor, &info)) return None;
        XSetWindowAttributes attributes{};
        // A visual unlike the root's needs its own colormap and an explicit border pixel;
        // inheriting them makes XCreateWindow fail with BadMatch.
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
    // The round trip ensures the server has handled the creation before another client is given
    // the window's number.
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
    // A failed ASSERT leaves only this function; the calling test is marked failed but runs on.
    ASSERT_TRUE(done.ended && done.exitCode == 0) << "xdotool failed: " << done.err;
}
