// The X11 host's window: its own, resizable or over every monitor (named,
// placed by -geometry, of the visual -visual asks for, with an invisible
// cursor over the screen), or one it adopts (someone else's, or the root);
// the surface the frames go to, for that window's visual and colormap; and
// the release of all the run made.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cairo/cairo_canvas_cairo.h"
#include "x11/host_x11.h"
#include "x11/visual_x11.h"

// 24-bit true colour in 32-bit pixels. A 32-bit window has an alpha byte,
// which the pictures leave undefined: Cairo sets it when it copies.
bool picturesFormat(Display* display, Visual* visual, int depth) {
    // False on a null visual too, so a caller may pass whatever visual it holds.
    if (!visual || visual->c_class != TrueColor || depth != 24) return false;
    if (visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) return false;
    int count = 0;
    // A depth of 24 does not settle how a pixel is stored: a server may pack it in 24 bits or pad
    // it to 32, and only this list tells. When the list is null, count stays 0, the loop does not
    // run and the answer is false.
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool thirtyTwo = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) thirtyTwo = formats[i].bits_per_pixel == 32;
    if (formats) XFree(formats);
    return thirtyTwo;
}

namespace {

Cursor invisibleCursor(Display* display, Window window) {
    // One clear bit serves as both shape and mask. A clear mask bit leaves its pixel undrawn, so
    // nothing shows and the colour passed is irrelevant.
    static const char empty[1] = {0};
    Pixmap pixmap = XCreateBitmapFromData(display, window, empty, 1, 1);
    XColor black{};
    Cursor cursor = XCreatePixmapCursor(display, pixmap, pixmap, &black, &black, 0, 0);
    XFreePixmap(display, pixmap);
    return cursor;
}

void nameWindow(X11Saver& saver) {
    Display* d = saver.display;
    XStoreName(d, saver.window, "Orlivane");
    XClassHint hint;
    // XClassHint takes non-const strings, hence the local arrays; XSetClassHint copies them into
    // the property, so they may die with this function.
    char name[] = "orlivane";
    char className[] = "Orlivane";
    hint.res_name = name;
    hint.res_class = className;
    XSetClassHint(d, saver.window, &hint);
    // Xlib reads data of format 32 as an array of long, even where long has 64 bits. Passing the
    // address of a pid_t would make it read past the value.
    const long pid = static_cast<long>(getpid());
    XChangeProperty(d, saver.window, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
}

}  // namespace

void createOwnWindow(X11Saver& saver) {
    Display* d = saver.display;
    const bool fullScreen = saver.target == HackTarget::FullScreen;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(d, saver.screen);
    // With override_redirect the window manager neither places nor frames the window, so it can
    // cover the whole screen.
    attributes.override_redirect = fullScreen ? True : False;
    attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask;
    if (fullScreen) attributes.event_mask |= ButtonPressMask | PointerMotionMask | FocusChangeMask;
    saver.width = fullScreen ? DisplayWidth(d, saver.screen) : ownWindowWidth;
    saver.height = fullScreen ? DisplayHeight(d, saver.screen) : ownWindowHeight;
    // -geometry places and sizes a resizable window of its own, as X reads
    // it: an offset after '-' counts from the right or bottom edge.
    const HackGeometry& g = saver.geometry;
    int x = 0, y = 0;
    if (!fullScreen && g.sizeGiven) {
        saver.width = g.width;
        saver.height = g.height;
    }
    if (!fullScreen && g.positionGiven) {
        // The size must be settled before this. On a screen 1920 wide, a window 400 wide with an
        // offset of 10 from the right gets x = 1920 - 400 - 10 = 1510.
        x = g.fromRight ? DisplayWidth(d, saver.screen) - saver.width - g.x : g.x;
        y = g.fromBottom ? DisplayHeight(d, saver.screen) - saver.height - g.y : g.y;
    }
    std::string warning;
    const ChosenVisual chosen = chooseVisual(d, saver.screen, saver.visualAsked, &warning);
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
    saver.visual = chosen.visual;
    saver.depth = chosen.depth;
    // The server reads only the attributes whose bit is set here, so a field filled in later needs
    // its bit added as well.
    unsigned long mask = CWBackPixel | CWOverrideRedirect | CWEventMask;
    saver.windowColormap = DefaultColormap(d, saver.screen);
    if (!chosen.isDefault) {
        // Another visual needs a colormap and a border of its own.
        saver.colormap = XCreateColormap(d, saver.root, chosen.visual, AllocNone);
        // windowColormap is the one the window uses, whichever it is; colormap is set only for one
        // created here, which release() must free. The default colormap belongs to the screen.
        saver.windowColormap = saver.colormap;
        attributes.colormap = saver.colormap;
        // Without a border pixel the border is copied from the parent, and XCreateWindow fails
        // with BadMatch when the depths differ, even at border width 0.
        attributes.border_pixel = 0;
        attributes.background_pixel = 0;  // black on TrueColor
        mask |= CWColormap | CWBorderPixel;
    }
    saver.window = XCreateWindow(d, saver.root, x, y, static_cast<unsigned>(saver.width),
                                 static_cast<unsigned>(saver.height), 0, saver.depth, InputOutput, saver.visual, mask,
                                 &attributes);
    saver.ownsWindow = true;
    nameWindow(saver);
    if (!fullScreen && (g.sizeGiven || g.positionGiven)) {
        XSizeHints hints{};
        // These flags tell the window manager that the user chose the values, so that it does not
        // pick its own. Only the parts given are flagged: with a size alone, x and y stay 0 and
        // are not claimed.
        hints.flags = (g.sizeGiven ? USSize : 0) | (g.positionGiven ? USPosition : 0);
        hints.x = x;
        hints.y = y;
        hints.width = saver.width;
        hints.height = saver.height;
        XSetWMNormalHints(d, saver.window, &hints);
    }
    if (fullScreen) {
        Cursor cursor = invisibleCursor(d, saver.window);
        XDefineCursor(d, saver.window, cursor);
        // The server keeps the cursor for as long as the window uses it; only our handle goes.
        XFreeCursor(d, cursor);
        // The root's size follows the monitors.
        XSelectInput(d, saver.root, StructureNotifyMask);
    } else {
        // Closing the window then arrives as a client message instead of the connection being cut.
        // wmDeleteWindow must already hold its atom.
        XSetWMProtocols(d, saver.window, &saver.wmDeleteWindow, 1);
    }
}

bool adoptWindow(X11Saver& saver, Window window) {
    XWindowAttributes attributes;
    xErrorSeen = false;
    if (!XGetWindowAttributes(saver.display, window, &attributes)) return false;
    // ownsWindow is not set on this path, so release() leaves the adopted window alive.
    saver.window = window;
    saver.visual = attributes.visual;
    saver.depth = attributes.depth;
    saver.windowColormap = attributes.colormap;
    saver.width = attributes.width;
    saver.height = attributes.height;
    // Key and button events are not asked for here: X lets only one client at a time select button
    // presses on a window, and its owner may have done so.
    XSelectInput(saver.display, window, ExposureMask | StructureNotifyMask);
    // XSelectInput gets no reply, so an error would surface later. The round trip brings it in
    // before xErrorSeen is tested.
    XSync(saver.display, False);
    if (xErrorSeen) {
        xErrorSeen = false;
        return false;
    }
    return true;
}

bool openSurface(X11Saver& saver) {
    XWindowAttributes attributes{};
    attributes.visual = saver.visual;
    attributes.depth = saver.depth;
    attributes.colormap = saver.windowColormap;
    attributes.width = saver.width;
    attributes.height = saver.height;
    // The longest text is "window 0x" with 16 hex digits: 9 + 16 + 1 = 26 bytes.
    char name[48];
    if (saver.window == saver.root)
        std::snprintf(name, sizeof name, "the root window");
    else if (saver.ownsWindow)
        std::snprintf(name, sizeof name, "its own window");
    else
        std::snprintf(name, sizeof name, "window 0x%lx", static_cast<unsigned long>(saver.window));
    std::string message, warning;
    saver.surface =
        openWindowSurface(saver.colormapDrawing, saver.display, saver.window, attributes, name, &message, &warning);
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
    if (!saver.surface) std::fprintf(stderr, "%s\n", message.c_str());
    return saver.surface != nullptr;
}

void release(X11Saver& saver) {
    // What was built on the surface goes first, then the surface, then the window under it, and
    // last the colormap that window uses. The clocks must be released before the list is cleared,
    // which would lose them.
    releaseClocks(cairoCanvas(), saver.state);
    saver.state.clocks.clear();
    closePartBuffer(saver.parts);
    closeWindowSurface(saver.colormapDrawing, saver.surface);
    saver.surface = nullptr;
    if (saver.gc) XFreeGC(saver.display, saver.gc);
    saver.gc = nullptr;
    if (saver.ownsWindow && saver.window != None) XDestroyWindow(saver.display, saver.window);
    if (saver.colormap != None) XFreeColormap(saver.display, saver.colormap);
    // Sends the requests still buffered; the display itself stays open.
    XFlush(saver.display);
}
