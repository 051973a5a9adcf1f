#include "core/picture/frame.h"

#include "core/picture/face.h"
#include "core/picture/hands.h"
#include "core/settings/saver_settings.h"

void composeFrame(Canvas& canvas, const FrameRequest& request, const SaverSettings& settings,
                           const ClockTime& time) {
    const FrameGeometry geometry =
        computeFrameGeometry(request.surfaceWidth, request.surfaceHeight, settings.markersColor);

    CanvasBrush* whiteBrush = canvas.createSolidFill(0xFFFFFFFFu);
    CanvasBrush* fillBrush = canvas.createSolidFill(0xFF000000u);

    if (request.faceDirty != 0)
        drawFace(canvas, request.faceSurface, geometry, request.dateText, FaceTools{whiteBrush, fillBrush},
                 settings);

    const HandsPass pass{request.faceSurface, request.frameSurface, fillBrush,         settings.secondsMode,
                         request.fullScreen,  request.captionText,  request.rects,     request.rectCount,
                         request.captionSize};
    drawHandsPass(canvas, pass, geometry, time);

    canvas.deleteBrush(fillBrush);
    canvas.deleteBrush(whiteBrush);
}

void composeDial(Canvas& canvas, CanvasSurface* faceSurface, const FrameGeometry& geometry,
                 const char16_t* dateText, const SaverSettings& settings) {
    CanvasBrush* whiteBrush = canvas.createSolidFill(0xFFFFFFFFu);
    CanvasBrush* fillBrush = canvas.createSolidFill(0xFF000000u);
    drawFace(canvas, faceSurface, geometry, dateText, FaceTools{whiteBrush, fillBrush}, settings);
    canvas.deleteBrush(fillBrush);
    canvas.deleteBrush(whiteBrush);
}
