// Frames rendered through real GDI and GDI+ at fixed times, probed pixel by
// pixel. Wine draws no anti-aliasing, no 0-wide lines and no vertical
// centring of path text, so no probe depends on those.
#include <windows.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "win32/gdiplus_canvas_win.h"
#include "core/picture/geometry.h"
#include "win32/surfaces_win.h"
#include "core/settings/saver_settings.h"
#include "tools/win32/snapshot_image_win.h"
#include "common/item_outline_check.h"

namespace {

ClockTime at(int hour, int minute, int second) {
    return ClockTime{2026, 3, 3, 4, static_cast<uint16_t>(hour), static_cast<uint16_t>(minute),
                     static_cast<uint16_t>(second), 0};
}

int brightness(const FrameImage& image, int x, int y) {
    return image.red(x, y) + image.green(x, y) + image.blue(x, y);
}

bool isWhite(const FrameImage& image, int x, int y) { return image.at(x, y) == 0xFFFFFF; }
bool isBlack(const FrameImage& image, int x, int y) { return image.at(x, y) == 0x000000; }
// A shadow over white: alpha 0x20 black gives 0xDF on every channel; allow a
// little for a renderer that rounds differently.
bool isShadowOverWhite(const FrameImage& image, int x, int y) {
    const int r = image.red(x, y);
    return r >= 215 && r <= 231 && image.green(x, y) == r && image.blue(x, y) == r;
}

struct Probe {
    int x;
    int y;
};
// The point at distance r along the angle, moved by offset across the hand
// (positive: to the hand's right, seen from the centre outward).
Probe along(int cx, int cy, double theta, int r, double offset = 0) {
    const PointD p = pointAt(cx, cy, r, theta);
    return Probe{static_cast<int>(std::lround(p.x + offset * std::cos(theta))),
                 static_cast<int>(std::lround(p.y + offset * std::sin(theta)))};
}

// The settings the frames of these tests are drawn with.
SaverSettings settings;

class RenderPixels : public testing::Test {
protected:
    static void SetUpTestSuite() { gdiplus = new ScopedGdiplus; }
    static void TearDownTestSuite() { delete gdiplus; }
    void SetUp() override { setDefaultSettings(settings); }

    static FrameImage fullScreen(const ClockTime& time, int width = 1920, int height = 1080) {
        return renderSnapshot(SnapshotRequest{width, height, false, time}, settings);
    }
    static ScopedGdiplus* gdiplus;
};
ScopedGdiplus* RenderPixels::gdiplus = nullptr;


TEST_F(RenderPixels, GroundAndDialAreWhiteWhereNothingIsDrawn) {
    const FrameImage image = fullScreen(at(1, 38, 8));
    ASSERT_EQ(image.width, 1920);
    ASSERT_EQ(image.height, 1080);
    for (const Probe p : {Probe{2, 2}, Probe{1917, 2}, Probe{2, 1077}, Probe{1917, 1077}, Probe{300, 540}})
        EXPECT_TRUE(isWhite(image, p.x, p.y)) << p.x << "," << p.y << " " << std::hex << image.at(p.x, p.y);
    // Inside the dial, away from hands, numerals and the text line.
    for (const Probe p : {along(960, 540, 100 * degToRad, 250), along(960, 540, 297 * degToRad, 200),
                          along(960, 540, 3 * degToRad, 416)})
        EXPECT_TRUE(isWhite(image, p.x, p.y)) << p.x << "," << p.y << " " << std::hex << image.at(p.x, p.y);
}

TEST_F(RenderPixels, BezelShading) {
    const FrameImage image = fullScreen(at(1, 38, 8));
    struct Ring {
        int radius;
        bool darkerAtBottomRight;
    } rings[] = {{509, true}, {478, true}, {446, false}};
    for (const Ring& ring : rings) {
        SCOPED_TRACE(ring.radius);
        const Probe topLeft = along(960, 540, 315 * degToRad, ring.radius);
        const Probe bottomRight = along(960, 540, 135 * degToRad, ring.radius);
        const int tl = brightness(image, topLeft.x, topLeft.y);
        const int br = brightness(image, bottomRight.x, bottomRight.y);
        EXPECT_LT(tl, 3 * 255) << "the ring is shaded, not white";
        EXPECT_LT(br, 3 * 255);
        if (ring.darkerAtBottomRight) {
            EXPECT_LT(br, tl);
        } else {
            EXPECT_GT(br, tl);
        }
    }
}

TEST_F(RenderPixels, InkOnTheHourTicks) {
    const FrameImage image = fullScreen(at(1, 38, 8));
    // Between the circles (423 and 410), on every fifth tick; the hands at
    // 1:38:08 cross none of them there.
    for (int h = 0; h < 12; ++h) {
        const Probe p = along(960, 540, 30 * h * degToRad, 416);
        EXPECT_TRUE(isBlack(image, p.x, p.y)) << h << ": " << std::hex << image.at(p.x, p.y);
        const Probe beside = along(960, 540, (30 * h + 3) * degToRad, 416);
        EXPECT_TRUE(isWhite(image, beside.x, beside.y)) << h << " between ticks";
    }
}

TEST_F(RenderPixels, HandsAlongTheirAnglesWithShadowsDownRight) {
    settings.markersColor = 0x0000C0FF;  // orange inlays: red FF, green C0, blue 00
    const ClockTime time = at(1, 38, 8);
    const FrameImage image = fullScreen(time);
    struct Hand {
        const char* name;
        double theta;
        int r;
        int halfWidth;
    } hands[] = {
        {"hour", hourAngle(time), 220, 12},
        {"minute", minuteAngle(time), 250, 12},
        {"second", secondAngle(8), 330, 3},
    };
    for (const Hand& hand : hands) {
        SCOPED_TRACE(hand.name);
        const Probe body = along(960, 540, hand.theta, hand.r);
        EXPECT_TRUE(isBlack(image, body.x, body.y)) << std::hex << image.at(body.x, body.y);
        // The shadow is the body moved by (6, 6); across the hand that is
        // 6 (cos + sin) pixels. Probe just beyond the body on that side, and
        // as far on the other side, where no shadow falls.
        const double across = 6 * (std::cos(hand.theta) + std::sin(hand.theta));
        const double side = across > 0 ? 1 : -1;
        ASSERT_GT(std::fabs(across), 6.0) << "a time whose shadows show beside the hands";
        const Probe shadow = along(960, 540, hand.theta, hand.r, side * (hand.halfWidth + 3));
        EXPECT_TRUE(isShadowOverWhite(image, shadow.x, shadow.y)) << std::hex << image.at(shadow.x, shadow.y);
        const Probe clear = along(960, 540, hand.theta, hand.r, -side * (hand.halfWidth + 3));
        EXPECT_TRUE(isWhite(image, clear.x, clear.y)) << std::hex << image.at(clear.x, clear.y);
        // The whole shadow is the body shifted: the shifted body point is shadow or body.
        const Probe shifted{body.x + 6, body.y + 6};
        EXPECT_FALSE(isWhite(image, shifted.x, shifted.y));
    }
    // Inlays in the markers colour between 51 and 153 pixels out; without the
    // second hand, which at 1:38:08 runs over the hour inlay.
    settings.secondsMode = SecondsOff;
    const FrameImage noSeconds = fullScreen(time);
    for (const double theta : {hourAngle(time), minuteAngle(time)}) {
        const Probe inlay = along(960, 540, theta, 120);
        EXPECT_EQ(noSeconds.at(inlay.x, inlay.y), 0xFFC000u) << std::hex << noSeconds.at(inlay.x, inlay.y);
        const Probe beyond = along(960, 540, theta, 175);
        EXPECT_TRUE(isBlack(noSeconds, beyond.x, beyond.y)) << "the body again past the inlay";
    }
    // The centre cap is black; its shadow shows below right of it.
    EXPECT_TRUE(isBlack(image, 960, 540));
    EXPECT_TRUE(isShadowOverWhite(image, 960 + 25, 540 + 25)) << std::hex << image.at(985, 565);
    EXPECT_TRUE(isWhite(image, 960 - 25, 540 - 25)) << std::hex << image.at(935, 515);
}

TEST_F(RenderPixels, SecondHandRunsBackInFullBack) {
    settings.secondsMode = SecondsFullBack;
    const FrameImage image = fullScreen(at(1, 38, 52));  // 60 - 52 = 8 s: the Normal picture at 1:38:08
    const Probe tip = along(960, 540, secondAngle(8), 330);
    EXPECT_TRUE(isBlack(image, tip.x, tip.y));
    const Probe normalTip = along(960, 540, secondAngle(52), 330);
    EXPECT_TRUE(isWhite(image, normalTip.x, normalTip.y)) << "nothing where Normal mode would point";
}

int darkPixels(const FrameImage& image, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += brightness(image, x, y) < 3 * 128;
    return n;
}

TEST_F(RenderPixels, CaptionOnlyInFullScreenDuringMinuteSeven) {
    const FrameImage seven = fullScreen(at(13, 7, 30));
    const FrameImage eight = fullScreen(at(13, 8, 0));
    const FrameImage six = fullScreen(at(13, 6, 59));
    EXPECT_GT(darkPixels(seven, 1400, 0, 1920, 40), 50) << "the address in the top right band";
    EXPECT_EQ(darkPixels(seven, 0, 0, 900, 40), 0) << "flush right";
    EXPECT_EQ(darkPixels(eight, 1400, 0, 1920, 40), 0);
    EXPECT_EQ(darkPixels(six, 1400, 0, 1920, 40), 0);

    const FrameImage preview = renderSnapshot(SnapshotRequest{152, 112, true, at(13, 7, 30)}, settings);
    const FrameImage previewEight = renderSnapshot(SnapshotRequest{152, 112, true, at(13, 8, 0)}, settings);
    int differing = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 80; x < 152; ++x) differing += preview.at(x, y) != previewEight.at(x, y);
    EXPECT_EQ(differing, 0) << "no caption in the preview";
    EXPECT_TRUE(isWhite(preview, 150, 2));
}

int markerPixels(const FrameImage& image, uint32_t color, int* black) {
    // The text band below the centre, without the centre cap and its shadow
    // and clear of the numerals VIII and IIII.
    int n = 0;
    *black = 0;
    for (int y = 541; y < 720; ++y) {
        for (int x = 760; x < 1160; ++x) {
            if ((x - 963) * (x - 963) + (y - 543) * (y - 543) < 45 * 45) continue;
            n += image.at(x, y) == color;
            *black += image.at(x, y) == 0;
        }
    }
    return n;
}

TEST_F(RenderPixels, TextLineWithTheDefaultSettings) {
    // The default font is usually not installed: the line still shows, in the
    // face GDI chose for the numerals. Hands up and no second hand keep the
    // band clear of them.
    settings.secondsMode = SecondsOff;
    int outline = 0;
    const FrameImage image = fullScreen(at(0, 0, 0));
    EXPECT_GT(markerPixels(image, 0xC8C8C8, &outline), 500) << "letters filled in the markers colour";
    EXPECT_GT(outline, 200) << "with a black outline";

    settings.logoMode = LogoOff;
    const FrameImage off = fullScreen(at(0, 0, 0));
    EXPECT_EQ(markerPixels(off, 0xC8C8C8, &outline), 0);
    EXPECT_EQ(outline, 0);
}

TEST_F(RenderPixels, PreviewIsTheFrameReduced) {
    const FrameImage image = renderSnapshot(SnapshotRequest{152, 112, true, at(1, 38, 8)}, settings);
    ASSERT_EQ(image.width, 152);
    ASSERT_EQ(image.height, 112);
    EXPECT_TRUE(isWhite(image, 1, 1));
    EXPECT_TRUE(isWhite(image, 150, 110));
    EXPECT_LT(brightness(image, 76, 56), 3 * 80) << "the cap at the centre";
    // The bezel ring in the middle of the left edge of the dial: 456 - 319 = 137 surface pixels in.
    EXPECT_LT(brightness(image, (137 + 8) / 6, 56), 3 * 230);
}

TEST_F(RenderPixels, PreviewSurfaceSizes) {
    HDC screen = GetDC(nullptr);
    struct Case {
        int width, height, surfaceWidth, surfaceHeight;
    } cases[] = {{152, 112, 912, 672}, {1000, 800, 1000, 800}, {0, 112, 0, 0}, {152, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ClockSurfaces clock;
        createClockSurfaces(gdiplusCanvas(), clock, c.width, c.height, true);
        EXPECT_EQ(clock.surfaceWidth, c.surfaceWidth);
        EXPECT_EQ(clock.surfaceHeight, c.surfaceHeight);
        const DrawingObjectCounts before = drawingObjectCounts();
        {
            MemoryBitmap target(screen, 8, 8);
            HeldClock held{ClockTime{}, formatShortDate};
            paintClock(gdiplusCanvas(), target.dc, clock, settings, held.services(), false, 0, 0, c.width, c.height);
        }
        const DrawingObjectCounts after = drawingObjectCounts();
        if (c.surfaceWidth == 0) {
            EXPECT_EQ(after.gdiplusCreated, before.gdiplusCreated) << "an empty preview draws nothing";
        } else {
            EXPECT_GT(after.gdiplusCreated, before.gdiplusCreated);
        }
        EXPECT_FALSE(clock.dialDirty);
        releaseClockSurfaces(gdiplusCanvas(), clock);
    }
    ReleaseDC(nullptr, screen);
}

// What the drawing layer's clip promises: drawing through a clipped
// graphics changes only pixels inside the rectangles, and inside them gives
// the pixels the unclipped drawing gives. The clip is the device context's,
// taken over by a GDI+ graphics made at the first drawing; a clip set after
// a drawing replaces the one before it.
struct ClipCase {
    const char* what;
    std::vector<IntRect> rects;
    bool drawnBefore;  // one stroke already drawn unclipped when the clip is set
};

void drawTestItems(Canvas& canvas, CanvasGraphics* graphics, CanvasBrush* brush) {
    canvas.drawLine(graphics, LineStroke{20, 30, 180, 110, 14, LineCap::Round, LineCap::Triangle, 0xFF103070u});
    canvas.drawLine(graphics, LineStroke{30, 120, 170, 20, 20, LineCap::Flat, LineCap::Round, 0x20000000u});
    canvas.setSolidFillColor(brush, 0xFF000000u);
    canvas.fillEllipse(graphics, brush, 80, 50, 40, 40);
    canvas.setSolidFillColor(brush, 0x20000000u);
    canvas.fillEllipse(graphics, brush, 90, 60, 40, 40);
}

// A white surface, with a green stroke across it unless it is to stay plain.
CanvasSurface* groundSurface(Canvas& canvas, int width, int height, bool withStroke) {
    CanvasSurface* surface = canvas.createSurface(width, height);
    CanvasGraphics* graphics = canvas.createGraphics(surface);
    CanvasBrush* white = canvas.createSolidFill(0xFFFFFFFFu);
    canvas.fillRectangle(graphics, white, 0, 0, width, height);
    if (withStroke) canvas.drawLine(graphics, LineStroke{0, 0, 200, 140, 30, LineCap::Flat, LineCap::Flat, 0xFF00FF00u});
    canvas.deleteBrush(white);
    canvas.deleteGraphics(graphics);
    return surface;
}

bool inside(const std::vector<IntRect>& rects, int x, int y) {
    for (const IntRect& r : rects)
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
    return false;
}

TEST_F(RenderPixels, ClippedDrawingChangesOnlyThePixelsInsideTheRectangles) {
    const int width = 200, height = 140;
    const ClipCase cases[] = {
        {"one rectangle", {{60, 40, 50, 30}}, false},
        {"bands apart and touching", {{10, 20, 40, 12}, {50, 20, 30, 12}, {90, 70, 60, 25}, {0, 130, 200, 10}}, false},
        {"no rectangle", {}, false},
        {"empty rectangles only", {{30, 30, 0, 20}, {40, 40, 20, 0}}, false},
        {"set after a drawing", {{100, 0, 100, 140}, {0, 0, 20, 20}}, true},
    };
    Canvas& canvas = gdiplusCanvas();
    CanvasBrush* brush = canvas.createSolidFill(0xFF000000u);
    for (const ClipCase& c : cases) {
        // The reference: the same ground, the same items, no clip.
        CanvasSurface* whole = groundSurface(canvas, width, height, c.drawnBefore);
        CanvasGraphics* unclipped = canvas.createGraphics(whole);
        drawTestItems(canvas, unclipped, brush);
        canvas.deleteGraphics(unclipped);
        const FrameImage expected = readImage(surfaceDC(whole), width, height);
        canvas.deleteSurface(whole);

        CanvasSurface* surface = groundSurface(canvas, width, height, false);
        CanvasGraphics* graphics = canvas.createGraphics(surface);
        if (c.drawnBefore) canvas.drawLine(graphics, LineStroke{0, 0, 200, 140, 30, LineCap::Flat, LineCap::Flat, 0xFF00FF00u});
        const FrameImage before = readImage(surfaceDC(surface), width, height);
        canvas.setClip(graphics, c.rects.data(), static_cast<int>(c.rects.size()));
        drawTestItems(canvas, graphics, brush);
        canvas.deleteGraphics(graphics);
        const FrameImage got = readImage(surfaceDC(surface), width, height);
        canvas.deleteSurface(surface);

        int changedByItems = 0, wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool in = inside(c.rects, x, y);
                changedByItems += in && expected.at(x, y) != before.at(x, y);
                const uint32_t want = in ? expected.at(x, y) : before.at(x, y);
                if (got.at(x, y) != want && ++wrong <= 3)
                    ADD_FAILURE() << c.what << ": pixel (" << x << ", " << y << ") " << std::hex << got.at(x, y)
                                  << ", expected " << want;
            }
        EXPECT_EQ(wrong, 0) << c.what;
        // Where there are rectangles, the items do reach into them.
        if (!c.rects.empty() && c.rects[0].width > 0 && c.rects[0].height > 0) {
            EXPECT_GT(changedByItems, 50) << c.what;
        }
    }
    canvas.deleteBrush(brush);
}

TEST_F(RenderPixels, ThousandFramesLeaveNoDrawingObjectAlive) {
    ClockSurfaces clock;
    createClockSurfaces(gdiplusCanvas(), clock, 640, 480, false);
    HeldClock held{at(10, 0, 0), formatShortDate};
    ClockTime& frameNow = held.time;
    const FrameServices testServices = held.services();
    const DrawingObjectCounts before = drawingObjectCounts();
    for (int i = 0; i < 1000; ++i) {
        frameNow.second = static_cast<uint16_t>(i % 60);
        frameNow.minute = static_cast<uint16_t>(i / 60);  // passes minute 7: the caption's font too
        clock.dialDirty = i % 100 == 0;
        const FramePlan plan = planFrame(clock, settings, testServices, frameNow, true, true);
        ASSERT_TRUE(composeFrame(gdiplusCanvas(), clock, plan));
        frameSent(clock, plan);
    }
    const DrawingObjectCounts after = drawingObjectCounts();
    releaseClockSurfaces(gdiplusCanvas(), clock);
    const long long gdiplusMade = after.gdiplusCreated - before.gdiplusCreated;
    const long long fontsMade = after.fontsCreated - before.fontsCreated;
    // Per frame at least the two brushes, a graphics object and its pen;
    // per dial twelve fonts; per caption frame one.
    EXPECT_GE(gdiplusMade, 4 * 1000);
    EXPECT_EQ(fontsMade, 10 * 12 + 60);
    EXPECT_EQ(after.gdiplusReleased - before.gdiplusReleased, gdiplusMade);
    EXPECT_EQ(after.fontsReleased - before.fontsReleased, fontsMade);
}

// Every pixel an item of the frame changes through GDI+, which under Wine
// rounds the points to whole pixels, is one itemMeetsRect accepts, over a
// run of ticks at two sizes (the thinnest strokes a pixel wide at the
// smaller): a band that passes over an item the predicate refuses loses no
// pixel of it.
TEST_F(RenderPixels, EveryPixelAnItemChangesIsOneItsOutlineMeets) {
    const ReadPixels read = [](CanvasSurface* surface, const IntRect& area) {
        MemoryBitmap part(surfaceDC(surface), area.width, area.height);
        BitBlt(part.dc, 0, 0, area.width, area.height, surfaceDC(surface), area.x, area.y, SRCCOPY);
        return readImage(part.dc, area.width, area.height).pixels;
    };
    const struct {
        int width, height, ticks;
    } sizes[] = {{1920, 1080, 60}, {640, 480, 60}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        const OutlineCheckCounts counts = expectItemsDrawOnlyWhereTheyMeet(gdiplusCanvas(), read, size.width,
                                                                           size.height, outlineCheckTimes(size.ticks));
        EXPECT_GT(counts.changed, 100000);
        EXPECT_GT(counts.passedOver, 10000) << "the outlines refuse pixels their bounds hold";
    }
}

}  // namespace
