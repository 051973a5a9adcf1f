// Every size, radius, width and angle of the clock, worked out from the
// surface size and the time. Platform-free: the drawing code only carries
// these values to the drawing layer.
#pragma once

#include <cstdint>

#include "core/canvas.h"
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
    int dialRadius;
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

// The dial is laid out for pictures whose shorter side is at least this
// long; below it the numerals crowd into the bezel, so smaller windows get
// larger pictures, reduced with averaging when they are shown.
constexpr int pictureShorterSide = 768;
// No enlargement makes a picture larger than this on either side, and so
// (4096 x 4096) larger than 16 M pixels: a window of 1 x 200 or 2000 x 3
// would otherwise ask for pictures of gigabytes.
constexpr int pictureMaxSide = 4096;
constexpr long long pictureMaxPixels = 16777216;
static_assert(static_cast<long long>(pictureMaxSide) * pictureMaxSide == pictureMaxPixels,
              "the side bound is what keeps the pixel bound");

// The rule that sizes the pictures. PreviewByWholeFactor (the Windows
// saver's): a monitor's clock at the monitor's size, and the preview
// enlarged by the whole number previewScaleFor. ToShorterSide (the Linux
// hosts'): every window whose shorter side is below pictureShorterSide is
// enlarged by whatever factor brings it there; where the whole window so
// enlarged would pass pictureMaxSide (a thin or wide one), only its dial's
// square is.
enum class PictureEnlargement { PreviewByWholeFactor, ToShorterSide };

struct PictureSize {
    int width;
    int height;
};

// The size of the pictures a clock composes for a window of the given size.
// - PreviewByWholeFactor, full screen: the window's own size.
// - PreviewByWholeFactor, preview: the window times previewScaleFor; where that passes
//   pictureMaxSide, the largest whole factor that stays within it.
// - ToShorterSide, any window: the shorter side made pictureShorterSide and the
//   longer one in the same proportion, rounded to the nearest pixel (halves
//   up); where the longer side would then pass pictureMaxSide, the
//   pictures hold the dial's square alone (picturesHoldDialSquare), made
//   pictureShorterSide on both sides. Enlarging the whole of such a window
//   less would crowd the dial (the numerals over the bezel at 1000 x 50, a
//   blot at 4000 x 50); its square enlarged as a square window's is shows
//   the clock a square window of that side shows.
// An enlargement never shrinks a picture below what it shows: a window
// whose shorter side is pictureShorterSide or more (a monitor of
// 5120 x 2880) is composed at its own size, as it is shown. A window without area gets no
// pixels (0 x 0), except a monitor under PreviewByWholeFactor, which keeps its size as given.
PictureSize composedPictureSize(int clientWidth, int clientHeight, PictureEnlargement rule, bool preview);

// Whether the pictures of a window of this size hold only its dial's
// square (dialSquareOf), the rest of the window showing the dial's
// background: only under ToShorterSide, where the whole window enlarged would pass
// pictureMaxSide.
bool picturesHoldDialSquare(int clientWidth, int clientHeight, PictureEnlargement rule);

// The square of an area's shorter side, centred in it (the left or top
// margin the smaller by the odd pixel): where the area's dial is.
IntRect dialSquareOf(int width, int height);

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
