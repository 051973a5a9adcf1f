// The two off-screen surfaces and the frame cycle, as the saver window uses
// them: make them when the window is created, present a frame on every
// paint, release them when the saver ends.
#pragma once

#include <windows.h>

// 1 while the dial must be drawn again on the next frame; starts at 1.
extern int faceDirty;

// Reads the window's client size; in preview the surfaces are enlarged so
// the frame can be reduced with halftone filtering when presented.
void createSurfaces(HWND window, bool preview);
// Composes one frame in the frame surface (dial only while faceDirty).
void renderFrame(int surfaceWidth, int surfaceHeight);
// The whole paint handling: BeginPaint, renderFrame, copy or reduction to
// the window, faceDirty = 0, EndPaint.
void presentFrame(HWND window);
void releaseSurfaces();
