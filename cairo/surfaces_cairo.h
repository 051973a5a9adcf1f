// The Cairo end of the frame cycle: a composed frame copied onto any Cairo
// surface (an X window's, or an image for the tools and tests), and the
// paint of one clock that the host, the tools and the tests share.
#pragma once

#include <cairo.h>

#include <vector>

#include "core/picture/frame_cycle.h"

// The frame surface onto target at (x, y): as it is where the pictures are
// the client's size, else (in preview, and where they were enlarged)
// reduced with an averaging filter to the given client size (the window's
// size now, which its host may have changed since the pictures were made),
// or to its dial's square where the pictures hold that alone, the rest in
// the dial's ground. The reduction is done in memory, so that every target
// gets the same averaged pixels whatever its backend would filter with.
void presentFrameTo(cairo_surface_t* target, const ClockSurfaces& clock, int x, int y, int clientWidth,
                    int clientHeight);
// The same within these parts of the client area only (its coordinates),
// the rest of target left as it is: where another clock's monitor overlaps.
void presentFrameParts(cairo_surface_t* target, const ClockSurfaces& clock, int x, int y, int clientWidth,
                       int clientHeight, const std::vector<IntRect>& parts);

// Only the part of the frame surface inside part (surface coordinates),
// onto the same place of target as presentFrameTo puts it; only where the
// frame is shown as it is (not reducedForScreen). A tick's damage is all that
// changed on the screen, so the rest need not travel to the X server again.
void presentFramePart(cairo_surface_t* target, const ClockSurfaces& clock, int x, int y, IntRect part);
// The same from image, a picture of part of the frame that holds part (a
// part composed where it is sent from, its device offset the frame's).
void presentImagePart(cairo_surface_t* target, cairo_surface_t* image, int x, int y, IntRect part);

// A target that stands for a window it is not (the window's picture in
// memory, where the window cannot take Cairo's pixels as they are) hears of
// each rectangle the copies above, the dial's ground around its square and
// the -fps overlay draw onto it, once the pixels are there, to send them
// on. The listener stays with the target until it is destroyed.
using DrawnListener = void (*)(void* context, const IntRect& drawn);
void listenToDrawing(cairo_surface_t* target, DrawnListener listener, void* context);
// Tells target's listener, where it has one, that rect was drawn.
void drawnOnto(cairo_surface_t* target, const IntRect& rect);

// One paint of a clock onto target, as the tools and the tests make one: the
// time read, the whole frame planned and composed (with the home-page
// caption where caption is true), copied out, and counted as shown.
void paintClock(Canvas& canvas, cairo_surface_t* target, ClockSurfaces& clock, const SaverSettings& settings,
                const FrameServices& services, bool caption, int x, int y, int clientWidth, int clientHeight);
