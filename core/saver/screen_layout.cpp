#include "core/saver/screen_layout.h"

#include <cstddef>

namespace {

// Edges in 64 bits: the rectangles come from the platform, and x + width
// must not overflow whatever they hold.
struct Edges {
    int64_t left, top, right, bottom;
};

Edges edgesOf(ScreenRect r) { return Edges{r.x, r.y, int64_t(r.x) + r.width, int64_t(r.y) + r.height}; }

bool isEmpty(Edges e) { return e.right <= e.left || e.bottom <= e.top; }

Edges intersect(Edges a, Edges b) {
    return Edges{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                 a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}

bool holdsScreenOrigin(Edges e) { return e.left <= 0 && 0 < e.right && e.top <= 0 && 0 < e.bottom; }

struct Candidate {
    ScreenRect client;
    bool flaggedPrimary;
    bool holdsOrigin;
};

}  // namespace

bool operator==(const ScreenRect& a, const ScreenRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool operator!=(const ScreenRect& a, const ScreenRect& b) { return !(a == b); }

std::vector<Viewport> layoutViewports(ScreenRect virtualScreen, const std::vector<MonitorInfo>& monitors) {
    const Edges screen = edgesOf(virtualScreen);
    if (isEmpty(screen)) return {};

    std::vector<Candidate> kept;
    for (const MonitorInfo& monitor : monitors) {
        const Edges own = edgesOf(monitor.rect);
        if (isEmpty(own)) continue;
        const Edges shown = intersect(own, screen);
        if (isEmpty(shown)) continue;
        // Within the virtual screen every offset and size fits in 32 bits.
        const ScreenRect client{int32_t(shown.left - screen.left), int32_t(shown.top - screen.top),
                                int32_t(shown.right - shown.left), int32_t(shown.bottom - shown.top)};
        Candidate* same = nullptr;
        for (Candidate& c : kept) {
            if (c.client == client) {
                same = &c;
                break;
            }
        }
        if (same) {
            // A cloned display: one clock, which is the primary's when
            // either copy is.
            same->flaggedPrimary = same->flaggedPrimary || monitor.primary;
            same->holdsOrigin = same->holdsOrigin || holdsScreenOrigin(own);
            continue;
        }
        kept.push_back(Candidate{client, monitor.primary, holdsScreenOrigin(own)});
    }

    if (kept.empty()) return {Viewport{ScreenRect{0, 0, virtualScreen.width, virtualScreen.height}, true}};

    size_t captioned = kept.size();
    for (size_t i = 0; i < kept.size() && captioned == kept.size(); ++i) {
        if (kept[i].flaggedPrimary) captioned = i;
    }
    for (size_t i = 0; i < kept.size() && captioned == kept.size(); ++i) {
        if (kept[i].holdsOrigin) captioned = i;
    }
    if (captioned == kept.size()) captioned = 0;

    std::vector<Viewport> viewports;
    viewports.reserve(kept.size());
    for (size_t i = 0; i < kept.size(); ++i) viewports.push_back(Viewport{kept[i].client, i == captioned});
    return viewports;
}

bool sameViewportSize(const Viewport& a, const Viewport& b) {
    return a.rect.width == b.rect.width && a.rect.height == b.rect.height;
}
