/*
 * Draws one frame from a request: the geometry comes from the surface size, two opaque brushes
 * live only for the call, and the hands pass follows the dial because it starts from the face
 * surface.
 */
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

    // A dirty dial has to be in faceSurface before the hands pass reads it. The flag is only read
    // here; clearing it is left to the caller.
    if (request.faceDirty != 0)
        drawFace(canvas, request.faceSurface, geometry, request.dateText, FaceTools{whiteBrush, fillBrush},
                 settings);

    const HandsPass pass{request.faceSurface, request.frameSurface, fillBrush,         settings.secondsMode,
                         request.fullScreen,  request.captionText,  request.rects,     request.rectCount,
                         request.captionSize};
    if (request.picture)
        drawHandsPass(canvas, pass, geometry, *request.picture);
    else
        drawHandsPass(canvas, pass, geometry, time);

    canvas.deleteBrush(fillBrush);
    canvas.deleteBrush(whiteBrush);
}
