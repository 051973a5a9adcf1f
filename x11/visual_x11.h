// The visual of a window of the program's own, as -visual asks for it: the
// screen's default, a visual by its id, or the deepest of a class. The
// clock draws on TrueColor visuals: where the default is not one (an 8-bit
// PseudoColor screen), its own window takes the screen's best TrueColor
// visual when there is one, as -visual best does in other hacks; a visual
// asked for that is not TrueColor gives a warning and that same choice.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "core/cli/hack_options.h"

struct ChosenVisual {
    Visual* visual;
    int depth;
    bool isDefault;  // the screen's own: the window may share the root's colormap
};

// warning receives one line without its line break when the request could
// not be met, and stays empty otherwise.
ChosenVisual chooseVisual(Display* display, int screen, const HackVisual& asked, std::string* warning);

// X's name of a visual class (c_class), "unknown" for no class of X's.
const char* visualClassName(int visualClass);
