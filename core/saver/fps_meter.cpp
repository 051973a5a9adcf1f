#include "core/saver/fps_meter.h"

#include <cstdio>

namespace {

constexpr int64_t spanMicroseconds = 1000000;

}  // namespace

bool fpsFrameDrawn(FpsMeter& meter, int64_t now) {
    if (meter.since < 0) {
        // The first frame opens the first span; waiting before it does not count.
        meter.since = now;
        meter.frames = 0;
        meter.waited = 0;
        return false;
    }
    ++meter.frames;
    const int64_t elapsed = now - meter.since;
    if (elapsed < spanMicroseconds) return false;
    const double seconds = static_cast<double>(elapsed) / 1e6;
    const double fps = meter.frames / seconds;
    double load = 100.0 * (1.0 - static_cast<double>(meter.waited) / static_cast<double>(elapsed));
    // A clock that waits on a coarse timer may count a little more waiting
    // than time passed.
    if (load < 0) load = 0;
    if (load > 100) load = 100;
    char text[64];
    std::snprintf(text, sizeof text, "FPS:  %.1f\nLoad: %.1f%%", fps, load);
    meter.since = now;
    meter.frames = 0;
    meter.waited = 0;
    const bool changed = meter.text != text;
    meter.text = text;
    return changed;
}

void fpsWaited(FpsMeter& meter, int64_t microseconds) {
    if (meter.since >= 0 && microseconds > 0) meter.waited += microseconds;
}
