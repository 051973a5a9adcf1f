// The dial's discs filled by several threads, each in its own band of rows,
// give the dial one thread gives, byte for byte, at every size a picture may
// have: from a pixel to the largest picture, odd sizes, thin ones, the
// preview's enlarged pictures and the common screens (each size puts the
// bands' borders elsewhere across the discs' edges).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cairo/cairo_canvas_cairo.h"
#include "core/picture/dial.h"
#include "core/settings/saver_settings.h"

namespace {

struct Dial {
    std::unique_ptr<CairoCanvas> canvas;
    CanvasSurface* surface = nullptr;

    Dial(int fillThreads, int width, int height, const SaverSettings& settings)
        : canvas(makeCairoCanvas(fillThreads)) {
        surface = canvas->createSurface(width, height);
        CanvasBrush* white = canvas->createSolidFill(0xFFFFFFFFu);
        CanvasBrush* fill = canvas->createSolidFill(0xFF000000u);
        const FrameGeometry g = computeFrameGeometry(width, height, settings.markersColor);
        drawDialPicture(*canvas, surface, g, u"12/19/2026", DialTools{white, fill}, settings);
        canvas->deleteBrush(fill);
        canvas->deleteBrush(white);
    }
    ~Dial() { canvas->deleteSurface(surface); }
    Dial(const Dial&) = delete;
    Dial& operator=(const Dial&) = delete;

    cairo_surface_t* image() const {
        cairo_surface_t* image = cairoImageOf(surface);
        if (image) cairo_surface_flush(image);
        return image;
    }
};

struct Difference {
    long long pixels = 0;
    int firstX = -1, firstY = -1;
};

// The byte a 24-bit picture leaves unused is not compared.
Difference compare(cairo_surface_t* a, cairo_surface_t* b, int width, int height) {
    Difference d;
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    const int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
    for (int y = 0; y < height; ++y) {
        const uint32_t* ra = reinterpret_cast<const uint32_t*>(pa + static_cast<size_t>(y) * sa);
        const uint32_t* rb = reinterpret_cast<const uint32_t*>(pb + static_cast<size_t>(y) * sb);
        for (int x = 0; x < width; ++x) {
            if ((ra[x] & 0xFFFFFFu) == (rb[x] & 0xFFFFFFu)) continue;
            if (d.pixels == 0) d.firstX = x, d.firstY = y;
            ++d.pixels;
        }
    }
    return d;
}

TEST(DialBands, TheDialIsTheSameFilledByOneThreadOrSeveral) {
    SaverSettings settings{};
    setDefaultSettings(settings);
    const struct {
        int width, height;
    } sizes[] = {
        {1, 1},       {2, 2},       {3, 5},       {7, 7},       {16, 9},      {31, 33},     {64, 64},
        {99, 101},    {152, 112},   {200, 1},     {1, 200},     {320, 240},   {457, 301},   {640, 480},
        {767, 768},   {768, 768},   {800, 600},   {912, 672},   {1023, 767},  {1024, 768},  {1080, 1920},
        {1280, 1024}, {1366, 768},  {1440, 900},  {1600, 1200}, {1920, 1080}, {1920, 1200}, {2001, 1999},
        {2560, 1440}, {2560, 1600}, {3000, 2001}, {3440, 1440}, {3840, 2160}, {4096, 2304}, {4096, 4096},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        for (const int threads : {2, 3, 5, maxFillThreads}) {
            SCOPED_TRACE(threads);
            const Dial one(1, size.width, size.height, settings);
            const Dial several(threads, size.width, size.height, settings);
            ASSERT_NE(one.image(), nullptr);
            ASSERT_NE(several.image(), nullptr);
            const Difference d = compare(one.image(), several.image(), size.width, size.height);
            EXPECT_EQ(d.pixels, 0) << "first at " << d.firstX << ", " << d.firstY;
        }
    }
}

// A large picture's copy, shared among threads band by band, holds the
// source's pixels over the copied width and height and leaves the rest of
// the target as it was, as one thread's copy does.
TEST(DialBands, ALargeCopyIsTheSameByOneThreadOrSeveral) {
    for (const int threads : {1, 3, maxFillThreads}) {
        SCOPED_TRACE(threads);
        std::unique_ptr<CairoCanvas> canvas = makeCairoCanvas(threads);
        CanvasSurface* source = canvas->createSurface(2300, 2100);
        CanvasSurface* target = canvas->createSurface(2300, 2100);
        CanvasGraphics* g = canvas->createGraphics(source);
        CanvasBrush* brush = canvas->createLineBrush(0, 0, 97, 61, 0xFF102030u, 0xFFF0E0D0u);
        canvas->fillRectangle(g, brush, 0, 0, 2300, 2100);
        canvas->deleteBrush(brush);
        canvas->deleteGraphics(g);
        CanvasGraphics* t = canvas->createGraphics(target);
        CanvasBrush* grey = canvas->createSolidFill(0xFF777777u);
        canvas->fillRectangle(t, grey, 0, 0, 2300, 2100);
        canvas->deleteBrush(grey);
        canvas->deleteGraphics(t);
        canvas->copySurface(target, source, 2251, 2099);
        cairo_surface_t* from = cairoImageOf(source);
        cairo_surface_t* to = cairoImageOf(target);
        cairo_surface_flush(to);
        const int fs = cairo_image_surface_get_stride(from), ts = cairo_image_surface_get_stride(to);
        long long wrong = 0;
        for (int y = 0; y < 2100; ++y)
            for (int x = 0; x < 2300; ++x) {
                const uint32_t a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(from) + y * fs)[x];
                const uint32_t b = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(to) + y * ts)[x];
                const uint32_t expected = x < 2251 && y < 2099 ? a : 0x777777u;
                if ((b & 0xFFFFFFu) != (expected & 0xFFFFFFu)) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        canvas->deleteSurface(target);
        canvas->deleteSurface(source);
    }
}

// Large fills are held and run together later: whatever reads or draws on
// the picture next finds them done, in their order, as one thread leaves
// them. Each case draws a few large fills (a gradient disc over the ground,
// a translucent one over it), then one thing that reads or draws, and
// compares the pixels it gives with one thread's. Work on fonts starts the
// held fills on their threads: a line or ring drawn after it must still
// come after them.
TEST(DialBands, WhatFollowsHeldFillsFindsThemDone) {
    constexpr int width = 1500, height = 1100;
    enum class Next {
        ReadPixels,
        CopyArea,
        CopyWhole,
        Text,
        ClippedLine,
        UnclippedLine,
        Ring,
        TextPath,
        Deleted,
        LineOnTheirWay,
        RingOnTheirWay
    };
    const struct {
        const char* name;
        Next next;
    } cases[] = {
        {"the pixels read", Next::ReadPixels}, {"a copy of an area", Next::CopyArea},
        {"a whole copy", Next::CopyWhole},     {"text", Next::Text},
        {"a line through a clip", Next::ClippedLine}, {"a line without one", Next::UnclippedLine},
        {"a ring", Next::Ring},                {"a text outline filled", Next::TextPath},
        {"the graphics deleted", Next::Deleted},
        {"a line while they run", Next::LineOnTheirWay}, {"a ring while they run", Next::RingOnTheirWay},
    };
    const auto draw = [&](CairoCanvas& canvas, Next next, CanvasSurface* picture, CanvasSurface* copy) {
        CanvasGraphics* g = canvas.createGraphics(picture);
        CanvasBrush* white = canvas.createSolidFill(0xFFFFFFFFu);
        CanvasBrush* shade = canvas.createLineBrush(100, 50, 1300, 1050, 0x60000000u, 0xC0000000u);
        CanvasBrush* tint = canvas.createSolidFill(0x803060C0u);
        canvas.fillRectangle(g, white, 0, 0, width, height);
        canvas.fillEllipse(g, shade, 100, 50, 1200, 1000);
        canvas.fillEllipse(g, tint, 300, 200, 900, 800);
        // The brushes change and go at once: the held fills keep their own.
        canvas.setLineColors(shade, 0xFF000000u, 0xFF000000u);
        canvas.setSolidFillColor(tint, 0xFFFF0000u);
        canvas.deleteBrush(shade);
        canvas.deleteBrush(tint);
        canvas.deleteBrush(white);
        const IntRect area{200, 300, 900, 400};
        if (next == Next::LineOnTheirWay || next == Next::RingOnTheirWay) {
            CanvasFontFamily* family = canvas.createFontFamily(u"sans-serif");
            if (family) canvas.deleteFontFamily(family);
        }
        switch (next) {
        case Next::ReadPixels: break;
        case Next::CopyArea: canvas.copySurfaceArea(copy, picture, area); break;
        case Next::CopyWhole: canvas.copySurface(copy, picture, width, height); break;
        case Next::Text:
            canvas.textOut(picture, TextStyle{nullptr, 0xFF000000u, TextBackground::Transparent, ClipRects{}},
                           TextAnchor::LeftTop, 700, 560, "XII", 3);
            break;
        case Next::ClippedLine:
            canvas.setClip(g, &area, 1);
            canvas.drawLine(g, LineStroke{150, 150, 1350, 950, 9, LineCap::Round, LineCap::Triangle, 0x80000000u});
            break;
        case Next::UnclippedLine:
        case Next::LineOnTheirWay:
            canvas.drawLine(g, LineStroke{150, 150, 1350, 950, 9, LineCap::Round, LineCap::Triangle, 0x80000000u});
            break;
        case Next::Ring:
        case Next::RingOnTheirWay: canvas.drawEllipse(g, 250, 150, 1000, 800, 3.0f, 0xFF000000u); break;
        case Next::TextPath: {
            CanvasFontFamily* family = canvas.createFontFamily(u"sans-serif");
            if (!family) family = canvas.createFontFamily(u"DejaVu Sans");
            CanvasPath* path = canvas.createPath();
            canvas.addPathString(path, u"Orlivane", -1, family, 120.0f, IntRect{200, 400, 1100, 300}, nullptr);
            CanvasBrush* black = canvas.createSolidFill(0xFF000000u);
            canvas.fillPath(g, black, path);
            canvas.deleteBrush(black);
            canvas.deletePath(path);
            if (family) canvas.deleteFontFamily(family);
            break;
        }
        case Next::Deleted: canvas.deleteGraphics(g); return;
        }
        // Read before the graphics goes, which would run them anyway.
        (void)cairoImageOf(picture);
        (void)cairoImageOf(copy);
        canvas.deleteGraphics(g);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CairoCanvas> one = makeCairoCanvas(1);
        std::unique_ptr<CairoCanvas> several = makeCairoCanvas(maxFillThreads);
        CanvasSurface* pictures[2] = {one->createSurface(width, height), several->createSurface(width, height)};
        CanvasSurface* copies[2] = {one->createSurface(width, height), several->createSurface(width, height)};
        for (int k = 0; k < 2; ++k) {
            CairoCanvas& canvas = k == 0 ? *one : *several;
            CanvasGraphics* g = canvas.createGraphics(copies[k]);
            CanvasBrush* grey = canvas.createSolidFill(0xFF777777u);
            canvas.fillRectangle(g, grey, 0, 0, width, height);
            canvas.deleteBrush(grey);
            canvas.deleteGraphics(g);
            draw(canvas, c.next, pictures[k], copies[k]);
        }
        EXPECT_EQ(compare(cairoImageOf(pictures[0]), cairoImageOf(pictures[1]), width, height).pixels, 0);
        EXPECT_EQ(compare(cairoImageOf(copies[0]), cairoImageOf(copies[1]), width, height).pixels, 0);
        for (int k = 0; k < 2; ++k) {
            (k == 0 ? *one : *several).deleteSurface(copies[k]);
            (k == 0 ? *one : *several).deleteSurface(pictures[k]);
        }
    }
}

// The comparison sees a disc that is a pixel off.
TEST(DialBands, TheComparisonSeesAShiftedDisc) {
    std::unique_ptr<CairoCanvas> canvas = makeCairoCanvas(maxFillThreads);
    CanvasSurface* a = canvas->createSurface(600, 600);
    CanvasSurface* b = canvas->createSurface(600, 600);
    CanvasBrush* brush = canvas->createLineBrush(0, 0, 600, 600, 0x60000000u, 0xC0000000u);
    CanvasBrush* white = canvas->createSolidFill(0xFFFFFFFFu);
    for (CanvasSurface* s : {a, b}) {
        CanvasGraphics* g = canvas->createGraphics(s);
        canvas->fillRectangle(g, white, 0, 0, 600, 600);
        canvas->fillEllipse(g, brush, s == a ? 10 : 11, 10, 580, 580);
        canvas->deleteGraphics(g);
    }
    cairo_surface_flush(cairoImageOf(a));
    cairo_surface_flush(cairoImageOf(b));
    EXPECT_GT(compare(cairoImageOf(a), cairoImageOf(b), 600, 600).pixels, 1000);
    canvas->deleteBrush(white);
    canvas->deleteBrush(brush);
    canvas->deleteSurface(b);
    canvas->deleteSurface(a);
}

}  // namespace
