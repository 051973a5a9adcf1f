// The Cairo end of the frame cycle: a composed frame copied onto any Cairo
// surface (an X window's, or an image for the tools and tests), and the
// paint of one clock that the host, the tools and the tests share.
#pragma once

#include <cairo.h>

#include "render/frame_cycle.h"

// The frame surface onto target at (x, y): as it is outside preview, reduced
// with an averaging filter to the given client size in preview (the
// window's size now, which its host may have changed since the pictures
// were made). The reduction is done in memory, so that every target gets
// the same averaged pixels whatever its backend would filter with.
void presentFrameTo(cairo_surface_t* target, const ClockSurfaces& clock, int x, int y, int clientWidth,
                    int clientHeight);

// One paint of a clock onto target: the frame composed (with the home-page
// caption where caption is true), copied out, and the dial counted as drawn.
void paintClock(Canvas& canvas, cairo_surface_t* target, ClockSurfaces& clock, const SaverSettings& settings,
                const FrameServices& services, bool caption, int x, int y, int clientWidth, int clientHeight);
