// orlivane-bench (native build): frame timings of the Cairo drawing layer
// through the saver's own frame cycle, with the default settings and the
// second hand on, as the Windows tool prints them: the median of each
// operation over a number of runs, and the objects made and released over
// 1,000 frames. No display is needed: the frames go to memory, and the
// copy to the screen is timed by tools/measure/measure-linux instead.
//
//   orlivane-bench [--runs N]
#include <cairo.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <vector>

#include "cairo/cairo_canvas_cairo.h"
#include "cairo/surfaces_cairo.h"
#include "core/picture/damage.h"
#include "core/saver/saver_state.h"
#include "core/settings/saver_settings.h"
#include "core/tick/tick_plan.h"
#include "posix/clock_posix.h"
#include "x11/frame_parts_x11.h"

namespace {

constexpr ClockTime benchStart{2026, 3, 3, 4, 10, 9, 36, 0};

// Gives the same text in every locale, so the date line costs the same on each machine. A short
// buffer cuts the text but still ends it with a zero; capacity must be at least 1.
void fixedDate(const ClockTime&, char16_t* text, int capacity) {
    const char16_t date[] = u"3/4/2026";
    int i = 0;
    for (; date[i] && i + 1 < capacity; ++i) text[i] = date[i];
    text[i] = 0;
}

// The monotonic clock is not set back or forward with the time of day, so differences between two
// readings hold.
double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Takes a copy, so the caller's list keeps its order. The list must not be empty; with an even
// count the upper of the two middle values is returned, as the 61st of 120.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A whole frame into the clock's frame picture, as the tools and a
// reduced picture compose one: planned whole, composed, counted as shown.
void wholeFrame(CairoCanvas& canvas, ClockSurfaces& clock, const SaverSettings& settings,
                const FrameServices& services, const ClockTime& time) {
    const FramePlan plan = planFrame(clock, settings, services, time, true, true);
    composeFrame(canvas, clock, plan);
    frameSent(clock, plan);
}

// Medians in milliseconds.
struct Figures {
    double bare, cached, dial;
};

// A full-surface copy, a frame over the cached dial, a frame with the dial.
Figures frameFigures(CairoCanvas& canvas, int width, int height, int runs, const SaverSettings& settings) {
    HeldClock bench{benchStart, fixedDate};
    const FrameServices services = bench.services();
    ClockSurfaces clock;
    createClockSurfaces(canvas, clock, width, height, false);
    std::vector<double> bare, cached, dial;
    for (int i = 0; i < runs; ++i) {
        bench.time.second = static_cast<uint16_t>(i % 60);
        double t0 = nowMs();
        canvas.copySurface(clock.frameSurface, clock.dialSurface, width, height);
        cairo_surface_flush(cairoImageOf(clock.frameSurface));
        bare.push_back(nowMs() - t0);
        const bool withDial = i % 3 == 0;
        clock.dialDirty = withDial;
        t0 = nowMs();
        wholeFrame(canvas, clock, settings, services, bench.time);
        cairo_surface_flush(cairoImageOf(clock.frameSurface));
        (withDial ? dial : cached).push_back(nowMs() - t0);
    }
    releaseClockSurfaces(canvas, clock);
    return Figures{median(bare), median(cached), median(dial)};
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 201;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(3, std::atoi(argv[i + 1]));
    SaverSettings settings{};
    setDefaultSettings(settings);
    CairoCanvas& canvas = cairoCanvas();

    std::printf("median of %d runs (dial frames: %d), default settings, second hand on\n", runs, (runs + 2) / 3);
    for (const auto& size : {std::pair<int, int>{1920, 1080}, std::pair<int, int>{3840, 2160}}) {
        const Figures f = frameFigures(canvas, size.first, size.second, runs, settings);
        std::printf("%dx%d  bare copy %.3f ms  cached frame %.3f ms  dial frame %.3f ms  cached/bare %.2f  "
                    "dial/cached %.2f\n",
                    size.first, size.second, f.bare, f.cached, f.dial, f.cached / f.bare, f.dial / f.cached);
    }

    // Ticks as the native host makes them: the tick plan asked each second
    // over what the clock's screen shows and its answer carried out, one
    // frame plan built, only the bands of rectangles the changed strokes
    // cross composed by the host's own sending (sendFrameParts), a stripe at
    // a time in a buffer of the host's size (partBufferRows) of plain memory
    // copied onto an image with no whole frame, over two minutes (a new
    // minute moves every hand); beside the pixels that really change from
    // one frame to the next, found by comparing whole frames. The sending to
    // an X server is timed by tools/measure/measure-linux.
    for (const auto& size : {std::pair<int, int>{1920, 1080}, std::pair<int, int>{3840, 2160}}) {
        const int width = size.first, height = size.second;
        const TickSize tickSize{width, height};
        HeldClock bench{benchStart, fixedDate};
        bench.time.minute = 9;
        bench.time.second = 0;
        const FrameServices services = bench.services();
        SaverState state;
        state.settings = &settings;
        state.services = services;
        state.enlargement = PictureEnlargement::ToShorterSide;
        state.framesKept = FrameKept::WhenReduced;
        layOutWindow(canvas, state, width, height, {Viewport{ScreenRect{0, 0, width, height}, true}});
        ClockView& view = state.clocks[0];
        ClockSurfaces& clock = view.surfaces;
        ClockSurfaces whole;
        createClockSurfaces(canvas, whole, width, height, false);
        PartBuffer parts;
        openPartBuffer(parts, nullptr, nullptr, width, partBufferRows(width, height), PartSending::Memory);
        cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        const PartTarget target{0, nullptr, window};
        const auto compose = [&](const FramePlan& plan) {
            if (sendFrameParts(canvas, parts, target, view, plan)) frameSent(clock, plan);
        };
        compose(planFrame(clock, settings, services, bench.time, view.caption, true));
        wholeFrame(canvas, whole, settings, services, bench.time);
        const size_t pixels = static_cast<size_t>(width) * height;
        std::vector<uint32_t> before(pixels), after(pixels);
        const auto read = [&](std::vector<uint32_t>& out) {
            cairo_surface_t* image = cairoImageOf(whole.frameSurface);
            cairo_surface_flush(image);
            const unsigned char* data = cairo_image_surface_get_data(image);
            const int stride = cairo_image_surface_get_stride(image);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    out[static_cast<size_t>(y) * width + x] =
                        reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride)[x] & 0xFFFFFFu;
        };
        read(before);
        std::vector<double> tick, ratio;
        long long composedAll = 0, changedAll = 0, rectsAll = 0;
        size_t keptMost = 0;  // the bytes of the shapes' kept coverage
        const int ticks = 120;
        for (int i = 1; i <= ticks; ++i) {
            bench.time.second = static_cast<uint16_t>(i % 60);
            bench.time.minute = static_cast<uint16_t>(9 + i / 60);
            double t0 = nowMs();
            const TickPlan plan = planSaverTick(state, bench.time, tickSize, pollTickTimer);
            if (!plan.repaint) continue;
            if (plan.redrawDial) markDialsDirty(state);
            const FramePlan framePlan = planFrame(clock, settings, services, bench.time, view.caption, false);
            compose(framePlan);
            tick.push_back(nowMs() - t0);
            keptMost = std::max(keptMost, canvas.keptCoverageBytes());
            const DamageRegion& region = framePlan.region;
            wholeFrame(canvas, whole, settings, services, bench.time);
            read(after);
            long long changed = 0;
            for (size_t p = 0; p < pixels; ++p) changed += before[p] != after[p];
            before.swap(after);
            const long long composed = regionArea(region);
            composedAll += composed;
            changedAll += changed;
            rectsAll += static_cast<long long>(region.rects.size());
            if (changed > 0) ratio.push_back(double(composed) / double(changed));
        }
        std::sort(ratio.begin(), ratio.end());
        std::printf("%dx%d damage tick %.3f ms (median of %d, stripes of %d rows); per tick %lld KB composed and sent in %.1f "
                    "rectangles, %lld KB of pixels changed: composed/changed %.2f overall, per tick median %.2f, "
                    "max %.2f; kept coverage at most %zu bytes\n",
                    width, height, median(tick), ticks, parts.rows, composedAll * 4 / 1024 / ticks, double(rectsAll) / ticks,
                    changedAll * 4 / 1024 / ticks, double(composedAll) / double(changedAll),
                    ratio.empty() ? 0.0 : ratio[ratio.size() / 2], ratio.empty() ? 0.0 : ratio.back(), keptMost);
        cairo_surface_destroy(window);
        closePartBuffer(parts);
        releaseClocks(canvas, state);
        releaseClockSurfaces(canvas, whole);
    }

    // The kept start of the drawing order (the dial with the hour and
    // minute shadows, made again each minute) over the 720 minutes of 12
    // hours: the bytes its pictures hold, on average and at most. Each
    // minute composes one pixel, which is enough to make them.
    for (const auto& size : {std::pair<int, int>{1920, 1080}, std::pair<int, int>{3840, 2160}}) {
        HeldClock bench{benchStart, fixedDate};
        const FrameServices services = bench.services();
        ClockSurfaces clock;
        createClockSurfaces(canvas, clock, size.first, size.second, false);
        const IntRect onePixel{0, 0, 1, 1};
        long long sum = 0, most = 0;
        int mostHour = 0, mostMinute = 0;
        for (int m = 0; m < 720; ++m) {
            bench.time.hour = static_cast<uint16_t>(m / 60);
            bench.time.minute = static_cast<uint16_t>(m % 60);
            bench.time.second = 0;
            const FramePlan plan = planFrame(clock, settings, services, bench.time, false, false);
            composeFrame(canvas, clock, plan, clock.frameSurface, &onePixel, 1);
            const long long bytes = keptStartBytes(clock.start);
            sum += bytes;
            if (bytes > most) {
                most = bytes;
                mostHour = m / 60;
                mostMinute = m % 60;
            }
        }
        std::printf("%dx%d kept start over 720 minutes: %lld KiB on average, %lld KiB at most (%d:%02d)\n", size.first,
                    size.second, sum / 720 / 1024, most / 1024, mostHour, mostMinute);
        releaseClockSurfaces(canvas, clock);
    }

    // The preview: 152 x 112, composed enlarged and reduced.
    {
        HeldClock bench{benchStart, fixedDate};
        const FrameServices services = bench.services();
        ClockSurfaces clock;
        createClockSurfaces(canvas, clock, 152, 112, true, PictureEnlargement::ToShorterSide);
        cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 152, 112);
        std::vector<double> frame, withDial;
        for (int i = 0; i < runs; ++i) {
            clock.dialDirty = i % 3 == 0;
            const double t0 = nowMs();
            paintClock(canvas, window, clock, settings, services, false, 0, 0, 152, 112);
            ((i % 3 == 0) ? withDial : frame).push_back(nowMs() - t0);
        }
        std::printf("preview %dx%d reduced to 152x112  frame %.3f ms  with dial %.3f ms\n", clock.surfaceWidth,
                    clock.surfaceHeight, median(frame), median(withDial));
        cairo_surface_destroy(window);
        releaseClockSurfaces(canvas, clock);
    }

    // 1,000 frames at 1920 x 1080, a dial every 100th: what is made is released.
    {
        const CairoObjectCounts before = canvas.objectCounts();
        HeldClock bench{benchStart, fixedDate};
        const FrameServices services = bench.services();
        ClockSurfaces clock;
        createClockSurfaces(canvas, clock, 1920, 1080, false);
        for (int i = 0; i < 1000; ++i) {
            clock.dialDirty = i % 100 == 0;
            bench.time.second = static_cast<uint16_t>(i % 60);
            wholeFrame(canvas, clock, settings, services, bench.time);
        }
        releaseClockSurfaces(canvas, clock);
        const CairoObjectCounts after = canvas.objectCounts();
        std::printf("1000 frames at 1920x1080: drawing objects created %lld, released %lld, alive before %lld, after "
                    "%lld\n",
                    after.created - before.created, after.released - before.released,
                    before.created - before.released, after.created - after.released);
    }
    return 0;
}
