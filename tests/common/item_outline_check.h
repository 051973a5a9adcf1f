// The check that a band may pass over an item wherever itemMeetsRect says
// it does not meet the band, on a real drawing layer: over a run of ticks,
// each stroke and disc of the frame is drawn alone, through the frame pass,
// over a ground of one colour, once as it is (the translucent shadows as the
// layer composites them) and once at full strength (every pixel its outline
// covers at all); each pixel it changes must be one the predicate accepts.
// Shared by the Cairo and the GDI+ builds, each reading its own pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/canvas.h"
#include "core/picture/damage.h"
#include "core/picture/hands.h"
#include "core/picture/picture.h"
#include "core/settings/saver_settings.h"

// The pixels of area (inside the surface) as 0x00RRGGBB, row by row.
using ReadPixels = std::function<std::vector<uint32_t>(CanvasSurface* surface, const IntRect& area)>;

struct OutlineCheckCounts {
    long long changed = 0;     // pixels the items changed, every one accepted
    long long passedOver = 0;  // pixels inside an item's bounds the predicate refuses
};

// A ground that every item's colour, and a shadow over it, changes.
constexpr uint32_t outlineCheckGround = 0xFF4080C0u;

// One tick every 433 s from midnight: the three hands at many angles each.
inline std::vector<ClockTime> outlineCheckTimes(int ticks) {
    std::vector<ClockTime> times;
    for (int i = 0; i < ticks; ++i) {
        const long s = 433L * i % 86400;
        times.push_back(ClockTime{2026, 3, 3, 4, static_cast<uint16_t>(s / 3600), static_cast<uint16_t>(s / 60 % 60),
                                  static_cast<uint16_t>(s % 60), 0});
    }
    return times;
}

// Fails the running test at the first pixel an item changes that the
// predicate refuses, or at an item that draws nothing. passedOver is
// counted over the second tick's items (the first has every hand upright).
inline OutlineCheckCounts expectItemsDrawOnlyWhereTheyMeet(Canvas& canvas, const ReadPixels& read, int width,
                                                          int height, const std::vector<ClockTime>& times) {
    OutlineCheckCounts counts;
    SaverSettings settings{};
    setDefaultSettings(settings);
    const FrameGeometry g = computeFrameGeometry(width, height, settings.markersColor);
    CanvasSurface* dial = canvas.createSurface(width, height);
    CanvasSurface* frame = canvas.createSurface(width, height);
    CanvasBrush* brush = canvas.createSolidFill(outlineCheckGround);
    CanvasGraphics* ground = canvas.createGraphics(dial);
    canvas.fillRectangle(ground, brush, 0, 0, width, height);
    canvas.deleteGraphics(ground);

    // False at the first pixel the item changes that it is taken not to meet.
    const auto drawnWithin = [&](const PictureItem& item, bool fullStrength, bool countPassedOver,
                                 const ClockTime& time) {
        FramePicture alone;
        alone.count = 1;
        alone.items[0] = item;
        if (fullStrength) {
            alone.items[0].stroke.argb |= 0xFF000000u;
            alone.items[0].disc.argb |= 0xFF000000u;
        }
        // A few pixels beyond the bounds, where a stray pixel would show.
        const IntRect& b = item.bounds;
        const IntRect area = clampToSurface(IntRect{b.x - 4, b.y - 4, b.width + 8, b.height + 8}, width, height);
        const FramePass pass{dial, frame, brush, false, nullptr, &area, 1, standardCaptionSize};
        drawFramePass(canvas, pass, g, alone);
        const std::vector<uint32_t> pixels = read(frame, area);
        long long changed = 0;
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x) {
                const IntRect pixel{area.x + x, area.y + y, 1, 1};
                if (pixels[static_cast<size_t>(y) * area.width + x] == (outlineCheckGround & 0xFFFFFFu)) {
                    if (countPassedOver && !isEmptyRect(intersectRect(b, pixel)) && !itemMeetsRect(item, pixel))
                        ++counts.passedOver;
                    continue;
                }
                ++changed;
                if (!itemMeetsRect(item, pixel)) {
                    ADD_FAILURE() << "part " << static_cast<int>(item.part) << " stroke " << static_cast<int>(item.index)
                                  << (fullStrength ? " at full strength" : "") << " at " << time.hour << ":"
                                  << time.minute << ":" << time.second << " changes pixel " << pixel.x << ","
                                  << pixel.y << ", which its outline is taken not to meet";
                    return false;
                }
            }
        counts.changed += changed;
        // An item passed over as a whole would change nothing.
        if (changed > 0) return true;
        ADD_FAILURE() << "part " << static_cast<int>(item.part) << " stroke " << static_cast<int>(item.index)
                      << " drew nothing";
        return false;
    };
    bool good = true;
    for (size_t t = 0; t < times.size() && good; ++t) {
        const FramePicture picture = framePicture(g, times[t], SecondsNormal, false);
        for (int i = 0; i < picture.count && good; ++i) {
            const PictureItem& item = picture.items[i];
            if (item.shape != ItemShape::Stroke && item.shape != ItemShape::Disc) continue;
            good = drawnWithin(item, false, t == 1, times[t]) && drawnWithin(item, true, false, times[t]);
        }
    }
    canvas.deleteBrush(brush);
    canvas.deleteSurface(frame);
    canvas.deleteSurface(dial);
    return counts;
}
