// The Wayland host's tests' shared helpers (wayland_host_support.h).
#include "wayland_host_support.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "posix/clock_posix.h"
#include "tools/linux/snapshot_render_cairo.h"

ClockTime clockAt(int hour, int minute, int second) {
    // The two 3s are March and Wednesday, and the 4 is the day: the same date as in frozenAt, so a
    // caption drawn from it matches the frozen program's.
    return ClockTime{2026, 3, 3, 4, static_cast<uint16_t>(hour), static_cast<uint16_t>(minute),
                     static_cast<uint16_t>(second), 0};
}

Picture expectedFrameWith(const SaverSettings& settings, int width, int height, const ClockTime& time, bool caption) {
    SnapshotRequest request{width, height, false, time, caption};
    cairo_surface_t* image = renderSnapshot(request, settings, formatShortDate);
    // The pixels are taken while the surface still exists; this function owns the surface and has
    // to destroy it.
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
    // This check also keeps the loop below inside b.pixels, which it indexes by a's length.
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

::testing::AssertionResult showsEventually(const HeadlessSway& sway, const std::string& output,
                                           const Picture& expected, const std::string& what) {
    // Declared outside the lambda so that the last screenshot outlives the wait and can be saved
    // and counted on failure.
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

// A file that cannot be opened reads as an empty string, which alive() relies on.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool goneEventually(const HeadlessSway& sway, const std::string& output, const Picture& frame) {
    return eventually(3000, [&] {
        const Picture shot = sway.screenshot(output);
        // An empty screenshot would differ from the frame too, so it must not count as the clock
        // being gone.
        return !shot.empty() && shot.pixels != frame.pixels;
    });
}

void expectEverySecondsFrame(const std::vector<Picture>& buffers, const std::vector<Picture>& frames,
                             const std::string& what) {
    // Starts below index 0 so that the first frame passes the check for the first buffer.
    int previous = -1;
    for (const Picture& buffer : buffers) {
        int which = -1;
        // The search stops at the first match, so two equal pictures in frames would both give the
        // lower index.
        for (size_t i = 0; i < frames.size() && which < 0; ++i)
            if (buffer.width == frames[i].width && buffer.pixels == frames[i].pixels) which = static_cast<int>(i);
        if (which < 0) {
            const std::string path = "/tmp/orlivane-wayland-" + what + "-seen.png";
            savePng(buffer, path);
            ADD_FAILURE() << "a buffer of the " << what << " is no second's frame (it is in " << path << ")";
            return;
        }
        // The order is strict but may have gaps: indexes 0, 2, 3 pass, while 0, 1, 1 fail because
        // a second was attached twice.
        EXPECT_GT(which, previous) << "a frame of an earlier second came again on the " << what;
        previous = which;
    }
}

bool alive(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    // The command name stands in parentheses and may itself hold a ')', so only the last one ends
    // it: in "42 (a) b) S 1" the state is the S two places after it.
    const size_t close = stat.rfind(')');
    // A process that is gone has no stat file, so the text is empty, no ')' is found and the
    // answer is false.
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z' && stat[close + 2] != 'X';
}
