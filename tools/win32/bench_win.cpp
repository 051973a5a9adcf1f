// orlivane-bench: median milliseconds per frame operation at two screen
// sizes and for the preview, with the ratios that show what the cached dial
// saves, and the drawing-object and memory balance over many frames.
//
//   orlivane-bench [--runs N] [--frames N] [--font NAME] [--logo off|date|text]
//
// --frames: the frames of the balance (1,000 unless given); over more than
// 1,000 the private bytes after each thousand are printed too.
//
// Settings are the defaults unless given (the default font is usually not
// installed, so the numerals get a substitute).
// Figures only: nothing here passes or fails on a number.
#include <windows.h>
#include <gdiplus.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "win32/saver_window_win.h"
#include "win32/scoped_gdi_win.h"
#include "win32/gdiplus_canvas_win.h"
#include "win32/surfaces_win.h"
#include "core/settings/saver_settings.h"
#include "core/tick/tick_plan.h"

namespace {

// What every figure reads: the settings, and the clock the runs move on.
struct Bench {
    Bench() { setDefaultSettings(settings); }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;
    SaverSettings settings;
    HeldClock clock{ClockTime{2026, 3, 3, 4, 10, 9, 36, 0}, formatShortDate};
    const FrameServices services = clock.services();
};

double nowMs() {
    static LARGE_INTEGER frequency{};
    if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

// Runs op runs times (after a few unmeasured warm-up runs) and gives the
// median. The second hand moves on every run, as it does on screen.
template <typename Op>
double measure(Bench& bench, int runs, Op op) {
    for (int i = 0; i < 3; ++i) op();
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        bench.clock.time.second = static_cast<uint16_t>(i % 60);
        const double start = nowMs();
        op();
        GdiFlush();
        samples.push_back(nowMs() - start);
    }
    return median(samples);
}

// Committed private memory; Wine leaves PrivateUsage at 0, so PagefileUsage
// (the same figure on Windows) is read.
SIZE_T privateBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.PagefileUsage;
}


// A whole frame into the frame surface, as the preview composes one:
// planned whole, composed, counted as shown. With the dial when dial is set.
void frame(Bench& bench, ClockSurfaces& clock, bool dial = false) {
    if (dial) clock.dialDirty = true;
    const FramePlan plan = planFrame(clock, bench.settings, bench.services, bench.clock.time, true, true);
    composeFrame(gdiplusCanvas(), clock, plan);
    frameSent(clock, plan);
}

void present(Bench& bench, ClockSurfaces& clock, HDC target, int clientWidth, int clientHeight) {
    paintClock(gdiplusCanvas(), target, clock, bench.settings, bench.services, true, 0, 0, clientWidth, clientHeight);
}

long long liveObjects() {
    const DrawingObjectCounts c = drawingObjectCounts();
    return (c.gdiplusCreated - c.gdiplusReleased) + (c.fontsCreated - c.fontsReleased);
}

void screenSize(Bench& bench, HDC screen, int width, int height, int runs) {
    double bare = 0;
    {
        MemoryBitmap a(screen, width, height);
        MemoryBitmap b(screen, width, height);
        bare = measure(bench, runs, [&] { BitBlt(b.dc, 0, 0, width, height, a.dc, 0, 0, SRCCOPY); });
    }

    ClockSurfaces clock;
    createClockSurfaces(gdiplusCanvas(), clock, width, height, false);
    frame(bench, clock, true);
    const double cached = measure(bench, runs, [&] { frame(bench, clock); });
    const double dial = measure(bench, (std::max)(runs / 3, 11), [&] { frame(bench, clock, true); });
    releaseClockSurfaces(gdiplusCanvas(), clock);

    std::printf("%dx%d  bare copy %.3f ms  cached frame %.3f ms  dial frame %.3f ms  "
                "cached/bare %.2f  dial/cached %.2f\n",
                width, height, bare, cached, dial, cached / bare, dial / cached);
}

// Ticks as the full-screen window does them, through its own code: the
// tick plan asked over what the clock's screen shows, the frame planned
// once and kept for the paint (keepTickPlan, as planTickPaint does), and
// the paint composing that plan over its bands and copying them out
// (paintClocks); beside a plain copy of the same bands.
void damageTicks(Bench& bench, HDC screen, int width, int height, int runs) {
    Canvas& canvas = gdiplusCanvas();
    SaverState state;
    state.settings = &bench.settings;
    state.services = bench.services;
    layOutWindow(canvas, state, width, height, {Viewport{ScreenRect{0, 0, width, height}, true}});
    ClockView& clock = state.clocks[0];
    MemoryBitmap window(screen, width, height);
    MemoryBitmap other(screen, width, height);
    const TickSize size{width, height};
    // One tick as the window makes it: the plan asked, and where it says
    // so the bands composed and copied to the window. The bands, or none.
    const auto paintTick = [&]() {
        DamageRegion region;
        const TickPlan plan = planSaverTick(state, bench.clock.time, size, saverTickTimer);
        if (!plan.repaint) return region;
        if (plan.redrawDial) markDialsDirty(state);
        region = keepTickPlan(clock, bench.settings, bench.services, bench.clock.time);
        std::vector<RECT> rects;
        for (const IntRect& d : region.rects) rects.push_back(RECT{d.x, d.y, d.x + d.width, d.y + d.height});
        paintClocks(state, window.dc, rects);
        GdiFlush();
        return region;
    };
    paintTick();  // the first frame, whole
    std::vector<double> tick, copy;
    double share = 0;
    for (int i = 0; i < runs; ++i) {
        bench.clock.time.second = static_cast<uint16_t>((bench.clock.time.second + 1) % 60);
        double start = nowMs();
        const DamageRegion region = paintTick();
        tick.push_back(nowMs() - start);
        start = nowMs();
        for (const IntRect& d : region.rects)
            BitBlt(other.dc, d.x, d.y, d.width, d.height, window.dc, d.x, d.y, SRCCOPY);
        GdiFlush();
        copy.push_back(nowMs() - start);
        share += static_cast<double>(regionArea(region)) / (static_cast<double>(width) * height);
    }
    // Ticks of a new minute, when every hand moves: back and forth between
    // two minutes at second 0.
    std::vector<double> minuteTick;
    const ClockTime kept = bench.clock.time;
    for (int i = 0; i < 7; ++i) {
        bench.clock.time.minute = static_cast<uint16_t>(i % 2 == 0 ? 10 : 9);
        bench.clock.time.second = 0;
        const double start = nowMs();
        paintTick();
        minuteTick.push_back(nowMs() - start);
    }
    bench.clock.time = kept;
    releaseClocks(canvas, state);
    const double t = median(tick);
    const double c = median(copy);
    std::printf("%dx%d  damage tick %.3f ms  plain copy of its rectangles %.3f ms  tick/copy %.2f  "
                "damage %.1f %% of the screen on average; a new minute's tick %.3f ms\n",
                width, height, t, c, t / c, 100.0 * share / runs, median(minuteTick));
}

void preview(Bench& bench, HDC screen, int runs) {
    const int clientWidth = 152;
    const int clientHeight = 112;
    ClockSurfaces clock;
    createClockSurfaces(gdiplusCanvas(), clock, clientWidth, clientHeight, true);
    MemoryBitmap target(screen, clientWidth, clientHeight);
    clock.dialDirty = true;
    present(bench, clock, target.dc, clientWidth, clientHeight);
    const double frame = measure(bench, runs, [&] { present(bench, clock, target.dc, clientWidth, clientHeight); });
    clock.dialDirty = true;
    const double dial = measure(bench, (std::max)(runs / 3, 11), [&] {
        clock.dialDirty = true;
        present(bench, clock, target.dc, clientWidth, clientHeight);
    });
    std::printf("preview %dx%d reduced to %dx%d  frame %.3f ms  with dial %.3f ms\n", clock.surfaceWidth,
                clock.surfaceHeight, clientWidth, clientHeight, frame, dial);
    releaseClockSurfaces(gdiplusCanvas(), clock);
}

void balance(Bench& bench, int frames) {
    const int width = 1920;
    const int height = 1080;
    ClockSurfaces clock;
    createClockSurfaces(gdiplusCanvas(), clock, width, height, false);
    frame(bench, clock, true);
    for (int i = 0; i < 50; ++i) frame(bench, clock);  // let the heaps settle
    const long long objectsBefore = liveObjects();
    const SIZE_T bytesBefore = privateBytes();
    const DrawingObjectCounts countsBefore = drawingObjectCounts();
    std::vector<SIZE_T> marks;  // after every thousandth frame
    const int firstHour = bench.clock.time.hour;
    for (int i = 0; i < frames; ++i) {
        bench.clock.time.second = static_cast<uint16_t>(i % 60);
        bench.clock.time.minute = static_cast<uint16_t>((i / 60) % 60);
        bench.clock.time.hour = static_cast<uint16_t>((firstHour + i / 3600) % 24);
        frame(bench, clock, i % 100 == 0);  // a dial redraw now and then, as at a change of day
        if ((i + 1) % 1000 == 0) marks.push_back(privateBytes());
    }
    const SIZE_T bytesAfter = privateBytes();
    const DrawingObjectCounts countsAfter = drawingObjectCounts();
    releaseClockSurfaces(gdiplusCanvas(), clock);
    std::printf("%d frames at %dx%d: drawing objects created %lld, released %lld, alive before %lld, after %lld; "
                "private bytes before %llu KiB, after %llu KiB\n",
                frames, width, height,
                (countsAfter.gdiplusCreated - countsBefore.gdiplusCreated) +
                    (countsAfter.fontsCreated - countsBefore.fontsCreated),
                (countsAfter.gdiplusReleased - countsBefore.gdiplusReleased) +
                    (countsAfter.fontsReleased - countsBefore.fontsReleased),
                objectsBefore, liveObjects(), static_cast<unsigned long long>(bytesBefore / 1024),
                static_cast<unsigned long long>(bytesAfter / 1024));
    if (marks.size() > 1) {
        std::printf("private bytes after each 1000 frames, KiB:");
        for (const SIZE_T bytes : marks) std::printf(" %llu", static_cast<unsigned long long>(bytes / 1024));
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    Bench bench;
    int runs = 201;
    int balanceFrames = 1000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0) {
            runs = (std::max)(std::atoi(argv[i + 1]), 3);
        } else if (std::strcmp(argv[i], "--frames") == 0) {
            balanceFrames = (std::max)(std::atoi(argv[i + 1]), 1);
        } else if (std::strcmp(argv[i], "--font") == 0) {
            int k = 0;
            for (; k + 1 < textFieldUnits && argv[i + 1][k]; ++k)
                bench.settings.fontName[k] = static_cast<unsigned char>(argv[i + 1][k]);
            bench.settings.fontName[k] = 0;
        } else if (std::strcmp(argv[i], "--logo") == 0) {
            const char* v = argv[i + 1];
            bench.settings.logoMode = std::strcmp(v, "off") == 0    ? LogoOff
                                      : std::strcmp(v, "date") == 0 ? LogoDate
                                                                    : LogoText;
        }
    }
    const ScopedGdiplus gdiplus;
    if (!gdiplus.started) {
        std::fprintf(stderr, "GDI+ did not start\n");
        return 1;
    }
    HDC screen = GetDC(nullptr);
    std::printf("median of %d runs (dial frames: %d), default settings, second hand on\n", runs,
                (std::max)(runs / 3, 11));
    screenSize(bench, screen, 1920, 1080, runs);
    screenSize(bench, screen, 3840, 2160, runs);
    damageTicks(bench, screen, 1920, 1080, runs);
    damageTicks(bench, screen, 3840, 2160, runs);
    preview(bench, screen, runs);
    balance(bench, balanceFrames);
    ReleaseDC(nullptr, screen);
    return 0;
}
