// The frame cycle (core/picture/frame_cycle.h) on a recording canvas with
// a test clock: the pictures' sizes and their release, the dial drawn
// while dirty (ahead, or with its date only then), the date formatted in
// the date mode alone and never for an empty preview, which draws nothing,
// the caption as the host, the dpi and the enlargement ask, frames
// over pictures released while the time was read, frames in parts, the
// tick's plan kept for the paint that follows (and only for its pictures
// and settings), a clock stepped back; and the part buffer's rows. Longer
// than most test files because each case is a run of frames through one
// fixture (the canvas, the clock and the services), whose checks on
// release every case shares.
#include "core/picture/frame_cycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/recording_canvas.h"
#include "core/saver/saver_state.h"
#include "core/settings/saver_settings.h"

namespace {

// The margin of a timer on the 15.6 ms system tick (the Windows saver's).
constexpr int32_t systemTickMarginMs = 20;

struct DateRequest {
    ClockTime time;
    int capacity;
};

// The frame's clock and calendar as the test keeps them: the time, how
// often it was read and what dates were asked for.
struct TestClock {
    ClockTime time{2027, 12, 5, 31, 23, 59, 58, 0};
    int reads = 0;
    std::vector<DateRequest> dateRequests;
    // For the clock of a host whose window goes away while the time is
    // read: the window's end releases these pictures.
    RecordingCanvas* releasingCanvas = nullptr;
    ClockSurfaces* releasedClock = nullptr;
};

ClockTime readClock(void* context) {
    TestClock& clock = *static_cast<TestClock*>(context);
    ++clock.reads;
    return clock.time;
}

void formatDate(void* context, const ClockTime& time, char16_t* text, int capacity) {
    static_cast<TestClock*>(context)->dateRequests.push_back(DateRequest{time, capacity});
    const std::u16string date = u"31/12/2027";
    for (size_t i = 0; i <= date.size(); ++i) text[i] = date.c_str()[i];
}

// The window's end releases the pictures while the host reads the time,
// before the frame looks at them.
ClockTime clockThatEndsTheSaver(void* context) {
    TestClock& clock = *static_cast<TestClock*>(context);
    releaseClockSurfaces(*clock.releasingCanvas, *clock.releasedClock);
    return clock.time;
}

class FrameCycle : public testing::Test {
protected:
    RecordingCanvas canvas;
    SaverSettings settings{};
    ClockSurfaces clock;
    TestClock testClock;
    FrameServices services{&testClock, readClock, formatDate};

    void SetUp() override { setDefaultSettings(settings); }
    void TearDown() override {
        releaseClockSurfaces(canvas, clock);
        EXPECT_TRUE(canvas.live.empty()) << "every picture and drawing object was released";
        EXPECT_EQ(canvas.releaseErrors, "");
    }
    // A whole frame as a host that shows it from its frame picture makes
    // one, at the time the host read: planned whole, composed from the plan.
    bool frame(ClockSurfaces& target, bool caption = true) {
        const FramePlan plan = planFrame(target, settings, services, testClock.time, caption, true);
        return composeFrame(canvas, target, plan);
    }
    bool frame() { return frame(clock); }
};

TEST_F(FrameCycle, PicturesAreTheClientSizeOrThePreviewEnlarged) {
    struct Case {
        int width, height;
        bool preview;
        int surfaceWidth, surfaceHeight;
    } cases[] = {
        {1920, 1080, false, 1920, 1080}, {1080, 1920, false, 1080, 1920}, {152, 112, true, 912, 672},
        {1000, 800, true, 1000, 800},    {0, 112, true, 0, 0},            {152, 0, true, 0, 0},
        {0, 300, false, 0, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.preview ? " preview" : ""));
        canvas.clear();
        ClockSurfaces made;
        createClockSurfaces(canvas, made, c.width, c.height, c.preview);
        EXPECT_EQ(made.clientWidth, c.width);
        EXPECT_EQ(made.clientHeight, c.height);
        EXPECT_EQ(made.surfaceWidth, c.surfaceWidth);
        EXPECT_EQ(made.surfaceHeight, c.surfaceHeight);
        EXPECT_EQ(made.preview, c.preview);
        EXPECT_TRUE(made.dialDirty) << "new pictures need the dial";
        const auto asked = canvas.only("createSurface");
        ASSERT_EQ(asked.size(), 2u);
        for (const auto& call : asked)
            EXPECT_EQ(call.args, (std::vector<double>{double(c.surfaceWidth), double(c.surfaceHeight)}));
        EXPECT_NE(made.dialSurface, made.frameSurface);
        releaseClockSurfaces(canvas, made);
        EXPECT_EQ(made.dialSurface, nullptr);
        EXPECT_EQ(made.frameSurface, nullptr);
        releaseClockSurfaces(canvas, made);  // a second release has nothing left to do
        EXPECT_EQ(canvas.count("deleteSurface"), 2);
    }
}

TEST_F(FrameCycle, APictureThatCouldNotBeMadeIsNotReleased) {
    canvas.failingSurfaceWidth = 640;
    createClockSurfaces(canvas, clock, 640, 480, false);
    EXPECT_EQ(clock.dialSurface, nullptr);
    EXPECT_EQ(clock.frameSurface, nullptr);
    EXPECT_FALSE(frame()) << "nothing to compose into";
    EXPECT_TRUE(canvas.live.empty()) << "and nothing made for it";
    releaseClockSurfaces(canvas, clock);
    EXPECT_EQ(canvas.count("deleteSurface"), 0);
}

TEST_F(FrameCycle, TheDialIsDrawnWhileDirtyAndTheDateOnlyThen) {
    settings.logoMode = LogoDate;
    createClockSurfaces(canvas, clock, 1920, 1080, false);
    canvas.clear();
    frame();
    EXPECT_EQ(canvas.count("fillRectangle"), 1) << "the dial";
    ASSERT_EQ(testClock.dateRequests.size(), 1u);
    EXPECT_EQ(testClock.dateRequests[0].time.year, 2027);
    EXPECT_EQ(testClock.dateRequests[0].time.month, 12);
    EXPECT_EQ(testClock.dateRequests[0].time.day, 31);
    EXPECT_EQ(testClock.dateRequests[0].capacity, 260);
    EXPECT_EQ(canvas.only("addPathString").at(0).wideText, u"31/12/2027");
    EXPECT_FALSE(clock.dialDirty) << "a dial composed counts as drawn";

    canvas.clear();
    frame();
    EXPECT_EQ(canvas.count("fillRectangle"), 0) << "the cached dial is only copied";
    EXPECT_EQ(canvas.count("copySurface"), 1);
    EXPECT_EQ(testClock.dateRequests.size(), 1u) << "no date for a frame over the cached dial";
    EXPECT_EQ(testClock.reads, 0) << "the plan carries the time the host read";
}

// A dial drawn ahead (while the host waits for its window) carries the
// date of the time it was given, counts as drawn, and the frame composed
// after it only copies it; a clean dial, or an empty picture, is not drawn.
TEST_F(FrameCycle, ADialDrawnAheadIsDrawnOnceWithItsDate) {
    settings.logoMode = LogoDate;
    createClockSurfaces(canvas, clock, 1920, 1080, false, PictureEnlargement::ToShorterSide, FrameKept::WhenReduced);
    canvas.clear();
    drawDialAhead(canvas, clock, planFrame(clock, settings, services, testClock.time, true, true));
    EXPECT_EQ(canvas.count("fillRectangle"), 1) << "the dial's ground";
    ASSERT_EQ(testClock.dateRequests.size(), 1u);
    EXPECT_EQ(testClock.dateRequests[0].time.day, 31);
    EXPECT_EQ(canvas.only("addPathString").at(0).wideText, u"31/12/2027");
    EXPECT_FALSE(clock.dialDirty);
    EXPECT_EQ(testClock.reads, 0) << "the time is the host's";

    canvas.clear();
    const FramePlan plan = planFrame(clock, settings, services, testClock.time, true, true);
    drawDialAhead(canvas, clock, plan);
    EXPECT_TRUE(canvas.calls.empty()) << "a clean dial is not drawn again";
    EXPECT_EQ(testClock.dateRequests.size(), 1u) << "nor its date formatted";

    CanvasSurface* part = canvas.createSurface(1920, 1080);
    composeFrame(canvas, clock, plan, part, plan.region.rects.data(), static_cast<int>(plan.region.rects.size()));
    EXPECT_EQ(canvas.count("fillRectangle"), 0) << "the frame copies the dial drawn ahead";
    EXPECT_GE(canvas.count("copySurfaceArea") + canvas.count("copySurface"), 1);
    EXPECT_EQ(testClock.dateRequests.size(), 1u);
    canvas.deleteSurface(part);

    ClockSurfaces empty;
    createClockSurfaces(canvas, empty, 0, 0, true, PictureEnlargement::ToShorterSide, FrameKept::WhenReduced);
    canvas.clear();
    drawDialAhead(canvas, empty, planFrame(empty, settings, services, testClock.time, true, true));
    EXPECT_TRUE(canvas.calls.empty()) << "an empty picture has no dial";
    EXPECT_TRUE(empty.dialDirty);
    releaseClockSurfaces(canvas, empty);
}

TEST_F(FrameCycle, NoDateIsFormattedOutsideTheDateMode) {
    for (int32_t mode : {int32_t(LogoOff), int32_t(LogoText), int32_t(7)}) {
        SCOPED_TRACE(mode);
        settings.logoMode = mode;
        ClockSurfaces fresh;
        createClockSurfaces(canvas, fresh, 800, 600, false);
        EXPECT_TRUE(frame(fresh, false));
        releaseClockSurfaces(canvas, fresh);
    }
    EXPECT_TRUE(testClock.dateRequests.empty());
}

TEST_F(FrameCycle, AnEmptyPreviewFormatsNoDateAndDrawsNothing) {
    settings.logoMode = LogoDate;
    createClockSurfaces(canvas, clock, 0, 112, true);
    canvas.clear();
    const FramePlan plan = planFrame(clock, settings, services, testClock.time, true, true);
    EXPECT_TRUE(plan.region.rects.empty()) << "nothing to compose";
    EXPECT_FALSE(composeFrame(canvas, clock, plan));
    EXPECT_TRUE(testClock.dateRequests.empty());
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(FrameCycle, TheCaptionFollowsTheHostsChoice) {
    testClock.time.minute = 7;
    for (bool caption : {true, false}) {
        SCOPED_TRACE(caption);
        ClockSurfaces fresh;
        createClockSurfaces(canvas, fresh, 1920, 1080, false);
        canvas.clear();
        frame(fresh, caption);
        EXPECT_EQ(canvas.count("drawText"), caption ? 1 : 0);
        releaseClockSurfaces(canvas, fresh);
    }
    testClock.time.minute = 59;
}

// The Linux hosts' pictures: a small window's enlarged to 768 on the
// shorter side and shown reduced, of its dial's square alone where it is
// thin or wide; a large one's at its own size, shown as it is, as on
// Windows.
TEST_F(FrameCycle, LinuxPicturesOfSmallWindowsAreEnlarged) {
    struct Case {
        int width, height;
        bool preview;
        int surfaceWidth, surfaceHeight;
        bool reduced, square;
    } cases[] = {
        {640, 480, false, 1024, 768, true, false},   {152, 112, true, 1042, 768, true, false},
        {1, 200, true, 768, 768, true, true},        {1000, 50, false, 768, 768, true, true},
        {1920, 1080, false, 1920, 1080, false, false}, {1000, 800, true, 1000, 800, true, false},  // a preview always is
        {0, 112, true, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.preview ? " preview" : ""));
        canvas.clear();
        ClockSurfaces made;
        createClockSurfaces(canvas, made, c.width, c.height, c.preview, PictureEnlargement::ToShorterSide);
        EXPECT_EQ(made.clientWidth, c.width);
        EXPECT_EQ(made.clientHeight, c.height);
        EXPECT_EQ(made.surfaceWidth, c.surfaceWidth);
        EXPECT_EQ(made.surfaceHeight, c.surfaceHeight);
        EXPECT_EQ(reducedForScreen(made), c.reduced);
        EXPECT_EQ(made.dialSquareOnly, c.square);
        for (const auto& call : canvas.only("createSurface"))
            EXPECT_EQ(call.args, (std::vector<double>{double(c.surfaceWidth), double(c.surfaceHeight)}));
        releaseClockSurfaces(canvas, made);
    }
    ClockSurfaces windows;
    createClockSurfaces(canvas, windows, 640, 480, false);
    EXPECT_FALSE(reducedForScreen(windows)) << "a Windows monitor is shown as it is";
    releaseClockSurfaces(canvas, windows);
}

// The caption of minute 7 in the size for the clock's dpi and its
// pictures' enlargement: 24 and 40 at 96 dpi in pictures of the window's
// size, 36 and 60 at 144 dpi, and 1.6 times that in the pictures of a
// 640 x 480 screen, composed at 1024 x 768 (15.36 times in a dial's square
// of 50 composed at 768).
TEST_F(FrameCycle, TheCaptionFollowsTheDpiAndTheEnlargement) {
    testClock.time.minute = 7;
    struct Case {
        int width, height, dpi;
        PictureEnlargement host;
        int fontHeight, bandHeight;
    } cases[] = {
        {1920, 1080, 96, PictureEnlargement::PreviewByWholeFactor, 24, 40}, {1920, 1080, 144, PictureEnlargement::ToShorterSide, 36, 60},
        {640, 480, 96, PictureEnlargement::ToShorterSide, 38, 64},     {640, 480, 144, PictureEnlargement::ToShorterSide, 58, 96},
        {640, 480, 96, PictureEnlargement::PreviewByWholeFactor, 24, 40},
        // The dial's square of a thin or wide window, shown 50 pixels high
        // either way: as in a 50 x 50 window.
        {1000, 50, 96, PictureEnlargement::ToShorterSide, 369, 614},   {50, 1000, 96, PictureEnlargement::ToShorterSide, 369, 614},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.dpi);
        ClockSurfaces fresh;
        createClockSurfaces(canvas, fresh, c.width, c.height, false, c.host);
        fresh.dpi = c.dpi;
        canvas.clear();
        frame(fresh);
        const auto texts = canvas.only("drawText");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].args[4], c.bandHeight);
        EXPECT_EQ(texts[0].args[3], fresh.surfaceWidth);
        bool fontFound = false;
        for (const auto& font : canvas.only("createFont"))
            if (font.wideText == u"Palatino Linotype") fontFound = font.args.at(0) == c.fontHeight;
        EXPECT_TRUE(fontFound) << "the caption's font at " << c.fontHeight;
        releaseClockSurfaces(canvas, fresh);
    }
    testClock.time.minute = 59;
}

// A host reads the time before it plans and composes: a clock whose read
// ends the saver leaves a plan over pictures that are no more, and
// composing it draws nowhere.
TEST_F(FrameCycle, AFrameOverPicturesReleasedWhileTheTimeWasReadDrawsNowhere) {
    createClockSurfaces(canvas, clock, 640, 480, false);
    testClock.releasingCanvas = &canvas;
    testClock.releasedClock = &clock;
    services.localTime = clockThatEndsTheSaver;
    canvas.clear();
    const ClockTime now = services.now();
    EXPECT_FALSE(composeFrame(canvas, clock, planFrame(clock, settings, services, now, true, true)));
    EXPECT_EQ(canvas.count("deleteSurface"), 2);
    EXPECT_EQ(canvas.calls.size(), 2u) << "nothing but the release";
    // The frame still completes, on pictures that are no more: nothing
    // it draws names a released one.
    for (const RecordedCall& call : canvas.only("createGraphics")) EXPECT_EQ(call.target, 0u);
    for (const RecordedCall& call : canvas.only("copySurface")) {
        EXPECT_EQ(call.target, 0u);
        EXPECT_EQ(call.object, 0u);
    }
}

}  // namespace

namespace {

std::string rects(const std::vector<IntRect>& list) {
    std::string text;
    for (const IntRect& r : list)
        text += "{" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
                std::to_string(r.height) + "}";
    return text;
}

}  // namespace

// A host that composes the frame in parts where it sends them: no whole
// frame where the frame is shown as it is, one where it is reduced; one plan
// per tick, with the time the host read; the dial drawn once, with the first
// part; the damage moved on only when the frame is sent.
TEST_F(FrameCycle, AFrameInPartsKeepsNoWholeFrameAndDrawsTheDialOnce) {
    settings.logoMode = LogoDate;
    ClockSurfaces preview;
    createClockSurfaces(canvas, preview, 152, 112, true, PictureEnlargement::ToShorterSide, FrameKept::WhenReduced);
    EXPECT_NE(preview.frameSurface, nullptr) << "a reduced frame is composed whole";
    releaseClockSurfaces(canvas, preview);
    createClockSurfaces(canvas, clock, 1920, 1080, false, PictureEnlargement::ToShorterSide, FrameKept::WhenReduced);
    EXPECT_EQ(clock.frameSurface, nullptr);
    ASSERT_NE(clock.dialSurface, nullptr);

    canvas.clear();
    const FramePlan first = planFrame(clock, settings, services, testClock.time, true, false);
    EXPECT_EQ(rects(first.region.rects), "{0,0,1920,1080}") << "new pictures are sent whole";
    CanvasSurface* part = canvas.createSurface(1920, 540);  // where the host composes, in two stripes
    const IntRect top{0, 0, 1920, 540}, bottom{0, 540, 1920, 540};
    composeFrame(canvas, clock, first, part, &top, 1);
    composeFrame(canvas, clock, first, part, &bottom, 1);
    EXPECT_EQ(canvas.count("fillRectangle"), 1) << "the dial, once";
    EXPECT_EQ(testClock.dateRequests.size(), 1u);
    EXPECT_EQ(canvas.count("copySurfaceArea"), 2) << "the dial's pixels into each stripe";
    EXPECT_EQ(testClock.reads, 0) << "the plan carries the time the host read";
    EXPECT_FALSE(clock.sent.any) << "nothing counts as shown before it is sent";
    const FramePlan resent = planFrame(clock, settings, services, testClock.time, true, false);
    EXPECT_EQ(rects(resent.region.rects), "{0,0,1920,1080}");
    frameSent(clock, first);
    EXPECT_FALSE(clock.dialDirty);

    testClock.time.second = 59;
    const FramePlan next = planFrame(clock, settings, services, testClock.time, true, false);
    EXPECT_EQ(rects(next.region.rects),
              rects(regionBetween(&first.picture, next.picture, next.geometry, false).rects))
        << "against the frame sent";
    EXPECT_GT(next.region.rects.size(), 1u);
    EXPECT_LT(regionArea(next.region), 1920LL * 1080 / 8) << "a second's bands";
    EXPECT_EQ(rects(planFrame(clock, settings, services, testClock.time, true, true).region.rects), "{0,0,1920,1080}")
        << "the host asks for the whole picture (an exposure)";
    canvas.clear();
    composeFrame(canvas, clock, next, part, next.region.rects.data(), static_cast<int>(next.region.rects.size()));
    EXPECT_EQ(canvas.count("fillRectangle"), 0) << "the cached dial is only copied";
    EXPECT_EQ(canvas.count("copySurfaceArea"), static_cast<int>(next.region.rects.size()));
    EXPECT_EQ(canvas.count("setClip"), 1);
    canvas.deleteSurface(part);
}

// A host whose paint comes after its tick: the tick plans the frame once
// and keeps the plan with the clock; the paint draws that plan and counts
// it shown. Two ticks before one paint keep the later plan, made against
// what the screen shows; a tick that changes nothing asks for no paint.
TEST_F(FrameCycle, ATickKeepsItsPlanForThePaintThatFollows) {
    ClockView view{ScreenRect{0, 0, 1920, 1080}, true, ClockSurfaces{}, {}};
    createClockSurfaces(canvas, view.surfaces, 1920, 1080, false);
    const ClockTime start{2026, 3, 3, 4, 10, 15, 30, 0};
    ClockTime time = start;

    const DamageRegion first = keepTickPlan(view, settings, services, time);
    EXPECT_EQ(rects(first.rects), "{0,0,1920,1080}") << "new pictures are painted whole";
    ASSERT_EQ(heldPlan(view, settings), &*view.planned);
    EXPECT_EQ(view.planned->time.second, 30);
    planPainted(view, true);
    EXPECT_FALSE(view.planned) << "a paint takes the plan";
    EXPECT_FALSE(view.surfaces.dialDirty);
    EXPECT_TRUE(view.surfaces.sent.any);

    // Two ticks before one paint: the later plan replaces the earlier, and
    // is made against the frame the screen still shows, so that it holds
    // everything that changed since, whatever the earlier region held.
    time.second = 31;
    const DamageRegion one = keepTickPlan(view, settings, services, time);
    EXPECT_GT(one.rects.size(), 1u);
    time.second = 32;
    const DamageRegion two = keepTickPlan(view, settings, services, time);
    EXPECT_EQ(view.planned->time.second, 32);
    EXPECT_EQ(rects(two.rects), rects(planFrame(view.surfaces, settings, services, time, true, false).region.rects));
    EXPECT_NE(rects(two.rects), rects(one.rects));
    planPainted(view, true);
    time.second = 33;
    const FramePlan next = planFrame(view.surfaces, settings, services, time, true, false);
    ClockSurfaces fromThirtyTwo;
    fromThirtyTwo.surfaceWidth = 1920;
    fromThirtyTwo.surfaceHeight = 1080;
    fromThirtyTwo.clientWidth = 1920;
    fromThirtyTwo.clientHeight = 1080;
    fromThirtyTwo.dialDirty = false;
    frameSent(fromThirtyTwo,
              planFrame(fromThirtyTwo, settings, services, ClockTime{2026, 3, 3, 4, 10, 15, 32, 0}, true, false));
    EXPECT_EQ(rects(next.region.rects),
              rects(planFrame(fromThirtyTwo, settings, services, time, true, false).region.rects))
        << "the screen shows the frame the paint drew";

    // A paint whose rectangles missed the clock leaves the screen as it was.
    keepTickPlan(view, settings, services, time);
    planPainted(view, false);
    EXPECT_EQ(rects(keepTickPlan(view, settings, services, time).rects), rects(next.region.rects));
    planPainted(view, true);

    // Without a second hand nothing changes within the minute: no paint
    // comes, nothing is kept, and the frame counts as shown at once...
    settings.secondsMode = SecondsOff;
    time.second = 40;
    keepTickPlan(view, settings, services, time);
    planPainted(view, true);
    time.second = 41;
    EXPECT_TRUE(keepTickPlan(view, settings, services, time).rects.empty());
    EXPECT_FALSE(view.planned);
    // ...unless a plan waits for its paint: the later one takes its place
    // (here the clock went on a minute, and back before the paint).
    time.minute = 16;
    time.second = 0;
    EXPECT_FALSE(keepTickPlan(view, settings, services, time).rects.empty());
    time.minute = 15;
    time.second = 42;
    EXPECT_TRUE(keepTickPlan(view, settings, services, time).rects.empty());
    ASSERT_TRUE(view.planned);
    EXPECT_EQ(view.planned->time.minute, 15);
    planPainted(view, false);
    EXPECT_FALSE(view.planned);
    EXPECT_TRUE(planFrame(view.surfaces, settings, services, time, true, false).region.rects.empty())
        << "a plan that changes nothing counts as shown even where the paint missed it";
    releaseClockSurfaces(canvas, view.surfaces);
}

// The Windows window's clock stepped back a second between a tick and its
// paint. The window's timer acts on the tick of the earlier second (it
// differs from the later one the window was to show), and the clock's plan
// for it changes nothing on the screen; yet the later second's plan still
// waits, and goes: the paint draws the earlier second, and the screen
// counts as showing it whether the paint met the clock or not, so that the
// next tick asks again for the step the screen never took.
TEST_F(FrameCycle, AClockSteppedBackBeforeThePaintPaintsTheEarlierSecond) {
    const TickSize size{1920, 1080};
    const ClockTime earlier{2026, 3, 3, 4, 10, 15, 29, 0};
    const ClockTime later{2026, 3, 3, 4, 10, 15, 30, 0};
    for (const bool paintMetTheClock : {true, false}) {
        SCOPED_TRACE(paintMetTheClock ? "painted" : "the paint missed the clock");
        SaverState state;
        state.settings = &settings;
        state.services = services;
        state.windowSize = size;
        state.clocks.push_back(ClockView{ScreenRect{0, 0, size.width, size.height}, false, ClockSurfaces{}, {}});
        ClockView& view = state.clocks[0];
        view.surfaces.dialSurface = RecordingCanvas::surface(7);
        view.surfaces.surfaceWidth = view.surfaces.clientWidth = size.width;
        view.surfaces.surfaceHeight = view.surfaces.clientHeight = size.height;
        view.surfaces.dialDirty = false;
        frameSent(view.surfaces, planFrame(view.surfaces, settings, services, earlier, false, false));
        const auto windowActsOn = [&](const ClockTime& now) {
            return planSaverTick(state, now, size, repeatingTickTimer(systemTickMarginMs, 10)).repaint;
        };

        ASSERT_TRUE(windowActsOn(later));
        const DamageRegion asked = keepTickPlan(view, settings, services, later);
        ASSERT_FALSE(asked.rects.empty());

        ASSERT_TRUE(windowActsOn(earlier)) << "the paint to come would show the later second";
        EXPECT_TRUE(keepTickPlan(view, settings, services, earlier).rects.empty()) << "the screen shows that second";

        // The paint, over what the first tick asked for.
        const FramePlan* held = heldPlan(view, settings);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->time.second, 29);
        const FramePlan fresh = planFrame(view.surfaces, settings, services, earlier, false, false);
        EXPECT_TRUE(regionBetween(&held->picture, fresh.picture, fresh.geometry, false).rects.empty())
            << "the hands of the second the clock reads";
        planPainted(view, paintMetTheClock);
        EXPECT_FALSE(view.planned);

        // The clock goes on again: the step is asked for anew.
        ASSERT_TRUE(windowActsOn(later));
        EXPECT_EQ(rects(keepTickPlan(view, settings, services, later).rects), rects(asked.rects));
    }
}

// What makes a kept plan stale at the paint: anything the plan was made
// from that changed since the tick. Whatever the paint then draws, the
// plan it kept or one of its own, covers the whole clock once the dial is
// to be drawn again. Kept: a second's bands on a large clock, and a plan of
// one rectangle (on a clock of 152 x 112 the second hand's step onto the
// horizontal, at second 45, changes the same run of every band it
// crosses), which is no whole picture either.
TEST_F(FrameCycle, AKeptPlanHoldsOnlyForThePicturesAndSettingsItWasMadeFor) {
    const struct Kept {
        const char* what;
        int width, height;
        ClockTime shown, time;
        bool oneRectangle;
    } kept[] = {
        {"a second's bands", 1920, 1080, ClockTime{2026, 3, 3, 4, 10, 15, 29, 0}, ClockTime{2026, 3, 3, 4, 10, 15, 30, 0},
         false},
        {"one rectangle", 152, 112, ClockTime{2026, 3, 3, 4, 10, 44, 44, 0}, ClockTime{2026, 3, 3, 4, 10, 44, 45, 0},
         true},
    };
    struct Case {
        const char* what;
        void (*change)(ClockView& view, SaverSettings& settings);
        bool holds;
    } cases[] = {
        {"nothing changed", [](ClockView&, SaverSettings&) {}, true},
        {"another second hand", [](ClockView&, SaverSettings& s) { s.secondsMode = SecondsFullBack; }, false},
        {"other markers", [](ClockView&, SaverSettings& s) { s.markersColor ^= 0x00010000; }, false},
        {"other date line (drawn with the dial)", [](ClockView&, SaverSettings& s) { s.logoMode = LogoDate; }, true},
        {"the dial made dirty", [](ClockView& v, SaverSettings&) { v.surfaces.dialDirty = true; }, false},
        {"the caption flag", [](ClockView& v, SaverSettings&) { v.caption = !v.caption; }, false},
        {"a denser screen's caption", [](ClockView& v, SaverSettings&) { v.surfaces.dpi = 192; }, false},
        {"pictures of another size",
         [](ClockView& v, SaverSettings&) {
             v.surfaces.surfaceWidth = 1280;
             v.surfaces.clientWidth = 1280;
         },
         false},
    };
    for (const Kept& k : kept) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.what) + ", " + c.what);
            setDefaultSettings(settings);
            settings.logoMode = LogoText;
            ClockView view{ScreenRect{0, 0, k.width, k.height}, true, ClockSurfaces{}, {}};
            view.surfaces.surfaceWidth = view.surfaces.clientWidth = k.width;
            view.surfaces.surfaceHeight = view.surfaces.clientHeight = k.height;
            view.surfaces.dialDirty = false;
            frameSent(view.surfaces, planFrame(view.surfaces, settings, services, k.shown, true, false));
            const DamageRegion region = keepTickPlan(view, settings, services, k.time);
            ASSERT_FALSE(region.rects.empty());
            ASSERT_EQ(region.rects.size() == 1, k.oneRectangle) << rects(region.rects);
            c.change(view, settings);
            const FramePlan* held = heldPlan(view, settings);
            EXPECT_EQ(held != nullptr, c.holds);
            EXPECT_EQ(view.planned.has_value(), c.holds) << "a stale plan is dropped";
            const DamageRegion painted =
                held ? held->region : planFrame(view.surfaces, settings, services, k.time, view.caption, false).region;
            if (view.surfaces.dialDirty) {
                EXPECT_EQ(regionArea(painted), static_cast<long long>(view.surfaces.surfaceWidth) *
                                                   view.surfaces.surfaceHeight)
                    << "a dial drawn again is painted whole, not as " << rects(painted.rects);
            }
        }
    }
    // A plan for a dial to be drawn again is whole: a dirty dial keeps it.
    const ClockTime time = kept[0].time;
    ClockView view{ScreenRect{0, 0, 1920, 1080}, true, ClockSurfaces{}, {}};
    view.surfaces.surfaceWidth = view.surfaces.clientWidth = 1920;
    view.surfaces.surfaceHeight = view.surfaces.clientHeight = 1080;
    view.surfaces.dialDirty = true;
    EXPECT_EQ(rects(keepTickPlan(view, settings, services, time).rects), "{0,0,1920,1080}");
    EXPECT_NE(heldPlan(view, settings), nullptr);
}

TEST(PartBuffer, RowsAreWholeBandsWithinTheBudgetAndTheWindow) {
    const struct {
        int width, height, rows;
    } cases[] = {
        {1920, 1080, 64},   // 512 KiB / 7,680 bytes a row = 68.3 rows
        {3840, 2160, 32},   // 34.1 rows
        {800, 600, 160},    // 163.8 rows
        {200, 100, 104},    // the window's 100 rows in whole bands
        {1, 1, 8},
        {0, 0, 8},
        {1 << 20, 4, 8},    // one band even beyond the budget
    };
    for (const auto& c : cases)
        EXPECT_EQ(partBufferRows(c.width, c.height), c.rows) << c.width << "x" << c.height;
}
