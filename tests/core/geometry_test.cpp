#include "core/picture/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/settings/saver_settings.h"

namespace {

struct GeometryRow {
    int width, height;
    int centerX, centerY, dialRadius, strokeUnit;
    double numeralScale;  // 0: not worked out for this size
    int tickBase, tickOuter, tickInner, numeralRadius, numeralFontHeight;  // -1: not worked out
    int hourHand, minuteHand, capRadius;
};

// The worked rows; -1 and 0 mark values not given for a size and checked
// against the formulas elsewhere.
const GeometryRow rows[] = {
    {1920, 1080, 960, 540, 513, 3, 3.00390625, 446, 423, 410, 297, 120, 277, 364, 30},
    {1366, 768, 683, 384, 364, 2, 0, -1, -1, -1, -1, -1, -1, -1, 20},
    {1023, 767, 511, 383, 363, 2, 0, -1, -1, -1, -1, -1, -1, -1, 20},
    {640, 480, 320, 240, 228, 1, 0, -1, -1, -1, -1, -1, -1, -1, 10},
    {912, 672, 456, 336, 319, 2, 2.246875, -1, 263, 254, 185, 89, -1, -1, 20},
};

TEST(Geometry, WorkedRows) {
    for (const GeometryRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height);
        const FrameGeometry g = computeFrameGeometry(row.width, row.height, 0xC8C8C8);
        const DialGeometry d = computeDialGeometry(g);
        EXPECT_EQ(g.surfaceWidth, row.width);
        EXPECT_EQ(g.surfaceHeight, row.height);
        EXPECT_EQ(g.centerX, row.centerX);
        EXPECT_EQ(g.centerY, row.centerY);
        EXPECT_EQ(g.dialRadius, row.dialRadius);
        EXPECT_EQ(g.strokeUnit, row.strokeUnit);
        EXPECT_EQ(g.capRadius, row.capRadius);
        if (row.numeralScale != 0) {
            EXPECT_DOUBLE_EQ(g.numeralScale, row.numeralScale);
        }
        if (row.tickBase >= 0) {
            EXPECT_EQ(g.tickBaseRadius, row.tickBase);
        }
        if (row.tickOuter >= 0) {
            EXPECT_EQ(d.tickOuterRadius, row.tickOuter);
        }
        if (row.tickInner >= 0) {
            EXPECT_EQ(d.tickInnerRadius, row.tickInner);
        }
        if (row.numeralRadius >= 0) {
            EXPECT_EQ(d.numeralRadius, row.numeralRadius);
        }
        if (row.numeralFontHeight >= 0) {
            EXPECT_EQ(d.numeralFontHeight, row.numeralFontHeight);
        }
        if (row.hourHand >= 0) {
            EXPECT_EQ(g.hourHandLength, row.hourHand);
        }
        if (row.minuteHand >= 0) {
            EXPECT_EQ(g.minuteHandLength, row.minuteHand);
        }
    }
}

// The radii run from the outside in. The first equals the face radius, 513, and the tick base
// radius of 446 for this size falls between the last two, 451 and 441.
TEST(Geometry, BezelRadiiAt1920x1080) {
    const DialGeometry d = computeDialGeometry(computeFrameGeometry(1920, 1080, 0));
    EXPECT_EQ(d.bezelRadius[0], 513);
    EXPECT_EQ(d.bezelRadius[1], 505);
    EXPECT_EQ(d.bezelRadius[2], 451);
    EXPECT_EQ(d.bezelRadius[3], 441);
}

TEST(Geometry, StrokeUnitStepsAtRadius256And512) {
    // dialRadius = trunc(0.95 * min half side); pick half sides around the steps.
    struct Case {
        int height;
        int dialRadius;
        int strokeUnit;
    } cases[] = {{536, 254, 1}, {538, 255, 1}, {540, 256, 2}, {1076, 511, 2}, {1078, 512, 3}};
    for (const Case& c : cases) {
        const FrameGeometry g = computeFrameGeometry(4000, c.height, 0);
        EXPECT_EQ(g.dialRadius, c.dialRadius) << c.height;
        EXPECT_EQ(g.strokeUnit, c.strokeUnit) << c.height;
    }
}

// The setting keeps red in its lowest byte, while the result has it above green and blue. So
// 0x00112233, with red 0x33, green 0x22 and blue 0x11, becomes 0xFF332211. The grey C8C8C8 reads
// the same both ways and can't show a missing swap, which is why an uneven colour is tested too.
TEST(Geometry, MarkerArgbSwapsRedAndBlueAndIsOpaque) {
    EXPECT_EQ(markerArgbFromColor(0x00C8C8C8), 0xFFC8C8C8u);
    EXPECT_EQ(markerArgbFromColor(0x00112233), 0xFF332211u);
    EXPECT_EQ(markerArgbFromColor(0xAB0000FF), 0xFFFF0000u) << "the top byte is ignored";
    EXPECT_EQ(markerArgbFromColor(0), 0xFF000000u);
    EXPECT_EQ(computeFrameGeometry(640, 480, 0x00112233).markerArgb, 0xFF332211u);
}

// The scale is 768 divided by the shorter side, fraction dropped, and at least 1 for a real
// window: 768 / 112 gives 6, while 768 / 769 would give 0 and is raised to 1. A side of zero or
// less gives 0, so a caller must be ready for a scale of 0.
TEST(Geometry, PreviewScale) {
    struct Case {
        int width, height, scale;
    } cases[] = {
        {152, 112, 6}, {112, 152, 6}, {768, 1000, 1}, {769, 800, 1}, {2000, 1500, 1},
        {1, 1, 768},   {0, 112, 0},   {152, 0, 0},    {0, 0, 0},      {-5, 100, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(previewScaleFor(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

// Window size, host and mode to the pictures' size. The Windows rows keep
// the whole-number enlargement wherever it fits the bound; the Linux rows
// bring the shorter side to 768 at any factor, of the whole window where
// that fits the bound, else of its dial's square alone. No picture passes
// 4096 on a side (and so 16 M pixels) unless its window already does.
TEST(Geometry, ComposedPictureSize) {
    struct Case {
        int width, height;
        PictureEnlargement host;
        bool preview;
        int composedWidth, composedHeight;
    } cases[] = {
        // The Windows saver's monitors: always the window's own size.
        {1920, 1080, PictureEnlargement::PreviewByWholeFactor, false, 1920, 1080},
        {640, 480, PictureEnlargement::PreviewByWholeFactor, false, 640, 480},
        {1, 200, PictureEnlargement::PreviewByWholeFactor, false, 1, 200},
        {7680, 4320, PictureEnlargement::PreviewByWholeFactor, false, 7680, 4320},
        {0, 300, PictureEnlargement::PreviewByWholeFactor, false, 0, 300},
        // The Windows preview: today's pictures where they fit.
        {152, 112, PictureEnlargement::PreviewByWholeFactor, true, 912, 672},
        {112, 152, PictureEnlargement::PreviewByWholeFactor, true, 672, 912},
        {200, 150, PictureEnlargement::PreviewByWholeFactor, true, 1000, 750},
        {400, 300, PictureEnlargement::PreviewByWholeFactor, true, 800, 600},  // 768 / 300 = 2
        {500, 400, PictureEnlargement::PreviewByWholeFactor, true, 500, 400},
        {1000, 800, PictureEnlargement::PreviewByWholeFactor, true, 1000, 800},
        {1, 1, PictureEnlargement::PreviewByWholeFactor, true, 768, 768},
        {4096, 1, PictureEnlargement::PreviewByWholeFactor, true, 4096, 1},  // 768 x would be 3 M wide; 1 x fits
        {1365, 3, PictureEnlargement::PreviewByWholeFactor, true, 4095, 9},   // 256 x capped to 3 x
        // The thin previews that asked for gigabytes: the largest whole
        // factor within 4096.
        {1, 200, PictureEnlargement::PreviewByWholeFactor, true, 20, 4000},
        {2000, 3, PictureEnlargement::PreviewByWholeFactor, true, 4000, 6},
        {3, 2000, PictureEnlargement::PreviewByWholeFactor, true, 6, 4000},
        {5000, 3, PictureEnlargement::PreviewByWholeFactor, true, 5000, 3},  // wider than the bound already
        {0, 112, PictureEnlargement::PreviewByWholeFactor, true, 0, 0},
        {152, 0, PictureEnlargement::PreviewByWholeFactor, true, 0, 0},
        {-5, 100, PictureEnlargement::PreviewByWholeFactor, true, 0, 0},
        // Linux: the shorter side to 768, the longer to the nearest pixel.
        {152, 112, PictureEnlargement::ToShorterSide, true, 1042, 768},    // 1042.29
        {112, 152, PictureEnlargement::ToShorterSide, false, 768, 1042},
        {400, 300, PictureEnlargement::ToShorterSide, true, 1024, 768},
        {640, 480, PictureEnlargement::ToShorterSide, false, 1024, 768},
        {500, 400, PictureEnlargement::ToShorterSide, true, 960, 768},
        {767, 767, PictureEnlargement::ToShorterSide, false, 768, 768},
        {1366, 767, PictureEnlargement::ToShorterSide, false, 1368, 768},  // 1367.78
        {3, 7, PictureEnlargement::ToShorterSide, true, 768, 1792},
        {2, 3, PictureEnlargement::ToShorterSide, true, 768, 1152},
        {3, 2, PictureEnlargement::ToShorterSide, true, 1152, 768},
        {7, 3, PictureEnlargement::ToShorterSide, true, 1792, 768},
        {300, 100, PictureEnlargement::ToShorterSide, true, 2304, 768},
        {1000, 188, PictureEnlargement::ToShorterSide, true, 4085, 768},   // 4085.1
        {800, 150, PictureEnlargement::ToShorterSide, true, 4096, 768},    // the bound exactly
        {150, 800, PictureEnlargement::ToShorterSide, false, 768, 4096},
        {1, 1, PictureEnlargement::ToShorterSide, true, 768, 768},
        // The thin and wide windows, whose whole enlargement would pass the
        // bound: the dial's square, as a square window's.
        {801, 150, PictureEnlargement::ToShorterSide, true, 768, 768},     // 4100.6
        {1000, 187, PictureEnlargement::ToShorterSide, true, 768, 768},    // 4106.95
        {1000, 50, PictureEnlargement::ToShorterSide, false, 768, 768},
        {4000, 50, PictureEnlargement::ToShorterSide, true, 768, 768},
        {50, 1000, PictureEnlargement::ToShorterSide, true, 768, 768},
        {1, 200, PictureEnlargement::ToShorterSide, true, 768, 768},
        {2000, 3, PictureEnlargement::ToShorterSide, true, 768, 768},
        {200, 3, PictureEnlargement::ToShorterSide, true, 768, 768},
        {1, 5000, PictureEnlargement::ToShorterSide, true, 768, 768},      // longer than the bound already
        {4096, 700, PictureEnlargement::ToShorterSide, false, 768, 768},
        {5000, 767, PictureEnlargement::ToShorterSide, false, 768, 768},
        // At 768 and above: the window's own size, on every host.
        {768, 768, PictureEnlargement::ToShorterSide, true, 768, 768},
        {1920, 1080, PictureEnlargement::ToShorterSide, false, 1920, 1080},
        {1080, 1920, PictureEnlargement::ToShorterSide, false, 1080, 1920},
        {7680, 4320, PictureEnlargement::ToShorterSide, false, 7680, 4320},
        {0, 0, PictureEnlargement::ToShorterSide, false, 0, 0},
        {0, 300, PictureEnlargement::ToShorterSide, true, 0, 0},
        {-1, 300, PictureEnlargement::ToShorterSide, false, 0, 0},
    };
    for (const Case& c : cases) {
        const PictureSize size = composedPictureSize(c.width, c.height, c.host, c.preview);
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                 (c.host == PictureEnlargement::PreviewByWholeFactor ? " Windows" : " Linux") +
                                 (c.preview ? " preview" : "");
        EXPECT_EQ(size.width, c.composedWidth) << what;
        EXPECT_EQ(size.height, c.composedHeight) << what;
    }
}

// Every window of a range of sizes: the pictures hold the window, or on
// Linux its dial's square; they fit the bound unless what they hold passes
// it already, never shrink below it, keep its proportion to within a
// pixel, and on Linux always reach 768 on the shorter side.
TEST(Geometry, ComposedPicturesStayWithinTheBound) {
    const int sides[] = {1, 2, 3, 7, 100, 112, 152, 187, 200, 384, 385, 500, 767, 768, 769, 1080, 2000, 4096, 4097, 6000};
    for (const PictureEnlargement host : {PictureEnlargement::PreviewByWholeFactor, PictureEnlargement::ToShorterSide}) {
        for (const int w : sides) {
            for (const int h : sides) {
                const PictureSize size = composedPictureSize(w, h, host, true);
                const bool square = picturesHoldDialSquare(w, h, host);
                const std::string what = std::to_string(w) + "x" + std::to_string(h);
                // What the pictures hold.
                const int heldWidth = square ? (std::min)(w, h) : w;
                const int heldHeight = square ? (std::min)(w, h) : h;
                EXPECT_GE(size.width, heldWidth) << what;
                EXPECT_GE(size.height, heldHeight) << what;
                if (heldWidth <= pictureMaxSide && heldHeight <= pictureMaxSide) {
                    EXPECT_LE(size.width, pictureMaxSide) << what;
                    EXPECT_LE(size.height, pictureMaxSide) << what;
                    EXPECT_LE(static_cast<long long>(size.width) * size.height, pictureMaxPixels) << what;
                }
                // The proportion, to within the half pixel of rounding one side.
                const long long skew = static_cast<long long>(size.width) * heldHeight -
                                       static_cast<long long>(size.height) * heldWidth;
                EXPECT_LE(2 * std::llabs(skew), (std::max)(heldWidth, heldHeight)) << what;
                if (host == PictureEnlargement::PreviewByWholeFactor) {
                    EXPECT_FALSE(square) << what << ": a Windows preview holds its whole window";
                    EXPECT_EQ(size.width % w, 0) << what << ": a whole factor";
                    EXPECT_EQ(size.width / w, size.height / h) << what;
                } else {
                    EXPECT_GE((std::min)(size.width, size.height), pictureShorterSide)
                        << what << ": the dial is laid out as at 768 or more";
                }
            }
        }
    }
}

// The square a thin or wide window's pictures hold: its shorter side,
// centred, where the whole window's dial is; only on Linux, and only where
// the whole window enlarged would pass the bound.
TEST(Geometry, TheDialSquareOfThinAndWideWindows) {
    struct Case {
        int width, height;
        PictureEnlargement host;
        bool square;
        IntRect place;  // dialSquareOf
    } cases[] = {
        {1000, 50, PictureEnlargement::ToShorterSide, true, {475, 0, 50, 50}},
        {4000, 50, PictureEnlargement::ToShorterSide, true, {1975, 0, 50, 50}},
        {50, 1000, PictureEnlargement::ToShorterSide, true, {0, 475, 50, 50}},
        {1001, 50, PictureEnlargement::ToShorterSide, true, {475, 0, 50, 50}},  // the odd pixel on the right
        {1000, 51, PictureEnlargement::ToShorterSide, true, {474, 0, 51, 51}},
        {1, 200, PictureEnlargement::ToShorterSide, true, {0, 99, 1, 1}},
        {5000, 700, PictureEnlargement::ToShorterSide, true, {2150, 0, 700, 700}},
        {1000, 50, PictureEnlargement::PreviewByWholeFactor, false, {475, 0, 50, 50}},  // the Windows preview keeps its rule
        {801, 150, PictureEnlargement::ToShorterSide, true, {325, 0, 150, 150}},
        {800, 150, PictureEnlargement::ToShorterSide, false, {325, 0, 150, 150}},  // enlarged whole: 4096 x 768
        {50, 50, PictureEnlargement::ToShorterSide, false, {0, 0, 50, 50}},
        {5000, 768, PictureEnlargement::ToShorterSide, false, {2116, 0, 768, 768}},  // at its own size
        {0, 50, PictureEnlargement::ToShorterSide, false, {0, 25, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                 (c.host == PictureEnlargement::PreviewByWholeFactor ? " Windows" : " Linux");
        EXPECT_EQ(picturesHoldDialSquare(c.width, c.height, c.host), c.square) << what;
        const IntRect place = dialSquareOf(c.width, c.height);
        EXPECT_EQ(place.x, c.place.x) << what;
        EXPECT_EQ(place.y, c.place.y) << what;
        EXPECT_EQ(place.width, c.place.width) << what;
        EXPECT_EQ(place.height, c.place.height) << what;
    }
}

// The pictures depend on this rounded pi, so a more exact constant would move points. At 180
// degrees the sine of 3.14 is about 0.00159, and over a radius of 423 that puts the bottom tick
// 0.67 of a pixel to the right.
TEST(Geometry, DegToRadUsesThreePointOneFour) {
    EXPECT_DOUBLE_EQ(degToRad, 0.017444444444444446);
    EXPECT_DOUBLE_EQ(degreesToAngle(180), 3.14);
    EXPECT_DOUBLE_EQ(degreesToAngle(360), 6.28);
    // The bottom tick lands a fraction right of the centre line.
    EXPECT_NEAR(pointAt(960, 540, 423, degreesToAngle(180)).x, 960.67, 0.01);
}

// The x grows with the sine and the y shrinks with the cosine, as y runs downwards on the picture.
TEST(Geometry, PointAtRunsClockwiseFromTwelve) {
    const PointD top = pointAt(100, 100, 50, 0.0);
    EXPECT_DOUBLE_EQ(top.x, 100);
    EXPECT_DOUBLE_EQ(top.y, 50);
    // Uses the true quarter turn. The 3.14-based 90 degrees would miss y = 100 by about 0.04, far
    // outside the tolerance.
    const PointD right = pointAt(100, 100, 50, std::acos(-1.0) / 2);
    EXPECT_NEAR(right.x, 150, 1e-9);
    EXPECT_NEAR(right.y, 100, 1e-9);
}

// Builds a time on a fixed date for the angle tests. The casts are needed because brace
// initialisation refuses to narrow an int variable to 16 bits.
ClockTime at(int hour, int minute, int second) {
    return ClockTime{2026, 3, 3, 4, static_cast<uint16_t>(hour), static_cast<uint16_t>(minute),
                     static_cast<uint16_t>(second), 0};
}

// Twelve o'clock is kept as a full turn of 360 degrees, not wrapped to 0, while hours from 13 on
// drop twelve. As 6.28 is slightly less than a true turn, the hand at 12:00 stands a hair before
// its place at 0:00.
TEST(Geometry, HourAngleKeepsTwelveAndZeroApart) {
    EXPECT_DOUBLE_EQ(hourAngle(at(0, 0, 0)), 0.0);
    EXPECT_DOUBLE_EQ(hourAngle(at(12, 0, 0)), 6.280000000000001);
    EXPECT_DOUBLE_EQ(hourAngle(at(13, 0, 0)), hourAngle(at(1, 0, 0)));
    EXPECT_DOUBLE_EQ(hourAngle(at(23, 30, 0)), hourAngle(at(11, 30, 0)));
    EXPECT_DOUBLE_EQ(hourAngle(at(3, 0, 0)), 90 * degToRad);
    // Three hours at 30 degrees plus half a degree for each of 30 minutes make 105.
    EXPECT_DOUBLE_EQ(hourAngle(at(3, 30, 59)), 105 * degToRad) << "the seconds do not move it";
}

TEST(Geometry, MinuteAngleIgnoresSeconds) {
    EXPECT_DOUBLE_EQ(minuteAngle(at(10, 15, 0)), 90 * degToRad);
    EXPECT_DOUBLE_EQ(minuteAngle(at(10, 15, 59)), 90 * degToRad);
    EXPECT_DOUBLE_EQ(minuteAngle(at(10, 0, 30)), 0.0);
}

// Only SecondsNormal shows the second as it is; any other mode value, even an unknown 7 or -1,
// counts back as 60 - second. Second 0 therefore shows as 60, not 0, and code that takes a shown
// second must accept 60.
TEST(Geometry, ShownSecondByMode) {
    struct Case {
        int32_t mode;
        int second;
        int shown;
    } cases[] = {
        {SecondsNormal, 0, 0},   {SecondsNormal, 15, 15},   {SecondsNormal, 59, 59}, {SecondsFullBack, 0, 60},
        {SecondsFullBack, 15, 45}, {SecondsFullBack, 45, 15}, {7, 10, 50},            {-1, 1, 59},
    };
    for (const Case& c : cases) EXPECT_EQ(shownSecond(at(1, 2, c.second), c.mode), c.shown) << c.mode << "/" << c.second;
    EXPECT_DOUBLE_EQ(secondAngle(60), 360 * degToRad) << "FullBack at 0 s";
    EXPECT_DOUBLE_EQ(secondAngle(shownSecond(at(1, 2, 45), SecondsFullBack)), 90 * degToRad)
        << "FullBack at 45 s points to 3 o'clock";
}

// The tail points half a turn from the hand, brought back by 6.28 once the sum goes past it. At
// second 45 that is 4.71 + 3.14 - 6.28 = 1.57, a quarter turn. The loop runs to 60 because
// counting back can show that value.
TEST(Geometry, TailWrapsFromSecondThirty) {
    for (int s = 0; s <= 60; ++s) {
        const double theta = secondAngle(s);
        const double tail = tailAngle(theta);
        if (s >= 30) EXPECT_DOUBLE_EQ(tail, theta + 3.14 - 6.28) << s;
        else EXPECT_DOUBLE_EQ(tail, theta + 3.14) << s;
    }
    // Shows why the wrap already starts at 30: rounding puts the sum just above 6.28, so the tail
    // comes out near 0 and not as a full turn.
    EXPECT_DOUBLE_EQ(secondAngle(30) + 3.14, 6.280000000000001);
    EXPECT_DOUBLE_EQ(tailAngle(0.0), 3.14);
}

}  // namespace
