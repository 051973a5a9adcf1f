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
    // No cap is set here: every frame starts with flat caps, which the dial's
    // ticks and the hands' start points rely on.
    CanvasPen* framePen = canvas.createPen(0xFF000000u, 1.0f, PenUnit::World);

    if (request.faceDirty != 0)
        drawFace(canvas, request.faceSurface, geometry, request.dateText, FaceTools{whiteBrush, fillBrush, framePen},
                 settings);

    const HandsPass pass{request.faceSurface, request.frameSurface, framePen,           fillBrush,
                         settings.secondsMode, request.fullScreen,  request.captionText, request.rects,
                         request.rectCount};
    drawHandsPass(canvas, pass, geometry, time);

    canvas.deletePen(framePen);
    canvas.deleteBrush(fillBrush);
    canvas.deleteBrush(whiteBrush);
}
