// Pixels of a rendered frame, read back from a device context, and their
// saving as PNG (through the GDI+ encoder) or 24-bit BMP. Shared by the
// tools and the pixel tests through the library orlivane_images.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/picture/frame_time.h"
#include "tools/common/snapshot_options.h"

struct SaverSettings;

struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // top-down rows, 0x00RRGGBB

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    int red(int x, int y) const { return (at(x, y) >> 16) & 0xFF; }
    int green(int x, int y) const { return (at(x, y) >> 8) & 0xFF; }
    int blue(int x, int y) const { return at(x, y) & 0xFF; }
};

// One frame rendered through the saver's own surfaces and frame cycle, at a
// fixed local time and with the given settings, as the window would show it:
// full screen at width x height, or a preview whose client area is
// width x height (supersampled, then reduced). The surfaces are made and
// released inside; the dial is drawn afresh.
FrameImage renderSnapshot(const SnapshotRequest& request, const SaverSettings& settings);

// The bitmap selected into dc, width x height from (0, 0).
FrameImage readImage(HDC dc, int width, int height);
// 24-bit BMP whatever the file name; GDI+ need not be started.
bool saveBmp(const FrameImage& image, const std::wstring& path);
// A file name ending in .bmp is written as BMP, anything else as PNG.
// GDI+ must be started for PNG. Returns false when the file was not written.
bool saveImage(const FrameImage& image, const std::wstring& path);
// Reads a PNG or BMP back through GDI+ (for tests of the tool's output).
bool loadImage(const std::wstring& path, FrameImage* image);
