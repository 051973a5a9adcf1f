/*
 * Turns a surface size, a marker colour and a time into the lengths and angles the clock is drawn
 * with. A window size first becomes a picture size, and the frame geometry is computed from a
 * surface size and then feeds the dial geometry, so the dial scales with the hands. Angles depend
 * on the time alone. Nothing here keeps state: the same input gives the same values.
 */
#include "core/picture/geometry.h"

#include <algorithm>
#include <cmath>

#include "core/settings/saver_settings.h"

// The three bytes swap ends: 0x00112233 becomes 0xFF332211. The shifted fields never overlap, so
// adding them carries nothing from one into the next.
uint32_t markerArgbFromColor(uint32_t markersColor) {
    const uint32_t red = markersColor & 0xFF;
    const uint32_t green = (markersColor >> 8) & 0xFF;
    const uint32_t blue = (markersColor >> 16) & 0xFF;
    return 0xFF000000u + (red << 16) + (green << 8) + blue;
}

// Lengths are cut to whole pixels, while numeralScale uses the radius before the cut. A 768 x 768
// surface gives s = 364.8, dialRadius 364, numeralScale 2.425, strokeUnit 728 / 512 + 1 = 2 and
// capRadius 20. The added 1 keeps strokes at least one unit wide on tiny surfaces.
FrameGeometry computeFrameGeometry(int surfaceWidth, int surfaceHeight, uint32_t markersColor) {
    FrameGeometry g{};
    g.surfaceWidth = surfaceWidth;
    g.surfaceHeight = surfaceHeight;
    g.centerX = surfaceWidth / 2;
    g.centerY = surfaceHeight / 2;
    const double s = (std::min)(g.centerX, g.centerY) * 0.95;
    g.dialRadius = static_cast<int>(s);
    g.numeralScale = (s + s) * 0.001953125 + 1.0;
    g.tickBaseRadius = static_cast<int>(g.dialRadius * 0.87);
    g.strokeUnit = (2 * g.dialRadius) / 512 + 1;
    g.minuteHandLength = static_cast<int>(g.dialRadius * 0.71);
    g.hourHandLength = static_cast<int>(g.dialRadius * 0.54);
    g.capRadius = 10 * g.strokeUnit;
    g.markerArgb = markerArgbFromColor(markersColor);
    return g;
}

// The tick radii are fractions of tickBaseRadius, itself already cut, so rounding happens twice:
// dialRadius 364 gives a base of 316 and ticks from 290 to 300.
DialGeometry computeDialGeometry(const FrameGeometry& g) {
    DialGeometry d{};
    d.tickOuterRadius = static_cast<int>(0.95 * g.tickBaseRadius);
    d.tickInnerRadius = static_cast<int>(0.92 * g.tickBaseRadius);
    d.numeralRadius = static_cast<int>(g.dialRadius * 0.58);
    d.numeralFontHeight = static_cast<int>(g.numeralScale * 40);
    d.bezelRadius[0] = g.dialRadius;
    d.bezelRadius[1] = static_cast<int>(g.dialRadius * 0.985);
    d.bezelRadius[2] = static_cast<int>(g.dialRadius * 0.88);
    d.bezelRadius[3] = static_cast<int>(g.dialRadius * 0.86);
    return d;
}

int previewScaleFor(int clientWidth, int clientHeight) {
    const int shorter = (std::min)(clientWidth, clientHeight);
    if (shorter <= 0) return 0;
    return (std::max)(1, 768 / shorter);
}

namespace {

// The longer side of a Linux window's pictures when its shorter side is
// made pictureShorterSide, to the nearest pixel (halves up); shorter is
// above 0 and below pictureShorterSide.
long long enlargedLonger(int shorter, int longer) {
    // Widened before multiplying, so a very long side cannot overflow int. 500 x 1000 gives
    // (768000 + 250) / 500 = 1536.
    return (static_cast<long long>(longer) * pictureShorterSide + shorter / 2) / shorter;
}

}  // namespace

bool picturesHoldDialSquare(int clientWidth, int clientHeight, PictureEnlargement rule) {
    const int shorter = (std::min)(clientWidth, clientHeight);
    const int longer = (std::max)(clientWidth, clientHeight);
    // Rejecting a shorter side of 0 or less here also keeps enlargedLonger from dividing by zero.
    if (rule != PictureEnlargement::ToShorterSide || shorter <= 0 || shorter >= pictureShorterSide) return false;
    return enlargedLonger(shorter, longer) > pictureMaxSide;
}

IntRect dialSquareOf(int width, int height) {
    const int side = (std::max)((std::min)(width, height), 0);
    return IntRect{(width - side) / 2, (height - side) / 2, side, side};
}

PictureSize composedPictureSize(int clientWidth, int clientHeight, PictureEnlargement rule, bool preview) {
    if (rule == PictureEnlargement::PreviewByWholeFactor && !preview) return PictureSize{clientWidth, clientHeight};
    const int shorter = (std::min)(clientWidth, clientHeight);
    const int longer = (std::max)(clientWidth, clientHeight);
    if (shorter <= 0) return PictureSize{0, 0};
    if (rule == PictureEnlargement::PreviewByWholeFactor) {
        // A whole factor keeps the preview's pictures exactly in proportion.
        const int fits = (std::max)(1, pictureMaxSide / longer);
        // 200 x 150 takes 768 / 150 = 5 and becomes 1000 x 750; 3000 x 10 would take 76, but only
        // a factor of 1 fits.
        const int scale = (std::min)(previewScaleFor(clientWidth, clientHeight), fits);
        return PictureSize{clientWidth * scale, clientHeight * scale};
    }
    if (shorter >= pictureShorterSide) return PictureSize{clientWidth, clientHeight};
    if (picturesHoldDialSquare(clientWidth, clientHeight, rule))
        return PictureSize{pictureShorterSide, pictureShorterSide};
    // Within pictureMaxSide here.
    const int newLonger = static_cast<int>(enlargedLonger(shorter, longer));
    return clientWidth <= clientHeight ? PictureSize{pictureShorterSide, newLonger}
                                       : PictureSize{newLonger, pictureShorterSide};
}

PointD pointAt(int x0, int y0, int r, double theta) {
    return PointD{x0 + r * std::sin(theta), y0 - r * std::cos(theta)};
}

double degreesToAngle(int degrees) { return static_cast<double>(degrees) * degToRad; }

// The minutes move the hand between hours and the seconds do not: 15:30 gives 3.5 hours, 105
// degrees.
double hourAngle(const ClockTime& time) {
    const int hour = time.hour > 12 ? time.hour - 12 : time.hour;
    return (((hour + time.minute / 60.0) * 360.0) / 12.0) * degToRad;
}

double minuteAngle(const ClockTime& time) { return degreesToAngle(6 * time.minute); }

int shownSecond(const ClockTime& time, int32_t secondsMode) {
    if (secondsMode == SecondsNormal) return time.second;
    return 60 - time.second;
}

double secondAngle(int shownSecondValue) { return degreesToAngle(6 * shownSecondValue); }

double tailAngle(double secondTheta) {
    double tail = secondTheta + tailTurn;
    // One subtraction is enough, since shown seconds of 0 to 60 give at most 6.28 before the half
    // turn: second 45 gives 4.71 + 3.14 - 6.28 = 1.57.
    if (tail >= tailWrap) tail -= tailWrap;
    return tail;
}
