#include "core/saver/fps_meter.h"

#include <gtest/gtest.h>

namespace {

// Frames at the given times (microseconds), with the given waits before
// each; what the text is after each.
TEST(FpsMeter, FramesAndWaitingOfAboutASecondGiveTheRateAndTheLoad) {
    struct Step {
        int64_t waitBefore;
        int64_t at;
        bool changed;
        const char* text;
    } steps[] = {
        {500000, 0, false, "FPS: ..."},  // the first frame only opens the span
        {990000, 1000000, true, "FPS:  1.0\nLoad: 1.0%"},
        {999000, 2000000, true, "FPS:  1.0\nLoad: 0.1%"},
        {999000, 3000000, false, "FPS:  1.0\nLoad: 0.1%"},  // the same figures: nothing to redraw
        // Two frames within a second: the text waits for the second's end.
        {200000, 3250000, false, "FPS:  1.0\nLoad: 0.1%"},
        {200000, 3500000, false, "FPS:  1.0\nLoad: 0.1%"},
        {250000, 4000000, true, "FPS:  3.0\nLoad: 35.0%"},
        // A minute without frames (the second hand off), waiting all along.
        {61000000, 64000000, true, "FPS:  0.0\nLoad: 0.0%"},
        // Busy all the time, two frames a second: the same figures the
        // second time give no redraw.
        {0, 64500000, false, "FPS:  0.0\nLoad: 0.0%"},
        {0, 65000000, true, "FPS:  2.0\nLoad: 100.0%"},
        {0, 65500000, false, "FPS:  2.0\nLoad: 100.0%"},
        {0, 66000000, false, "FPS:  2.0\nLoad: 100.0%"},
    };
    FpsMeter meter;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        fpsWaited(meter, s.waitBefore);
        EXPECT_EQ(fpsFrameDrawn(meter, s.at), s.changed);
        EXPECT_EQ(meter.text, s.text);
    }
}

TEST(FpsMeter, NegativeWaitsAndWaitsBeforeTheFirstFrameDoNotCount) {
    FpsMeter meter;
    fpsWaited(meter, 5000000);
    fpsFrameDrawn(meter, 0);
    EXPECT_EQ(meter.waited, 0);
    fpsWaited(meter, -7);
    EXPECT_EQ(meter.waited, 0);
    fpsWaited(meter, 400000);
    fpsFrameDrawn(meter, 2000000);
    EXPECT_EQ(meter.text, "FPS:  0.5\nLoad: 80.0%");
}

}  // namespace
