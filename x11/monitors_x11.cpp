#include "x11/monitors_x11.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

namespace {

// RandR's primary output as a rectangle; false when there is none.
bool primaryRect(Display* display, int screen, ScreenRect* rect) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &event, &error) || !XRRQueryVersion(display, &major, &minor)) return false;
    if (major < 1 || (major == 1 && minor < 3)) return false;
    const Window root = RootWindow(display, screen);
    const RROutput primary = XRRGetOutputPrimary(display, root);
    if (primary == None) return false;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (!resources) return false;
    bool found = false;
    if (XRROutputInfo* output = XRRGetOutputInfo(display, resources, primary)) {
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
