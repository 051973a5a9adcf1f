// The two off-screen surfaces and the frame cycle, as the saver window uses
// them: make them when the window is created, present a frame on every
// paint, release them when the saver ends.
#pragma once

#include <windows.h>

#include "render/frame_time.h"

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

// For tools and tests that draw without a window: the same surfaces, made
// compatible with the given device context for a client area of the given
// size, and a frame presented onto any device context of the client size.
void createSurfacesFor(HDC reference, int clientWidth, int clientHeight, bool preview);
void presentFrameTo(HDC target, int clientWidth, int clientHeight);
// The surface size as created (the client size times the preview factor).
int renderSurfaceWidth();
int renderSurfaceHeight();
// The frame surface's device context, to read back what was composed.
HDC frameSurfaceDC();

// Where a frame takes its local time from. Null (the default) reads the
// system's local time; tests and tools set a clock of their own.
using FrameClock = ClockTime (*)();
void setFrameClock(FrameClock clock);
