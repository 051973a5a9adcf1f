#include "core/picture/hands.h"

#include "core/picture/caption.h"
#include "core/settings/saver_settings.h"

namespace {

void line(Canvas& canvas, CanvasGraphics* graphics, CanvasPen* pen, const PointD& from, const PointD& to) {
    canvas.drawLine(graphics, pen, static_cast<float>(from.x), static_cast<float>(from.y), static_cast<float>(to.x),
                    static_cast<float>(to.y));
}

}  // namespace

void drawHand(Canvas& canvas, CanvasGraphics* graphics, CanvasPen* pen, const ClockTime& time, int strokeUnit,
              int isShadow, int isMinute, int length, int centerX, int centerY, int faceRadius, uint32_t inlayArgb) {
    const double theta = isMinute == 1 ? minuteAngle(time) : hourAngle(time);
    canvas.setPenWidth(pen, static_cast<float>(8 * strokeUnit));
    canvas.setPenColor(pen, isShadow == 1 ? shadowArgb : bodyArgb);
    canvas.setPenEndCap(pen, LineCap::Triangle);
    line(canvas, graphics, pen, PointD{static_cast<double>(centerX), static_cast<double>(centerY)},
         pointAt(centerX, centerY, length, theta));
    if (isShadow == 1) return;

    canvas.setPenEndCap(pen, LineCap::Flat);
    canvas.setPenWidth(pen, static_cast<float>(6 * strokeUnit));
    canvas.setPenColor(pen, inlayArgb);
    line(canvas, graphics, pen, pointAt(centerX, centerY, static_cast<int>(0.1 * faceRadius), theta),
         pointAt(centerX, centerY, static_cast<int>(0.3 * faceRadius), theta));
}

void drawSecondHand(Canvas& canvas, CanvasGraphics* graphics, CanvasPen* pen, const ClockTime& time,
                    int32_t secondsMode, int strokeUnit, int isShadow, int length, int centerX, int centerY,
                    int faceRadius, uint32_t inlayArgb) {
    if (secondsMode == SecondsOff) return;
    const double theta = secondAngle(shownSecond(time, secondsMode));
    const double tail = tailAngle(theta);
    const PointD tip = pointAt(centerX, centerY, length, theta);
    const PointD tailEnd = pointAt(centerX, centerY, static_cast<int>(0.15 * length), tail);
    const int innerEnd = static_cast<int>(0.3 * faceRadius);

    canvas.setPenStartCap(pen, LineCap::Round);
    canvas.setPenEndCap(pen, LineCap::Round);
    canvas.setPenWidth(pen, static_cast<float>(2 * strokeUnit));
    canvas.setPenColor(pen, isShadow == 1 ? shadowArgb : bodyArgb);
    line(canvas, graphics, pen, tip, tailEnd);

    canvas.setPenWidth(pen, static_cast<float>(6 * strokeUnit));
    canvas.setPenStartCap(pen, LineCap::Flat);
    line(canvas, graphics, pen, pointAt(centerX, centerY, innerEnd, tail), tailEnd);
    if (isShadow == 1) return;

    canvas.setPenEndCap(pen, LineCap::Flat);
    canvas.setPenWidth(pen, static_cast<float>(strokeUnit));
    canvas.setPenColor(pen, inlayArgb);
    line(canvas, graphics, pen, pointAt(centerX, centerY, static_cast<int>(0.1 * faceRadius), theta),
         pointAt(centerX, centerY, innerEnd, theta));
}

void drawHandsPass(Canvas& canvas, const HandsPass& pass, const FrameGeometry& g, const ClockTime& time) {
    const IntRect& area = pass.area;
    const bool whole = area.x <= 0 && area.y <= 0 && area.x + area.width >= g.surfaceWidth &&
                       area.y + area.height >= g.surfaceHeight;
    if (whole)
        canvas.copySurface(pass.frameSurface, pass.faceSurface, g.surfaceWidth, g.surfaceHeight);
    else
        canvas.copySurfaceArea(pass.frameSurface, pass.faceSurface, area);
    CanvasGraphics* graphics = canvas.createGraphics(pass.frameSurface);
    canvas.setSmoothingMode(graphics, SmoothingMode::HighQuality);
    // Outside the area the frame keeps stale pixels that are never shown:
    // the area is all that is copied out. The caption's text is not clipped
    // for the same reason.
    if (!whole) canvas.setClip(graphics, area);

    const int shadowX = g.centerX + shadowOffset;
    const int shadowY = g.centerY + shadowOffset;
    drawHand(canvas, graphics, pass.framePen, time, g.strokeUnit, 1, 0, g.hourHandLength, shadowX, shadowY,
             g.faceRadius, g.markerArgb);
    drawHand(canvas, graphics, pass.framePen, time, g.strokeUnit, 1, 1, g.minuteHandLength, shadowX, shadowY,
             g.faceRadius, g.markerArgb);
    CanvasPen* secondPen = canvas.createPen(bodyArgb, 1.0f, PenUnit::World);
    drawSecondHand(canvas, graphics, secondPen, time, pass.secondsMode, g.strokeUnit, 1, g.minuteHandLength, shadowX,
                   shadowY, g.faceRadius, g.markerArgb);
    canvas.setSolidFillColor(pass.fillBrush, shadowArgb);
    canvas.fillEllipse(graphics, pass.fillBrush, g.centerX - g.capRadius + shadowOffset,
                       g.centerY - g.capRadius + shadowOffset, 2 * g.capRadius, 2 * g.capRadius);

    drawHand(canvas, graphics, pass.framePen, time, g.strokeUnit, 0, 0, g.hourHandLength, g.centerX, g.centerY,
             g.faceRadius, g.markerArgb);
    drawHand(canvas, graphics, pass.framePen, time, g.strokeUnit, 0, 1, g.minuteHandLength, g.centerX, g.centerY,
             g.faceRadius, g.markerArgb);
    drawSecondHand(canvas, graphics, secondPen, time, pass.secondsMode, g.strokeUnit, 0, g.minuteHandLength,
                   g.centerX, g.centerY, g.faceRadius, g.markerArgb);
    canvas.setSolidFillColor(pass.fillBrush, bodyArgb);
    canvas.fillEllipse(graphics, pass.fillBrush, g.centerX - g.capRadius, g.centerY - g.capRadius, 2 * g.capRadius,
                       2 * g.capRadius);

    if (time.minute == 7) drawHomePageCaption(canvas, pass.frameSurface, g.surfaceWidth, pass.fullScreen,
                                              pass.captionText, pass.captionSize);
    canvas.deletePen(secondPen);
    canvas.deleteGraphics(graphics);
}
