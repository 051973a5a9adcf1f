// The surfaces live from the saver window's creation to its end and never
// change size; everything a frame creates is released within the frame.
#include "render/surfaces_win.h"

#include "build_config.h"
#include "render/frame.h"
#include "render/gdiplus_canvas_win.h"
#include "render/geometry.h"
#include "settings/saver_settings.h"

int faceDirty = 1;

namespace {

struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
};

Surface faceSurface;
Surface frameSurface;
int surfaceWidth = 0;
int surfaceHeight = 0;
bool previewMode = false;
FrameClock frameClock = nullptr;

ClockTime readFrameTime() {
    if (frameClock) return frameClock();
    SYSTEMTIME now;
    GetLocalTime(&now);
    return ClockTime{now.wYear, now.wMonth,  now.wDayOfWeek, now.wDay,
                     now.wHour, now.wMinute, now.wSecond,    now.wMilliseconds};
}

}  // namespace

void createSurfacesFor(HDC reference, int clientWidth, int clientHeight, bool preview) {
    previewMode = preview;
    surfaceWidth = clientWidth;
    surfaceHeight = clientHeight;
    frameSurface.dc = CreateCompatibleDC(reference);
    faceSurface.dc = CreateCompatibleDC(reference);
    if (preview) {
        // 0 for an empty preview area: the surfaces stay empty and no frame
        // is drawn. At least 1 otherwise, so a large preview keeps a picture.
        const int previewScale = previewScaleFor(surfaceWidth, surfaceHeight);
        surfaceWidth = surfaceWidth * previewScale;
        surfaceHeight = previewScale * surfaceHeight;
    }
    frameSurface.bitmap = CreateCompatibleBitmap(reference, surfaceWidth, surfaceHeight);
    faceSurface.bitmap = CreateCompatibleBitmap(reference, surfaceWidth, surfaceHeight);
    SelectObject(frameSurface.dc, frameSurface.bitmap);
    SelectObject(faceSurface.dc, faceSurface.bitmap);
}

void createSurfaces(HWND window, bool preview) {
    RECT client;
    GetClientRect(window, &client);
    HDC windowDC = GetDC(window);
    createSurfacesFor(windowDC, client.right, client.bottom, preview);
    ReleaseDC(window, windowDC);
}

void renderFrame(int width, int height) {
    // An empty surface (a preview area without width or height) has no dial.
    if (width <= 0 || height <= 0) return;
    const ClockTime time = readFrameTime();
    const FrameRequest request{canvasSurface(faceSurface.dc), canvasSurface(frameSurface.dc), width, height,
                               faceDirty, !previewMode, ORLIVANE_HOME_PAGE};
    composeFrame(gdiplusCanvas(), request, loadedSettings, time);
}

void presentFrameTo(HDC target, int clientWidth, int clientHeight) {
    renderFrame(surfaceWidth, surfaceHeight);
    if (previewMode) {
        SetStretchBltMode(target, HALFTONE);
        StretchBlt(target, 0, 0, clientWidth, clientHeight, frameSurface.dc, 0, 0, surfaceWidth, surfaceHeight,
                   SRCCOPY);
    } else {
        BitBlt(target, 0, 0, surfaceWidth, surfaceHeight, frameSurface.dc, 0, 0, SRCCOPY);
    }
    faceDirty = 0;
}

void presentFrame(HWND window) {
    PAINTSTRUCT paint;
    HDC target = BeginPaint(window, &paint);
    RECT client{};
    if (previewMode) GetClientRect(window, &client);
    presentFrameTo(target, client.right, client.bottom);
    EndPaint(window, &paint);
}

void releaseSurfaces() {
    DeleteDC(faceSurface.dc);
    DeleteObject(faceSurface.bitmap);
    DeleteDC(frameSurface.dc);
    DeleteObject(frameSurface.bitmap);
    faceSurface = Surface{};
    frameSurface = Surface{};
}

int renderSurfaceWidth() { return surfaceWidth; }
int renderSurfaceHeight() { return surfaceHeight; }
HDC frameSurfaceDC() { return frameSurface.dc; }
void setFrameClock(FrameClock clock) { frameClock = clock; }
