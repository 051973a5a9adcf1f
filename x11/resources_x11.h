// The hack's settings as X resources, as xscreensaver's hacks read theirs:
// orlivane.markersColor (class Orlivane.MarkersColor) and the others of
// hackSettingNames, from the display's resource database: the server's
// (the RESOURCE_MANAGER property that xrdb sets) with the screen's own
// (SCREEN_RESOURCES, xrdb -screen) over it.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "core/cli/hack_options.h"

// The settings the resources give, in the order of hackSettingNames, each
// labelled with its resource for the warnings.
std::vector<SettingText> x11HackResources(Display* display);
