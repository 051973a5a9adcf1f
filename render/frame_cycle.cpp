#include "render/frame_cycle.h"

#include "render/frame.h"
#include "render/geometry.h"
#include "settings/saver_settings.h"

namespace {

constexpr int dateTextUnits = 260;

}  // namespace

void createClockSurfaces(Canvas& canvas, ClockSurfaces& clock, int clientWidth, int clientHeight, bool preview) {
    clock.preview = preview;
    clock.clientWidth = clientWidth;
    clock.clientHeight = clientHeight;
    clock.surfaceWidth = clientWidth;
    clock.surfaceHeight = clientHeight;
    if (preview) {
        // 0 for an empty preview area: the pictures stay empty and no frame
        // is drawn. At least 1 otherwise, so a large preview keeps a picture.
        const int previewScale = previewScaleFor(clientWidth, clientHeight);
        clock.surfaceWidth = clientWidth * previewScale;
        clock.surfaceHeight = previewScale * clientHeight;
    }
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
    const ClockTime time = services.localTime();
    char16_t dateText[dateTextUnits] = {0};
    if (clock.faceDirty != 0 && settings.logoMode == LogoDate)
        services.formatShortDate(time, dateText, dateTextUnits);
    const FrameRequest request{clock.faceSurface, clock.frameSurface, clock.surfaceWidth, clock.surfaceHeight,
                               clock.faceDirty,   caption,            captionText,        dateText};
    composeFrame(canvas, request, settings, time);
}
