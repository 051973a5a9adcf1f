#include "core/picture/damage.h"

#include <algorithm>
#include <cmath>

#include "core/picture/hands.h"
#include "core/settings/saver_settings.h"

namespace {

// The outline of a set of strokes in continuous surface coordinates.
struct Extent {
    bool any = false;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    void add(double x1, double y1, double x2, double y2) {
        if (!any) {
            left = x1, top = y1, right = x2, bottom = y2;
            any = true;
            return;
        }
        left = (std::min)(left, x1);
        top = (std::min)(top, y1);
        right = (std::max)(right, x2);
        bottom = (std::max)(bottom, y2);
    }
};

// A point as the drawing layer receives it: the double from pointAt rounded
// to a 32-bit float. Whole and half pixels are floats, so the rounding never
// carries a point across one and the bounds come out as from the doubles;
// measuring what is drawn keeps it that way if the drawing changes.
struct PointF {
    double x;
    double y;
};

PointF asDrawn(const PointD& p) {
    return PointF{static_cast<double>(static_cast<float>(p.x)), static_cast<double>(static_cast<float>(p.y))};
}

PointF centreAsDrawn(int x0, int y0) { return asDrawn(PointD{static_cast<double>(x0), static_cast<double>(y0)}); }

// Every cap the hands use (flat, round, triangle) stays within half the pen
// width of its end point, whatever the line's direction; so the segment
// widened by a disc of that radius holds the whole stroke. The sum of a float
// and a half-integer is exact in double, so nothing here rounds inward.
void addStroke(Extent& extent, const PointF& from, const PointF& to, int width) {
    const double half = static_cast<double>(static_cast<float>(width)) / 2;
    extent.add((std::min)(from.x, to.x) - half, (std::min)(from.y, to.y) - half, (std::max)(from.x, to.x) + half,
               (std::max)(from.y, to.y) + half);
}

// GdipFillEllipseI's integer bounding box.
void addEllipse(Extent& extent, int x, int y, int width, int height) {
    extent.add(x, y, static_cast<double>(x) + width, static_cast<double>(y) + height);
}

// The strokes of drawHand, with its lengths, widths and conversions.
void addHand(Extent& extent, const FrameGeometry& g, const ClockTime& time, bool isShadow, bool isMinute,
             int length, int x0, int y0) {
    const double theta = isMinute ? minuteAngle(time) : hourAngle(time);
    addStroke(extent, centreAsDrawn(x0, y0), asDrawn(pointAt(x0, y0, length, theta)), 8 * g.strokeUnit);
    if (isShadow) return;
    addStroke(extent, asDrawn(pointAt(x0, y0, static_cast<int>(0.1 * g.faceRadius), theta)),
              asDrawn(pointAt(x0, y0, static_cast<int>(0.3 * g.faceRadius), theta)), 6 * g.strokeUnit);
}

// The strokes of drawSecondHand.
void addSecondHand(Extent& extent, const FrameGeometry& g, const ClockTime& time, int32_t secondsMode,
                   bool isShadow, int x0, int y0) {
    if (secondsMode == SecondsOff) return;
    const int length = g.minuteHandLength;
    const double theta = secondAngle(shownSecond(time, secondsMode));
    const double tail = tailAngle(theta);
    const PointF tip = asDrawn(pointAt(x0, y0, length, theta));
    const PointF tailEnd = asDrawn(pointAt(x0, y0, static_cast<int>(0.15 * length), tail));
    const int innerEnd = static_cast<int>(0.3 * g.faceRadius);
    addStroke(extent, tip, tailEnd, 2 * g.strokeUnit);
    addStroke(extent, asDrawn(pointAt(x0, y0, innerEnd, tail)), tailEnd, 6 * g.strokeUnit);
    if (isShadow) return;
    addStroke(extent, asDrawn(pointAt(x0, y0, static_cast<int>(0.1 * g.faceRadius), theta)),
              asDrawn(pointAt(x0, y0, innerEnd, theta)), g.strokeUnit);
}

void addCap(Extent& extent, const FrameGeometry& g, int x0, int y0) {
    addEllipse(extent, x0 - g.capRadius, y0 - g.capRadius, 2 * g.capRadius, 2 * g.capRadius);
}

// Outward to whole pixels, then the margin.
IntRect pixelsWithMargin(const Extent& extent) {
    const int left = static_cast<int>(std::floor(extent.left)) - antialiasMargin;
    const int top = static_cast<int>(std::floor(extent.top)) - antialiasMargin;
    const int right = static_cast<int>(std::ceil(extent.right)) + antialiasMargin;
    const int bottom = static_cast<int>(std::ceil(extent.bottom)) + antialiasMargin;
    return IntRect{left, top, right - left, bottom - top};
}

}  // namespace

bool isEmptyRect(const IntRect& r) { return r.width <= 0 || r.height <= 0; }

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

IntRect handsBounds(const FrameGeometry& g, const ClockTime& time, int32_t secondsMode) {
    Extent extent;
    const int shadowX = g.centerX + shadowOffset;
    const int shadowY = g.centerY + shadowOffset;
    for (const bool isShadow : {true, false}) {
        const int x0 = isShadow ? shadowX : g.centerX;
        const int y0 = isShadow ? shadowY : g.centerY;
        addHand(extent, g, time, isShadow, false, g.hourHandLength, x0, y0);
        addHand(extent, g, time, isShadow, true, g.minuteHandLength, x0, y0);
        addSecondHand(extent, g, time, secondsMode, isShadow, x0, y0);
        addCap(extent, g, x0, y0);
    }
    return pixelsWithMargin(extent);
}

IntRect secondHandBounds(const FrameGeometry& g, const ClockTime& time, int32_t secondsMode) {
    Extent extent;
    addSecondHand(extent, g, time, secondsMode, true, g.centerX + shadowOffset, g.centerY + shadowOffset);
    addSecondHand(extent, g, time, secondsMode, false, g.centerX, g.centerY);
    if (!extent.any) return IntRect{0, 0, 0, 0};
    return pixelsWithMargin(extent);
}

bool captionShownAt(const ClockTime& time, bool fullScreen) { return fullScreen && time.minute == 7; }

IntRect tickDamage(DamageState& state, const FrameGeometry& g, const ClockTime& time, int32_t secondsMode,
                   bool faceDirty, bool captionShown) {
    const IntRect hands = clampToSurface(handsBounds(g, time, secondsMode), g.surfaceWidth, g.surfaceHeight);
    const IntRect secondHand =
        clampToSurface(secondHandBounds(g, time, secondsMode), g.surfaceWidth, g.surfaceHeight);
    const bool whole = !state.havePrevious || faceDirty || captionShown != state.previousCaption;
    const bool sameMinute = time.hour == state.previousHour && time.minute == state.previousMinute;
    IntRect damage;
    if (whole)
        damage = clampToSurface(IntRect{0, 0, g.surfaceWidth, g.surfaceHeight}, g.surfaceWidth, g.surfaceHeight);
    else if (sameMinute)
        damage = unionRect(state.previousSecondHand, secondHand);
    else
        damage = unionRect(state.previousHands, hands);
    state.havePrevious = true;
    state.previousHands = hands;
    state.previousSecondHand = secondHand;
    state.previousCaption = captionShown;
    state.previousHour = time.hour;
    state.previousMinute = time.minute;
    return damage;
}
