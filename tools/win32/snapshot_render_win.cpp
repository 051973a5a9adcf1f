// One frame through the saver's own surfaces and frame cycle, read back as
// an image; apart from the image files so that a tool that only saves
// pictures does not take the renderer with it.
#include "tools/win32/snapshot_image_win.h"

#include <algorithm>

#include "win32/scoped_gdi_win.h"
#include "win32/gdiplus_canvas_win.h"
#include "win32/surfaces_win.h"
#include "core/settings/saver_settings.h"

FrameImage renderSnapshot(const SnapshotRequest& request, const SaverSettings& settings) {
    HeldClock held{request.time, formatShortDate};
    const FrameServices services = held.services();
    Canvas& canvas = gdiplusCanvas();
    ClockSurfaces clock;  // a fresh clock: the dial is drawn
    createClockSurfaces(canvas, clock, request.width, request.height, request.preview);
    const ScopedWindowDC screen(nullptr);
    MemoryBitmap target(screen.dc, (std::max)(request.width, 1), (std::max)(request.height, 1));
    // Whatever the frame does not cover shows as mid grey, not as leftovers.
    RECT all{0, 0, request.width, request.height};
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(target.dc, &all, grey);
    DeleteObject(grey);
    paintClock(canvas, target.dc, clock, settings, services, request.caption && !request.preview, 0, 0, request.width,
               request.height);
    FrameImage image = readImage(target.dc, request.width, request.height);
    releaseClockSurfaces(canvas, clock);
    return image;
}
