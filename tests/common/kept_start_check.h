// The kept start of the drawing order on a real drawing layer: the frame it
// is held against (drawn whole, item by item, with no kept start), and the
// check that this comparison sees a kept start gone stale. Shared by the
// Cairo and the GDI+ builds, each reading its own pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/canvas.h"
#include "core/picture/frame_cycle.h"
#include "core/picture/hands.h"
#include "core/settings/saver_settings.h"

// A picture's pixels as 0x00RRGGBB, row by row.
using ReadSurfacePixels = std::function<std::vector<uint32_t>(CanvasSurface* surface, int width, int height)>;

// The plan's frame composed whole into the clock's frame picture as if no
// start of the drawing order were kept: the dial drawn where it is dirty,
// then every item of the picture over it. The frames a kept start gives are
// held against this one, which owes it nothing.
inline bool repaintWhole(Canvas& canvas, ClockSurfaces& clock, const FramePlan& plan) {
    if (!clock.frameSurface || !clock.dialSurface) return false;
    drawDialAhead(canvas, clock, plan);
    const IntRect all{0, 0, clock.surfaceWidth, clock.surfaceHeight};
    CanvasBrush* fillBrush = canvas.createSolidFill(0xFF000000u);
    const FramePass pass{clock.dialSurface, clock.frameSurface, fillBrush, plan.captionAllowed, plan.captionText,
                         &all,              1,                  plan.captionSize};
    drawFramePass(canvas, pass, plan.geometry, plan.picture);
    canvas.deleteBrush(fillBrush);
    return true;
}

inline int differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return static_cast<int>(a.size() > b.size() ? a.size() : b.size());
    int n = 0;
    for (size_t p = 0; p < a.size(); ++p) n += a[p] != b[p];
    return n;
}

// A kept start of the minute before, taken for the new minute's (its
// shadows relabelled the new ones, as a clock that did not make it again
// would have it), gives bands that are not the frame drawn whole; the same
// clock left alone gives that frame. Kept in two pictures and in one.
inline void expectAStaleKeptStartSeen(Canvas& canvas, const ReadSurfacePixels& read, int width, int height) {
    HeldClock held;
    const FrameServices services = held.services();
    SaverSettings settings{};
    setDefaultSettings(settings);
    const auto at = [](int hour, int minute, int second) {
        return ClockTime{2026, 3, 3, 4, static_cast<uint16_t>(hour), static_cast<uint16_t>(minute),
                         static_cast<uint16_t>(second), 0};
    };
    const struct Case {
        const char* what;
        ClockTime before, after;
        int pictures;  // the kept start's before the new minute
    } cases[] = {
        {"two pictures", at(1, 36, 59), at(1, 37, 0), 2},
        {"one picture", at(0, 0, 59), at(0, 1, 0), 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ClockSurfaces whole;
        createClockSurfaces(canvas, whole, width, height, false);
        const FramePlan wholePlan = planFrame(whole, settings, services, k.after, false, true);
        ASSERT_TRUE(repaintWhole(canvas, whole, wholePlan));
        const std::vector<uint32_t> expected = read(whole.frameSurface, width, height);
        for (const bool stale : {false, true}) {
            SCOPED_TRACE(stale ? "kept start stale" : "kept start made again");
            ClockSurfaces clock;
            createClockSurfaces(canvas, clock, width, height, false);
            const FramePlan first = planFrame(clock, settings, services, k.before, false, false);
            ASSERT_TRUE(composeFrame(canvas, clock, first));
            frameSent(clock, first);
            ASSERT_EQ(clock.start.count, k.pictures);
            const FramePlan plan = planFrame(clock, settings, services, k.after, false, false);
            ASSERT_LT(regionArea(plan.region), static_cast<long long>(width) * height) << "bands, not a whole frame";
            if (stale) clock.start.shadows = keptStartItems(plan.picture);
            ASSERT_TRUE(composeFrame(canvas, clock, plan));
            const int differ = differingPixels(read(clock.frameSurface, width, height), expected);
            if (stale) {
                EXPECT_GT(differ, 0);
            } else {
                EXPECT_EQ(differ, 0);
            }
            releaseClockSurfaces(canvas, clock);
        }
        releaseClockSurfaces(canvas, whole);
    }
}
