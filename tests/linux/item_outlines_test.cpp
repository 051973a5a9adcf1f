// Through the Cairo layer, every pixel an item of the frame changes is one
// itemMeetsRect accepts, over a run of ticks at two sizes (the thinnest
// strokes a pixel wide at the smaller): a band that passes over an item
// the predicate refuses loses no pixel of it.
#include <gtest/gtest.h>

#include "cairo/cairo_canvas_cairo.h"
#include "common/item_outline_check.h"

namespace {

std::vector<uint32_t> cairoPixels(CanvasSurface* surface, const IntRect& area) {
    cairo_surface_t* image = cairoImageOf(surface);
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(area.width) * area.height);
    for (int y = area.y; y < area.y + area.height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = area.x; x < area.x + area.width; ++x) pixels.push_back(row[x] & 0xFFFFFFu);
    }
    return pixels;
}

TEST(ItemOutlines, EveryPixelAnItemChangesIsOneItsOutlineMeets) {
    CairoCanvas& canvas = cairoCanvas();
    const struct {
        int width, height, ticks;
    } sizes[] = {{1920, 1080, 120}, {640, 480, 120}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        const OutlineCheckCounts counts = expectItemsDrawOnlyWhereTheyMeet(
            canvas, cairoPixels, size.width, size.height, outlineCheckTimes(size.ticks));
        EXPECT_GT(counts.changed, 1000000);
        // A diagonal hand's bounds are mostly empty.
        EXPECT_GT(counts.passedOver, 10000) << "the outlines refuse pixels their bounds hold";
    }
    const CairoObjectCounts objects = canvas.objectCounts();
    EXPECT_EQ(objects.created, objects.released);
}

}  // namespace
