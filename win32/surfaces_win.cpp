/*
 * Copies a clock's composed picture to a device context with GDI. A full paint composes the frame
 * first, copies it out next and only then records it as shown.
 */
#include "win32/surfaces_win.h"

#include "build_config.h"
#include "win32/gdiplus_canvas_win.h"

void presentFrameTo(HDC target, const ClockSurfaces& clock, int x, int y, int clientWidth, int clientHeight) {
    HDC frame = surfaceDC(clock.frameSurface);
    if (shownReduced(clock)) {
        SetStretchBltMode(target, HALFTONE);
        StretchBlt(target, x, y, clientWidth, clientHeight, frame, 0, 0, clock.surfaceWidth,
                   clock.surfaceHeight, SRCCOPY);
    } else {
        // Pixel for pixel: the surface's own size decides what is covered, and the client size is
        // ignored.
        BitBlt(target, x, y, clock.surfaceWidth, clock.surfaceHeight, frame, 0, 0, SRCCOPY);
    }
}

void paintClock(Canvas& canvas, HDC target, ClockSurfaces& clock, const SaverSettings& settings,
                const FrameServices& services, bool caption, int x, int y, int clientWidth, int clientHeight) {
    renderFrame(canvas, clock, settings, services, caption, ORLIVANE_HOME_PAGE);
    presentFrameTo(target, clock, x, y, clientWidth, clientHeight);
    frameShown(clock);
}
