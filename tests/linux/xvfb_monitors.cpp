#include "xvfb_monitors.h"

#include <X11/extensions/Xrandr.h>

#include <string>

void xvfbMonitorsOnly(Display* display) {
    const Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (!resources) return;
    for (int i = 0; i < resources->ncrtc; ++i)
        XRRSetCrtcConfig(display, resources, resources->crtcs[i], CurrentTime, 0, 0, None, RR_Rotate_0, nullptr, 0);
    XRRFreeScreenResources(resources);
    XSync(display, False);
}

void xvfbSetMonitors(Display* display, const std::vector<ScreenRect>& monitors) {
    const Window root = DefaultRootWindow(display);
    // A monitor's name cannot be set again: the earlier ones go first.
    int count = 0;
    if (XRRMonitorInfo* earlier = XRRGetMonitors(display, root, False, &count)) {
        for (int i = 0; i < count; ++i)
            if (!earlier[i].automatic) XRRDeleteMonitor(display, root, earlier[i].name);
        XRRFreeMonitors(earlier);
    }
    for (size_t i = 0; i < monitors.size(); ++i) {
        XRRMonitorInfo* monitor = XRRAllocateMonitor(display, 0);
        const std::string name(1, static_cast<char>('A' + i));
        monitor->name = XInternAtom(display, name.c_str(), False);
        monitor->x = monitors[i].x;
        monitor->y = monitors[i].y;
        monitor->width = monitors[i].width;
        monitor->height = monitors[i].height;
        monitor->mwidth = monitors[i].width / 4;
        monitor->mheight = monitors[i].height / 4;
        XRRSetMonitor(display, root, monitor);
        XRRFreeMonitors(monitor);
    }
    XSync(display, False);
}

void xvfbSetScreenSize(Display* display, int width, int height) {
    XRRSetScreenSize(display, DefaultRootWindow(display), width, height, width / 4, height / 4);
    XSync(display, False);
}
