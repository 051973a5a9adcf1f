// One frame as every host composes it: planned, then composed over the
// whole surface from the plan alone.
#include "core/picture/frame_cycle.h"

#include <gtest/gtest.h>

#include "common/recording_canvas.h"
#include "core/settings/saver_settings.h"

namespace {

// Ignores the time it is given, so the date text is the same in every run. The loop stops one
// short of capacity to leave room for the terminator; capacity must be at least 1, since text[i]
// is written even when nothing was copied.
void fixedDate(const ClockTime&, char16_t* text, int capacity) {
    const char16_t date[] = u"04/03/2026";
    int i = 0;
    for (; date[i] && i + 1 < capacity; ++i) text[i] = date[i];
    text[i] = 0;
}

class Frame : public testing::Test {
protected:
    RecordingCanvas canvas;
    SaverSettings settings{};
    ClockTime time{2026, 3, 3, 4, 10, 15, 30, 0};
    // The initializer only zeroes settings; the defaults are filled in here, on a new fixture for
    // each test, so a change one test makes never reaches the next.
    void SetUp() override { setDefaultSettings(settings); }

    // The clock is built anew on each call, so dirty alone decides whether the dial is redrawn,
    // while canvas keeps recording across calls until a test clears it.
    FrameGeometry compose(bool dirty, int width = 1920, int height = 1080, bool captionAllowed = true) {
        HeldClock held{time, fixedDate};
        ClockSurfaces clock;
        clock.dialSurface = RecordingCanvas::surface(7);
        clock.surfaceWidth = clock.clientWidth = width;
        clock.surfaceHeight = clock.clientHeight = height;
        clock.dialDirty = dirty;
        const FramePlan plan = planFrame(clock, settings, held.services(), time, captionAllowed, true);
        EXPECT_TRUE(composeFrame(canvas, clock, plan, RecordingCanvas::surface(8), plan.region.rects.data(),
                                 static_cast<int>(plan.region.rects.size())));
        EXPECT_FALSE(clock.dialDirty);
        return plan.geometry;
    }
};

TEST_F(Frame, PerFrameObjectsAroundTheDialAndTheHands) {
    const FrameGeometry g = compose(true);
    // 0.95 of the shorter half side: 0.95 * 540 = 513.
    EXPECT_EQ(g.dialRadius, 513);
    // ASSERT rather than EXPECT, because the indexes below, n - 2 among them, would run outside a
    // shorter list.
    ASSERT_GE(canvas.calls.size(), 3u);
    EXPECT_EQ(canvas.calls[0].op, "createSolidFill");
    EXPECT_EQ(canvas.calls[0].args[0], double(0xFFFFFFFFu));
    EXPECT_EQ(canvas.calls[1].op, "createSolidFill");
    EXPECT_EQ(canvas.calls[1].args[0], double(0xFF000000u));
    const size_t n = canvas.calls.size();
    EXPECT_EQ(canvas.calls[n - 2].op, "deleteBrush");
    // The two brushes are released in reverse order of creation, as the very last calls of the
    // frame.
    EXPECT_EQ(canvas.calls[n - 2].object, canvas.calls[1].object);
    EXPECT_EQ(canvas.calls[n - 1].op, "deleteBrush");
    EXPECT_EQ(canvas.calls[n - 1].object, canvas.calls[0].object);
    EXPECT_LT(canvas.indexOf("fillRectangle"), canvas.indexOf("copySurface")) << "dial before the hands";
    EXPECT_TRUE(canvas.live.empty());
    EXPECT_EQ(canvas.releaseErrors, "");
    // Every line says its own caps: the dial's ticks and the hands' bodies
    // start flat.
    for (const RecordedCall& line : canvas.only("drawLine")) {
        if (line.penWidth == 24.0f) {
            EXPECT_EQ(line.startCap, static_cast<int>(LineCap::Flat));
        }
    }
}

TEST_F(Frame, CleanDialIsOnlyCopied) {
    compose(false);
    EXPECT_EQ(canvas.count("fillRectangle"), 0);
    EXPECT_EQ(canvas.count("createFont"), 0);
    EXPECT_EQ(canvas.count("copySurface"), 1);
    EXPECT_EQ(canvas.count("drawLine"), 11);
    EXPECT_EQ(canvas.count("createGraphics"), 1);
    EXPECT_TRUE(canvas.live.empty());
}

TEST_F(Frame, ThousandFramesLeaveNothingAlive) {
    for (int i = 0; i < 1000; ++i) {
        // One second passes per frame: frame 999 shows 10:16:39.
        time.second = static_cast<uint16_t>(i % 60);
        time.minute = static_cast<uint16_t>((i / 60) % 60);
        // Redraws the dial on frames 0, 97, 194 and so on to 970, 11 in all, so both paths are
        // mixed.
        compose(i % 97 == 0);
        // Drops the recorded calls, but the totals checked after the loop have to survive it.
        canvas.clear();
    }
    EXPECT_TRUE(canvas.live.empty());
    EXPECT_EQ(canvas.created, canvas.released);
    // Two brushes and a graphics a frame, more with the dial.
    EXPECT_GT(canvas.created, 3000) << "every frame made its objects";
    EXPECT_EQ(canvas.releaseErrors, "");
}

TEST_F(Frame, MarkersColourReachesTheInlaysAndTheLine) {
    // Red is the low byte here, so 0x112233 becomes opaque ARGB 0xFF332211. It must be set before
    // compose, which plans from settings.
    settings.markersColor = 0x00112233;
    compose(true);
    EXPECT_EQ(canvas.only("fillPath").at(0).brushColor, 0xFF332211u);
    // The redrawn dial records its 60 lines first, so index 65 is the sixth line of the hands.
    EXPECT_EQ(canvas.only("drawLine").at(60 + 5).penColor, 0xFF332211u) << "the hour inlay";
}

}  // namespace
