#include "core/picture/picture.h"

#include <algorithm>
#include <cmath>

#include "core/picture/caption.h"
#include "core/settings/saver_settings.h"

namespace {

// Passes each coordinate through float, so precision is lost here and the end points stored in a
// stroke are the ones its bounds are computed from.
PointD asDrawn(const PointD& p) {
    return PointD{static_cast<double>(static_cast<float>(p.x)), static_cast<double>(static_cast<float>(p.y))};
}

// Outward to whole pixels, then the margin.
IntRect pixelsWithMargin(double left, double top, double right, double bottom) {
    // Floor and ceil move outward for negative values too: -0.5 becomes -1, where a plain cast
    // would give 0. With a margin of 2, a span from 99.5 to 108.5 becomes 97 to 111, a width of
    // 14.
    const int l = static_cast<int>(std::floor(left)) - antialiasMargin;
    const int t = static_cast<int>(std::floor(top)) - antialiasMargin;
    const int r = static_cast<int>(std::ceil(right)) + antialiasMargin;
    const int b = static_cast<int>(std::ceil(bottom)) + antialiasMargin;
    return IntRect{l, t, r - l, b - t};
}

// Every cap the hands use (flat, round, triangle) stays within half the pen
// width of its end point, whatever the line's direction; so the segment
// widened by a disc of that radius holds the whole stroke. The points are the
// floats the drawing layer receives; the sum of a float and a half-integer is
// exact in double, so nothing here rounds inward.
IntRect strokeBounds(const StrokeShape& s) {
    // An odd width gives a half: a vertical stroke of width 1 at x = 100 spans 99.5 to 100.5,
    // which ends up as 97 to 103 with the margin.
    const double half = static_cast<double>(s.width) / 2;
    return pixelsWithMargin((std::min)(double(s.x1), double(s.x2)) - half, (std::min)(double(s.y1), double(s.y2)) - half,
                            (std::max)(double(s.x1), double(s.x2)) + half, (std::max)(double(s.y1), double(s.y2)) + half);
}

struct Builder {
    FramePicture picture;

    void stroke(PicturePart part, uint8_t index, const PointD& from, const PointD& to, int width, LineCap startCap,
                LineCap endCap, uint32_t argb) {
        PictureItem& item = picture.items[picture.count++];
        // The array's items have no initial values and each shape fills only its own fields, so
        // the slot is cleared first. Discs and rectangles rely on this for index 0, which sameItem
        // compares.
        item = PictureItem{};
        item.part = part;
        item.shape = ItemShape::Stroke;
        item.index = index;
        const PointD a = asDrawn(from), b = asDrawn(to);
        item.stroke = StrokeShape{static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
                                  static_cast<float>(b.y), static_cast<float>(width), startCap, endCap, argb};
        item.bounds = strokeBounds(item.stroke);
    }
    void disc(PicturePart part, const IntRect& box, uint32_t argb) {
        PictureItem& item = picture.items[picture.count++];
        item = PictureItem{};
        item.part = part;
        item.shape = ItemShape::Disc;
        item.disc = DiscShape{box, argb};
        // GdipFillEllipseI's integer bounding box.
        item.bounds = pixelsWithMargin(box.x, box.y, static_cast<double>(box.x) + box.width,
                                       static_cast<double>(box.y) + box.height);
    }
    void rect(PicturePart part, ItemShape shape, const IntRect& bounds) {
        PictureItem& item = picture.items[picture.count++];
        item = PictureItem{};
        item.part = part;
        item.shape = shape;
        item.bounds = bounds;
    }

    // The hour or minute hand: a body from the centre with a triangle tip,
    // and (not on a shadow) the marker-coloured inlay on its inner part.
    void hand(PicturePart part, bool shadow, double theta, int length, int x0, int y0, const FrameGeometry& g) {
        const int u = g.strokeUnit;
        stroke(part, 0, PointD{double(x0), double(y0)}, pointAt(x0, y0, length, theta), 8 * u, LineCap::Flat,
               LineCap::Triangle, shadow ? shadowArgb : bodyArgb);
        if (shadow) return;
        stroke(part, 1, pointAt(x0, y0, static_cast<int>(0.1 * g.dialRadius), theta),
               pointAt(x0, y0, static_cast<int>(0.3 * g.dialRadius), theta), 6 * u, LineCap::Flat, LineCap::Flat,
               g.markerArgb);
    }

    // The needle with its tail, the counterweight on the tail and (not on a
    // shadow) the inlay.
    void secondHand(PicturePart part, bool shadow, const ClockTime& time, int32_t secondsMode, int x0, int y0,
                    const FrameGeometry& g) {
        if (secondsMode == SecondsOff) return;
        const int u = g.strokeUnit;
        const int length = g.minuteHandLength;
        const double theta = secondAngle(shownSecond(time, secondsMode));
        const double tail = tailAngle(theta);
        const PointD tip = pointAt(x0, y0, length, theta);
        const PointD tailEnd = pointAt(x0, y0, static_cast<int>(0.15 * length), tail);
        const int innerEnd = static_cast<int>(0.3 * g.dialRadius);
        const uint32_t colour = shadow ? shadowArgb : bodyArgb;
        stroke(part, 0, tip, tailEnd, 2 * u, LineCap::Round, LineCap::Round, colour);
        stroke(part, 1, pointAt(x0, y0, innerEnd, tail), tailEnd, 6 * u, LineCap::Flat, LineCap::Round, colour);
        if (shadow) return;
        stroke(part, 2, pointAt(x0, y0, static_cast<int>(0.1 * g.dialRadius), theta),
               pointAt(x0, y0, innerEnd, theta), u, LineCap::Flat, LineCap::Flat, g.markerArgb);
    }
};

// A rectangle of whole pixels, each pixel's square [x, x + 1] widened by
// the margin: an outline that reaches into it may tint one of its pixels.
// The same rule as the bounds' (pixelsWithMargin), taken the other way round.
struct Box {
    double left, top, right, bottom;
};

Box widenedBox(const IntRect& r) {
    return Box{static_cast<double>(r.x) - antialiasMargin, static_cast<double>(r.y) - antialiasMargin,
               static_cast<double>(r.x) + r.width + antialiasMargin,
               static_cast<double>(r.y) + r.height + antialiasMargin};
}

// A hair for the rounding of the sums below: an outline that grazes the
// box counts as meeting it.
constexpr double outlineSlack = 1e-6;

// The ellipse with that centre and those half axes meets the box: the box's
// point nearest the centre, on the ellipse's unit circle.
bool boxMeetsEllipse(const Box& b, double cx, double cy, double rx, double ry) {
    const double dx = (std::max)({b.left - cx, 0.0, cx - b.right}) / rx;
    const double dy = (std::max)({b.top - cy, 0.0, cy - b.bottom}) / ry;
    return dx * dx + dy * dy <= 1 + outlineSlack;
}

// The box and the rectangle from p to q (length apart, more than 0), half
// wide to either side, share a point: by their projections on the box's two
// axes and the rectangle's two (separated on none of the four).
bool boxMeetsBar(const Box& b, double px, double py, double qx, double qy, double length, double half) {
    const double ux = (qx - px) / length, uy = (qy - py) / length;  // along
    const double nx = -uy * half, ny = ux * half;                   // across, half long
    const double xs[4] = {px + nx, px - nx, qx + nx, qx - nx}, ys[4] = {py + ny, py - ny, qy + ny, qy - ny};
    if ((std::max)({xs[0], xs[1], xs[2], xs[3]}) < b.left - outlineSlack ||
        (std::min)({xs[0], xs[1], xs[2], xs[3]}) > b.right + outlineSlack ||
        (std::max)({ys[0], ys[1], ys[2], ys[3]}) < b.top - outlineSlack ||
        (std::min)({ys[0], ys[1], ys[2], ys[3]}) > b.bottom + outlineSlack)
        return false;
    // The box's corners on the rectangle's axes: along from p, and across.
    double alongLow = HUGE_VAL, alongHigh = -HUGE_VAL, acrossLow = HUGE_VAL, acrossHigh = -HUGE_VAL;
    for (const double cx : {b.left - px, b.right - px})
        for (const double cy : {b.top - py, b.bottom - py}) {
            const double along = cx * ux + cy * uy, across = cy * ux - cx * uy;
            alongLow = (std::min)(alongLow, along);
            alongHigh = (std::max)(alongHigh, along);
            acrossLow = (std::min)(acrossLow, across);
            acrossHigh = (std::max)(acrossHigh, across);
        }
    return alongHigh >= -outlineSlack && alongLow <= length + outlineSlack && acrossHigh >= -half - outlineSlack &&
           acrossLow <= half + outlineSlack;
}

bool strokeMeetsBox(const StrokeShape& s, const Box& b) {
    // Width 0 is the thinnest line the platform draws: a pixel wide.
    const double half = (std::max)(static_cast<double>(s.width), 1.0) / 2;
    const double x1 = s.x1, y1 = s.y1, x2 = s.x2, y2 = s.y2;
    // A line without length draws nothing on GDI+; whatever a platform
    // makes of it stays within half the width of its point.
    const double length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (!(length > 1e-9)) return boxMeetsEllipse(b, x1, y1, half, half);
    // A round cap is a half disc on the end, a triangle cap's tip lies half
    // the width beyond it: both within the disc of the end.
    return boxMeetsBar(b, x1, y1, x2, y2, length, half) ||
           (s.startCap != LineCap::Flat && boxMeetsEllipse(b, x1, y1, half, half)) ||
           (s.endCap != LineCap::Flat && boxMeetsEllipse(b, x2, y2, half, half));
}

bool discMeetsBox(const DiscShape& d, const Box& b) {
    const double rx = d.box.width / 2.0, ry = d.box.height / 2.0;
    // A box without width or height: the bounds have said it.
    if (!(rx > 0) || !(ry > 0)) return true;
    return boxMeetsEllipse(b, d.box.x + rx, d.box.y + ry, rx, ry);
}

bool sameRect(const IntRect& a, const IntRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

FramePicture framePicture(const FrameGeometry& g, const ClockTime& time, int32_t secondsMode, bool captionAllowed,
                          int captionBand) {
    Builder b;
    b.rect(PicturePart::Dial, ItemShape::Layer, IntRect{0, 0, g.surfaceWidth, g.surfaceHeight});
    const int sx = g.centerX + shadowOffset, sy = g.centerY + shadowOffset;
    const double hour = hourAngle(time), minute = minuteAngle(time);
    b.hand(PicturePart::HourShadow, true, hour, g.hourHandLength, sx, sy, g);
    b.hand(PicturePart::MinuteShadow, true, minute, g.minuteHandLength, sx, sy, g);
    b.secondHand(PicturePart::SecondShadow, true, time, secondsMode, sx, sy, g);
    const int r = g.capRadius;
    b.disc(PicturePart::CapShadow, IntRect{g.centerX - r + shadowOffset, g.centerY - r + shadowOffset, 2 * r, 2 * r},
           shadowArgb);
    b.hand(PicturePart::Hour, false, hour, g.hourHandLength, g.centerX, g.centerY, g);
    b.hand(PicturePart::Minute, false, minute, g.minuteHandLength, g.centerX, g.centerY, g);
    b.secondHand(PicturePart::Second, false, time, secondsMode, g.centerX, g.centerY, g);
    b.disc(PicturePart::Cap, IntRect{g.centerX - r, g.centerY - r, 2 * r, 2 * r}, bodyArgb);
    // The caption's text is drawn within its band only.
    if (captionAllowed && time.minute == 7)
        b.rect(PicturePart::Caption, ItemShape::Text, IntRect{0, 0, g.surfaceWidth, captionBand});
    return b.picture;
}

// Checks the common fields first, then only those the shape uses. For a layer or text the bounds
// decide alone, so a dial redrawn with other content still compares equal here.
bool sameItem(const PictureItem& a, const PictureItem& b) {
    if (a.part != b.part || a.shape != b.shape || a.index != b.index || !sameRect(a.bounds, b.bounds)) return false;
    switch (a.shape) {
    case ItemShape::Stroke:
        return a.stroke.x1 == b.stroke.x1 && a.stroke.y1 == b.stroke.y1 && a.stroke.x2 == b.stroke.x2 &&
               a.stroke.y2 == b.stroke.y2 && a.stroke.width == b.stroke.width &&
               a.stroke.startCap == b.stroke.startCap && a.stroke.endCap == b.stroke.endCap &&
               a.stroke.argb == b.stroke.argb;
    case ItemShape::Disc: return sameRect(a.disc.box, b.disc.box) && a.disc.argb == b.disc.argb;
    case ItemShape::Layer:
    case ItemShape::Text: return true;
    }
    return false;
}

bool itemMeetsRect(const PictureItem& item, const IntRect& rect) {
    // The bounds first: most items lie outside most of a part's rectangles,
    // and a band's items are looked for every tick (written out here, the
    // test costs a fraction of intersectRect's).
    const IntRect& b = item.bounds;
    if (rect.width <= 0 || rect.height <= 0 || b.width <= 0 || b.height <= 0 || rect.x >= b.x + b.width ||
        b.x >= rect.x + rect.width || rect.y >= b.y + b.height || b.y >= rect.y + rect.height)
        return false;
    switch (item.shape) {
    case ItemShape::Stroke: return strokeMeetsBox(item.stroke, widenedBox(rect));
    case ItemShape::Disc: return discMeetsBox(item.disc, widenedBox(rect));
    case ItemShape::Layer:
    case ItemShape::Text: return true;
    }
    return true;
}
