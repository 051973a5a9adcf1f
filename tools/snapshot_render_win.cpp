// One frame through the saver's own surfaces and frame cycle, read back as
// an image; apart from the image files so that a tool that only saves
// pictures does not take the renderer with it.
#include "tools/snapshot_image_win.h"

#include <algorithm>

#include "render/surfaces_win.h"

namespace {

ClockTime snapshotTime{};
ClockTime fixedSnapshotTime() { return snapshotTime; }

}  // namespace

FrameImage renderSnapshot(const SnapshotRequest& request) {
    snapshotTime = request.time;
    setFrameClock(fixedSnapshotTime);
    HDC screen = GetDC(nullptr);
    createSurfacesFor(screen, request.width, request.height, request.preview);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP targetBitmap = CreateCompatibleBitmap(screen, (std::max)(request.width, 1), (std::max)(request.height, 1));
    HGDIOBJ previous = SelectObject(target, targetBitmap);
    // Whatever the frame does not cover shows as mid grey, not as leftovers.
    RECT all{0, 0, request.width, request.height};
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(target, &all, grey);
    DeleteObject(grey);
    faceDirty = 1;
    presentFrameTo(target, request.width, request.height);
    FrameImage image = readImage(target, request.width, request.height);
    SelectObject(target, previous);
    DeleteObject(targetBitmap);
    DeleteDC(target);
    releaseSurfaces();
    ReleaseDC(nullptr, screen);
    setFrameClock(nullptr);
    return image;
}

