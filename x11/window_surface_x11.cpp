/*
 * Gives the host a cairo surface for a window of any visual class. On TrueColor it is an Xlib
 * surface straight onto the window, and the ColormapDrawing stays unused. On other classes the
 * colormap is asked for a set of colours, a table from 15-bit colour to the nearest cell is built,
 * and cairo draws into an RGB24 picture in memory; each rectangle reported as drawn is then
 * translated through the table and put to the window. A set d.picture is what tells the two ways
 * apart on a resize, so the surface last returned is the one to use and to close.
 */
#include "x11/window_surface_x11.h"

#include <X11/Xutil.h>
#include <cairo-xlib.h>

#include <algorithm>
#include <climits>

#include "cairo/surfaces_cairo.h"
#include "x11/visual_x11.h"

namespace {

constexpr int rampLevels = 17;  // greys 16 apart, for the bezel's and the shadows' shades
constexpr int cubeLevels = 5;   // 125 colours, for the markers, the text and the second hand
constexpr int nearestColours = 1 << 15;

// One more cell for the colour, where the colormap gives it.
void allocate(ColormapDrawing& d, int red, int green, int blue) {
    // X colour channels have 16 bits: times 257 spreads a byte over the full range, 255 becoming
    // 65535 and 128 becoming 32896.
    XColor colour{};
    colour.red = static_cast<unsigned short>(red * 257);
    colour.green = static_cast<unsigned short>(green * 257);
    colour.blue = static_cast<unsigned short>(blue * 257);
    colour.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(d.display, d.colormap, &colour)) return;
    // XAllocColor may round to a colour the screen can show and writes back the pixel and the
    // values it really gave. Each success is recorded, even for a pixel seen before, because each
    // allocation has to be freed once; cells keeps a pixel only once, to spare findNearest
    // repeated work.
    d.allocated.push_back(colour.pixel);
    for (const ColormapCell& cell : d.cells)
        if (cell.pixel == colour.pixel) return;
    d.cells.push_back(ColormapCell{colour.pixel, static_cast<uint8_t>(colour.red >> 8),
                                   static_cast<uint8_t>(colour.green >> 8), static_cast<uint8_t>(colour.blue >> 8)});
}

// The top bits are repeated at the bottom so that the ends of the range are kept: 31 gives 248 + 7
// = 255, 16 gives 128 + 4 = 132, and 0 stays 0.
int widened(int fiveBits) { return (fiveBits << 3) | (fiveBits >> 2); }

// Fills the table for all 32768 keys, red in bits 10 to 14, green in 5 to 9 and blue in 0 to 4, by
// the least squared distance. The cost is paid once per opening, so that sending a pixel is a
// single lookup. Of cells equally far the earlier one stays, which puts the grey ramp before the
// colour cube.
void findNearest(ColormapDrawing& d) {
    d.nearest.assign(nearestColours, 0);
    for (int key = 0; key < nearestColours; ++key) {
        const int red = widened(key >> 10), green = widened((key >> 5) & 31), blue = widened(key & 31);
        long best = LONG_MAX;
        for (const ColormapCell& cell : d.cells) {
            const long dr = cell.red - red, dg = cell.green - green, db = cell.blue - blue;
            const long distance = dr * dr + dg * dg + db * db;
            if (distance < best) {
                best = distance;
                d.nearest[key] = static_cast<uint32_t>(cell.pixel);
            }
        }
    }
}

// A picture's pixel (0x00RRGGBB) to its key in the nearest table.
inline uint32_t keyOf(uint32_t p) { return ((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x001F); }

// A rectangle drawn into the window's picture goes to the window in the
// colormap's cells.
void sendDrawn(void* context, const IntRect& drawn) {
    ColormapDrawing& d = *static_cast<ColormapDrawing*>(context);
    const int pictureWidth = cairo_image_surface_get_width(d.picture);
    const int pictureHeight = cairo_image_surface_get_height(d.picture);
    // Clipped to the picture, since the rows below are read directly from its memory; a rectangle
    // wholly outside sends nothing.
    const int x0 = std::max(drawn.x, 0), y0 = std::max(drawn.y, 0);
    const int x1 = std::min(drawn.x + drawn.width, pictureWidth), y1 = std::min(drawn.y + drawn.height, pictureHeight);
    if (x1 <= x0 || y1 <= y0) return;
    const int width = x1 - x0, height = y1 - y0;
    // With no data and a row length of 0, Xlib works out bytes_per_line itself, padded to 32 bits;
    // the buffer is sized from that afterwards and is kept in d for the next rectangle.
    XImage* image = XCreateImage(d.display, d.visual, static_cast<unsigned>(d.depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!image) return;
    d.bytes.resize(static_cast<size_t>(image->bytes_per_line) * height);
    image->data = d.bytes.data();
    const unsigned char* pixels = cairo_image_surface_get_data(d.picture);
    const int stride = cairo_image_surface_get_stride(d.picture);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y0 + y) * stride) + x0;
        // One byte a pixel can be stored directly, without a call for each. Other sizes go through
        // XPutPixel, which follows the image's bit layout and byte order.
        if (image->bits_per_pixel == 8) {
            unsigned char* out = reinterpret_cast<unsigned char*>(image->data) + static_cast<size_t>(y) * image->bytes_per_line;
            for (int x = 0; x < width; ++x) out[x] = static_cast<unsigned char>(d.nearest[keyOf(row[x])]);
        } else {
            for (int x = 0; x < width; ++x) XPutPixel(image, x, y, d.nearest[keyOf(row[x])]);
        }
    }
    XPutImage(d.display, d.window, d.gc, image, 0, 0, x0, y0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    // The bytes belong to d.bytes, and XDestroyImage would free them if the pointer were left in
    // place.
    image->data = nullptr;
    XDestroyImage(image);
}

// The listener is given the address of d, so d has to stay where it is for as long as the picture
// is drawn into.
cairo_surface_t* newPicture(ColormapDrawing& d, int width, int height) {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), std::max(height, 1));
    listenToDrawing(picture, sendDrawn, &d);
    return picture;
}

void releaseCells(ColormapDrawing& d) {
    // Goes by allocated rather than cells: a pixel given three times is listed three times and has
    // to be freed as often.
    if (d.releaseCells && !d.allocated.empty())
        XFreeColors(d.display, d.colormap, d.allocated.data(), static_cast<int>(d.allocated.size()), 0);
    d.allocated.clear();
    d.cells.clear();
}

}  // namespace

cairo_surface_t* openWindowSurface(ColormapDrawing& d, Display* display, Window window,
                                   const XWindowAttributes& attributes, const std::string& name,
                                   std::string* message, std::string* warning) {
    message->clear();
    warning->clear();
    Visual* visual = attributes.visual;
    // Returns before d is touched, so d.picture stays null and the resize takes the Xlib way.
    if (visual->c_class == TrueColor)
        return cairo_xlib_surface_create(display, window, visual, attributes.width, attributes.height);

    const int visualClass = visual->c_class;
    const bool grey = visualClass == StaticGray || visualClass == GrayScale;
    d.display = display;
    d.window = window;
    d.visual = visual;
    d.depth = attributes.depth;
    d.colormap = attributes.colormap;
    // These classes have colormaps whose cells are allocated and can be given back; those of the
    // static classes are fixed.
    d.releaseCells = visualClass == PseudoColor || visualClass == GrayScale || visualClass == DirectColor;
    if (d.colormap != None) {
        for (int i = 0; i < rampLevels; ++i) {
            // Steps of 255 / 16 rounded down: 0, 15, 31 and so on to exactly 255, so black and
            // white are both asked for.
            const int level = i * 255 / (rampLevels - 1);
            allocate(d, level, level, level);
        }
        // A grey visual shows one intensity a cell, whichever colour it is given.
        for (int r = 0; r < cubeLevels && !grey; ++r)
            for (int g = 0; g < cubeLevels; ++g)
                for (int b = 0; b < cubeLevels; ++b)
                    allocate(d, r * 255 / (cubeLevels - 1), g * 255 / (cubeLevels - 1), b * 255 / (cubeLevels - 1));
    }
    // With a single cell every pixel would look the same. Neither the GC nor the picture exists
    // yet, so the cells are all there is to give back.
    if (d.cells.size() < 2) {
        releaseCells(d);
        *message = "orlivane: cannot draw on " + name + ": its " + visualClassName(visualClass) +
                   " colormap gives no colours for the clock";
        return nullptr;
    }
    // The table has to be ready before the picture is handed out, as the first drawing already
    // reads it.
    findNearest(d);
    d.gc = XCreateGC(display, window, 0, nullptr);
    d.picture = newPicture(d, attributes.width, attributes.height);
    *warning = "orlivane: " + name + " has a " + visualClassName(visualClass) + " visual: the clock is drawn in the " +
               std::to_string(d.cells.size()) + " colours it gives";
    return d.picture;
}

cairo_surface_t* resizeWindowSurface(ColormapDrawing& d, cairo_surface_t* surface, int width, int height) {
    if (!d.picture) {
        cairo_xlib_surface_set_size(surface, width, height);
        return surface;
    }
    cairo_surface_destroy(d.picture);
    // A new picture starts empty and nothing is copied from the old one, so the caller has to take
    // the returned surface and draw it again.
    d.picture = newPicture(d, width, height);
    return d.picture;
}

void closeWindowSurface(ColormapDrawing& d, cairo_surface_t* surface) {
    if (surface) cairo_surface_destroy(surface);
    // On a colormap window the surface is d.picture itself, already destroyed above, so the
    // pointer is only cleared. On a TrueColor window the remaining steps find no GC and no cells
    // and do nothing.
    d.picture = nullptr;
    if (d.gc) XFreeGC(d.display, d.gc);
    d.gc = nullptr;
    releaseCells(d);
}
