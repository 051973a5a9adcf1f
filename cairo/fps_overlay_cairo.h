// The -fps overlay as xscreensaver's hacks draw it: the frame-rate meter's
// lines in white, "monospace bold 18", 10 pixels from the bottom-left
// corner, here on a black box so that they read over the white dial too.
#pragma once

#include <cairo.h>

#include <string>

#include "core/canvas.h"

// The box the overlay covers in a target of this size; its size depends
// only on the font, so that new figures cover the old ones.
IntRect fpsOverlayBox(int targetWidth, int targetHeight);
// Draws the box and the text (lines split at '\n') onto target.
void drawFpsOverlay(cairo_surface_t* target, int targetWidth, int targetHeight, const std::string& text);
