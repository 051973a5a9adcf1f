// The Cairo drawing layer, operation by operation, on small pictures: the
// GDI+ and GDI semantics the clock relies on (pixel centres on whole
// coordinates, caps that reach half the width, one blend per stroke,
// gradients repeated, ellipses by their box, fonts by their cell height,
// text turned about its anchor, boxed and laid-out text), and that null
// handles draw nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cairo/cairo_canvas_cairo.h"
#include "test_support.h"

namespace {

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    long long count = 0;
    bool any() const { return count > 0; }
    double middleX() const { return (left + right) / 2.0; }
    double middleY() const { return (top + bottom) / 2.0; }
};

// The box of the pixels darker than the threshold.
Ink inkOf(const Picture& p, int threshold = 128) {
    Ink ink;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (red(p.at(x, y)) < threshold) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
    return ink;
}

class CairoLayer : public ::testing::Test {
protected:
    std::unique_ptr<CairoCanvas> canvas = makeCairoCanvas();
    CanvasSurface* surface = nullptr;
    CanvasGraphics* graphics = nullptr;

    // A white picture to draw on.
    void make(int width, int height) {
        surface = canvas->createSurface(width, height);
        ASSERT_NE(surface, nullptr);
        graphics = canvas->createGraphics(surface);
        CanvasBrush* white = canvas->createSolidFill(0xFFFFFFFFu);
        canvas->fillRectangle(graphics, white, 0, 0, width, height);
        canvas->deleteBrush(white);
    }
    Picture picture() { return pictureOf(cairoImageOf(surface)); }
    void line(uint32_t argb, float width, LineCap start, LineCap end, float x1, float y1, float x2, float y2) {
        canvas->drawLine(graphics, LineStroke{x1, y1, x2, y2, width, start, end, argb});
    }
    void TearDown() override {
        if (graphics) canvas->deleteGraphics(graphics);
        if (surface) canvas->deleteSurface(surface);
        const CairoObjectCounts counts = canvas->objectCounts();
        EXPECT_EQ(counts.created, counts.released) << "every object released";
    }
};

TEST_F(CairoLayer, AGroundFillCoversWholePixelsAndSurfacesStartBlack) {
    CanvasSurface* fresh = canvas->createSurface(4, 3);
    const Picture untouched = pictureOf(cairoImageOf(fresh));
    EXPECT_EQ(untouched.pixels, std::vector<uint32_t>(12, 0u)) << "a new picture is black, as a new bitmap is";
    canvas->deleteSurface(fresh);

    make(20, 10);
    const Picture p = picture();
    EXPECT_EQ(p.pixels, std::vector<uint32_t>(200, 0xFFFFFFu)) << "no half-covered first row or column";
}

// A horizontal line from x 20 to 80 on row 20, 10 wide: the body covers the
// rows 15 to 25 between the end points; each cap kind shows at (17, 23),
// inside a round cap, outside a triangle (whose sides meet at x 15) and a
// flat end.
TEST_F(CairoLayer, CapsAreFlatRoundOrTriangularAndReachHalfTheWidth) {
    struct Case {
        LineCap cap;
        bool pastTheEnd;  // (16, 20): half a width beyond the start point, minus one
        bool offAxis;     // (17, 23)
    } cases[] = {{LineCap::Flat, false, false}, {LineCap::Round, true, true}, {LineCap::Triangle, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cap));
        make(100, 40);
        line(0xFF000000u, 10, c.cap, c.cap, 20, 20, 80, 20);
        const Picture p = picture();
        EXPECT_LT(red(p.at(50, 20)), 10) << "body";
        EXPECT_LT(red(p.at(50, 16)), 10) << "body, 4 above the axis";
        EXPECT_GT(red(p.at(50, 26)), 245) << "nothing 6 below the axis";
        EXPECT_EQ(red(p.at(16, 20)) < 128, c.pastTheEnd) << "start cap on the axis";
        EXPECT_EQ(red(p.at(84, 20)) < 128, c.pastTheEnd) << "end cap on the axis";
        EXPECT_EQ(red(p.at(17, 23)) < 128, c.offAxis) << "start cap off the axis";
        EXPECT_GT(red(p.at(13, 20)), 245) << "no cap reaches past half the width";
        EXPECT_GT(red(p.at(87, 20)), 245);
        canvas->deleteGraphics(graphics);
        canvas->deleteSurface(surface);
        graphics = nullptr;
        surface = nullptr;
    }
}

TEST_F(CairoLayer, EachCapIsSetForItsOwnEnd) {
    make(100, 40);
    line(0xFF000000u, 10, LineCap::Round, LineCap::Flat, 20, 20, 80, 20);
    const Picture p = picture();
    EXPECT_LT(red(p.at(16, 20)), 128) << "round start";
    EXPECT_GT(red(p.at(84, 20)), 245) << "flat end";
}

// GDI+ puts pixel centres on whole coordinates: a 1-wide line along y = 10
// covers row 10 alone, and one along y = 10.5 covers rows 10 and 11 by half.
TEST_F(CairoLayer, PixelCentresLieOnWholeCoordinates) {
    make(40, 30);
    line(0xFF000000u, 1, LineCap::Flat, LineCap::Flat, 5, 10, 35, 10);
    line(0xFF000000u, 1, LineCap::Flat, LineCap::Flat, 5, 20.5f, 35, 20.5f);
    const Picture p = picture();
    EXPECT_LT(red(p.at(20, 10)), 5);
    EXPECT_GT(red(p.at(20, 9)), 250);
    EXPECT_GT(red(p.at(20, 11)), 250);
    EXPECT_NEAR(red(p.at(20, 20)), 128, 8);
    EXPECT_NEAR(red(p.at(20, 21)), 128, 8);
}

TEST_F(CairoLayer, AZeroWidthPenDrawsTheThinnestLineAndALineWithoutLengthNothing) {
    make(40, 30);
    line(0xFF000000u, 0, LineCap::Flat, LineCap::Flat, 5, 10, 35, 10);
    line(0xFF000000u, 8, LineCap::Round, LineCap::Round, 20, 20, 20, 20);
    const Picture p = picture();
    EXPECT_LT(red(p.at(20, 10)), 5) << "one pixel wide";
    EXPECT_GT(red(p.at(20, 9)), 250);
    EXPECT_GT(red(p.at(20, 20)), 250) << "GDI+ draws nothing for a point";
}

// A translucent stroke is blended once, caps and body alike: black at alpha
// 0x20 over white is 0xDF everywhere on it.
TEST_F(CairoLayer, ATranslucentStrokeIsBlendedOnce) {
    make(100, 40);
    line(0x20000000u, 10, LineCap::Round, LineCap::Triangle, 20, 20, 80, 20);
    const Picture p = picture();
    for (const int x : {18, 20, 21, 50, 79, 80, 82}) EXPECT_EQ(red(p.at(x, 20)), 0xDF) << "x " << x;
}

// Translucent strokes into a clipped picture, composited through a mask of
// their coverage, leave every byte of every pixel (the unused fourth one
// too) as Cairo's own fill leaves it: over a ground of varied pixels, in a
// picture that is part of a larger one (as a stripe of the frame is) and in
// one of its own, under clips whose sides cut the strokes, with each cap,
// thin and wide, nearly clear and nearly opaque, overlapping (each blended
// over the one before), partly outside the picture and outside the clip.
TEST(CairoCoverageMasks, TranslucentStrokesUnderAClipGiveCairosOwnPixels) {
    const struct Place {
        const char* what;
        int width, height, originX, originY;  // originX < 0: a picture of its own
        std::vector<IntRect> clip;
    } places[] = {
        {"a stripe of a larger picture", 240, 64, 40, 128, {{40, 128, 90, 16}, {60, 144, 150, 32}, {150, 176, 130, 16}}},
        {"a picture of its own", 200, 150, -1, 0, {{10, 10, 120, 30}, {0, 40, 200, 17}, {90, 57, 40, 80}}},
        {"one rectangle", 200, 150, -1, 0, {{33, 21, 101, 77}}},
    };
    const LineStroke strokes[] = {
        {60, 130, 230, 185, 16, LineCap::Flat, LineCap::Triangle, 0x20000000u},
        {50, 190, 270, 120, 4, LineCap::Round, LineCap::Round, 0x20000000u},
        {100.25f, 20.5f, 150.75f, 140.125f, 12, LineCap::Round, LineCap::Flat, 0x80000000u},
        {20, 100, 190, 30, 0, LineCap::Flat, LineCap::Flat, 0x01000000u},
        {45, 135, 260, 170, 7, LineCap::Triangle, LineCap::Round, 0xFE336699u},
        {-30, 60, 120, 60.5f, 9, LineCap::Flat, LineCap::Triangle, 0x40FF0000u},
        {110, 5, 110, 200, 6, LineCap::Flat, LineCap::Flat, 0x20000000u},  // upright: a box to Cairo
        {300, 300, 340, 330, 5, LineCap::Round, LineCap::Round, 0x20000000u},  // outside the clip
        {80, 150, 81, 151, 30, LineCap::Round, LineCap::Triangle, 0x60000000u},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        std::vector<uint32_t> drawn[2];
        for (int masks = 0; masks < 2; ++masks) {
            std::unique_ptr<CairoCanvas> canvas = makeCairoCanvas(1, masks == 1);
            cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, place.width, place.height);
            auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image));
            const int stride = cairo_image_surface_get_stride(image) / 4;
            uint32_t noise = 12345;
            for (int y = 0; y < place.height; ++y)
                for (int x = 0; x < place.width; ++x) {
                    noise = noise * 1664525u + 1013904223u;
                    pixels[y * stride + x] = noise;
                }
            cairo_surface_mark_dirty(image);
            CanvasSurface* surface = place.originX < 0 ? canvas->surfaceOver(image, 0, 0)
                                                       : canvas->surfaceOver(image, place.originX, place.originY);
            CanvasGraphics* g = canvas->createGraphics(surface);
            canvas->setClip(g, place.clip.data(), static_cast<int>(place.clip.size()));
            for (const LineStroke& stroke : strokes) canvas->drawLine(g, stroke);
            canvas->deleteGraphics(g);
            canvas->deleteSurface(surface);
            cairo_surface_flush(image);
            for (int y = 0; y < place.height; ++y)
                drawn[masks].insert(drawn[masks].end(), pixels + y * stride, pixels + y * stride + place.width);
            cairo_surface_destroy(image);
        }
        ASSERT_EQ(drawn[0].size(), drawn[1].size());
        size_t changed = 0, differ = 0;
        uint32_t noise = 12345;
        for (size_t i = 0; i < drawn[0].size(); ++i) {
            noise = noise * 1664525u + 1013904223u;
            changed += drawn[0][i] != noise;
            if (drawn[0][i] != drawn[1][i] && differ++ < 5)
                ADD_FAILURE() << "pixel " << i % place.width << "," << i / place.width << ": " << std::hex
                              << drawn[0][i] << " filled straight in, " << drawn[1][i] << " through the mask";
        }
        EXPECT_EQ(differ, 0u);
        EXPECT_GT(changed, 2000u) << "the strokes cross the clip";
    }
}

// Frames of shapes drawn in stripes (pictures of 64 rows of a larger one,
// each clipped to two rectangles a band of 8 rows), frame after frame, the
// way the X11 host sends a tick: with kept coverage (startFrame before
// each frame) every byte is the one Cairo's own fill gives under the same
// clip, for the frames that fill a shape first, make its coverage and
// composite it, and then for shapes that moved by a fraction, widened, got
// another cap or box (the next minute's hands: coverage kept for the old
// shape would be a shade off), a clip rectangle whose side cuts a kept
// shape, and colours kept coverage leaves to Cairo.
TEST(CairoKeptCoverage, ShapesDrawnFrameAfterFrameGiveCairosOwnPixels) {
    constexpr int width = 240, height = 192, stripeRows = 64, bandRows = 8;
    struct Shape {
        bool disc;
        IntRect box;
        LineStroke line;
        uint32_t argb;
    };
    const auto disc = [](IntRect box, uint32_t argb) { return Shape{true, box, LineStroke{}, argb}; };
    const auto stroke = [](LineStroke line) { return Shape{false, IntRect{}, line, line.argb}; };
    const std::vector<Shape> minute = {
        disc({156, 116, 20, 20}, 0x20000000u),                                                  // a cap's shadow
        stroke({150, 20, 200.25f, 170.5f, 12, LineCap::Round, LineCap::Triangle, 0xFF000000u}),  // a hand
        stroke({160, 30, 195, 150, 3, LineCap::Flat, LineCap::Round, 0xFFC02040u}),              // its inlay
        stroke({140, 100, 230, 60, 7, LineCap::Triangle, LineCap::Flat, 0x20000000u}),          // a shadow
        disc({30, 80, 21, 21}, 0xFF000000u),                                                    // a cap
        disc({60, 10, 31, 17}, 0x40FF0000u),  // translucent, not black: Cairo's blend
    };
    std::vector<Shape> next = minute;
    next[0].box.x += 1;
    next[1].line.x2 += 0.25f;
    next[2].line.width = 4;
    next[3].line.startCap = LineCap::Round;
    next[4].box.height -= 2;
    // The rectangles of each band, left and right of a column none holds:
    // apart at x = 110, or beside a column through the cap's shadow, which
    // Cairo fills a shade off there (drawn by Cairo alone).
    const struct Frame {
        const std::vector<Shape>* shapes;
        int split;
    } frames[] = {{&minute, 110}, {&minute, 110}, {&minute, 110}, {&next, 110}, {&next, 110},
                  {&next, 158},   {&next, 159},   {&next, 175},   {&next, 176}, {&next, 110}};
    std::unique_ptr<CairoCanvas> canvases[2] = {makeCairoCanvas(1, false), makeCairoCanvas(1, true)};
    size_t keptAfter[std::size(frames)] = {};
    for (size_t f = 0; f < std::size(frames); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        std::vector<uint32_t> drawn[2];
        for (int kept = 0; kept < 2; ++kept) {
            CairoCanvas& canvas = *canvases[kept];
            canvas.startFrame();
            CanvasBrush* brush = canvas.createSolidFill(0);
            uint32_t noise = 777 + static_cast<uint32_t>(f);
            for (int top = 0; top < height; top += stripeRows) {
                cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, stripeRows);
                auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image));
                const int stride = cairo_image_surface_get_stride(image) / 4;
                for (int y = 0; y < stripeRows; ++y)
                    for (int x = 0; x < width; ++x) pixels[y * stride + x] = noise = noise * 1664525u + 1013904223u;
                cairo_surface_mark_dirty(image);
                CanvasSurface* surface = canvas.surfaceOver(image, 0, top);
                CanvasGraphics* g = canvas.createGraphics(surface);
                std::vector<IntRect> clip;
                for (int y = top; y < top + stripeRows; y += bandRows) {
                    clip.push_back({0, y, frames[f].split, bandRows});
                    clip.push_back({frames[f].split + 1, y, width - frames[f].split - 1, bandRows});
                }
                canvas.setClip(g, clip.data(), static_cast<int>(clip.size()));
                for (const Shape& shape : *frames[f].shapes) {
                    if (shape.disc) {
                        canvas.setSolidFillColor(brush, shape.argb);
                        canvas.fillEllipse(g, brush, shape.box.x, shape.box.y, shape.box.width, shape.box.height);
                    } else {
                        canvas.drawLine(g, shape.line);
                    }
                }
                canvas.deleteGraphics(g);
                canvas.deleteSurface(surface);
                cairo_surface_flush(image);
                for (int y = 0; y < stripeRows; ++y)
                    drawn[kept].insert(drawn[kept].end(), pixels + y * stride, pixels + y * stride + width);
                cairo_surface_destroy(image);
            }
            canvas.deleteBrush(brush);
        }
        keptAfter[f] = canvases[1]->keptCoverageBytes();
        size_t differ = 0;
        for (size_t i = 0; i < drawn[0].size(); ++i)
            if (drawn[0][i] != drawn[1][i] && differ++ < 5)
                ADD_FAILURE() << "pixel " << i % width << "," << i / width << ": " << std::hex << drawn[0][i]
                              << " filled by Cairo, " << drawn[1][i] << " through kept coverage";
        EXPECT_EQ(differ, 0u);
    }
    // Nothing is kept for a shape seen once; from its second frame on it
    // is, and the frame after one that did not draw it lets it go (the
    // next minute keeps its own shapes' coverage, about as large).
    EXPECT_EQ(keptAfter[0], 0u);
    EXPECT_GT(keptAfter[2], 0u);
    EXPECT_GT(keptAfter[4], 0u);
    EXPECT_LT(keptAfter[4], keptAfter[2] * 3 / 2);
    for (const auto& canvas : canvases) {
        const CairoObjectCounts counts = canvas->objectCounts();
        EXPECT_EQ(counts.created, counts.released);
    }
}

TEST_F(CairoLayer, GradientsRunFromTheFirstPointAndRepeatBeyondTheSecond) {
    make(40, 4);
    CanvasBrush* brush = canvas->createLineBrush(0, 0, 10, 0, 0xFF000000u, 0xFF000000u);
    canvas->setLineColors(brush, 0xFF000000u, 0xFFFFFFFFu);
    canvas->fillRectangle(graphics, brush, 0, 0, 40, 4);
    canvas->deleteBrush(brush);
    const Picture p = picture();
    // Pixel x sits at coordinate x: 2 tenths of the way gives 51, 8 tenths
    // 204, and again after 10.
    EXPECT_NEAR(red(p.at(2, 1)), 51, 8);
    EXPECT_NEAR(red(p.at(8, 1)), 204, 8);
    EXPECT_NEAR(red(p.at(12, 1)), 51, 8) << "tiled, not held at the second colour";
    EXPECT_NEAR(red(p.at(28, 1)), 204, 8);
}

TEST_F(CairoLayer, EllipsesFillAndOutlineTheirBox) {
    make(60, 60);
    CanvasBrush* black = canvas->createSolidFill(0xFF000000u);
    canvas->fillEllipse(graphics, black, 10, 10, 20, 20);
    canvas->drawEllipse(graphics, 36, 10, 20, 20, 2, 0xFF000000u);
    canvas->deleteBrush(black);
    const Picture p = picture();
    EXPECT_LT(red(p.at(20, 20)), 5) << "the disc's centre, at coordinate 20";
    EXPECT_LT(red(p.at(11, 20)), 30) << "just inside its left edge";
    EXPECT_GT(red(p.at(8, 20)), 250) << "outside";
    EXPECT_GT(red(p.at(20, 32)), 250);
    EXPECT_GT(red(p.at(46, 20)), 250) << "an outline is hollow";
    EXPECT_LT(red(p.at(36, 20)), 60) << "on the outline";
    EXPECT_LT(red(p.at(56, 20)), 60);
}

TEST_F(CairoLayer, CopyIsExactAndNullHandlesDrawNothing) {
    make(30, 20);
    line(0xFF112233u, 4, LineCap::Flat, LineCap::Flat, 2, 10, 28, 10);
    CanvasSurface* copy = canvas->createSurface(30, 20);
    canvas->copySurface(copy, surface, 30, 20);
    EXPECT_EQ(pictureOf(cairoImageOf(copy)).pixels, picture().pixels);

    const Picture before = picture();
    canvas->copySurface(nullptr, surface, 30, 20);
    canvas->copySurface(copy, nullptr, 30, 20);
    EXPECT_EQ(canvas->createGraphics(nullptr), nullptr);
    CanvasBrush* brush = canvas->createSolidFill(0xFF000000u);
    canvas->fillRectangle(nullptr, brush, 0, 0, 30, 20);
    canvas->fillRectangle(graphics, nullptr, 0, 0, 30, 20);
    canvas->fillEllipse(graphics, brush, 0, 0, 0, 20);
    canvas->drawLine(nullptr, LineStroke{0, 0, 30, 20, 3, LineCap::Flat, LineCap::Flat, 0xFF000000u});
    canvas->drawEllipse(nullptr, 0, 0, 30, 20, 3, 0xFF000000u);
    CanvasPath* path = canvas->createPath();
    canvas->addPathString(path, u"QUARTZ", -1, nullptr, 12, IntRect{0, 0, 30, 20}, nullptr);
    canvas->fillPath(graphics, brush, path);
    canvas->drawPath(graphics, path, 3, 0xFF000000u);
    canvas->drawPath(nullptr, path, 3, 0xFF000000u);
    canvas->addPathString(nullptr, u"QUARTZ", -1, nullptr, 12, IntRect{0, 0, 30, 20}, nullptr);
    const TextStyle black{nullptr, 0xFF000000u, TextBackground::Transparent, ClipRects{}};
    canvas->textOut(nullptr, black, TextAnchor::LeftTop, 5, 5, "XII", 3);
    canvas->drawText(nullptr, black, IntRect{0, 0, 30, 20}, "x", -1);
    EXPECT_EQ(canvas->matchedFaceName(nullptr, nullptr), u"");
    canvas->deletePath(path);
    canvas->deleteBrush(brush);
    canvas->deleteBrush(nullptr);
    canvas->deleteFont(nullptr);
    canvas->deleteFontFamily(nullptr);
    canvas->deleteGraphics(nullptr);
    canvas->deleteSurface(nullptr);
    EXPECT_EQ(picture().pixels, before.pixels);
    canvas->deleteSurface(copy);

    CanvasSurface* empty = canvas->createSurface(0, 0);
    CanvasGraphics* onEmpty = canvas->createGraphics(empty);
    line(0xFF000000u, 3, LineCap::Round, LineCap::Round, 0, 0, 10, 10);
    canvas->deleteGraphics(onEmpty);
    canvas->deleteSurface(empty);
}

TEST_F(CairoLayer, FamiliesAreFoundByExactNameAndFontsReportTheirMatchedFace) {
    CanvasFontFamily* found = canvas->createFontFamily(u"DejaVu Sans");
    EXPECT_NE(found, nullptr);
    CanvasFontFamily* lowerCase = canvas->createFontFamily(u"dejavu sans");
    EXPECT_NE(lowerCase, nullptr) << "without case, as fontconfig compares";
    canvas->deleteFontFamily(lowerCase);
    EXPECT_EQ(canvas->createFontFamily(u"NoSuchFamilyHere"), nullptr);
    EXPECT_EQ(canvas->createFontFamily(u""), nullptr);
    canvas->deleteFontFamily(found);

    make(10, 10);
    struct Case {
        const char16_t* asked;
        std::u16string matched;
    } cases[] = {{u"Liberation Sans", u"Liberation Sans"}, {u"NoSuchFamilyHere", u"DejaVu Sans"}};
    for (const Case& c : cases) {
        CanvasFont* font = canvas->createFont(FontRequest{c.asked, 40, 0, false, 0, FontQuality::Antialiased});
        EXPECT_EQ(canvas->matchedFaceName(surface, font), c.matched);
        canvas->deleteFont(font);
    }
    // The family the fonts fell back on is one the text line can use.
    CanvasFontFamily* fallback = canvas->createFontFamily(u"DejaVu Sans");
    EXPECT_NE(fallback, nullptr);
    canvas->deleteFontFamily(fallback);
}

// A font asked for by its cell height: an "X" sits on the baseline and
// reaches about seven tenths of the em above it; turned text turns about
// its anchor, the middle of its baseline.
// A font made while another of its family, weight and style lives takes
// that one's matched face and metrics: it draws as one made alone. One of
// another family or weight beside it is matched for itself.
TEST_F(CairoLayer, FontsOfOneFaceMadeTogetherDrawAsFontsMadeAlone) {
    const FontRequest turned{u"Liberation Sans", 40, 0, false, -30, FontQuality::Antialiased};
    auto drawTurned = [&](CairoCanvas& layer, bool withOthers) {
        CanvasSurface* picture = layer.createSurface(80, 80);
        CanvasGraphics* g = layer.createGraphics(picture);
        CanvasBrush* white = layer.createSolidFill(0xFFFFFFFFu);
        layer.fillRectangle(g, white, 0, 0, 80, 80);
        layer.deleteBrush(white);
        CanvasFont* first = withOthers ? layer.createFont(FontRequest{u"Liberation Sans", 40, 0, false, 0,
                                                                      FontQuality::Antialiased})
                                       : nullptr;
        CanvasFont* serif = withOthers ? layer.createFont(FontRequest{u"DejaVu Serif", 40, 0, false, -30,
                                                                      FontQuality::Antialiased})
                                       : nullptr;
        CanvasFont* font = layer.createFont(turned);
        EXPECT_EQ(layer.matchedFaceName(picture, font), u"Liberation Sans");
        layer.textOut(picture, TextStyle{font, 0xFF000000u, TextBackground::Transparent, ClipRects{}},
                      TextAnchor::BaselineCenter, 40, 50, "XII", 3);
        if (serif) {
            EXPECT_EQ(layer.matchedFaceName(picture, serif), u"DejaVu Serif");
        }
        const Picture p = pictureOf(cairoImageOf(picture));
        for (CanvasFont* f : {first, serif, font})
            if (f) layer.deleteFont(f);
        layer.deleteGraphics(g);
        layer.deleteSurface(picture);
        return p;
    };
    const Picture together = drawTurned(*canvas, true);
    std::unique_ptr<CairoCanvas> fresh = makeCairoCanvas();
    const Picture alone = drawTurned(*fresh, false);
    EXPECT_LT(inkOf(alone).count, 80 * 80) << "the text is drawn";
    EXPECT_GT(inkOf(alone).count, 20);
    EXPECT_EQ(together.pixels, alone.pixels);
}

TEST_F(CairoLayer, TurnedTextIsAnchoredAtTheMiddleOfItsBaseline) {
    struct Case {
        double degrees;  // counter-clockwise
        const char* where;
    } cases[] = {{0, "above"}, {-90, "right"}, {-180, "below"}, {-270, "left"}, {90, "left"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        make(300, 300);
        CanvasFont* font =
            canvas->createFont(FontRequest{u"DejaVu Sans", 100, 0, false, c.degrees, FontQuality::Antialiased});
        canvas->textOut(surface, TextStyle{font, 0xFF000000u, TextBackground::Transparent, ClipRects{}},
                        TextAnchor::BaselineCenter, 150, 150, "X", 1);
        canvas->deleteFont(font);
        const Ink ink = inkOf(picture());
        ASSERT_TRUE(ink.any());
        // DejaVu Sans: ascent plus descent 1.164 em, so the em is 86 pixels,
        // the capital 63 high and its ink 52 wide.
        const std::string where = c.where;
        const int across = where == "above" || where == "below" ? ink.right - ink.left : ink.bottom - ink.top;
        const int along = where == "above" || where == "below" ? ink.bottom - ink.top : ink.right - ink.left;
        EXPECT_NEAR(along, 62, 4) << "the capital's height";
        EXPECT_NEAR(across, 52, 4) << "the capital's width";
        if (where == "above") {
            EXPECT_NEAR(ink.bottom, 149, 2);
            EXPECT_NEAR(ink.middleX(), 150, 2);
        } else if (where == "below") {
            EXPECT_NEAR(ink.top, 150, 2);
            EXPECT_NEAR(ink.middleX(), 150, 2);
        } else if (where == "right") {
            EXPECT_NEAR(ink.left, 150, 2);
            EXPECT_NEAR(ink.middleY(), 150, 2);
        } else {
            EXPECT_NEAR(ink.right, 149, 2);
            EXPECT_NEAR(ink.middleY(), 150, 2);
        }
        canvas->deleteGraphics(graphics);
        canvas->deleteSurface(surface);
        graphics = nullptr;
        surface = nullptr;
    }
}

TEST_F(CairoLayer, OpaqueTextFillsItsCellAndTextHasNoAlpha) {
    make(200, 100);
    CanvasBrush* black = canvas->createSolidFill(0xFF000000u);
    canvas->fillRectangle(graphics, black, 0, 0, 200, 100);
    canvas->deleteBrush(black);
    CanvasFont* font = canvas->createFont(FontRequest{u"DejaVu Sans", 40, 0, false, 0, FontQuality::Antialiased});
    // No alpha given: GDI text is opaque anyway.
    canvas->textOut(surface, TextStyle{font, 0x00FF0000u, TextBackground::Opaque, ClipRects{}}, TextAnchor::LeftTop,
                    10, 10, "H", 1);
    canvas->deleteFont(font);
    const Picture p = picture();
    EXPECT_EQ(p.at(11, 11), 0xFFFFFFu) << "the cell's top-left corner in the background colour";
    EXPECT_EQ(p.at(11, 48), 0xFFFFFFu) << "the cell is 40 high";
    EXPECT_EQ(p.at(11, 52), 0u) << "below the cell";
    long long redPixels = 0;
    for (const uint32_t c : p.pixels) redPixels += c == 0xFF0000u;
    EXPECT_GT(redPixels, 50) << "the letter in its colour, opaque";
}

// The caption's box: one line flush with the band's right edge, its cell
// centred between the band's top and bottom.
TEST_F(CairoLayer, BoxedTextIsFlushRightAndCentredInItsBand) {
    make(400, 60);
    CanvasFont* font = canvas->createFont(FontRequest{u"DejaVu Sans", 24, 0, false, 0, FontQuality::Antialiased});
    canvas->drawText(surface, TextStyle{font, 0xFF000000u, TextBackground::Transparent, ClipRects{}},
                     IntRect{0, 0, 300, 40}, "HHHH", -1);
    canvas->deleteFont(font);
    const Ink ink = inkOf(picture());
    ASSERT_TRUE(ink.any());
    EXPECT_LE(ink.right, 299);
    EXPECT_GE(ink.right, 293) << "flush with the right edge, but for the letter's side bearing";
    // The cell runs from 8 to 32; DejaVu's capitals from about 11 to 26.
    EXPECT_GE(ink.top, 9);
    EXPECT_LE(ink.bottom, 30);
    EXPECT_NEAR(ink.middleY(), 18.5, 3);
}

TEST_F(CairoLayer, TextOutlinesAreLaidOutCentredInTheirRectangle) {
    struct Case {
        TextAlignment align, lineAlign;
    } cases[] = {{TextAlignment::Center, TextAlignment::Center}, {TextAlignment::Near, TextAlignment::Near},
                 {TextAlignment::Far, TextAlignment::Far}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        make(400, 200);
        CanvasFontFamily* family = canvas->createFontFamily(u"DejaVu Sans");
        CanvasStringFormat* format = canvas->createStringFormat();
        canvas->setStringFormatAlign(format, c.align);
        canvas->setStringFormatLineAlign(format, c.lineAlign);
        CanvasPath* path = canvas->createPath();
        canvas->addPathString(path, u"QUARTZ", -1, family, 50, IntRect{0, 0, 400, 200}, format);
        CanvasBrush* brush = canvas->createSolidFill(0xFFC8C8C8u);
        canvas->fillPath(graphics, brush, path);
        canvas->drawPath(graphics, path, 1, 0xFF000000u);
        canvas->deleteBrush(brush);
        canvas->deletePath(path);
        canvas->deleteStringFormat(format);
        canvas->deleteFontFamily(family);
        const Picture p = picture();
        const Ink ink = inkOf(p, 230);  // the light fill and its outline
        ASSERT_TRUE(ink.any());
        EXPECT_EQ(p.at((ink.left + ink.right) / 2, 0), 0xFFFFFFu);
        if (c.align == TextAlignment::Center) {
            EXPECT_NEAR(ink.middleX(), 200, 3);
            // The line box is centred; capitals stand a little above its middle.
            EXPECT_NEAR(ink.middleY(), 99, 4);
        } else if (c.align == TextAlignment::Near) {
            EXPECT_NEAR(ink.left, 50 / 6.0, 4) << "a sixth of the em from the left, as GDI+ keeps it";
            EXPECT_LT(ink.top, 20);
        } else {
            EXPECT_NEAR(ink.right, 400 - 50 / 6.0, 4);
            EXPECT_GT(ink.bottom, 180);
        }
        canvas->deleteGraphics(graphics);
        canvas->deleteSurface(surface);
        graphics = nullptr;
        surface = nullptr;
    }
}

}  // namespace
