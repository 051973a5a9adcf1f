// Every size, radius, width and angle of the clock, worked out from the
// surface size and the time. Platform-free: the drawing code only carries
// these values to the drawing layer.
#pragma once

#include <cstdint>

#include "core/picture/frame_time.h"

// 3.14 in place of pi shapes the picture (hour 12 lands just past the top,
// the bottom tick a fraction right of centre); it is kept on purpose.
constexpr double degToRad = 3.14 / 180;
constexpr double tailTurn = 3.14;
constexpr double tailWrap = 6.28;

struct FrameGeometry {
    int surfaceWidth;
    int surfaceHeight;
    int centerX;
    int centerY;
    int faceRadius;
    double numeralScale;
    int tickBaseRadius;
    int strokeUnit;
    int minuteHandLength;
    int hourHandLength;
    int capRadius;
    uint32_t markerArgb;
};

// The values only the dial needs.
struct DialGeometry {
    int tickOuterRadius;
    int tickInnerRadius;
    int numeralRadius;
    int numeralFontHeight;
    int bezelRadius[4];  // outer ring, middle ring, inner ring, dial
};

struct PointD {
    double x;
    double y;
};

// COLORREF 0x00BBGGRR to opaque ARGB 0xFFRRGGBB; the top byte is ignored.
uint32_t markerArgbFromColor(uint32_t markersColor);
FrameGeometry computeFrameGeometry(int surfaceWidth, int surfaceHeight, uint32_t markersColor);
DialGeometry computeDialGeometry(const FrameGeometry& geometry);

// How many times larger than the preview window the surfaces are made.
// 0 when the window has no area (nothing can be drawn); at least 1
// otherwise, so a preview larger than 768 pixels is drawn at its own size.
int previewScaleFor(int clientWidth, int clientHeight);

// The point at distance r from (x0, y0) in direction theta (0 at 12
// o'clock, clockwise, screen y downward).
PointD pointAt(int x0, int y0, int r, double theta);
// A whole number of degrees in radians, through degToRad.
double degreesToAngle(int degrees);

// Hand angles in radians. wHour above 12 is reduced by 12, 12 and 0 kept.
double hourAngle(const ClockTime& time);
double minuteAngle(const ClockTime& time);
// The second the hand shows: wSecond in Normal, 60 - wSecond in FullBack
// and any other stored mode but Off.
int shownSecond(const ClockTime& time, int32_t secondsMode);
double secondAngle(int shownSecondValue);
// The second hand's tail direction: theta + 3.14, less 6.28 at or above 6.28.
double tailAngle(double secondTheta);
