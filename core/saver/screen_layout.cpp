#include "core/saver/screen_layout.h"

#include <algorithm>
#include <cstddef>
#include <utility>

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

// Whether anything of `part` is left once every hole is cut out of it:
// each hole cut from every piece left, what is above it, below it and
// beside it within its rows.
bool remainsAfter(Edges part, const std::vector<Edges>& holes) {
    std::vector<Edges> pieces{part}, next;
    for (const Edges& hole : holes) {
        next.clear();
        for (const Edges& p : pieces) {
            const Edges cut = intersect(p, hole);
            if (isEmpty(cut)) {
                next.push_back(p);
                continue;
            }
            const Edges around[] = {{p.left, p.top, p.right, cut.top},
                                    {p.left, cut.top, cut.left, cut.bottom},
                                    {cut.right, cut.top, p.right, cut.bottom},
                                    {p.left, cut.bottom, p.right, p.bottom}};
            for (const Edges& a : around)
                if (!isEmpty(a)) next.push_back(a);
        }
        pieces.swap(next);
    }
    return !pieces.empty();
}

bool holdsScreenOrigin(Edges e) { return e.left <= 0 && 0 < e.right && e.top <= 0 && 0 < e.bottom; }

bool holds(Edges outer, Edges inner) {
    return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
           inner.bottom <= outer.bottom;
}

int64_t area(const ScreenRect& r) { return int64_t(r.width) * r.height; }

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

    // A monitor inside another (no two kept are equal) shows a part of the
    // other's picture, as a clone shows all of it: its clock would be drawn
    // over that one's. It goes into the largest monitor around it, which
    // lies inside no other.
    std::vector<bool> inside(kept.size(), false);
    for (size_t i = 0; i < kept.size(); ++i) {
        size_t around = kept.size();
        for (size_t j = 0; j < kept.size(); ++j) {
            if (j == i || !holds(edgesOf(kept[j].client), edgesOf(kept[i].client))) continue;
            if (around == kept.size() || area(kept[j].client) > area(kept[around].client)) around = j;
        }
        if (around == kept.size()) continue;
        inside[i] = true;
        kept[around].flaggedPrimary = kept[around].flaggedPrimary || kept[i].flaggedPrimary;
        kept[around].holdsOrigin = kept[around].holdsOrigin || kept[i].holdsOrigin;
    }
    size_t next = 0;
    for (size_t i = 0; i < kept.size(); ++i)
        if (!inside[i]) kept[next++] = kept[i];
    kept.resize(next);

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

    // Where two overlap in part, the one with the caption shows its clock
    // whole, then each earlier one over each later one: the later one
    // lists the part it must leave alone.
    std::vector<size_t> order{captioned};
    for (size_t i = 0; i < viewports.size(); ++i)
        if (i != captioned) order.push_back(i);
    for (size_t k = 1; k < order.size(); ++k) {
        Viewport& later = viewports[order[k]];
        const Edges own = edgesOf(later.rect);
        for (size_t e = 0; e < k; ++e) {
            const Edges both = intersect(own, edgesOf(viewports[order[e]].rect));
            if (isEmpty(both)) continue;
            later.overlaid.push_back(ScreenRect{int32_t(both.left - own.left), int32_t(both.top - own.top),
                                                int32_t(both.right - both.left), int32_t(both.bottom - both.top)});
        }
    }
    return viewports;
}

std::vector<PaneClock> paneClocks(const std::vector<Viewport>& layout, ScreenRect monitor) {
    std::vector<PaneClock> clocks;
    const Edges own = edgesOf(monitor);
    if (isEmpty(own)) return clocks;
    for (size_t i = 0; i < layout.size(); ++i) {
        const Viewport& v = layout[i];
        const Edges there = edgesOf(v.rect);
        if (isEmpty(intersect(there, own))) continue;
        // Monitor and viewport lie in the virtual screen: their offsets fit.
        PaneClock clock{i, ScreenRect{int32_t(there.left - own.left), int32_t(there.top - own.top), v.rect.width,
                                      v.rect.height}};
        std::vector<Edges> holes;
        for (const ScreenRect& part : v.overlaid) {
            const Edges onScreen{there.left + part.x, there.top + part.y, there.left + part.x + part.width,
                                 there.top + part.y + part.height};
            if (isEmpty(intersect(onScreen, own))) continue;
            clock.hidden.push_back(part);
            holes.push_back(onScreen);
        }
        // A clock whose part on the monitor others show all of is not
        // drawn there at all.
        if (remainsAfter(intersect(there, own), holes)) clocks.push_back(clock);
    }
    return clocks;
}

bool sameViewportSize(const Viewport& a, const Viewport& b) {
    return a.rect.width == b.rect.width && a.rect.height == b.rect.height;
}

std::vector<ScreenRect> uncoveredAreas(int32_t width, int32_t height, const std::vector<Viewport>& viewports) {
    std::vector<ScreenRect> areas;
    if (width <= 0 || height <= 0) return areas;
    const Edges window{0, 0, width, height};
    std::vector<Edges> covers;
    for (const Viewport& v : viewports) {
        const Edges shown = intersect(edgesOf(v.rect), window);
        if (!isEmpty(shown)) covers.push_back(shown);
    }
    // Every edge where what a row of pixels crosses can change.
    std::vector<int64_t> rows{0, height};
    for (const Edges& c : covers) {
        rows.push_back(c.top);
        rows.push_back(c.bottom);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    // The uncovered columns of the band above, still open for joining.
    std::vector<size_t> open;
    for (size_t band = 0; band + 1 < rows.size(); ++band) {
        const int64_t top = rows[band], bottom = rows[band + 1];
        std::vector<std::pair<int64_t, int64_t>> covered;
        for (const Edges& c : covers)
            if (c.top <= top && bottom <= c.bottom) covered.push_back({c.left, c.right});
        std::sort(covered.begin(), covered.end());
        std::vector<std::pair<int64_t, int64_t>> gaps;
        int64_t x = 0;
        for (const auto& span : covered) {
            if (span.first > x) gaps.push_back({x, span.first});
            x = std::max(x, span.second);
        }
        if (x < width) gaps.push_back({x, width});

        std::vector<size_t> next;
        for (const auto& gap : gaps) {
            const auto left = static_cast<int32_t>(gap.first), right = static_cast<int32_t>(gap.second);
            size_t joined = areas.size();
            for (size_t i : open) {
                const ScreenRect& a = areas[i];
                if (a.x == left && a.x + a.width == right && a.y + a.height == top) joined = i;
            }
            if (joined < areas.size()) {
                areas[joined].height = static_cast<int32_t>(bottom - areas[joined].y);
            } else {
                joined = areas.size();
                areas.push_back(ScreenRect{left, static_cast<int32_t>(top), right - left, static_cast<int32_t>(bottom - top)});
            }
            next.push_back(joined);
        }
        open = next;
    }
    return areas;
}
