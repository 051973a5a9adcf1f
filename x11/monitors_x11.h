// The monitors of an X screen, in the platform-free terms of the screen
// layout: Xinerama's heads, with RandR's primary output flagged; and the
// screen's density.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "core/saver/screen_layout.h"

// The screen's root window as one rectangle at (0, 0).
ScreenRect x11ScreenRect(Display* display, int screen);
// One entry per Xinerama head, in Xinerama's order; the one whose rectangle
// is RandR's primary output's is flagged primary (none is when RandR names
// none). Empty when Xinerama is not active: the layout then gives the
// whole screen one clock.
std::vector<MonitorInfo> x11Monitors(Display* display, int screen);

// The density the caption follows (captionDpiFor): Xft.dpi from the
// display's resource database (the RESOURCE_MANAGER property that xrdb
// sets) when it holds a number, else the screen's width in pixels and
// millimetres.
int x11CaptionDpi(Display* display, int screen);
