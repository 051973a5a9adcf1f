#include "core/picture/frame_cycle.h"

#include <algorithm>

#include "core/picture/face.h"
#include "core/picture/frame.h"
#include "core/picture/geometry.h"
#include "core/settings/saver_settings.h"

namespace {

constexpr int dateTextUnits = 260;

// How high the frame is shown, which the caption's enlargement follows.
int shownHeight(const ClockSurfaces& clock) {
    return picturesPlace(clock, clock.clientWidth, clock.clientHeight).height;
}

ClockTime heldTime(void* context) { return static_cast<HeldClock*>(context)->time; }

void heldDate(void* context, const ClockTime& time, char16_t* text, int capacity) {
    const ShortDateFormat format = static_cast<HeldClock*>(context)->format;
    if (format) {
        format(time, text, capacity);
    } else if (text && capacity > 0) {
        text[0] = 0;
    }
}

}  // namespace

FrameServices HeldClock::services() { return FrameServices{this, heldTime, heldDate}; }

void createClockSurfaces(Canvas& canvas, ClockSurfaces& clock, int clientWidth, int clientHeight, bool preview,
                         PictureHost host, FrameKept kept) {
    clock.preview = preview;
    clock.clientWidth = clientWidth;
    clock.clientHeight = clientHeight;
    // 0 x 0 for an empty preview area: the pictures stay empty and no frame
    // is drawn.
    const PictureSize size = composedPictureSize(clientWidth, clientHeight, host, preview);
    clock.surfaceWidth = size.width;
    clock.surfaceHeight = size.height;
    clock.dialSquareOnly = picturesHoldDialSquare(clientWidth, clientHeight, host);
    // New pictures hold nothing yet: the dial is drawn, the frame is whole.
    clock.faceDirty = 1;
    clock.shown = DamageState{};
    clock.frameSurface = kept == FrameKept::EveryClock || shownReduced(clock)
                             ? canvas.createSurface(clock.surfaceWidth, clock.surfaceHeight)
                             : nullptr;
    clock.faceSurface = canvas.createSurface(clock.surfaceWidth, clock.surfaceHeight);
}

void releaseClockSurfaces(Canvas& canvas, ClockSurfaces& clock) {
    if (clock.faceSurface) canvas.deleteSurface(clock.faceSurface);
    if (clock.frameSurface) canvas.deleteSurface(clock.frameSurface);
    clock.faceSurface = nullptr;
    clock.frameSurface = nullptr;
}

void renderFrame(Canvas& canvas, ClockSurfaces& clock, const SaverSettings& settings,
                 const FrameServices& services, bool caption, const char* captionText) {
    // An empty picture (a preview area without width or height) has no dial.
    if (clock.surfaceWidth <= 0 || clock.surfaceHeight <= 0) return;
    const ClockTime time = services.now();
    renderFrameArea(canvas, clock, settings, services, time, caption, captionText,
                    IntRect{0, 0, clock.surfaceWidth, clock.surfaceHeight});
}

void renderFrameArea(Canvas& canvas, ClockSurfaces& clock, const SaverSettings& settings,
                     const FrameServices& services, const ClockTime& time, bool caption, const char* captionText,
                     IntRect area) {
    renderFrameRegion(canvas, clock, settings, services, time, caption, captionText, &area, 1);
}

void renderFrameRegion(Canvas& canvas, ClockSurfaces& clock, const SaverSettings& settings,
                       const FrameServices& services, const ClockTime& time, bool caption, const char* captionText,
                       const IntRect* rects, int rectCount) {
    if (clock.surfaceWidth <= 0 || clock.surfaceHeight <= 0 || rectCount <= 0) return;
    char16_t dateText[dateTextUnits] = {0};
    if (clock.faceDirty != 0 && settings.logoMode == LogoDate)
        services.shortDate(time, dateText, dateTextUnits);
    const FrameRequest request{clock.faceSurface, clock.frameSurface, clock.surfaceWidth, clock.surfaceHeight,
                               clock.faceDirty,   caption,            captionText,        dateText,
                               rects,             rectCount,
                               captionSizeFor(clock.dpi, shownHeight(clock), clock.surfaceHeight)};
    composeFrame(canvas, request, settings, time);
}

void drawDialAhead(Canvas& canvas, ClockSurfaces& clock, const SaverSettings& settings, const FrameServices& services,
                   const ClockTime& time) {
    if (clock.faceDirty == 0 || clock.surfaceWidth <= 0 || clock.surfaceHeight <= 0 || !clock.faceSurface) return;
    char16_t dateText[dateTextUnits] = {0};
    if (settings.logoMode == LogoDate) services.shortDate(time, dateText, dateTextUnits);
    const FrameGeometry geometry = computeFrameGeometry(clock.surfaceWidth, clock.surfaceHeight, settings.markersColor);
    CanvasBrush* whiteBrush = canvas.createSolidFill(0xFFFFFFFFu);
    CanvasBrush* fillBrush = canvas.createSolidFill(0xFF000000u);
    drawFace(canvas, clock.faceSurface, geometry, dateText, FaceTools{whiteBrush, fillBrush}, settings);
    canvas.deleteBrush(fillBrush);
    canvas.deleteBrush(whiteBrush);
    clock.faceDirty = 0;
}

DamageRegion pendingRegion(const ClockSurfaces& clock, const SaverSettings& settings, const ClockTime& time,
                           bool caption) {
    return planFrame(clock, settings, time, caption, false).region;
}

void damageShown(ClockSurfaces& clock, const SaverSettings& settings, const ClockTime& time, bool caption) {
    clock.shown = planFrame(clock, settings, time, caption, false).shown;
}

FramePlan planFrame(const ClockSurfaces& clock, const SaverSettings& settings, const ClockTime& time, bool caption,
                    bool whole) {
    FramePlan plan;
    plan.time = time;
    plan.caption = caption;
    plan.secondsMode = settings.secondsMode;
    plan.captionSize = captionSizeFor(clock.dpi, shownHeight(clock), clock.surfaceHeight);
    plan.geometry = computeFrameGeometry(clock.surfaceWidth, clock.surfaceHeight, settings.markersColor);
    plan.picture = framePicture(plan.geometry, time, settings.secondsMode, caption, plan.captionSize.bandHeight);
    plan.shown = clock.shown;
    plan.region = regionTo(plan.shown, plan.geometry, plan.picture, clock.faceDirty != 0 || whole,
                           captionShownAt(time, caption));
    return plan;
}

void composeFramePart(Canvas& canvas, ClockSurfaces& clock, const SaverSettings& settings,
                      const FrameServices& services, const FramePlan& plan, const char* captionText,
                      CanvasSurface* target, const IntRect* rects, int rectCount) {
    if (clock.surfaceWidth <= 0 || clock.surfaceHeight <= 0 || rectCount <= 0 || !target) return;
    char16_t dateText[dateTextUnits] = {0};
    if (clock.faceDirty != 0 && settings.logoMode == LogoDate) services.shortDate(plan.time, dateText, dateTextUnits);
    FrameRequest request{clock.faceSurface, target,     clock.surfaceWidth, clock.surfaceHeight, clock.faceDirty,
                         plan.caption,      captionText, dateText,          rects,               rectCount,
                         plan.captionSize};
    request.picture = &plan.picture;
    composeFrame(canvas, request, settings, plan.time);
    clock.faceDirty = 0;
}

void frameSent(ClockSurfaces& clock, const FramePlan& plan) {
    clock.shown = plan.shown;
    clock.faceDirty = 0;
}

bool planHolds(const FramePlan& plan, const ClockSurfaces& clock, const SaverSettings& settings, bool caption) {
    const FrameGeometry& g = plan.geometry;
    if (g.surfaceWidth != clock.surfaceWidth || g.surfaceHeight != clock.surfaceHeight) return false;
    const CaptionSize size = captionSizeFor(clock.dpi, shownHeight(clock), clock.surfaceHeight);
    if (size.fontHeight != plan.captionSize.fontHeight || size.bandHeight != plan.captionSize.bandHeight) return false;
    if (plan.caption != caption || plan.secondsMode != settings.secondsMode) return false;
    if (g.markerArgb != markerArgbFromColor(settings.markersColor)) return false;
    if (clock.faceDirty == 0) return true;
    // The dial drawn again repaints the whole picture.
    return regionArea(plan.region) == static_cast<long long>(clock.surfaceWidth) * clock.surfaceHeight;
}

int partBufferRows(int width, int height) {
    const int bands = (std::max)(partBufferBytes / (4 * (std::max)(width, 1)) / damageBandHeight, 1);
    const int needed = (std::max)((height + damageBandHeight - 1) / damageBandHeight, 1);
    return (std::min)(bands, needed) * damageBandHeight;
}
