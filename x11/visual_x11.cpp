#include "x11/visual_x11.h"

#include <X11/Xutil.h>

#include <bitset>
#include <cstdio>

namespace {

// The colour bits of a TrueColor visual.
size_t colourBits(const XVisualInfo& info) {
    return std::bitset<64>(info.red_mask).count() + std::bitset<64>(info.green_mask).count() +
           std::bitset<64>(info.blue_mask).count();
}

// The screen's default visual when it is TrueColor; else its TrueColor
// visual of the most colour bits, the shallower of two that have as many
// (no alpha byte beside 24 bits); else the default, which the host draws
// on through its colormap.
ChosenVisual defaultChoice(Display* display, int screen) {
    const ChosenVisual screenDefault{DefaultVisual(display, screen), DefaultDepth(display, screen), true};
    if (screenDefault.visual->c_class == TrueColor) return screenDefault;
    XVisualInfo wanted{};
    wanted.screen = screen;
    wanted.c_class = TrueColor;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(display, VisualScreenMask | VisualClassMask, &wanted, &count);
    const XVisualInfo* best = nullptr;
    for (int i = 0; i < count; ++i) {
        const XVisualInfo& v = found[i];
        if (!best || colourBits(v) > colourBits(*best) || (colourBits(v) == colourBits(*best) && v.depth < best->depth))
            best = &v;
    }
    const ChosenVisual chosen = best ? ChosenVisual{best->visual, best->depth, false} : screenDefault;
    if (found) XFree(found);
    return chosen;
}

}  // namespace

const char* visualClassName(int visualClass) {
    static const char* const names[] = {"StaticGray",  "GrayScale", "StaticColor",
                                        "PseudoColor", "TrueColor", "DirectColor"};
    return visualClass >= 0 && visualClass < 6 ? names[visualClass] : "unknown";
}

ChosenVisual chooseVisual(Display* display, int screen, const HackVisual& asked, std::string* warning) {
    const ChosenVisual fallback = defaultChoice(display, screen);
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
    const char* instead = fallback.isDefault ? "the default visual" : "the screen's best TrueColor visual";
    char line[200];
    if (!best) {
        std::snprintf(line, sizeof line, "orlivane: there is no %s on this screen; using %s", what, instead);
        *warning = line;
    } else if (best->c_class != TrueColor) {
        std::snprintf(line, sizeof line, "orlivane: the clock draws on TrueColor visuals, not on a %s one; using %s",
                      visualClassName(best->c_class), instead);
        *warning = line;
    } else {
        chosen = ChosenVisual{best->visual, best->depth, best->visual == DefaultVisual(display, screen)};
    }
    if (found) XFree(found);
    return chosen;
}
