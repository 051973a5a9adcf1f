// A screen fed only each tick's damage, the plan's region composed into a
// whole frame picture and its rectangles copied out, holds exactly the
// frame drawn whole for that time, item by item (repaintWhole): over runs
// of seconds that cross a minute, and minute 7's caption coming and going,
// at several sizes and in every second-hand mode; so does one fed the same
// damage by the X11 host's own sending (sendFrameParts), stripe by stripe
// through its part buffer, with no whole frame kept;
// ORLIVANE_DAMAGE_FULL_DAY=1 (scripts/test --long) adds a whole simulated
// day at 1920x1080.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "cairo/cairo_canvas_cairo.h"
#include "cairo/surfaces_cairo.h"
#include "core/picture/damage.h"
#include "core/picture/frame_cycle.h"
#include "core/settings/saver_settings.h"
#include "common/kept_start_check.h"
#include "test_support.h"
#include "x11/frame_parts_x11.h"

namespace {

void copyPart(cairo_surface_t* target, cairo_surface_t* source, const IntRect& part) {
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_rectangle(cr, part.x, part.y, part.width, part.height);
    cairo_fill(cr);
    cairo_destroy(cr);
}

ClockTime at(int hour, int minute, int second) {
    return ClockTime{2026, 3, 3, 4, static_cast<uint16_t>(hour), static_cast<uint16_t>(minute),
                     static_cast<uint16_t>(second), 0};
}

TEST(FrameAreas, AScreenFedOnlyTheDamageHoldsTheWholeFrame) {
    CairoCanvas& canvas = cairoCanvas();
    HeldClock held;  // no date: the dial shows the text
    const FrameServices services = held.services();
    ClockTime& frameTime = held.time;
    struct Size {
        int width, height;
    };
    std::vector<Size> sizes = {{800, 600}, {1920, 1080}, {320, 240}};
    std::vector<int32_t> modes = {SecondsNormal, SecondsFullBack, SecondsOff};
    // 10:06:55 to 10:08:05, and a jump, as after a suspended machine.
    std::vector<ClockTime> times;
    for (int s = 55; s < 60 + 60 + 5; ++s) times.push_back(at(10, 6 + s / 60, s % 60));
    times.push_back(at(14, 31, 12));
    times.push_back(at(14, 31, 13));
    // A new minute outside minute 7: every hand moves, the dial stays.
    for (int s = 57; s < 64; ++s) times.push_back(at(10, 9 + s / 60, s % 60));
    const char* fullDay = std::getenv("ORLIVANE_DAMAGE_FULL_DAY");
    if (fullDay && std::strcmp(fullDay, "1") == 0) {
        times.clear();
        for (int s = 0; s < 86400; ++s) times.push_back(at(s / 3600, s / 60 % 60, s % 60));
        sizes = {Size{1920, 1080}};
        modes.resize(1);
    }

    // The stripes' height: a few bands, so that most ticks and every whole
    // paint come in several.
    const int stripeRows = 3 * damageBandHeight;
    int partial = 0, cut = 0;
    for (const Size& size : sizes) {
        for (const int32_t mode : modes) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " seconds mode " << mode);
            SaverSettings settings{};
            setDefaultSettings(settings);
            settings.secondsMode = mode;
            ClockSurfaces clock, whole;  // composed area by area, whole, and in pieces (partsClock)
            ClockView partsClock{ScreenRect{0, 0, size.width, size.height}, true, ClockSurfaces{}, {}};
            ClockSurfaces& parts = partsClock.surfaces;
            createClockSurfaces(canvas, clock, size.width, size.height, false);
            createClockSurfaces(canvas, whole, size.width, size.height, false);
            createClockSurfaces(canvas, parts, size.width, size.height, false, PictureEnlargement::PreviewByWholeFactor,
                                FrameKept::WhenReduced);
            ASSERT_EQ(parts.frameSurface, nullptr) << "no whole frame where it is shown as it is";
            cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height);
            cairo_surface_t* partsScreen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height);
            // The X11 host's buffer, of plain memory: its parts go through Cairo.
            PartBuffer buffer;
            ASSERT_TRUE(openPartBuffer(buffer, nullptr, nullptr, size.width, stripeRows, PartSending::Memory));
            const PartTarget toScreen{0, nullptr, partsScreen};
            for (size_t i = 0; i < times.size(); ++i) {
                frameTime = times[i];
                const FramePlan plan = planFrame(clock, settings, services, frameTime, true, false);
                const DamageRegion& region = plan.region;
                partial += regionArea(region) < static_cast<long long>(size.width) * size.height;
                if (!region.rects.empty()) {
                    ASSERT_TRUE(composeFrame(canvas, clock, plan));
                }
                for (const IntRect& part : region.rects) copyPart(screen, cairoImageOf(clock.frameSurface), part);
                frameSent(clock, plan);

                // A colour no frame has, where a pixel left out would show.
                uint32_t* words = reinterpret_cast<uint32_t*>(buffer.pixels);
                std::fill(words, words + static_cast<size_t>(size.width) * stripeRows, 0x00FF00FFu);
                // Half way, the window is exposed: a whole paint.
                const FramePlan partsPlan = planFrame(parts, settings, services, frameTime, true, i == times.size() / 2);
                cut += regionStripes(partsPlan.region, stripeRows).size() > 1;
                ASSERT_TRUE(sendFrameParts(canvas, buffer, toScreen, partsClock, partsPlan));
                frameSent(parts, partsPlan);

                const FramePlan wholePlan = planFrame(whole, settings, services, frameTime, true, true);
                ASSERT_TRUE(repaintWhole(canvas, whole, wholePlan));
                frameSent(whole, wholePlan);
                const Picture seen = pictureOf(screen), seenInPieces = pictureOf(partsScreen);
                const Picture expected = pictureOf(cairoImageOf(whole.frameSurface));
                int differ = 0, differInPieces = 0;
                for (size_t p = 0; p < seen.pixels.size(); ++p) {
                    differ += seen.pixels[p] != expected.pixels[p];
                    differInPieces += seenInPieces.pixels[p] != expected.pixels[p];
                }
                EXPECT_EQ(differ, 0) << "at " << frameTime.hour << ":" << frameTime.minute << ":" << frameTime.second;
                EXPECT_EQ(differInPieces, 0) << "in pieces at " << frameTime.hour << ":" << frameTime.minute << ":"
                                             << frameTime.second;
                if (differ != 0 || differInPieces != 0) break;
            }
            closePartBuffer(buffer);
            cairo_surface_destroy(screen);
            cairo_surface_destroy(partsScreen);
            releaseClockSurfaces(canvas, clock);
            releaseClockSurfaces(canvas, whole);
            releaseClockSurfaces(canvas, parts);
        }
    }
    EXPECT_GT(partial, 100) << "most ticks composed only a part";
    EXPECT_GT(cut, 10) << "ticks in several stripes";
    const CairoObjectCounts counts = canvas.objectCounts();
    EXPECT_EQ(counts.created, counts.released);
}

// A clock whose ticks start from its kept start of the drawing order (the
// dial with the hour and minute shadows, kept per minute) shows each frame
// a new clock composes whole: across a minute and an hour, where the kept
// shadows are those of the minute before, and after the dial changes within
// a minute, where the kept dial is the old one. The kept pictures cover the
// two shadows alone: two, one above the other, where the hands slant (1:37,
// 6:31; and at noon, where the hour hand stands a hair off upright), one
// where both stand upright (midnight).
TEST(FrameAreas, TicksFromTheKeptStartAreTheWholeFrameAfterANewMinuteOrDial) {
    CairoCanvas& canvas = cairoCanvas();
    HeldClock held;
    const FrameServices services = held.services();
    constexpr int width = 800, height = 600;
    struct Tick {
        ClockTime time;
        int32_t logoMode;  // a new one draws the dial again
    };
    const struct Case {
        const char* what;
        std::vector<Tick> ticks;
        int pictures;  // the kept start's, at the last tick
    } cases[] = {
        {"a new minute",
         {{at(1, 36, 58), LogoText}, {at(1, 36, 59), LogoText}, {at(1, 37, 0), LogoText}, {at(1, 37, 1), LogoText}},
         2},
        {"a new hour", {{at(11, 59, 59), LogoText}, {at(12, 0, 0), LogoText}, {at(12, 0, 1), LogoText}}, 2},
        {"a new day", {{at(23, 59, 59), LogoText}, {at(0, 0, 0), LogoText}, {at(0, 0, 1), LogoText}}, 1},
        {"a new dial within the minute",
         {{at(6, 31, 10), LogoText}, {at(6, 31, 11), LogoOff}, {at(6, 31, 12), LogoOff}}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SaverSettings settings{};
        setDefaultSettings(settings);
        settings.logoMode = k.ticks[0].logoMode;
        ClockSurfaces clock;
        createClockSurfaces(canvas, clock, width, height, false);
        long long composedArea = 0;
        for (const Tick& tick : k.ticks) {
            held.time = tick.time;
            if (tick.logoMode != settings.logoMode) {
                settings.logoMode = tick.logoMode;
                clock.dialDirty = true;  // as a host does for new settings
            }
            const FramePlan plan = planFrame(clock, settings, services, tick.time, false, false);
            ASSERT_TRUE(composeFrame(canvas, clock, plan));
            frameSent(clock, plan);
            composedArea += regionArea(plan.region);
            ASSERT_GT(clock.start.count, 0);
            for (int p = 0; p < clock.start.count; ++p)
                EXPECT_TRUE(containsRect(IntRect{0, 0, width, height}, clock.start.pictures[p].area));
            EXPECT_LT(keptStartBytes(clock.start), 4LL * width * height / 2);

            ClockSurfaces whole;
            createClockSurfaces(canvas, whole, width, height, false);
            const FramePlan wholePlan = planFrame(whole, settings, services, tick.time, false, true);
            ASSERT_TRUE(repaintWhole(canvas, whole, wholePlan));
            const Picture seen = pictureOf(cairoImageOf(clock.frameSurface));
            const Picture expected = pictureOf(cairoImageOf(whole.frameSurface));
            EXPECT_EQ(differingPixels(seen.pixels, expected.pixels), 0)
                << "at " << tick.time.hour << ":" << tick.time.minute << ":" << tick.time.second;
            releaseClockSurfaces(canvas, whole);
        }
        // Past the first frame the ticks composed bands, not whole frames.
        EXPECT_LT(composedArea, static_cast<long long>(width) * height * 3);
        EXPECT_EQ(clock.start.count, k.pictures);
        releaseClockSurfaces(canvas, clock);
    }
}

// The comparison above sees a kept start gone stale: one of the minute
// before, taken for the new minute's, gives bands that are not the whole
// frame (expectAStaleKeptStartSeen).
TEST(FrameAreas, AKeptStartOfTheMinuteBeforeGivesAnotherFrame) {
    const ReadSurfacePixels read = [](CanvasSurface* surface, int, int) {
        return pictureOf(cairoImageOf(surface)).pixels;
    };
    expectAStaleKeptStartSeen(cairoCanvas(), read, 800, 600);
}

// The clip keeps drawing inside its rectangles, and where no side of them
// cuts the stroke (the rows of a band, or a band widened to hold the stroke
// in its rows, as the damage regions are made) what it lets through is the
// unclipped drawing's own pixels.
TEST(FrameAreas, ClippedStrokesAndTextAreTheUnclippedOnesInsideAndNothingOutside) {
    std::unique_ptr<CairoCanvas> canvas = makeCairoCanvas();
    struct Case {
        const char* what;
        std::vector<IntRect> rects;
    } cases[] = {
        {"the rows of one band", {{0, 20, 100, 40}}},
        {"a band widened around the stroke", {{12, 20, 48, 16}}},
        {"two bands, two rectangles", {{12, 20, 48, 16}, {40, 60, 60, 16}, {0, 76, 30, 8}}},
    };
    CanvasSurface* free = canvas->createSurface(100, 100);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CanvasSurface* clipped = canvas->createSurface(100, 100);
        for (CanvasSurface* surface : {clipped, free}) {
            CanvasGraphics* g = canvas->createGraphics(surface);
            CanvasBrush* white = canvas->createSolidFill(0xFFFFFFFFu);
            canvas->fillRectangle(g, white, 0, 0, 100, 100);
            canvas->deleteBrush(white);
            if (surface == clipped) canvas->setClip(g, k.rects.data(), static_cast<int>(k.rects.size()));
            canvas->drawLine(g, LineStroke{10.3f, 5.7f, 90.1f, 80.4f, 7, LineCap::Flat, LineCap::Round, 0x80000000u});
            canvas->deleteGraphics(g);
        }
        const Picture c = pictureOf(cairoImageOf(clipped)), f = pictureOf(cairoImageOf(free));
        int inside = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                bool in = false;
                for (const IntRect& r : k.rects) in = in || (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height);
                if (in) {
                    ASSERT_EQ(c.at(x, y), f.at(x, y)) << x << "," << y;
                    inside += f.at(x, y) != 0xFFFFFFu;
                } else {
                    ASSERT_EQ(c.at(x, y), 0xFFFFFFu) << x << "," << y;
                }
            }
        EXPECT_GT(inside, 100) << "the line crosses the rectangles";
        canvas->deleteSurface(clipped);
    }

    // Text keeps to the clip it is given, with the unclipped text's pixels
    // inside it; a graphics clipped on the same surface clips only what is
    // drawn through it: text given no clip draws whole under it.
    {
        const std::vector<IntRect> rects = {{0, 0, 37, 40}, {60, 0, 25, 40}};
        enum { Whole, Clipped, WholeUnderAClippedGraphics };
        CanvasSurface* text[3] = {canvas->createSurface(100, 40), canvas->createSurface(100, 40),
                                  canvas->createSurface(100, 40)};
        for (int k = Whole; k <= WholeUnderAClippedGraphics; ++k) {
            CanvasGraphics* g = canvas->createGraphics(text[k]);
            CanvasBrush* white = canvas->createSolidFill(0xFFFFFFFFu);
            canvas->fillRectangle(g, white, 0, 0, 100, 40);
            canvas->deleteBrush(white);
            if (k != Whole) canvas->setClip(g, rects.data(), static_cast<int>(rects.size()));
            CanvasFont* font = canvas->createFont(FontRequest{u"DejaVu Sans", 30, 0, false, 0, FontQuality::Antialiased});
            const ClipRects clip = k == Clipped ? ClipRects{rects.data(), static_cast<int>(rects.size())} : ClipRects{};
            canvas->drawText(text[k], TextStyle{font, 0xFF000000u, TextBackground::Transparent, clip},
                             IntRect{0, 0, 100, 40}, "HHHHHHHH", -1);
            canvas->deleteFont(font);
            canvas->deleteGraphics(g);
        }
        const Picture whole = pictureOf(cairoImageOf(text[Whole])), clipped = pictureOf(cairoImageOf(text[Clipped]));
        EXPECT_EQ(pictureOf(cairoImageOf(text[WholeUnderAClippedGraphics])).pixels, whole.pixels);
        int inked = 0, outside = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x) {
                const bool in = x < 37 || (x >= 60 && x < 85);
                if (in) {
                    ASSERT_EQ(clipped.at(x, y), whole.at(x, y)) << x << "," << y;
                    inked += whole.at(x, y) != 0xFFFFFFu;
                } else {
                    ASSERT_EQ(clipped.at(x, y), 0xFFFFFFu) << x << "," << y;
                    outside += whole.at(x, y) != 0xFFFFFFu;
                }
            }
        EXPECT_GT(inked, 50);
        EXPECT_GT(outside, 50) << "the text reaches outside the clip";
        for (CanvasSurface* t : text) canvas->deleteSurface(t);
    }

    // The area copy takes that rectangle and nothing else.
    CanvasSurface* copy = canvas->createSurface(100, 100);
    canvas->copySurfaceArea(copy, free, IntRect{40, 30, 10, 10});
    const Picture part = pictureOf(cairoImageOf(copy)), f = pictureOf(cairoImageOf(free));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool in = x >= 40 && x < 50 && y >= 30 && y < 40;
            EXPECT_EQ(part.at(x, y), in ? f.at(x, y) : 0u) << x << "," << y;
        }
    for (CanvasSurface* s : {free, copy}) canvas->deleteSurface(s);
    EXPECT_EQ(canvas->objectCounts().created, canvas->objectCounts().released);
}

}  // namespace
