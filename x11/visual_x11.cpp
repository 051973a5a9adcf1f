#include "x11/visual_x11.h"

#include <X11/Xutil.h>

#include <cstdio>

const char* visualClassName(int visualClass) {
    static const char* const names[] = {"StaticGray",  "GrayScale", "StaticColor",
                                        "PseudoColor", "TrueColor", "DirectColor"};
    return visualClass >= 0 && visualClass < 6 ? names[visualClass] : "unknown";
}

ChosenVisual chooseVisual(Display* display, int screen, const HackVisual& asked, std::string* warning) {
    const ChosenVisual fallback{DefaultVisual(display, screen), DefaultDepth(display, screen), true};
    warning->clear();
    if (asked.kind == HackVisualKind::Default) return fallback;

    XVisualInfo wanted{};
    wanted.screen = screen;
    long mask = VisualScreenMask;
    char what[64];
    if (asked.kind == HackVisualKind::Id) {
        wanted.visualid = asked.id;
        mask |= VisualIDMask;
        std::snprintf(what, sizeof what, "visual 0x%lx", static_cast<unsigned long>(asked.id));
    } else {
        // HackVisualClass follows X's numbering of the classes.
        wanted.c_class = static_cast<int>(asked.visualClass);
        mask |= VisualClassMask;
        std::snprintf(what, sizeof what, "%s visual", visualClassName(wanted.c_class));
    }
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(display, mask, &wanted, &count);
    const XVisualInfo* best = nullptr;
    for (int i = 0; i < count; ++i)
        if (!best || found[i].depth > best->depth) best = &found[i];
    ChosenVisual chosen = fallback;
    char line[160];
    if (!best) {
        std::snprintf(line, sizeof line, "orlivane: there is no %s on this screen; using the default visual", what);
        *warning = line;
    } else if (best->c_class != TrueColor) {
        std::snprintf(line, sizeof line,
                      "orlivane: the clock draws on TrueColor visuals, not on a %s one; using the default visual",
                      visualClassName(best->c_class));
        *warning = line;
    } else {
        chosen = ChosenVisual{best->visual, best->depth, best->visual == fallback.visual};
    }
    if (found) XFree(found);
    return chosen;
}
