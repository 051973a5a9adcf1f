#include "core/picture/damage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// A run of columns [left, right) within one band's rows.
struct Span {
    int left;
    int right;
};

// The columns an item may change within rows [top, bottom), the margin
// included; false when it changes none there. A stroke lies within half its
// width of its segment (every cap does), so the part of the segment within
// that distance of the rows, widened by half the width, holds what the
// stroke draws in them. Other items are taken by their bounds.
bool spanInRows(const PictureItem& item, int top, int bottom, Span& span) {
    const IntRect& b = item.bounds;
    if (isEmptyRect(b) || b.y >= bottom || b.y + b.height <= top) return false;
    if (item.shape != ItemShape::Stroke) {
        span = Span{b.x, b.x + b.width};
        return true;
    }
    const StrokeShape& s = item.stroke;
    const double half = static_cast<double>(s.width) / 2;
    const double low = top - antialiasMargin - half, high = bottom + antialiasMargin + half;
    const double x1 = s.x1, y1 = s.y1, x2 = s.x2, y2 = s.y2;
    double left = 0, right = 0;
    if (y1 == y2) {
        if (y1 < low || y1 > high) return false;
        left = (std::min)(x1, x2);
        right = (std::max)(x1, x2);
    } else {
        // The segment's parameters where it enters and leaves the rows.
        double t0 = (low - y1) / (y2 - y1), t1 = (high - y1) / (y2 - y1);
        if (t0 > t1) std::swap(t0, t1);
        t0 = (std::max)(t0, 0.0);
        t1 = (std::min)(t1, 1.0);
        if (t0 > t1) return false;
        const double xa = x1 + (x2 - x1) * t0, xb = x1 + (x2 - x1) * t1;
        left = (std::min)(xa, xb);
        right = (std::max)(xa, xb);
    }
    // A column is whole pixels; a hair more for the parameters' rounding.
    const int l = static_cast<int>(std::floor(left - half - 1e-6)) - antialiasMargin;
    const int r = static_cast<int>(std::ceil(right + half + 1e-6)) + antialiasMargin;
    span = Span{(std::max)(l, b.x), (std::min)(r, b.x + b.width)};
    return span.right > span.left;
}

bool overlaps(const Span& a, const Span& b) { return a.left < b.right && b.left < a.right; }

// Sorted, with overlapping and touching runs joined.
void normalise(std::vector<Span>& spans) {
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    std::vector<Span> joined;
    for (const Span& s : spans) {
        if (!joined.empty() && s.left <= joined.back().right)
            joined.back().right = (std::max)(joined.back().right, s.right);
        else
            joined.push_back(s);
    }
    spans.swap(joined);
}

bool sameSpans(const std::vector<Span>& a, const std::vector<Span>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].left != b[i].left || a[i].right != b[i].right) return false;
    return true;
}

}  // namespace

bool isEmptyRect(const IntRect& r) { return r.width <= 0 || r.height <= 0; }

IntRect itemWithinRows(const PictureItem& item, int top, int bottom) {
    Span span{0, 0};
    if (!spanInRows(item, top, bottom, span)) return IntRect{0, 0, 0, 0};
    const int first = (std::max)(top, item.bounds.y), last = (std::min)(bottom, item.bounds.y + item.bounds.height);
    return IntRect{span.left, first, span.right - span.left, last - first};
}

IntRect unionRect(const IntRect& a, const IntRect& b) {
    if (isEmptyRect(a)) return isEmptyRect(b) ? IntRect{0, 0, 0, 0} : b;
    if (isEmptyRect(b)) return a;
    const int left = (std::min)(a.x, b.x);
    const int top = (std::min)(a.y, b.y);
    const int right = (std::max)(a.x + a.width, b.x + b.width);
    const int bottom = (std::max)(a.y + a.height, b.y + b.height);
    return IntRect{left, top, right - left, bottom - top};
}

IntRect intersectRect(const IntRect& a, const IntRect& b) {
    if (isEmptyRect(a) || isEmptyRect(b)) return IntRect{0, 0, 0, 0};
    const int left = (std::max)(a.x, b.x);
    const int top = (std::max)(a.y, b.y);
    const int right = (std::min)(a.x + a.width, b.x + b.width);
    const int bottom = (std::min)(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return IntRect{0, 0, 0, 0};
    return IntRect{left, top, right - left, bottom - top};
}

IntRect clampToSurface(const IntRect& r, int surfaceWidth, int surfaceHeight) {
    return intersectRect(r, IntRect{0, 0, surfaceWidth, surfaceHeight});
}

bool containsRect(const IntRect& outer, const IntRect& inner) {
    if (isEmptyRect(inner)) return true;
    if (isEmptyRect(outer)) return false;
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool captionInFrame(const ClockTime& time, bool captionAllowed) { return captionAllowed && time.minute == 7; }

DamageRegion regionBetween(const FramePicture* previous, const FramePicture& next, const FrameGeometry& g,
                           bool whole) {
    DamageRegion region;
    const IntRect surface{0, 0, g.surfaceWidth, g.surfaceHeight};
    if (isEmptyRect(surface)) return region;
    if (whole || !previous) {
        region.rects.push_back(surface);
        return region;
    }
    // What differs between the two frames: an item drawn alike in both
    // leaves its pixels alike, but where a changed one lies under or over it.
    std::vector<const PictureItem*> changed;
    const auto collect = [&changed](const FramePicture& these, const FramePicture& others) {
        for (int i = 0; i < these.count; ++i) {
            const PictureItem& item = these.items[i];
            if (item.shape == ItemShape::Layer) continue;
            bool kept = false;
            for (int j = 0; j < others.count && !kept; ++j) kept = sameItem(item, others.items[j]);
            if (!kept) changed.push_back(&item);
        }
    };
    collect(*previous, next);
    collect(next, *previous);
    IntRect rows{0, 0, 0, 0};
    for (const PictureItem* item : changed) rows = unionRect(rows, clampToSurface(item->bounds, g.surfaceWidth, g.surfaceHeight));
    if (isEmptyRect(rows)) return region;

    std::vector<Span> spans, previousSpans;
    size_t previousFirst = 0;  // the previous band's first rectangle
    int previousBottom = -1;
    const int firstBand = rows.y / damageBandHeight * damageBandHeight;
    for (int top = firstBand; top < rows.y + rows.height; top += damageBandHeight) {
        const int bottom = (std::min)(top + damageBandHeight, g.surfaceHeight);
        spans.clear();
        Span span{0, 0};
        for (const PictureItem* item : changed)
            if (spanInRows(*item, top, bottom, span)) spans.push_back(span);
        normalise(spans);
        // Take in whole every drawn item that reaches into a run, until none
        // is left half in.
        for (bool grown = true; grown && !spans.empty();) {
            grown = false;
            for (int i = 0; i < next.count; ++i) {
                const PictureItem& item = next.items[i];
                if (item.shape == ItemShape::Layer || !spanInRows(item, top, bottom, span)) continue;
                for (Span& s : spans) {
                    if (!overlaps(s, span) || (span.left >= s.left && span.right <= s.right)) continue;
                    s.left = (std::min)(s.left, span.left);
                    s.right = (std::max)(s.right, span.right);
                    grown = true;
                }
            }
            if (grown) normalise(spans);
        }
        for (Span& s : spans) {
            s.left = (std::max)(s.left, 0);
            s.right = (std::min)(s.right, g.surfaceWidth);
        }
        spans.erase(std::remove_if(spans.begin(), spans.end(), [](const Span& s) { return s.right <= s.left; }),
                    spans.end());
        if (spans.empty()) {
            previousSpans.clear();
            continue;
        }
        // A band with the runs of the one above it joins it, as regions do.
        if (previousBottom == top && sameSpans(spans, previousSpans)) {
            for (size_t i = previousFirst; i < region.rects.size(); ++i) region.rects[i].height = bottom - region.rects[i].y;
        } else {
            previousFirst = region.rects.size();
            for (const Span& s : spans) region.rects.push_back(IntRect{s.left, top, s.right - s.left, bottom - top});
            previousSpans = spans;
        }
        previousBottom = bottom;
    }
    return region;
}

long long regionArea(const DamageRegion& region) {
    long long area = 0;
    for (const IntRect& r : region.rects) area += static_cast<long long>(r.width) * r.height;
    return area;
}

IntRect regionBounds(const DamageRegion& region) {
    IntRect bounds{0, 0, 0, 0};
    for (const IntRect& r : region.rects) bounds = unionRect(bounds, r);
    return bounds;
}

std::vector<DamageRegion> regionStripes(const DamageRegion& region, int maxRows) {
    const int rows = (std::max)(maxRows / damageBandHeight, 1) * damageBandHeight;
    std::vector<DamageRegion> stripes;
    const IntRect bounds = regionBounds(region);
    // The bands start at multiples of their height, and so does each stripe
    // after the first: one that would start on rows the region leaves
    // empty starts at its next rectangle instead.
    for (int top = bounds.y; top < bounds.y + bounds.height;) {
        DamageRegion stripe;
        int next = bounds.y + bounds.height;
        for (const IntRect& r : region.rects) {
            const IntRect part = intersectRect(r, IntRect{r.x, top, r.width, rows});
            if (!isEmptyRect(part)) stripe.rects.push_back(part);
            if (r.y + r.height > top + rows && r.height > 0) next = (std::min)(next, (std::max)(r.y, top + rows));
        }
        if (!stripe.rects.empty()) stripes.push_back(stripe);
        top = next;
    }
    return stripes;
}

std::vector<IntRect> coveringRects(std::vector<IntRect> rects, size_t most) {
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const IntRect& r) { return isEmptyRect(r); }),
                rects.end());
    if (most < 1) most = 1;
    if (rects.size() <= most) return rects;
    std::sort(rects.begin(), rects.end(),
              [](const IntRect& a, const IntRect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    const auto area = [](const IntRect& r) { return static_cast<long long>(r.width) * r.height; };
    while (rects.size() > most) {
        size_t best = 0;
        long long fewest = 0;
        for (size_t i = 0; i + 1 < rects.size(); ++i) {
            const long long added = area(unionRect(rects[i], rects[i + 1])) - area(rects[i]) - area(rects[i + 1]);
            if (i == 0 || added < fewest) {
                best = i;
                fewest = added;
            }
        }
        rects[best] = unionRect(rects[best], rects[best + 1]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    }
    return rects;
}
