// Monitors of an Xvfb through RandR: its one output's own monitor goes
// with its CRTC (xvfbMonitorsOnly), and monitors named A, B, ... take its
// place (xvfbSetMonitors); a second call replaces them. Xinerama then
// reports them to every client, as on a desktop of several screens, and
// the screen keeps pixels everywhere, unlike Xephyr's joint screen, which
// keeps none where no screen is. Apart from test_support.h: RandR's
// headers name a type Picture too.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "core/saver/screen_layout.h"

void xvfbMonitorsOnly(Display* display);
void xvfbSetMonitors(Display* display, const std::vector<ScreenRect>& monitors);
// The screen's size, at most the size the server started with.
void xvfbSetScreenSize(Display* display, int width, int height);
