#include "win32/surfaces_win.h"

#include "win32/gdiplus_canvas_win.h"

void presentFrameTo(HDC target, const ClockSurfaces& clock, int x, int y, int clientWidth, int clientHeight) {
    HDC frame = surfaceDC(clock.frameSurface);
    if (reducedForScreen(clock)) {
        SetStretchBltMode(target, HALFTONE);
        StretchBlt(target, x, y, clientWidth, clientHeight, frame, 0, 0, clock.surfaceWidth,
                   clock.surfaceHeight, SRCCOPY);
    } else {
        BitBlt(target, x, y, clock.surfaceWidth, clock.surfaceHeight, frame, 0, 0, SRCCOPY);
    }
}

void paintClock(Canvas& canvas, HDC target, ClockSurfaces& clock, const SaverSettings& settings,
                const FrameServices& services, bool caption, int x, int y, int clientWidth, int clientHeight) {
    // The time first: a clock whose read ends the saver (the preview's
    // parent gone) leaves pictures that are no more, and nothing is drawn.
    const FramePlan plan = planFrame(clock, settings, services, services.now(), caption, true);
    if (composeFrame(canvas, clock, plan)) presentFrameTo(target, clock, x, y, clientWidth, clientHeight);
    // Pictures that could not be made draw nowhere, now and later: the
    // paint counts as done all the same.
    frameSent(clock, plan);
}
