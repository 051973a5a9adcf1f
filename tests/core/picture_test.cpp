/*
 * Checks the list of items that makes up one frame of the clock, and the things that follow from
 * that list. First the list itself is compared with the expected parts for a time and a seconds
 * mode, then the calls recorded while a frame is composed are matched against it item by item.
 * Next, a clock is run second by second and the region of each tick is held against the pictures
 * before and after it. Last, a table of hand-worked cases tests whether an item's outline meets a
 * rectangle. The expected values lean on one another: the drawing and region tests take
 * framePicture's items as given, so a failure in the order test is best looked at first.
 */
#include "core/picture/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/planned_clock.h"
#include "common/recording_canvas.h"
#include "core/picture/damage.h"
#include "core/settings/saver_settings.h"

namespace {

// The date and the milliseconds are fixed, so two times made here differ only in hour, minute and
// second.
ClockTime at(int hour, int minute, int second) {
    return ClockTime{2026, 3, 3, 4, static_cast<uint16_t>(hour), static_cast<uint16_t>(minute),
                     static_cast<uint16_t>(second), 0};
}

using P = PicturePart;

// One rectangle around what a tick changes, the way a host without bands
// would repaint: within the same minute the two frames' second hands, else
// all their hands, shadows and caps; clamped to the surface.
IntRect changedHandsBox(const FramePicture& before, const FramePicture& after, const FrameGeometry& g,
                        bool sameMinute) {
    IntRect box{0, 0, 0, 0};
    for (const FramePicture* picture : {&before, &after})
        for (int i = 0; i < picture->count; ++i) {
            const PicturePart part = picture->items[i].part;
            // The dial spans the surface, so counting it would make the box the whole surface and
            // the comparison with the bands worthless.
            if (part == P::Dial || part == P::Caption) continue;
            if (sameMinute && part != P::Second && part != P::SecondShadow) continue;
            box = unionRect(box, picture->items[i].bounds);
        }
    return clampToSurface(box, g.surfaceWidth, g.surfaceHeight);
}

// All shadows come before the first hand, so no shadow is painted over a hand, and the cap covers
// the hands where they meet. Switching the seconds off takes out two shadows and three strokes,
// from 14 items to 9. The two rows at 10:07 differ in whether a caption is allowed, and only the
// one that allows it ends with a caption.
TEST(Picture, ItemsInDrawingOrder) {
    const FrameGeometry g = computeFrameGeometry(1920, 1080, 0x00112233);
    struct Case {
        int32_t mode;
        bool captionAllowed;
        ClockTime time;
        std::vector<PicturePart> parts;
    } cases[] = {
        {SecondsNormal, true, at(10, 15, 30),
         {P::Dial, P::HourShadow, P::MinuteShadow, P::SecondShadow, P::SecondShadow, P::CapShadow, P::Hour, P::Hour,
          P::Minute, P::Minute, P::Second, P::Second, P::Second, P::Cap}},
        {SecondsOff, true, at(10, 15, 30),
         {P::Dial, P::HourShadow, P::MinuteShadow, P::CapShadow, P::Hour, P::Hour, P::Minute, P::Minute, P::Cap}},
        {SecondsFullBack, true, at(10, 7, 30),
         {P::Dial, P::HourShadow, P::MinuteShadow, P::SecondShadow, P::SecondShadow, P::CapShadow, P::Hour, P::Hour,
          P::Minute, P::Minute, P::Second, P::Second, P::Second, P::Cap, P::Caption}},
        {SecondsNormal, false, at(10, 7, 30),
         {P::Dial, P::HourShadow, P::MinuteShadow, P::SecondShadow, P::SecondShadow, P::CapShadow, P::Hour, P::Hour,
          P::Minute, P::Minute, P::Second, P::Second, P::Second, P::Cap}},
    };
    for (const Case& c : cases) {
        const FramePicture picture = framePicture(g, c.time, c.mode, c.captionAllowed);
        // Stops the test on a wrong count, since the loop below would otherwise read past the end
        // of c.parts.
        ASSERT_EQ(picture.count, static_cast<int>(c.parts.size()));
        for (int i = 0; i < picture.count; ++i) EXPECT_EQ(picture.items[i].part, c.parts[i]) << i;
        EXPECT_EQ(picture.items[0].shape, ItemShape::Layer);
        EXPECT_EQ(picture.items[0].bounds.width, 1920);
        if (c.parts.back() == P::Caption) {
            EXPECT_EQ(picture.items[picture.count - 1].bounds.height, 40);
            EXPECT_EQ(picture.items[picture.count - 1].bounds.width, 1920);
        }
    }
}

// What a frame's composition asks the drawing layer for is its plan's
// list, item by item: every line its stroke with its pen, every ellipse its
// disc; and the plan's list is framePicture's for its time.
TEST(Picture, TheDrawnCallsAreTheList) {
    for (const int32_t mode : {SecondsNormal, SecondsFullBack, SecondsOff}) {
        // The last time, 3:07:45, is the one that brings a caption; the others are a quarter past,
        // midnight and the last second of the day.
        for (const ClockTime& time : {at(10, 15, 30), at(0, 0, 0), at(23, 59, 59), at(3, 7, 45)}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " " << time.hour << ":" << time.minute);
            PlannedClock planned(1366, 768, mode);
            const FramePlan plan = planned.plan(time, true);
            const FrameGeometry& g = plan.geometry;
            RecordingCanvas canvas;
            ASSERT_TRUE(composeFrame(canvas, planned.clock, plan, RecordingCanvas::surface(8),
                                     plan.region.rects.data(), static_cast<int>(plan.region.rects.size())));
            const FramePicture picture = framePicture(g, time, mode, true);
            ASSERT_EQ(plan.picture.count, picture.count);
            for (int i = 0; i < picture.count; ++i) EXPECT_TRUE(sameItem(plan.picture.items[i], picture.items[i])) << i;
            const auto lines = canvas.only("drawLine");
            const auto discs = canvas.only("fillEllipse");
            // Lines and ellipses are recorded as two separate lists, so each has its own position
            // that moves on only when an item of its shape is met. The order is thus checked among
            // the lines and among the ellipses, not between the two.
            size_t line = 0, disc = 0;
            for (int i = 0; i < picture.count; ++i) {
                const PictureItem& item = picture.items[i];
                if (item.shape == ItemShape::Stroke) {
                    ASSERT_LT(line, lines.size());
                    const RecordedCall& call = lines[line++];
                    EXPECT_EQ(call.args, (std::vector<double>{item.stroke.x1, item.stroke.y1, item.stroke.x2,
                                                               item.stroke.y2}));
                    EXPECT_EQ(call.penWidth, static_cast<float>(item.stroke.width));
                    EXPECT_EQ(call.penColor, item.stroke.argb);
                    EXPECT_EQ(call.startCap, static_cast<int>(item.stroke.startCap));
                    EXPECT_EQ(call.endCap, static_cast<int>(item.stroke.endCap));
                } else if (item.shape == ItemShape::Disc) {
                    ASSERT_LT(disc, discs.size());
                    const RecordedCall& call = discs[disc++];
                    EXPECT_EQ(call.args, (std::vector<double>{double(item.disc.box.x), double(item.disc.box.y),
                                                               double(item.disc.box.width),
                                                               double(item.disc.box.height)}));
                    EXPECT_EQ(call.brushColor, item.disc.argb);
                }
            }
            // Each position must have reached the end of its list: a line or ellipse drawn without
            // an item in the picture would leave it short.
            EXPECT_EQ(line, lines.size());
            EXPECT_EQ(disc, discs.size());
            EXPECT_EQ(canvas.count("drawText"), time.minute == 7 ? 1 : 0);
        }
    }
}

// The bands of a tick: disjoint rectangles, banded as regions are, inside
// the surface, holding every point of every changed stroke with the margin,
// and much less than the bounding box of the two frames' hands.
TEST(Picture, TickRegionsAreBandsAroundWhatChanged) {
    // Summed over all sizes, modes and ticks and compared once at the end. The sums need 64 bits:
    // a box as large as the 3840x2160 surface has 8,294,400 pixels, and 149 of them in each of
    // three modes come to about 3.7 billion.
    long long regionPixels = 0, boxPixels = 0;
    for (const auto& size : {std::pair<int, int>{1920, 1080}, std::pair<int, int>{3840, 2160},
                             std::pair<int, int>{800, 600}, std::pair<int, int>{13, 7}}) {
        const FrameGeometry g = computeFrameGeometry(size.first, size.second, 0x00C8C8C8);
        for (const int32_t mode : {SecondsNormal, SecondsFullBack, SecondsOff}) {
            PlannedClock planned(size.first, size.second, mode);
            // A reference into the planned clock, not a copy: what it shows changes with each
            // tick.
            const SentFrame& state = planned.clock.sent;
            for (int s = 0; s < 150; ++s) {
                // Runs from 10:09:30 to 10:11:59, so the minute changes twice, at s = 30 and s =
                // 90, and the other ticks move within a minute.
                const int clock = 10 * 3600 + 9 * 60 + 30 + s;
                const ClockTime time = at(clock / 3600, clock / 60 % 60, clock % 60);
                SCOPED_TRACE(testing::Message() << size.first << "x" << size.second << " mode " << mode << " s " << s);
                // Copied before the tick, because state refers to the record that the tick brings
                // up to date; a reference here would compare the new picture with itself.
                const FramePicture before = state.picture;
                const bool had = state.any;
                const DamageRegion region = planned.tick(time, false);
                for (size_t i = 0; i < region.rects.size(); ++i) {
                    const IntRect& r = region.rects[i];
                    ASSERT_FALSE(isEmptyRect(r));
                    ASSERT_TRUE(containsRect(IntRect{0, 0, size.first, size.second}, r));
                    for (size_t j = 0; j < i; ++j) {
                        const IntRect& q = region.rects[j];
                        ASSERT_TRUE(isEmptyRect(intersectRect(r, q)));
                        // Banded: a later rectangle starts in the same band
                        // further right, or below it.
                        ASSERT_TRUE((q.y == r.y && q.height == r.height && q.x + q.width <= r.x) ||
                                    q.y + q.height <= r.y);
                    }
                }
                // The first tick has no earlier picture to compare with, so only the shape of its
                // region is checked.
                if (!had) continue;
                // Every point of a changed stroke, a margin around it.
                const FramePicture& after = state.picture;
                regionPixels += regionArea(region);
                // The last argument asks whether the second before lies in the same minute. At
                // 10:10:00 clock is 36600: 36599 / 60 is 609 and 36600 / 60 is 610, so the box
                // takes in all the hands.
                const IntRect box = changedHandsBox(before, after, g, (clock - 1) / 60 == clock / 60);
                boxPixels += static_cast<long long>(box.width) * box.height;
                // Both pictures count: a stroke that has gone must be painted over where it was,
                // and a new one painted where it is.
                for (const FramePicture* picture : {&before, &after}) {
                    const FramePicture& other = picture == &before ? after : before;
                    for (int i = 0; i < picture->count; ++i) {
                        const PictureItem& item = picture->items[i];
                        if (item.shape != ItemShape::Stroke) continue;
                        bool kept = false;
                        // Looks through the whole other list rather than at the same index. An
                        // item found there unchanged needs no repainting, so the region need not
                        // hold it.
                        for (int j = 0; j < other.count; ++j) kept = kept || sameItem(item, other.items[j]);
                        if (kept) continue;
                        const StrokeShape& st = item.stroke;
                        // Half the width and the margin, less half a pixel: with a margin of 2, a
                        // stroke 10 wide is sampled 5 + 2 - 0.5 = 6.5 pixels to each side.
                        const double half = st.width / 2.0 + antialiasMargin - 0.5;
                        // Takes 41 points along the stroke, both ends included, and around each
                        // the nine combinations of the offsets in x and y.
                        for (int k = 0; k <= 40; ++k) {
                            const double t = k / 40.0;
                            const double x = st.x1 + (st.x2 - st.x1) * t, y = st.y1 + (st.y2 - st.y1) * t;
                            for (const double dx : {-half, 0.0, half})
                                for (const double dy : {-half, 0.0, half}) {
                                    // Rounds down rather than towards zero: a sample at -0.5
                                    // belongs to pixel -1, which the next test leaves out, while a
                                    // plain cast would make it pixel 0.
                                    const int px = static_cast<int>(std::floor(x + dx)),
                                              py = static_cast<int>(std::floor(y + dy));
                                    // The region is clamped to the surface, so a sample outside it
                                    // could not be found there.
                                    if (px < 0 || py < 0 || px >= size.first || py >= size.second) continue;
                                    bool inside = false;
                                    for (const IntRect& r : region.rects)
                                        inside = inside || (px >= r.x && px < r.x + r.width && py >= r.y &&
                                                            py < r.y + r.height);
                                    ASSERT_TRUE(inside) << px << "," << py << " of a changed stroke";
                                }
                        }
                    }
                }
            }
        }
    }
    // The bands together must cover less than half the pixels of the boxes.
    EXPECT_LT(regionPixels * 2, boxPixels) << "the bands follow the hands, not their bounding box";
}

// Which rectangles an item's outline meets, worked out by hand. The pixel
// (x, y) is the square [x, x + 1] x [y, y + 1], widened by the margin (2)
// to [x - 2, x + 3] x [y - 2, y + 3]. The items' bounds here refuse nothing
// but where a row says so, so that the outline decides.
TEST(ItemMeetsRect, TheOutlineWidenedByTheMarginDecides) {
    const IntRect everywhere{-1000, -1000, 4000, 4000};
    const auto stroke = [&](float x1, float y1, float x2, float y2, float width, LineCap startCap, LineCap endCap) {
        PictureItem item{};
        item.part = P::Hour;
        item.shape = ItemShape::Stroke;
        item.stroke = StrokeShape{x1, y1, x2, y2, width, startCap, endCap, bodyArgb};
        item.bounds = everywhere;
        return item;
    };
    // The nearest point of the widened pixel decides. For the cap, pixel (101, 101) widens to [99,
    // 104] both ways; its corner (104, 104) is 16 from the centre in x and in y, 22.6 in all,
    // which is beyond the radius of 20. Pixel (103, 103) reaches (106, 106), 19.8 away, and meets
    // it.
    const auto disc = [&](IntRect box) {
        PictureItem item{};
        item.part = P::Cap;
        item.shape = ItemShape::Disc;
        item.disc = DiscShape{box, bodyArgb};
        item.bounds = everywhere;
        return item;
    };
    // Replaces the bounds and leaves the outline alone, to show that the bounds can refuse by
    // themselves. The diagonal passes through (150, 150), but bounds that end at 120 rule that
    // pixel out. They are compared with the rectangle as given, without the margin: a rectangle
    // starting at y = 40 misses the caption's band, which ends there, although widened it would
    // start at 38.
    const auto bounded = [](PictureItem item, IntRect bounds) {
        item.bounds = bounds;
        return item;
    };
    const auto pixel = [](int x, int y) { return IntRect{x, y, 1, 1}; };
    // A flat end stops at its point, while round and triangle ends are both taken to reach half
    // the width past it, 5 for these strokes. Pixel (205, 205) widens to start at (203, 203), 4.24
    // from the end at (200, 200), so it meets either cap; (206, 206) starts at 5.66 and meets
    // neither.
    const LineCap flat = LineCap::Flat, round = LineCap::Round, triangle = LineCap::Triangle;
    // From (100, 100) to (200, 200), 10 wide: the outline lies within 5 of
    // the line y = x; a point's distance from it is |y - x| / sqrt 2.
    const PictureItem diagonal = stroke(100, 100, 200, 200, 10, flat, flat);
    const PictureItem roundEnd = stroke(100, 100, 200, 200, 10, flat, round);
    const PictureItem triangleEnd = stroke(100, 100, 200, 200, 10, flat, triangle);
    // Drawn backwards, from (200, 200) to (100, 100), so that its round start lies where roundEnd
    // has its round end and the same pixels test both. Its flat end is then at (100, 100).
    const PictureItem roundStart = stroke(200, 200, 100, 100, 10, round, flat);
    // The cap: a circle of radius 20 about (120, 120).
    const PictureItem cap = disc(IntRect{100, 100, 40, 40});
    // The distances in the descriptions are measured from the widened rectangle. Pixel (150, 162)
    // becomes [148, 153] x [160, 165]; its corner nearest the line is (153, 160), 7 / sqrt 2 =
    // 4.95 away, within the 5 of the stroke. One pixel lower the corner is (153, 161), 8 / sqrt 2
    // = 5.66 away, and misses. Pairs like this sit on either side of the limit, so a change to the
    // margin, the half width or a cap's reach turns one of them over.
    const struct {
        const char* what;
        PictureItem item;
        IntRect rect;
        bool meets;
    } cases[] = {
        {"on the line", diagonal, pixel(150, 150), true},
        {"a corner of the widened pixel 4.95 from the line", diagonal, pixel(150, 162), true},
        {"the nearest corner 5.66 from the line", diagonal, pixel(150, 163), false},
        {"the same on the other side", diagonal, pixel(162, 150), true},
        {"and beyond it", diagonal, pixel(163, 150), false},
        {"the empty corner of the stroke's box", diagonal, pixel(105, 195), false},
        {"a band that crosses the stroke", diagonal, IntRect{0, 150, 1920, 8}, true},
        {"a band whose right end stops 4.24 short of the line", diagonal, IntRect{0, 150, 140, 8}, true},
        {"a band whose right end stops 11.3 short of it", diagonal, IntRect{0, 150, 130, 8}, false},
        {"a flat end stops at its point: 0.71 short of it", diagonal, pixel(201, 202), true},
        {"1.41 past it", diagonal, pixel(203, 203), false},
        {"a round end reaches 5 past its point: 1.41 from it", roundEnd, pixel(203, 203), true},
        {"4.24 from it", roundEnd, pixel(205, 205), true},
        {"5.66 from it", roundEnd, pixel(206, 206), false},
        {"a triangle end the same", triangleEnd, pixel(205, 205), true},
        {"and no farther", triangleEnd, pixel(206, 206), false},
        {"a round start cap", roundStart, pixel(205, 205), true},
        {"the flat end of the same stroke, 1.41 past it", roundStart, pixel(96, 96), false},
        {"beside the end, off the axis: 4 from its point", roundEnd, pixel(206, 201), true},
        {"the same beside a flat end", diagonal, pixel(206, 201), false},
        {"a disc's box corner: 22.6 from its centre", cap, pixel(101, 101), false},
        {"19.8 from its centre", cap, pixel(103, 103), true},
        {"21.2 from it", cap, pixel(102, 102), false},
        {"left of the centre, 19 from it", cap, pixel(98, 120), true},
        {"21 from it", cap, pixel(96, 120), false},
        {"a band through the disc's top", cap, IntRect{0, 96, 1920, 8}, true},
        {"a band that ends 2 above it", cap, IntRect{0, 88, 1920, 8}, false},
        {"an ellipse 100 x 40: its box corner", disc(IntRect{0, 0, 100, 40}), pixel(5, 5), false},
        {"a little inside its curve", disc(IntRect{0, 0, 100, 40}), pixel(8, 8), true},
        {"a line without length: 2 from its point", stroke(50, 50, 50, 50, 6, flat, flat), pixel(54, 50), true},
        {"4 from its point", stroke(50, 50, 50, 50, 6, flat, flat), pixel(56, 50), false},
        {"width 0 draws a pixel wide: 0.25 into the widened pixel below", stroke(0, 49.75f, 100, 49.75f, 0, flat, flat),
         pixel(50, 52), true},
        {"0.75 short of the next", stroke(0, 49.75f, 100, 49.75f, 0, flat, flat), pixel(50, 53), false},
        {"0.25 into the one above", stroke(0, 50.25f, 100, 50.25f, 0, flat, flat), pixel(50, 47), true},
        {"on the outline but outside the bounds", bounded(diagonal, IntRect{100, 100, 20, 20}), pixel(150, 150),
         false},
        {"an empty rectangle", diagonal, IntRect{150, 150, 0, 8}, false},
        {"the caption by its band", bounded(PictureItem{P::Caption, ItemShape::Text, 0, {}, {}, {}}, {0, 0, 1920, 40}),
         IntRect{1900, 32, 8, 8}, true},
        {"below its band", bounded(PictureItem{P::Caption, ItemShape::Text, 0, {}, {}, {}}, {0, 0, 1920, 40}),
         IntRect{0, 40, 1920, 8}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(itemMeetsRect(c.item, c.rect), c.meets)
            << c.what << ": " << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
}

}  // namespace
