#include "core/picture/frame_cycle.h"

#include "core/picture/frame.h"
#include "core/picture/geometry.h"
#include "core/settings/saver_settings.h"

namespace {

constexpr int dateTextUnits = 260;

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
                         PictureHost host) {
    clock.preview = preview;
    clock.clientWidth = clientWidth;
    clock.clientHeight = clientHeight;
    // 0 x 0 for an empty preview area: the pictures stay empty and no frame
    // is drawn.
    const PictureSize size = composedPictureSize(clientWidth, clientHeight, host, preview);
    clock.surfaceWidth = size.width;
    clock.surfaceHeight = size.height;
    // New pictures hold nothing yet: the dial is drawn, the frame is whole.
    clock.faceDirty = 1;
    clock.shown = DamageState{};
    clock.frameSurface = canvas.createSurface(clock.surfaceWidth, clock.surfaceHeight);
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
                               captionSizeFor(clock.dpi, clock.clientHeight, clock.surfaceHeight)};
    composeFrame(canvas, request, settings, time);
}

DamageRegion pendingRegion(const ClockSurfaces& clock, const SaverSettings& settings, const ClockTime& time,
                           bool caption) {
    DamageState shown = clock.shown;
    const FrameGeometry g = computeFrameGeometry(clock.surfaceWidth, clock.surfaceHeight, settings.markersColor);
    return tickRegion(shown, g, time, settings.secondsMode, clock.faceDirty != 0, captionShownAt(time, caption));
}

void damageShown(ClockSurfaces& clock, const SaverSettings& settings, const ClockTime& time, bool caption) {
    const FrameGeometry g = computeFrameGeometry(clock.surfaceWidth, clock.surfaceHeight, settings.markersColor);
    tickDamage(clock.shown, g, time, settings.secondsMode, clock.faceDirty != 0, captionShownAt(time, caption));
}
