// The Cairo surface the X11 host draws a window's frames onto. Over a
// TrueColor window it is Cairo's own xlib surface. A window of another
// visual class (PseudoColor, as on 8-bit displays, and the other classes
// whose pixels are colormap cells) takes its colours from its colormap,
// and Cairo's xlib backend sends it the picture's 32-bit words as they are:
// black with scattered colours. Such a window gets a picture of itself in
// memory instead, and each rectangle drawn there goes to the window in the
// nearest of the colours this program allocated in the window's colormap:
// a ramp of greys first (the clock is mostly white, black and greys), then a
// cube of colours, as many as the colormap gives.
#pragma once

#include <X11/Xlib.h>
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

struct ColormapCell {
    unsigned long pixel;
    uint8_t red, green, blue;
};

// What a window drawn through its colormap needs; unused (no cells) over
// a TrueColor window.
struct ColormapDrawing {
    Display* display = nullptr;
    Window window = None;
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = None;
    bool releaseCells = false;            // the colormap is not a static one
    std::vector<unsigned long> allocated;  // every cell allocated, for XFreeColors
    std::vector<ColormapCell> cells;      // the distinct colours obtained
    // The pixel of the nearest cell for each colour of 5 bits a channel
    // (red in the high bits).
    std::vector<uint32_t> nearest;
    GC gc = nullptr;
    std::vector<char> bytes;  // the image of the last rectangle sent
    cairo_surface_t* picture = nullptr;  // the window's picture, while it is drawn through the colormap
};

// The surface for the window, whose attributes are given; what names it in
// a message ("window 0x1a00003", "the root window"). Null when its colormap
// gives fewer than two colours to draw with: *message then holds the one
// line saying so. *warning holds one line when the clock is drawn through
// the colormap (its colours are coarse), and is empty otherwise.
cairo_surface_t* openWindowSurface(ColormapDrawing& drawing, Display* display, Window window,
                                   const XWindowAttributes& attributes, const std::string& name,
                                   std::string* message, std::string* warning);
// The surface for the window's new size: Cairo's own told the size, or a
// new picture (the window is painted whole after a resize).
cairo_surface_t* resizeWindowSurface(ColormapDrawing& drawing, cairo_surface_t* surface, int width, int height);
void closeWindowSurface(ColormapDrawing& drawing, cairo_surface_t* surface);
