/*
 * Draws clock frames into a RecordingCanvas and checks the recorded calls: order, coordinates,
 * pens, clipping and releases. In the Hands tests a time goes through computeFrameGeometry and
 * framePicture to drawFramePass, and the log is then read by operation name and index, so an added
 * or moved stroke shifts the indexes used here. With seconds shown the log holds 11 lines, four
 * shadows before seven body strokes. The last test draws nothing and checks the rectangles from
 * keptStartAreas against the shadow items of the same picture.
 */
#include "core/picture/hands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/recording_canvas.h"
#include "core/picture/damage.h"
#include "core/settings/saver_settings.h"

namespace {

// The two ids differ so that a copy in the wrong direction fails the target and object checks.
constexpr uintptr_t dialSurfaceId = 7;
constexpr uintptr_t frameSurfaceId = 8;

// One expected line. Point order matters: startCap belongs to x1, y1, so a stroke drawn from the
// other end fails.
struct Stroke {
    float width;
    uint32_t color;
    int startCap;
    int endCap;
    double x1, y1, x2, y2;
};

constexpr int capFlat = static_cast<int>(LineCap::Flat);
constexpr int capRound = static_cast<int>(LineCap::Round);
constexpr int capTriangle = static_cast<int>(LineCap::Triangle);

// The angle runs clockwise from twelve o'clock while y grows downward, hence sin for x and minus
// cos for y: theta 0 is (x0, y0 - r), a quarter turn is about (x0 + r, y0).
PointD P(int x0, int y0, int r, double theta) { return PointD{x0 + r * std::sin(theta), y0 - r * std::cos(theta)}; }

class Hands : public testing::Test {
protected:
    RecordingCanvas canvas;
    CanvasBrush* fillBrush = nullptr;
    FrameGeometry g{};

    // Makes the brush and wipes the log before the pass, so that calls.at(0) is the pass's own
    // first call. The brush stays alive afterwards, which the live object count relies on.
    void run(const ClockTime& time, int32_t secondsMode, bool captionAllowed = true, int width = 1920,
             int height = 1080) {
        fillBrush = canvas.createSolidFill(0xFF000000);
        canvas.clear();
        g = computeFrameGeometry(width, height, 0x00112233);
        // One rectangle equal to the surface stands for a whole-frame pass, for which no clip is
        // expected.
        const IntRect whole{0, 0, g.surfaceWidth, g.surfaceHeight};
        const FramePass pass{RecordingCanvas::surface(dialSurfaceId), RecordingCanvas::surface(frameSurfaceId),
                             fillBrush, captionAllowed, "https://home.example", &whole, 1};
        drawFramePass(canvas, pass, g, framePicture(g, time, secondsMode, captionAllowed));
    }

    // Coordinates are compared as floats with a few rounding steps of slack; an exact comparison
    // of doubles could fail on rounding alone.
    void expectStroke(const RecordedCall& line, const Stroke& e) {
        EXPECT_FLOAT_EQ(line.penWidth, e.width);
        EXPECT_EQ(line.penColor, e.color);
        EXPECT_EQ(line.startCap, e.startCap);
        EXPECT_EQ(line.endCap, e.endCap);
        EXPECT_FLOAT_EQ(static_cast<float>(line.args[0]), static_cast<float>(e.x1));
        EXPECT_FLOAT_EQ(static_cast<float>(line.args[1]), static_cast<float>(e.y1));
        EXPECT_FLOAT_EQ(static_cast<float>(line.args[2]), static_cast<float>(e.x2));
        EXPECT_FLOAT_EQ(static_cast<float>(line.args[3]), static_cast<float>(e.y2));
    }
};

ClockTime at(int hour, int minute, int second) {
    return ClockTime{2026, 3, 3, 4, static_cast<uint16_t>(hour), static_cast<uint16_t>(minute),
                     static_cast<uint16_t>(second), 0};
}

TEST_F(Hands, StrokesAt1920x1080InOrder) {
    run(at(10, 15, 30), SecondsNormal);
    // The hour hand advances with the minutes: 10:15 is 10.25 hours of 30 degrees, or 307.5. With
    // 90 for the minutes and 180 for the seconds, the hands stand apart and a swapped angle shows.
    const double th = ((10 + 15 / 60.0) * 360 / 12) * degToRad;
    const double tm = 90 * degToRad;
    const double ts = 180 * degToRad;
    // The tail lies 3.14 past the tip and is brought back by 6.28, so at 30 seconds it points up,
    // opposite the needle.
    const double tail = ts + 3.14 - 6.28;  // s = 30 already wraps
    const int cx = 960, cy = 540;
    // The colour 0x00112233 given to computeFrameGeometry has red in its low byte. The pen colour
    // has red in the third byte and alpha on top, which makes 0xFF332211. The shadow is black at
    // alpha 0x20, about one eighth.
    const uint32_t shadow = 0x20000000, black = 0xFF000000, inlay = 0xFF332211;
    auto stroke = [](float w, uint32_t c, int s, int e, PointD a, PointD b) {
        return Stroke{w, c, s, e, a.x, a.y, b.x, b.y};
    };
    const PointD shadowCentre{966, 546};
    const PointD centre{960, 540};
    // Hour and minute bodies run from the centre to the tip, while the needle runs from its tip
    // through the centre to 54 on the tail side. The counterweight goes from 153 in to 54, the
    // inlays from 51 out to 153.
    const Stroke expected[] = {
        // shadows: hour, minute, second needle, counterweight
        stroke(24, shadow, capFlat, capTriangle, shadowCentre, P(966, 546, 277, th)),
        stroke(24, shadow, capFlat, capTriangle, shadowCentre, P(966, 546, 364, tm)),
        stroke(6, shadow, capRound, capRound, P(966, 546, 364, ts), P(966, 546, 54, tail)),
        stroke(18, shadow, capFlat, capRound, P(966, 546, 153, tail), P(966, 546, 54, tail)),
        // hour body and inlay, minute body and inlay
        stroke(24, black, capFlat, capTriangle, centre, P(cx, cy, 277, th)),
        stroke(18, inlay, capFlat, capFlat, P(cx, cy, 51, th), P(cx, cy, 153, th)),
        stroke(24, black, capFlat, capTriangle, centre, P(cx, cy, 364, tm)),
        stroke(18, inlay, capFlat, capFlat, P(cx, cy, 51, tm), P(cx, cy, 153, tm)),
        // second needle, counterweight, inlay
        stroke(6, black, capRound, capRound, P(cx, cy, 364, ts), P(cx, cy, 54, tail)),
        stroke(18, black, capFlat, capRound, P(cx, cy, 153, tail), P(cx, cy, 54, tail)),
        stroke(3, inlay, capFlat, capFlat, P(cx, cy, 51, ts), P(cx, cy, 153, ts)),
    };
    const auto lines = canvas.only("drawLine");
    // Asserted because the loop indexes expected by position and would read past its 11 entries on
    // a longer log.
    ASSERT_EQ(lines.size(), 11u);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        expectStroke(lines[i], expected[i]);
    }
    for (const auto& line : lines) EXPECT_EQ(line.target, canvas.only("createGraphics").at(0).object);

    const auto caps = canvas.only("fillEllipse");
    ASSERT_EQ(caps.size(), 2u);
    // Ellipses are recorded as left, top, width, height: 936 + 30 and 516 + 30 give the shadow
    // centre (966, 546), and 930, 510 give (960, 540).
    EXPECT_EQ(caps[0].args, (std::vector<double>{936, 516, 60, 60}));
    EXPECT_EQ(caps[0].brushColor, shadow);
    EXPECT_EQ(caps[1].args, (std::vector<double>{930, 510, 60, 60}));
    EXPECT_EQ(caps[1].brushColor, black);
    // This brush was created opaque black yet fills the first ellipse in the shadow colour, so the
    // pass recolours the brush it is handed.
    EXPECT_EQ(caps[0].object, RecordingCanvas::id(fillBrush));
    // All shadows first, the cap shadow after the hand shadows, the cap last.
    const int capShadow = canvas.indexOf("fillEllipse");
    int linesBefore = 0;
    for (int i = 0; i < capShadow; ++i) linesBefore += canvas.calls[i].op == "drawLine";
    EXPECT_EQ(linesBefore, 4);
    int linesAfterCap = 0;
    // Searching from one past the first ellipse finds the second, which is the cap itself.
    for (size_t i = canvas.indexOf("fillEllipse", capShadow + 1); i < canvas.calls.size(); ++i)
        linesAfterCap += canvas.calls[i].op == "drawLine";
    EXPECT_EQ(linesAfterCap, 0);
}

// The copy covers the whole frame surface, so hands drawn before it would be wiped out.
TEST_F(Hands, CopiesTheDialFirstAndReleasesItsOwnObjects) {
    run(at(10, 15, 30), SecondsNormal);
    const RecordedCall& copy = canvas.calls.at(0);
    EXPECT_EQ(copy.op, "copySurface");
    EXPECT_EQ(copy.target, frameSurfaceId);
    EXPECT_EQ(copy.object, dialSurfaceId);
    EXPECT_EQ(copy.args, (std::vector<double>{1920, 1080}));
    EXPECT_EQ(canvas.calls.at(1).op, "createGraphics");
    EXPECT_EQ(canvas.calls.at(1).target, frameSurfaceId);
    const size_t n = canvas.calls.size();
    EXPECT_EQ(canvas.calls[n - 1].op, "deleteGraphics");
    EXPECT_EQ(canvas.calls[n - 1].object, canvas.calls.at(1).object);
    EXPECT_EQ(canvas.live.size(), 1u) << "the frame cycle's brush remains";
    EXPECT_EQ(canvas.releaseErrors, "");
    EXPECT_EQ(canvas.count("setClip"), 0) << "a whole frame is not clipped";
}

// Five of the 11 strokes belong to the second hand: two shadows, needle, counterweight and inlay.
// Without them 6 remain, and the hour body moves from index 4 to index 2.
TEST_F(Hands, SecondsOffDrawsNoSecondHand) {
    run(at(10, 15, 30), SecondsOff);
    EXPECT_EQ(canvas.count("drawLine"), 6);
    for (const auto& line : canvas.only("drawLine")) EXPECT_NE(line.penWidth, 6.0f) << "no needle";
    EXPECT_EQ(canvas.count("fillEllipse"), 2);
}

// Normal mode turns 6 degrees a second, so 15 gives 90. SecondsFullBack runs the other way, 360 -
// 15 * 6 = 270, and stands at 360 for second 0. Mode 5 is expected to follow the backward rule
// too: 360 - 20 * 6 = 240.
TEST_F(Hands, NeedleDirectionByModeAndSecond) {
    struct Case {
        int32_t mode;
        int second;
        double degrees;  // of the tip
    } cases[] = {
        {SecondsNormal, 0, 0},      {SecondsNormal, 15, 90},     {SecondsFullBack, 15, 270},
        {SecondsFullBack, 45, 90},  {SecondsFullBack, 0, 360},   {5, 20, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.second);
        canvas.calls.clear();
        run(at(0, 0, c.second), c.mode);
        // Index 8 follows four shadows and the hour and minute bodies with their inlays. The
        // needle's first point is its tip.
        const auto needle = canvas.only("drawLine").at(8);
        const PointD tip = P(960, 540, 364, c.degrees * degToRad);
        EXPECT_FLOAT_EQ(static_cast<float>(needle.args[0]), static_cast<float>(tip.x));
        EXPECT_FLOAT_EQ(static_cast<float>(needle.args[1]), static_cast<float>(tip.y));
    }
}

TEST_F(Hands, MidnightInNormalModeAllPointUpWithTheTailDown) {
    run(at(0, 0, 0), SecondsNormal);
    const auto lines = canvas.only("drawLine");
    // These are the hour, minute and needle bodies. The needle is drawn tip first, so its tip is
    // in args[0] and args[1], where the other two have theirs in args[2] and args[3].
    for (int i : {4, 6, 8}) {
        EXPECT_FLOAT_EQ(static_cast<float>(lines[i].args[i == 8 ? 0 : 2]), 960.0f) << i;
    }
    EXPECT_FLOAT_EQ(static_cast<float>(lines[4].args[3]), 540.0f - 277);
    EXPECT_FLOAT_EQ(static_cast<float>(lines[6].args[3]), 540.0f - 364);
    EXPECT_FLOAT_EQ(static_cast<float>(lines[8].args[1]), 540.0f - 364);
    // The tail angle is 3.14, not pi, so its end is slightly off the vertical: 960 + 54 *
    // sin(3.14) is about 960.09.
    const PointD tailEnd = P(960, 540, 54, 3.14);
    EXPECT_FLOAT_EQ(static_cast<float>(lines[8].args[2]), static_cast<float>(tailEnd.x));
    EXPECT_FLOAT_EQ(static_cast<float>(lines[8].args[3]), static_cast<float>(tailEnd.y));
}

TEST_F(Hands, HourTwelveIsNotReducedToZero) {
    run(at(12, 0, 0), SecondsOff);
    // Twelve hours give 6.28, about 0.003 short of two pi, so the tip's x is 960 + 277 *
    // sin(6.28), about 959.12. Treating 12 as 0 would move the tip by almost a pixel.
    const PointD tip12 = P(960, 540, 277, 6.280000000000001);
    const auto hour = canvas.only("drawLine").at(2);
    EXPECT_FLOAT_EQ(static_cast<float>(hour.args[2]), static_cast<float>(tip12.x));
    canvas.calls.clear();
    run(at(0, 0, 0), SecondsOff);
    EXPECT_FLOAT_EQ(static_cast<float>(canvas.only("drawLine").at(2).args[2]), 960.0f);
    EXPECT_NE(static_cast<float>(tip12.x), 960.0f) << "6.28 is short of a full turn";
}

TEST_F(Hands, ShadowsAreSixPixelsOffAtEverySize) {
    // The surfaces are 640x480, 912x684 and 3840x2880; the shadow offset must not scale with them.
    for (int width : {640, 912, 3840}) {
        canvas.calls.clear();
        run(at(4, 40, 20), SecondsNormal, true, width, width * 3 / 4);
        const auto lines = canvas.only("drawLine");
        ASSERT_EQ(lines.size(), 11u);
        // Shadow strokes 0..3 match body strokes 4, 6, 8, 9 moved by (6, 6).
        const int bodies[4] = {4, 6, 8, 9};
        // The inlays, strokes 5, 7 and 10, cast no shadow and have no partner here.
        for (int i = 0; i < 4; ++i) {
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(lines[i].args[k], lines[bodies[i]].args[k] + 6, 1e-3) << width << " " << i << " " << k;
            EXPECT_FLOAT_EQ(lines[i].penWidth, lines[bodies[i]].penWidth);
        }
    }
}

// The hour does not matter, and the caption lasts from second 0 to 59 of minute 7. The rows
// 5:06:59 and 5:08:00 sit just outside both ends, and the last row is inside the minute with
// captionAllowed off.
TEST_F(Hands, CaptionOnlyInFullScreenDuringMinuteSeven) {
    struct Case {
        int hour, minute, second;
        bool captionAllowed;
        bool shown;
    } cases[] = {
        {0, 7, 0, true, true},   {0, 7, 59, true, true}, {13, 7, 30, true, true}, {23, 7, 59, true, true},
        {5, 6, 59, true, false}, {5, 8, 0, true, false}, {0, 7, 30, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << ":" << c.second << " " << c.captionAllowed);
        canvas.calls.clear();
        run(at(c.hour, c.minute, c.second), SecondsNormal, c.captionAllowed);
        ASSERT_EQ(canvas.count("drawText"), c.shown ? 1 : 0);
        if (!c.shown) continue;
        // Over everything, before the pass's own objects go.
        EXPECT_GT(canvas.indexOf("drawText"), canvas.indexOf("fillEllipse", canvas.indexOf("fillEllipse") + 1));
        EXPECT_LT(canvas.indexOf("drawText"), canvas.indexOf("deleteGraphics"));
        EXPECT_EQ(canvas.only("drawText").at(0).target, frameSurfaceId);
        EXPECT_FALSE(canvas.only("drawText").at(0).clipped) << "a whole frame is not clipped";
    }
}

// A pass over part of the frame clips the caption to its rectangles as it
// clips the graphics: the text is drawn with them, not through the graphics.
TEST_F(Hands, APartialPassGivesTheCaptionItsRectangles) {
    // Set up by hand because run passes a single rectangle over the whole surface.
    fillBrush = canvas.createSolidFill(0xFF000000);
    canvas.clear();
    g = computeFrameGeometry(1920, 1080, 0x00112233);
    // As x, y, width, height, these meet at x = 1800 and share rows 10 to 20. A clip reduced to
    // their common bounds, 1700, 0, 220, 40, would not match the list expected below.
    const IntRect rects[2] = {{1700, 0, 100, 20}, {1800, 10, 120, 30}};
    const FramePass pass{RecordingCanvas::surface(dialSurfaceId), RecordingCanvas::surface(frameSurfaceId),
                         fillBrush, true, "https://home.example", rects, 2};
    drawFramePass(canvas, pass, g, framePicture(g, at(13, 7, 30), SecondsNormal, true));
    const auto texts = canvas.only("drawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].clipped);
    // The clip is recorded flat, four numbers per rectangle in the order given. Matching the
    // graphics clip means text and hands are cut alike.
    EXPECT_EQ(texts[0].clip, canvas.only("setClip").at(0).args);
    EXPECT_EQ(texts[0].clip, (std::vector<double>{1700, 0, 100, 20, 1800, 10, 120, 30}));
}

// The kept start's pictures over every minute of 12 hours, at a few sizes:
// within the surface, in rows of their own, each as wide as every shadow
// reaches within its rows (no side cuts one), together holding every row
// the shadows cross, and no larger than one picture over both shadows'
// bounds. Two pictures where the hands slant, one where they stand upright.
TEST(KeptStartAreas, HoldTheShadowsUncutInNoMoreThanTheirUnion) {
    int one = 0, two = 0;
    for (const auto& size : {std::pair<int, int>{800, 600}, {1920, 1080}, {1080, 1920}}) {
        const IntRect surface{0, 0, size.first, size.second};
        const FrameGeometry g = computeFrameGeometry(size.first, size.second, 0);
        // Twelve hours hold 720 minutes; m = 75 becomes 1:15.
        for (int m = 0; m < 720; ++m) {
            const ClockTime time{2026, 3, 3, 4, static_cast<uint16_t>(m / 60), static_cast<uint16_t>(m % 60), 0, 0};
            const FramePicture picture = framePicture(g, time, SecondsNormal, false);
            // Seconds are on in the picture, yet exactly two shadow items are expected back.
            const FramePicture shadows = keptStartItems(picture);
            const StartAreas kept = keptStartAreas(g, picture);
            SCOPED_TRACE(testing::Message() << size.first << "x" << size.second << " at " << m / 60 << ":" << m % 60);
            ASSERT_GE(kept.count, 1);
            ASSERT_LE(kept.count, maxStartPictures);
            ASSERT_EQ(shadows.count, 2);
            IntRect bounds{0, 0, 0, 0};
            for (int i = 0; i < shadows.count; ++i) bounds = unionRect(bounds, shadows.items[i].bounds);
            // Clipped like the areas themselves; otherwise parts of the shadows off the surface
            // would loosen the size limit checked below.
            bounds = intersectRect(bounds, surface);
            long long pixels = 0;
            for (int a = 0; a < kept.count; ++a) {
                const IntRect& area = kept.areas[a];
                EXPECT_TRUE(containsRect(surface, area));
                pixels += static_cast<long long>(area.width) * area.height;
                // Starting after a checks each pair once. Pictures may touch: one ending at row
                // 300 and another starting there passes.
                for (int b = a + 1; b < kept.count; ++b) {
                    const IntRect& other = kept.areas[b];
                    EXPECT_TRUE(area.y + area.height <= other.y || other.y + other.height <= area.y);
                }
                for (int i = 0; i < shadows.count; ++i)
                    EXPECT_TRUE(containsRect(area, itemWithinRows(shadows.items[i], area.y, area.y + area.height)))
                        << "shadow " << i << " cut by picture " << a;
            }
            // The rows were found disjoint above, so overlaps can be added without counting a row
            // twice. A shadow in rows 100 to 400 with pictures in 90 to 250 and 250 to 410 gets
            // 150 + 150 = 300, its full height. The max with 0 drops pictures wholly above or
            // below it.
            for (int i = 0; i < shadows.count; ++i) {
                const IntRect rows = intersectRect(shadows.items[i].bounds, surface);
                int covered = 0;
                for (int a = 0; a < kept.count; ++a)
                    covered += (std::max)(0, (std::min)(rows.y + rows.height, kept.areas[a].y + kept.areas[a].height) -
                                                 (std::max)(rows.y, kept.areas[a].y));
                EXPECT_EQ(covered, rows.height) << "rows of shadow " << i;
            }
            EXPECT_LE(pixels, static_cast<long long>(bounds.width) * bounds.height);
            (kept.count == 1 ? one : two) += 1;
        }
    }
    // Both outcomes must occur somewhere in the sweep; without this, code that returned one
    // picture for every time could still pass.
    EXPECT_GT(one, 0);
    EXPECT_GT(two, 0);
}

}  // namespace
