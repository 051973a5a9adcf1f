/*
 * Asks the X server where its monitors are and how dense the screen is. The heads come from
 * Xinerama and the primary output from RandR; the two are matched by comparing rectangles, so a
 * RandR failure costs only the primary flag, not the list. The density is read from the resource
 * string, where 0 stands for no usable value, and passed on with the screen's pixel and millimetre
 * widths.
 */
#include "x11/monitors_x11.h"

#include "core/picture/caption.h"

#include <X11/Xresource.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

namespace {

// RandR's primary output as a rectangle; false when there is none.
bool primaryRect(Display* display, int screen, ScreenRect* rect) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &event, &error) || !XRRQueryVersion(display, &major, &minor)) return false;
    // The primary output request came with RandR 1.3, so 1.2 stops here while 1.3 and 2.0 go on.
    if (major < 1 || (major == 1 && minor < 3)) return false;
    const Window root = RootWindow(display, screen);
    const RROutput primary = XRRGetOutputPrimary(display, root);
    if (primary == None) return false;
    // The Current form returns what the server already knows; the plain request may probe the
    // hardware again, which is slow.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (!resources) return false;
    bool found = false;
    if (XRROutputInfo* output = XRRGetOutputInfo(display, resources, primary)) {
        // An output without a CRTC is switched off and has no rectangle on the screen.
        if (output->crtc != None) {
            if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, output->crtc)) {
                *rect = ScreenRect{crtc->x, crtc->y, static_cast<int32_t>(crtc->width),
                                   static_cast<int32_t>(crtc->height)};
                found = crtc->width > 0 && crtc->height > 0;
                XRRFreeCrtcInfo(crtc);
            }
        }
        XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
    return found;
}

}  // namespace

ScreenRect x11ScreenRect(Display* display, int screen) {
    return ScreenRect{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

std::vector<MonitorInfo> x11Monitors(Display* display, int screen) {
    std::vector<MonitorInfo> monitors;
    int event = 0, error = 0;
    if (!XineramaQueryExtension(display, &event, &error) || !XineramaIsActive(display)) return monitors;
    int count = 0;
    XineramaScreenInfo* heads = XineramaQueryScreens(display, &count);
    if (!heads) return monitors;
    ScreenRect primary{0, 0, 0, 0};
    const bool havePrimary = primaryRect(display, screen, &primary);
    for (int i = 0; i < count; ++i) {
        const ScreenRect rect{heads[i].x_org, heads[i].y_org, heads[i].width, heads[i].height};
        monitors.push_back(MonitorInfo{rect, havePrimary && rect == primary});
    }
    XFree(heads);
    return monitors;
}

namespace {

// A resource value as a positive decimal number ("144", "120.5"), read the
// same in every locale; 0 when it is none.
double positiveNumber(const char* text) {
    // For "120.5" value runs 1, 12, 120; after the point unit drops to 0.1 and 5 * 0.1 makes it
    // 120.5.
    double value = 0, unit = 1;
    bool digits = false, point = false;
    for (const char* p = text; *p; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits = true;
            if (point) {
                unit /= 10;
                value += (*p - '0') * unit;
            } else {
                value = value * 10 + (*p - '0');
            }
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            // A sign, a space, a letter or a second point rejects the whole text, so "96 dpi"
            // gives 0, not 96.
            return 0;
        }
        if (value > 1e6) return 0;
    }
    return digits ? value : 0;
}

double resourceDpi(Display* display) {
    const char* resources = XResourceManagerString(display);
    if (!resources) return 0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database) return 0;
    char* type = nullptr;
    XrmValue value{};
    double dpi = 0;
    // The value's text belongs to the database, so it is turned into a number before the database
    // is destroyed.
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
        dpi = positiveNumber(value.addr);
    XrmDestroyDatabase(database);
    return dpi;
}

}  // namespace

int x11CaptionDpi(Display* display, int screen) {
    return captionDpiFor(resourceDpi(display), DisplayWidth(display, screen), DisplayWidthMM(display, screen));
}
