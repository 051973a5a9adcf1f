// What each tick redraws (core/picture/damage.h): the hands' bounds hold
// every stroke the drawing code draws for them and stay tight, the
// rectangles' union, intersection, clamp and containment, the tick's
// region (the whole clock, or both frames' hands, the caption in minute
// 7, clamped to the surface, cut to the columns a changed item may touch
// in each band) and the stripes it is sent in. Longer than most test files
// because the bounds and regions are judged against what a recording
// canvas saw drawn, over many sizes, modes and times: the helpers at the
// top that measure those strokes serve every group below, which a split
// would only move into a header of their own.
#include "core/picture/damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/planned_clock.h"
#include "common/recording_canvas.h"
#include "core/picture/hands.h"
#include "core/settings/saver_settings.h"

namespace {

constexpr uintptr_t dialSurfaceId = 7;
constexpr uintptr_t frameSurfaceId = 8;

ClockTime at(int hour, int minute, int second) {
    return ClockTime{2026, 3, 3, 4, static_cast<uint16_t>(hour), static_cast<uint16_t>(minute),
                     static_cast<uint16_t>(second), 0};
}

// A continuous outline, as opposed to the integer pixel rectangles under test.
struct Box {
    double left, top, right, bottom;
};

Box boxUnion(const Box& a, const Box& b) {
    return Box{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
               std::max(a.bottom, b.bottom)};
}

bool sameBox(const Box& a, const Box& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

Box pointBox(double x, double y) { return Box{x, y, x, y}; }
Box discBox(double x, double y, double r) { return Box{x - r, y - r, x + r, y + r}; }

// The exact outline of a line of width w drawn from (x1, y1) to (x2, y2):
// a flat cap ends at the two corners across the end point, a triangle cap
// adds a tip half the width beyond it, a round cap is a half disc of that
// radius. A line of no length has no direction; its caps then lie anywhere
// within half the width of the point.
Box strokeExtent(const RecordedCall& line) {
    const double x1 = line.args[0], y1 = line.args[1], x2 = line.args[2], y2 = line.args[3];
    const double half = static_cast<double>(line.penWidth) / 2;
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (length == 0) return discBox(x1, y1, half);
    const double ux = (x2 - x1) / length, uy = (y2 - y1) / length;
    const double nx = -uy * half, ny = ux * half;
    auto capBox = [&](double x, double y, double outX, double outY, int cap) {
        Box b = boxUnion(pointBox(x + nx, y + ny), pointBox(x - nx, y - ny));
        switch (cap) {
            case static_cast<int>(LineCap::Flat): return b;
            case static_cast<int>(LineCap::Triangle): return boxUnion(b, pointBox(x + outX * half, y + outY * half));
            case static_cast<int>(LineCap::Round): return discBox(x, y, half);
        }
        ADD_FAILURE() << "a line cap the damage does not know: " << cap;
        return discBox(x, y, 1e6);
    };
    return boxUnion(capBox(x1, y1, -ux, -uy, line.startCap), capBox(x2, y2, ux, uy, line.endCap));
}

Box ellipseExtent(const RecordedCall& fill) {
    return Box{fill.args[0], fill.args[1], fill.args[0] + fill.args[2], fill.args[1] + fill.args[3]};
}

// Every line and ellipse of the recorded calls, with a failure for any
// drawing call the damage cannot account for.
std::vector<RecordedCall> linesAndEllipses(const RecordingCanvas& canvas, bool captionShown) {
    static const std::set<std::string> drawing = {"fillRectangle", "fillEllipse", "drawEllipse", "drawLine",
                                                  "fillPath",      "drawPath",    "textOut",     "drawText"};
    std::vector<RecordedCall> calls;
    for (const RecordedCall& call : canvas.calls) {
        if (call.op == "drawLine" || call.op == "fillEllipse") calls.push_back(call);
        else if (call.op == "drawText" && captionShown) continue;  // the caption's own damage
        else if (drawing.count(call.op) != 0) ADD_FAILURE() << "drawing call outside the damage: " << call.op;
    }
    return calls;
}

// What the frame pass draws of the frame's picture, at any size (also one
// without pixels, where no host composes).
std::vector<RecordedCall> drawnCalls(const FrameGeometry& g, const ClockTime& time, int32_t secondsMode,
                                     bool captionAllowed) {
    RecordingCanvas canvas;
    CanvasBrush* fillBrush = canvas.createSolidFill(0xFF000000u);
    canvas.clear();
    const IntRect whole{0, 0, g.surfaceWidth, g.surfaceHeight};
    const FramePass pass{RecordingCanvas::surface(dialSurfaceId), RecordingCanvas::surface(frameSurfaceId),
                         fillBrush, captionAllowed, "https://home.example", &whole, 1};
    drawFramePass(canvas, pass, g, framePicture(g, time, secondsMode, captionAllowed));
    return linesAndEllipses(canvas, captionInFrame(time, captionAllowed));
}

// What a host draws of a plan's frame when it composes it whole.
std::vector<RecordedCall> composedCalls(const PlannedClock& planned, const FramePlan& plan) {
    RecordingCanvas canvas;
    ClockSurfaces clock = planned.clock;
    const IntRect whole{0, 0, clock.surfaceWidth, clock.surfaceHeight};
    EXPECT_TRUE(composeFrame(canvas, clock, plan, RecordingCanvas::surface(frameSurfaceId), &whole, 1));
    return linesAndEllipses(canvas, captionInFrame(plan.time, plan.captionAllowed));
}

Box outlineOf(const RecordedCall& call) { return call.op == "drawLine" ? strokeExtent(call) : ellipseExtent(call); }

// Every outline the frame pass draws.
std::vector<Box> drawnOutlines(const FrameGeometry& g, const ClockTime& time, int32_t secondsMode, bool captionAllowed) {
    std::vector<Box> outlines;
    for (const RecordedCall& call : drawnCalls(g, time, secondsMode, captionAllowed)) outlines.push_back(outlineOf(call));
    return outlines;
}

// The union of the bounds of the frame's items that keep says, unclamped:
// the bounds the damage takes the items by.
IntRect itemsBounds(const FramePicture& picture, bool (*keep)(const PictureItem&)) {
    IntRect bounds{0, 0, 0, 0};
    for (int i = 0; i < picture.count; ++i)
        if (keep(picture.items[i])) bounds = unionRect(bounds, picture.items[i].bounds);
    return bounds;
}
bool isHand(const PictureItem& item) { return item.part != PicturePart::Dial && item.part != PicturePart::Caption; }
bool isSecondHand(const PictureItem& item) {
    return item.part == PicturePart::Second || item.part == PicturePart::SecondShadow;
}
// The frame's hands, shadows and caps (the caption not included).
IntRect handsBounds(const FrameGeometry& g, const ClockTime& time, int32_t secondsMode) {
    return itemsBounds(framePicture(g, time, secondsMode, false), isHand);
}
// The second hand's needle, counterweight, inlay and shadow.
IntRect secondHandBounds(const FrameGeometry& g, const ClockTime& time, int32_t secondsMode) {
    return itemsBounds(framePicture(g, time, secondsMode, false), isSecondHand);
}

// Whether the region holds the pixel at (x, y).
bool regionHolds(const DamageRegion& region, int x, int y) {
    for (const IntRect& r : region.rects)
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
    return false;
}

bool wholeSurface(const DamageRegion& region, int width, int height) {
    return region.rects.size() == 1 && region.rects[0].x == 0 && region.rects[0].y == 0 &&
           region.rects[0].width == width && region.rects[0].height == height;
}

// The outline inside the rectangle, read as the continuous area [x, x + width].
bool fitsInside(const Box& box, const IntRect& r, int inset) {
    constexpr double tolerance = 1e-9;  // for this file's own sines and square roots
    return box.left >= r.x + inset - tolerance && box.top >= r.y + inset - tolerance &&
           box.right <= r.x + r.width - inset + tolerance && box.bottom <= r.y + r.height - inset + tolerance;
}

// The pixels an outline covers, with the margin.
IntRect pixelsOf(const Box& box, int margin) {
    const int left = static_cast<int>(std::floor(box.left)) - margin;
    const int top = static_cast<int>(std::floor(box.top)) - margin;
    return IntRect{left, top, static_cast<int>(std::ceil(box.right)) + margin - left,
                   static_cast<int>(std::ceil(box.bottom)) + margin - top};
}

std::string show(const IntRect& r) {
    return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + "}";
}

struct Size {
    int width;
    int height;
};

// Screens, previews blown up by previewScaleFor, portrait screens, odd and
// tiny sizes (where the cap and the shadow offset outgrow the surface).
std::vector<Size> testSizes() {
    std::vector<Size> sizes = {{1920, 1080}, {3840, 2160}, {1366, 768}, {1023, 767}, {640, 480},
                               {1080, 1920}, {768, 1366},  {2560, 1024}, {5120, 1440}, {1, 1},
                               {2, 2},       {13, 7},      {10, 40},    {0, 0},      {511, 512}};
    for (const Size preview : {Size{152, 112}, Size{200, 150}, Size{100, 75}, Size{90, 160}, Size{1, 1}}) {
        const int scale = previewScaleFor(preview.width, preview.height);
        sizes.push_back(Size{preview.width * scale, preview.height * scale});
    }
    std::mt19937 rng(20260304);
    for (int i = 0; i < 20; ++i)
        sizes.push_back(Size{static_cast<int>(rng() % 4000) + 1, static_cast<int>(rng() % 4000) + 1});
    return sizes;
}

const int32_t testModes[] = {SecondsOff, SecondsNormal, SecondsFullBack, 5, -1};

// Times that matter to the angles (12 not reduced, the tail's wrap at 30 s,
// the top of the dial), then random ones.
std::vector<ClockTime> testTimes(std::mt19937& rng, int randomCount) {
    std::vector<ClockTime> times = {at(0, 0, 0),   at(12, 0, 0),  at(23, 59, 59), at(3, 15, 29),
                                    at(9, 45, 30), at(6, 30, 45), at(13, 7, 15)};
    for (int i = 0; i < randomCount; ++i)
        times.push_back(at(static_cast<int>(rng() % 24), static_cast<int>(rng() % 60), static_cast<int>(rng() % 60)));
    return times;
}

TEST(HandsBounds, HoldsEveryDrawnStrokeWithoutTheMarginAndStaysTight) {
    std::mt19937 rng(7);
    long long outlinesChecked = 0;
    for (const Size size : testSizes()) {
        const FrameGeometry g = computeFrameGeometry(size.width, size.height, 0x00C8C8C8);
        // The farthest any stroke reaches from its centre: a body's triangle
        // tip, the needle's round tip, or the cap.
        const int reach = std::max({g.minuteHandLength + 4 * g.strokeUnit, g.capRadius});
        const int slack = antialiasMargin + 1;
        const IntRect square{g.centerX - reach - slack, g.centerY - reach - slack,
                             2 * reach + shadowOffset + 2 * slack, 2 * reach + shadowOffset + 2 * slack};
        for (const int32_t mode : testModes) {
            for (const ClockTime& time : testTimes(rng, 40)) {
                SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " mode " << mode << " "
                                                << time.hour << ":" << time.minute << ":" << time.second);
                const IntRect bounds = handsBounds(g, time, mode);
                const std::vector<Box> outlines = drawnOutlines(g, time, mode, false);
                ASSERT_EQ(outlines.size(), mode == SecondsOff ? 8u : 13u);
                Box all = outlines.front();
                for (const Box& outline : outlines) {
                    all = boxUnion(all, outline);
                    ++outlinesChecked;
                    ASSERT_TRUE(fitsInside(outline, bounds, antialiasMargin))
                        << show(bounds) << " misses [" << outline.left << ", " << outline.right << "] x ["
                        << outline.top << ", " << outline.bottom << "]";
                }
                // Tight: within the square the hands can reach at all, and no
                // farther from what this frame draws than the margin and half
                // the widest pen (the most a cap's bound may overshoot).
                ASSERT_TRUE(containsRect(square, bounds)) << show(bounds) << " outside " << show(square);
                ASSERT_TRUE(containsRect(pixelsOf(all, antialiasMargin + 4 * g.strokeUnit), bounds))
                    << show(bounds);
            }
        }
    }
    EXPECT_GT(outlinesChecked, 100000);
}

TEST(HandsBounds, WorkedFramesAt1920x1080) {
    const FrameGeometry g = computeFrameGeometry(1920, 1080, 0x00C8C8C8);
    // At midnight all hands point up. Without a second hand: the minute body's
    // triangle tip at 540 - 364 - 12, the cap from 930, its shadow to 996 and
    // 576; two pixels more on every side.
    EXPECT_EQ(show(handsBounds(g, at(0, 0, 0), SecondsOff)), show(IntRect{928, 162, 70, 416}));
    // The second hand's counterweight (width 18, from 153 behind the centre)
    // then reaches 540 + 153 * 0.99999873 + 9 = 701.9998, its shadow 707.9998,
    // taken up to 708.
    EXPECT_EQ(show(handsBounds(g, at(0, 0, 0), SecondsNormal)), show(IntRect{928, 162, 70, 548}));
    // At 3:00 the hour hand points right (1.57 rad, a hair above the
    // horizontal): its shadow's tip reaches 966 + 277 * sin(1.57) + 12.
    const IntRect threeOClock = handsBounds(g, at(3, 0, 0), SecondsOff);
    EXPECT_EQ(threeOClock.x + threeOClock.width, static_cast<int>(std::ceil(966 + 277 * std::sin(1.57) + 12)) + 2);
}

TEST(HandsBounds, MovesWithTheHands) {
    const FrameGeometry g = computeFrameGeometry(1920, 1080, 0x00C8C8C8);
    // Quarter past: the minute hand lies right of the centre, not above it.
    const IntRect quarterPast = handsBounds(g, at(3, 15, 0), SecondsOff);
    const IntRect midnight = handsBounds(g, at(0, 0, 0), SecondsOff);
    EXPECT_GT(quarterPast.y, midnight.y + 200);
    EXPECT_GT(quarterPast.x + quarterPast.width, midnight.x + midnight.width + 200);
    // The second hand adds its own strokes only when it is shown.
    const IntRect withSeconds = handsBounds(g, at(3, 15, 45), SecondsNormal);
    EXPECT_LT(withSeconds.x, quarterPast.x - 200) << "the needle at 45 s points left";
    EXPECT_EQ(show(handsBounds(g, at(3, 15, 45), SecondsOff)), show(quarterPast));
}

TEST(Rects, UnionIntersectionClampAndContainment) {
    const IntRect none{0, 0, 0, 0};
    struct Case {
        const char* what;
        IntRect a, b;
        IntRect unite, meet;
    } cases[] = {
        {"overlapping", {0, 0, 10, 10}, {5, 5, 10, 10}, {0, 0, 15, 15}, {5, 5, 5, 5}},
        {"one inside the other", {-5, -5, 20, 20}, {0, 0, 3, 3}, {-5, -5, 20, 20}, {0, 0, 3, 3}},
        {"disjoint", {0, 0, 4, 4}, {10, 20, 2, 2}, {0, 0, 12, 22}, none},
        {"touching edges share no pixel", {0, 0, 4, 4}, {4, 0, 4, 4}, {0, 0, 8, 4}, none},
        {"negative origins", {-30, -20, 10, 10}, {-25, -15, 10, 10}, {-30, -20, 15, 15}, {-25, -15, 5, 5}},
        {"an empty one adds nothing", {3, 4, 5, 6}, {-100, -100, 0, 50}, {3, 4, 5, 6}, none},
        {"an empty first one too", {100, 100, 7, -1}, {3, 4, 5, 6}, {3, 4, 5, 6}, none},
        {"two empty ones", {5, 5, 0, 0}, {-9, 9, -3, 2}, none, none},
        {"one pixel each", {7, 7, 1, 1}, {7, 7, 1, 1}, {7, 7, 1, 1}, {7, 7, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(show(unionRect(c.a, c.b)), show(c.unite));
        EXPECT_EQ(show(unionRect(c.b, c.a)), show(c.unite));
        EXPECT_EQ(show(intersectRect(c.a, c.b)), show(c.meet));
        EXPECT_EQ(show(intersectRect(c.b, c.a)), show(c.meet));
        EXPECT_TRUE(containsRect(unionRect(c.a, c.b), c.a));
        EXPECT_TRUE(containsRect(unionRect(c.a, c.b), c.b));
        EXPECT_TRUE(containsRect(c.a, intersectRect(c.a, c.b)));
    }

    struct Clamp {
        IntRect r;
        int width, height;
        IntRect expected;
    } clamps[] = {
        {{-3, -4, 10, 10}, 5, 5, {0, 0, 5, 5}},       {{2, 3, 4, 5}, 100, 100, {2, 3, 4, 5}},
        {{90, 95, 30, 30}, 100, 100, {90, 95, 10, 5}}, {{-10, 0, 5, 5}, 100, 100, none},
        {{0, 0, 10, 10}, 0, 0, none},                  {{100, 0, 1, 1}, 100, 100, none},
    };
    for (const Clamp& c : clamps) EXPECT_EQ(show(clampToSurface(c.r, c.width, c.height)), show(c.expected));

    EXPECT_TRUE(containsRect(IntRect{0, 0, 1, 1}, none)) << "an empty rectangle lies in any";
    EXPECT_FALSE(containsRect(none, IntRect{0, 0, 1, 1}));
    EXPECT_FALSE(containsRect(IntRect{0, 0, 10, 10}, IntRect{5, 5, 6, 1}));
    EXPECT_TRUE(isEmptyRect(IntRect{5, 5, 0, 3}));
    EXPECT_TRUE(isEmptyRect(IntRect{5, 5, 3, -1}));
    EXPECT_FALSE(isEmptyRect(IntRect{-5, -5, 1, 1}));
}

// Two pictures' items alike, one by one.
bool samePicture(const FramePicture& a, const FramePicture& b) {
    if (a.count != b.count) return false;
    for (int i = 0; i < a.count; ++i)
        if (!sameItem(a.items[i], b.items[i])) return false;
    return true;
}

// A rectangle in whole bands of rows, as the region is made.
IntRect inBands(IntRect r) {
    const int bottom = (r.y + r.height + damageBandHeight - 1) / damageBandHeight * damageBandHeight;
    r.y = r.y / damageBandHeight * damageBandHeight;
    r.height = bottom - r.y;
    return r;
}

TEST(TickRegion, WholeClockOrTheTwoFramesHands) {
    const ClockTime none{};
    struct Case {
        const char* what;
        bool shown;          // a frame before this one reached the screen
        ClockTime before;    // that frame's time
        bool dialDirty;
        ClockTime now;
        bool whole;
    } cases[] = {
        {"first frame", false, none, false, at(10, 15, 31), true},
        {"first frame with the caption", false, none, false, at(10, 7, 31), true},
        {"dial drawn again", true, at(10, 14, 30), true, at(10, 15, 31), true},
        {"dial drawn again under the caption", true, at(10, 7, 30), true, at(10, 7, 31), true},
        {"caption appears", true, at(10, 6, 59), false, at(10, 7, 0), true},
        {"caption goes", true, at(10, 7, 59), false, at(10, 8, 0), true},
        {"caption stays", true, at(10, 7, 30), false, at(10, 7, 31), false},
        {"plain tick", true, at(10, 14, 30), false, at(10, 15, 31), false},
    };
    long long minuteTick = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlannedClock planned(1920, 1080, SecondsNormal);
        if (c.shown) planned.tick(c.before, true);
        planned.clock.dialDirty = c.dialDirty;
        const FramePlan plan = planned.plan(c.now, true);
        if (c.whole) {
            EXPECT_TRUE(wholeSurface(plan.region, 1920, 1080)) << show(regionBounds(plan.region));
        } else {
            // The two frames' hands and nothing else.
            const FrameGeometry& g = plan.geometry;
            const IntRect hands =
                inBands(unionRect(handsBounds(g, c.before, SecondsNormal), handsBounds(g, c.now, SecondsNormal)));
            ASSERT_FALSE(plan.region.rects.empty());
            EXPECT_TRUE(containsRect(hands, regionBounds(plan.region))) << show(regionBounds(plan.region));
            EXPECT_LT(regionArea(plan.region), 1920LL * 1080 / 4) << "a plain tick is not the whole clock";
            if (c.before.minute != c.now.minute) minuteTick = regionArea(plan.region);
        }
        // Once sent, the record describes the frame just planned.
        frameSent(planned.clock, plan);
        const SentFrame& sent = planned.clock.sent;
        EXPECT_TRUE(sent.any);
        EXPECT_TRUE(samePicture(sent.picture, framePicture(plan.geometry, c.now, SecondsNormal, true)));
        EXPECT_EQ(sent.caption, c.now.minute == 7);
        EXPECT_EQ(sent.time.second, c.now.second);
        EXPECT_FALSE(planned.clock.dialDirty);
    }
    ASSERT_GT(minuteTick, 0);

    // Within the minute: only the second hand's two places, shadows
    // included; every rectangle holds a part of one of them.
    const ClockTime sameMinute = at(10, 15, 30);
    const ClockTime now = at(10, 15, 31);
    PlannedClock planned(1920, 1080, SecondsNormal);
    planned.tick(sameMinute, false);
    const DamageRegion second = planned.tick(now, false);
    ASSERT_FALSE(second.rects.empty());
    const FrameGeometry g = planned.plan(now, false).geometry;
    const FramePicture pictures[] = {framePicture(g, sameMinute, SecondsNormal, false),
                                     framePicture(g, now, SecondsNormal, false)};
    for (const IntRect& r : second.rects) {
        bool meets = false;
        for (const FramePicture& picture : pictures)
            for (int i = 0; i < picture.count; ++i)
                meets = meets || (isSecondHand(picture.items[i]) && itemMeetsRect(picture.items[i], r));
        EXPECT_TRUE(meets) << show(r) << " holds no place of the second hand";
    }
    EXPECT_LT(regionArea(second), minuteTick);
    // Without a second hand nothing moves within the minute.
    PlannedClock still(1920, 1080, SecondsOff);
    still.tick(sameMinute, false);
    EXPECT_TRUE(still.tick(now, false).rects.empty());
}

TEST(TickRegion, CaptionOnlyInMinuteSevenOfTheFullScreenSaver) {
    EXPECT_TRUE(captionInFrame(at(0, 7, 0), true));
    EXPECT_TRUE(captionInFrame(at(23, 7, 59), true));
    EXPECT_FALSE(captionInFrame(at(5, 6, 59), true));
    EXPECT_FALSE(captionInFrame(at(5, 8, 0), true));
    EXPECT_FALSE(captionInFrame(at(0, 7, 30), false));

    // Entering and leaving minute 7 in full screen repaints the whole clock;
    // the preview, which never shows the caption, keeps damaging the hands.
    const ClockTime ticks[] = {at(9, 6, 58), at(9, 6, 59), at(9, 7, 0), at(9, 7, 1), at(9, 7, 59), at(9, 8, 0),
                               at(9, 8, 1)};
    const bool wholeInFullScreen[] = {true, false, true, false, false, true, false};
    for (const bool captionAllowed : {true, false}) {
        PlannedClock planned(912, 672, SecondsNormal);
        for (size_t i = 0; i < std::size(ticks); ++i) {
            SCOPED_TRACE(testing::Message() << "caption allowed " << captionAllowed << ", tick " << i);
            const DamageRegion region = planned.tick(ticks[i], captionAllowed);
            EXPECT_EQ(wholeSurface(region, 912, 672), i == 0 || (captionAllowed && wholeInFullScreen[i]));
        }
    }
}

TEST(TickRegion, ClampedWhereTheHandsOutgrowTheSurface) {
    // On a 13 x 7 surface the 10-pixel cap and the 6-pixel shadow offset
    // reach past every edge.
    const FrameGeometry tiny = computeFrameGeometry(13, 7, 0x00C8C8C8);
    const IntRect bounds = handsBounds(tiny, at(1, 2, 3), SecondsNormal);
    EXPECT_LT(bounds.x, 0);
    EXPECT_GT(bounds.x + bounds.width, 13);
    PlannedClock planned(13, 7, SecondsNormal);
    EXPECT_TRUE(wholeSurface(planned.tick(at(1, 2, 3), false), 13, 7));
    // The next second of the same minute: the second hand's two places
    // (and what crosses them), within the surface.
    const DamageRegion next = planned.tick(at(1, 2, 4), false);
    ASSERT_FALSE(next.rects.empty());
    for (const IntRect& r : next.rects) EXPECT_TRUE(containsRect(IntRect{0, 0, 13, 7}, r)) << show(r);
    const IntRect secondHands = clampToSurface(
        unionRect(secondHandBounds(tiny, at(1, 2, 3), SecondsNormal), secondHandBounds(tiny, at(1, 2, 4), SecondsNormal)),
        13, 7);
    EXPECT_TRUE(containsRect(regionBounds(next), secondHands)) << show(regionBounds(next));

    // No surface at all: nothing to damage, also for a dial to be drawn.
    PlannedClock empty(0, 0, SecondsNormal);
    EXPECT_TRUE(empty.tick(at(1, 2, 3), false).rects.empty());
    empty.clock.dialDirty = true;
    EXPECT_TRUE(empty.tick(at(1, 2, 4), false).rects.empty());
}

// The points a drawing call may change, a margin around it: along a line,
// the corners of the square of half its width and the margin around each
// sampled point (every cap lies within that square of its end); over an
// ellipse, a grid across its outline widened by the margin.
std::vector<std::pair<double, double>> samplePoints(const RecordedCall& call) {
    std::vector<std::pair<double, double>> points;
    const double margin = antialiasMargin - 0.5;
    if (call.op == "drawLine") {
        const double x1 = call.args[0], y1 = call.args[1], x2 = call.args[2], y2 = call.args[3];
        const double h = call.penWidth / 2.0 + margin;
        for (int k = 0; k <= 40; ++k) {
            const double t = k / 40.0, x = x1 + (x2 - x1) * t, y = y1 + (y2 - y1) * t;
            for (const double dx : {-h, h})
                for (const double dy : {-h, h}) points.emplace_back(x + dx, y + dy);
            points.emplace_back(x, y);
        }
    } else {
        const Box b = ellipseExtent(call);
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j)
                points.emplace_back(b.left - margin + (b.right - b.left + 2 * margin) * i / 4,
                                    b.top - margin + (b.bottom - b.top + 2 * margin) * j / 4);
    }
    return points;
}

// What a paint limited to the damage must redraw: every stroke of the frame
// on the screen (to erase it) and of the new one, with the margin, wherever
// it lies on the surface. Runs of consecutive seconds, and jumps (a timer
// late by minutes, a clock set back).
TEST(TickRegion, CoversBothFramesStrokesOverRunsOfTicks) {
    std::mt19937 rng(14);
    long long ticksChecked = 0, pointsChecked = 0;
    for (const Size size : {Size{1920, 1080}, Size{3840, 2160}, Size{912, 672}, Size{1080, 1920}, Size{13, 7}}) {
        const FrameGeometry g = computeFrameGeometry(size.width, size.height, 0x00112233);
        for (const int32_t mode : testModes) {
            PlannedClock planned(size.width, size.height, mode, 0x00112233);
            int clock = static_cast<int>(rng() % 86400);
            std::vector<RecordedCall> onScreen;
            int previous = clock;
            for (int tick = 0; tick < 300; ++tick) {
                clock = (tick % 50 == 49) ? static_cast<int>(rng() % 86400) : (clock + 1) % 86400;
                const ClockTime time = at(clock / 3600, clock / 60 % 60, clock % 60);
                SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " mode " << mode << " at "
                                                << clock);
                const bool caption = captionInFrame(time, true);
                const bool captionChanged = planned.clock.sent.any && caption != planned.clock.sent.caption;
                const FramePlan plan = planned.plan(time, true);
                const DamageRegion& region = plan.region;
                const std::vector<RecordedCall> drawn = composedCalls(planned, plan);
                frameSent(planned.clock, plan);
                if (tick > 0 && !captionChanged && size.width > 100) {
                    ASSERT_FALSE(wholeSurface(region, size.width, size.height))
                        << "a plain tick damaged the whole clock";
                }
                // What changed: the strokes of the frame on the screen that
                // the new one does not draw alike, and the other way round.
                const auto changedIn = [](const std::vector<RecordedCall>& these,
                                          const std::vector<RecordedCall>& others) {
                    std::vector<const RecordedCall*> found;
                    for (const RecordedCall& call : these) {
                        bool kept = false;
                        for (const RecordedCall& other : others)
                            kept = kept || (call.op == other.op && sameBox(outlineOf(call), outlineOf(other)));
                        if (!kept) found.push_back(&call);
                    }
                    return found;
                };
                std::vector<const RecordedCall*> both = changedIn(onScreen, drawn);
                for (const RecordedCall* call : changedIn(drawn, onScreen)) both.push_back(call);
                for (const RecordedCall* call : both) {
                    for (const auto& point : samplePoints(*call)) {
                        const int px = static_cast<int>(std::floor(point.first));
                        const int py = static_cast<int>(std::floor(point.second));
                        if (px < 0 || py < 0 || px >= size.width || py >= size.height) continue;
                        ++pointsChecked;
                        ASSERT_TRUE(regionHolds(region, px, py))
                            << px << "," << py << " of a changed " << call->op << ", region in " << show(regionBounds(region));
                    }
                }
                // Within a minute only the second hand moves: its two places
                // are all there is to paint, much less than all the hands.
                const ClockTime before = at(previous / 3600, previous / 60 % 60, previous % 60);
                if (tick > 0 && !captionChanged && mode != SecondsOff && size.width > 100 &&
                    before.hour == time.hour && before.minute == time.minute) {
                    const IntRect allHands = unionRect(handsBounds(g, time, mode), handsBounds(g, before, mode));
                    ASSERT_LT(regionArea(region), static_cast<long long>(allHands.width) * allHands.height);
                }
                onScreen = drawn;
                previous = clock;
                ++ticksChecked;
            }
        }
    }
    EXPECT_EQ(ticksChecked, 5 * 5 * 300);
    EXPECT_GT(pointsChecked, 1000000);
}

}  // namespace

namespace {

// The distance from the segment to the continuous area of the rectangle's
// pixels, [x, x + width] x [y, y + height]; 0 where they meet.
double segmentToRect(double x1, double y1, double x2, double y2, const IntRect& r) {
    const double left = r.x, top = r.y, right = r.x + r.width, bottom = r.y + r.height;
    const auto inside = [&](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; };
    const auto pointToSegment = [&](double px, double py) {
        const double dx = x2 - x1, dy = y2 - y1, length2 = dx * dx + dy * dy;
        const double t = length2 > 0 ? std::clamp(((px - x1) * dx + (py - y1) * dy) / length2, 0.0, 1.0) : 0.0;
        return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
    };
    if (inside(x1, y1) || inside(x2, y2)) return 0;
    // Crossing a side: sampled finely enough for the whole-pixel sides here.
    for (int i = 0; i <= 4096; ++i) {
        const double t = i / 4096.0;
        if (inside(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t)) return 0;
    }
    double d = std::min({pointToSegment(left, top), pointToSegment(right, top), pointToSegment(left, bottom),
                         pointToSegment(right, bottom)});
    const auto pointToRect = [&](double px, double py) {
        return std::hypot(std::max({left - px, 0.0, px - right}), std::max({top - py, 0.0, py - bottom}));
    };
    return std::min({d, pointToRect(x1, y1), pointToRect(x2, y2)});
}

// Whether any rectangle of the region shares a pixel with r.
bool regionMeets(const DamageRegion& region, const IntRect& r) {
    for (const IntRect& part : region.rects)
        if (!isEmptyRect(intersectRect(part, r))) return true;
    return false;
}

}  // namespace

// One item that leaves the frame, alone: the region holds, band by band,
// the columns it may change there. A rectangle is passed over only where
// the item cannot touch it: a stroke's outline lies within half its width
// of its segment (every cap does), and the drawing reaches a pixel at most
// beyond it; where the segment crosses the rectangle it is always taken.
// Other items are taken by their bounds, and no item beyond its columns.
TEST(TickRegion, OneChangedItemTakesOnlyTheColumnsItMayTouchInEachBand) {
    std::mt19937 rng(20261219);
    long long passedOver = 0, crossing = 0;
    const FramePicture none{};
    for (const Size size : {Size{1920, 1080}, Size{3840, 2160}, Size{640, 480}, Size{13, 7}}) {
        const FrameGeometry g = computeFrameGeometry(size.width, size.height, 0x00C8C8C8);
        for (const ClockTime& time : testTimes(rng, 20)) {
            const FramePicture picture = framePicture(g, time, SecondsNormal, true);
            for (int i = 0; i < picture.count; ++i) {
                const PictureItem& item = picture.items[i];
                if (item.shape == ItemShape::Layer) continue;
                FramePicture alone{};
                alone.count = 1;
                alone.items[0] = item;
                const DamageRegion region = regionBetween(&alone, none, g, false);
                const IntRect& b = item.bounds;
                const IntRect rows = inBands(clampToSurface(b, size.width, size.height));
                for (const IntRect& part : region.rects)
                    ASSERT_TRUE(part.x >= b.x && part.x + part.width <= b.x + b.width && containsRect(rows, part))
                        << show(part) << " beyond the item's bounds " << show(b);
                for (int k = 0; k < 200; ++k) {
                    const IntRect r = clampToSurface(
                        IntRect{b.x + static_cast<int>(rng() % (b.width + 1)) - 4,
                                b.y + static_cast<int>(rng() % (b.height + 1)) - 4, static_cast<int>(rng() % 24) + 1,
                                static_cast<int>(rng() % 16) + 1},
                        size.width, size.height);
                    if (isEmptyRect(intersectRect(b, r))) continue;
                    const bool meets = regionMeets(region, r);
                    if (item.shape != ItemShape::Stroke) {
                        ASSERT_TRUE(meets) << "taken by its bounds " << show(r);
                        continue;
                    }
                    const StrokeShape& s = item.stroke;
                    const double distance = segmentToRect(s.x1, s.y1, s.x2, s.y2, r);
                    if (!meets) {
                        ++passedOver;
                        ASSERT_GT(distance, s.width / 2.0 + 1) << "passed over " << show(r);
                    }
                    if (distance == 0) {
                        ++crossing;
                        ASSERT_TRUE(meets) << "the stroke crosses " << show(r);
                    }
                }
            }
        }
    }
    EXPECT_GT(passedOver, 1000) << "a stroke's bounds hold rectangles it cannot touch";
    EXPECT_GT(crossing, 1000);
}

TEST(RegionStripes, WholeBandsAtMostTheRowsAskedTopToBottom) {
    const struct {
        const char* what;
        std::vector<IntRect> rects;
        int maxRows;
        std::vector<std::vector<IntRect>> stripes;
    } cases[] = {
        {"a whole surface in stripes, the last shorter", {{0, 0, 100, 50}}, 16,
         {{{0, 0, 100, 16}}, {{0, 16, 100, 16}}, {{0, 32, 100, 16}}, {{0, 48, 100, 2}}}},
        {"rows the region leaves empty start no stripe", {{10, 0, 5, 8}, {30, 0, 5, 8}, {10, 40, 5, 16}}, 16,
         {{{10, 0, 5, 8}, {30, 0, 5, 8}}, {{10, 40, 5, 16}}}},
        {"a tall rectangle cut across, a short one beside it",
         {{0, 0, 4, 40}, {8, 8, 4, 8}},
         16,
         {{{0, 0, 4, 16}, {8, 8, 4, 8}}, {{0, 16, 4, 16}}, {{0, 32, 4, 8}}}},
        {"rows rounded down to whole bands", {{0, 0, 4, 40}}, 20, {{{0, 0, 4, 16}}, {{0, 16, 4, 16}}, {{0, 32, 4, 8}}}},
        {"one band at least", {{0, 8, 4, 16}}, 3, {{{0, 8, 4, 8}}, {{0, 16, 4, 8}}}},
        {"all of it in one", {{0, 8, 4, 16}, {6, 40, 2, 8}}, 64, {{{0, 8, 4, 16}, {6, 40, 2, 8}}}},
        {"nothing", {}, 16, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DamageRegion region;
        region.rects = c.rects;
        const std::vector<DamageRegion> stripes = regionStripes(region, c.maxRows);
        ASSERT_EQ(stripes.size(), c.stripes.size());
        for (size_t i = 0; i < stripes.size(); ++i) {
            ASSERT_EQ(stripes[i].rects.size(), c.stripes[i].size()) << "stripe " << i;
            for (size_t k = 0; k < stripes[i].rects.size(); ++k)
                EXPECT_EQ(show(stripes[i].rects[k]), show(c.stripes[i][k])) << "stripe " << i;
        }
    }
}

// Over real ticks: the stripes hold the pixels of the region, within their rows.
TEST(RegionStripes, HoldTheTicksRegionsPixels) {
    PlannedClock planned(1920, 1080, SecondsNormal);
    for (int s = 0; s < 70; ++s) {
        const DamageRegion region = planned.tick(at(10, 9 + s / 60, s % 60), false);
        long long area = 0;
        for (const DamageRegion& stripe : regionStripes(region, 40)) {
            const IntRect bounds = regionBounds(stripe);
            EXPECT_LE(bounds.height, 40);
            EXPECT_EQ(bounds.y % damageBandHeight, 0);
            area += regionArea(stripe);
        }
        EXPECT_EQ(area, regionArea(region)) << "second " << s;
    }
}

// --- the few rectangles a compositor is sent -------------------------------------

// Each pixel of the rectangles, as a set, for comparing what they hold.
std::set<std::pair<int, int>> pixelsOf(const std::vector<IntRect>& rects) {
    std::set<std::pair<int, int>> pixels;
    for (const IntRect& r : rects)
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) pixels.insert({x, y});
    return pixels;
}

bool holdsAll(const std::vector<IntRect>& cover, const std::vector<IntRect>& rects) {
    const std::set<std::pair<int, int>> held = pixelsOf(cover);
    for (const std::pair<int, int>& p : pixelsOf(rects))
        if (!held.count(p)) return false;
    return true;
}

long long pixelsIn(const std::vector<IntRect>& rects) {
    long long n = 0;
    for (const IntRect& r : rects) n += static_cast<long long>(r.width) * r.height;
    return n;
}

TEST(CoveringRects, AtMostTheCountAskedHoldingEveryPixel) {
    // A slanting line of ten 10x10 squares: merged in pairs, then the first
    // two pairs, they follow the line; one box would hold 10000 pixels.
    std::vector<IntRect> slant;
    for (int i = 0; i < 10; ++i) slant.push_back(IntRect{10 * i, 10 * i, 10, 10});
    const struct {
        const char* what;
        std::vector<IntRect> rects;
        size_t most;
        std::vector<IntRect> expected;
    } cases[] = {
        {"none", {}, 4, {}},
        {"no more than asked: as they are", {{5, 5, 3, 3}, {0, 0, 2, 2}}, 4, {{5, 5, 3, 3}, {0, 0, 2, 2}}},
        {"empty ones dropped", {{0, 0, 0, 5}, {1, 1, 2, 2}, {3, 3, 4, 0}}, 4, {{1, 1, 2, 2}}},
        {"one: the bounding box", {{0, 0, 2, 2}, {8, 4, 2, 2}, {3, 9, 1, 1}}, 1, {{0, 0, 10, 10}}},
        {"none asked counts as one", {{0, 0, 2, 2}, {8, 4, 2, 2}}, 0, {{0, 0, 10, 6}}},
        {"the neighbours that add the fewest merged",
         {{0, 0, 10, 10}, {0, 10, 10, 10}, {50, 50, 10, 10}},
         2,
         {{0, 0, 10, 20}, {50, 50, 10, 10}}},
        {"a slant", slant, 4, {{0, 0, 40, 40}, {40, 40, 20, 20}, {60, 60, 20, 20}, {80, 80, 20, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<IntRect> cover = coveringRects(c.rects, c.most);
        ASSERT_EQ(cover.size(), c.expected.size());
        for (size_t i = 0; i < cover.size(); ++i) {
            EXPECT_EQ(cover[i].x, c.expected[i].x) << i;
            EXPECT_EQ(cover[i].y, c.expected[i].y) << i;
            EXPECT_EQ(cover[i].width, c.expected[i].width) << i;
            EXPECT_EQ(cover[i].height, c.expected[i].height) << i;
        }
        EXPECT_TRUE(holdsAll(cover, c.rects));
    }
}

// The bands of real ticks, over a minute and the turn of the next: four
// rectangles hold each tick's region and stay well below the pixels of
// its bounding box (the hands slant from the centre).
TEST(CoveringRects, FourHoldEachTicksRegionInAFractionOfItsBounds) {
    PlannedClock planned(640, 480, SecondsNormal);
    long long covered = 0, bounded = 0;
    for (int s = 0; s < 64; ++s) {
        const DamageRegion region = planned.tick(at(10, 9 + s / 60, s % 60), false);
        if (s == 0) continue;  // the whole first frame
        SCOPED_TRACE(s);
        const std::vector<IntRect> cover = coveringRects(region.rects, 4);
        EXPECT_LE(cover.size(), 4u);
        EXPECT_TRUE(holdsAll(cover, region.rects));
        const IntRect bounds = regionBounds(region);
        EXPECT_LE(pixelsIn(cover), static_cast<long long>(bounds.width) * bounds.height);
        covered += pixelsIn(cover);
        bounded += static_cast<long long>(bounds.width) * bounds.height;
    }
    std::printf("four rectangles hold %lld pixels where the bounds hold %lld\n", covered, bounded);
    EXPECT_LT(covered * 2, bounded);
}
