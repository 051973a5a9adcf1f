// The Win32 end of the frame cycle: a composed frame copied to a device
// context, and the system's services for a frame.
#pragma once

#include <windows.h>

#include "core/picture/system_clock.h"

// The frame surface onto target at (x, y): as it is in full screen, reduced
// with halftone filtering to the given client size in preview (the window's
// size now, which a host may have changed since the pictures were made)
// and wherever the pictures are larger than the client.
void presentFrameTo(HDC target, const ClockSurfaces& clock, int x, int y, int clientWidth, int clientHeight);

// One paint of a clock onto target, the one routine the preview's paint, the
// tools and the tests share: the time read, the whole frame planned and
// composed (with the home-page caption where caption is true), copied out,
// and counted as shown.
// The clock shows at (x, y) of target.
void paintClock(Canvas& canvas, HDC target, ClockSurfaces& clock, const SaverSettings& settings,
                const FrameServices& services, bool caption, int x, int y, int clientWidth, int clientHeight);
