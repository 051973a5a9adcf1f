#include "core/picture/hands.h"

#include "core/picture/caption.h"
#include "core/picture/damage.h"
#include "core/settings/saver_settings.h"

namespace {

// What a pen is known to hold, so that a stroke sets only what it needs
// beyond the changes the hands have always made in this order: a frame
// drawn whole asks the drawing layer for exactly the same calls, and one
// drawn in part (where an earlier stroke of the hand may be left out) still
// gets every attribute right.
struct PenState {
    bool widthKnown = false;
    float width = 0;
    bool colourKnown = false;
    uint32_t argb = 0;
    LineCap startCap = LineCap::Flat;
    LineCap endCap = LineCap::Flat;
};

enum class PenAttribute { Width, Colour, StartCap, EndCap };

void setAttribute(Canvas& canvas, CanvasPen* pen, PenState& state, const StrokeShape& s, PenAttribute a) {
    switch (a) {
    case PenAttribute::Width:
        canvas.setPenWidth(pen, static_cast<float>(s.width));
        state.widthKnown = true;
        state.width = static_cast<float>(s.width);
        break;
    case PenAttribute::Colour:
        canvas.setPenColor(pen, s.argb);
        state.colourKnown = true;
        state.argb = s.argb;
        break;
    case PenAttribute::StartCap:
        canvas.setPenStartCap(pen, s.startCap);
        state.startCap = s.startCap;
        break;
    case PenAttribute::EndCap:
        canvas.setPenEndCap(pen, s.endCap);
        state.endCap = s.endCap;
        break;
    }
}

// The attributes each stroke of a hand has always set, in that order.
struct Preamble {
    PenAttribute order[4];
    int count;
};

Preamble preambleOf(const PictureItem& item) {
    using A = PenAttribute;
    const bool second = item.part == PicturePart::Second || item.part == PicturePart::SecondShadow;
    if (!second) {
        if (item.index == 0) return Preamble{{A::Width, A::Colour, A::EndCap, A::EndCap}, 3};
        return Preamble{{A::EndCap, A::Width, A::Colour, A::Colour}, 3};
    }
    if (item.index == 0) return Preamble{{A::StartCap, A::EndCap, A::Width, A::Colour}, 4};
    if (item.index == 1) return Preamble{{A::Width, A::StartCap, A::StartCap, A::StartCap}, 2};
    return Preamble{{A::EndCap, A::Width, A::Colour, A::Colour}, 3};
}

void drawStroke(Canvas& canvas, CanvasGraphics* graphics, CanvasPen* pen, PenState& state, const PictureItem& item) {
    const StrokeShape& s = item.stroke;
    const Preamble preamble = preambleOf(item);
    for (int i = 0; i < preamble.count; ++i) setAttribute(canvas, pen, state, s, preamble.order[i]);
    if (!state.widthKnown || state.width != static_cast<float>(s.width))
        setAttribute(canvas, pen, state, s, PenAttribute::Width);
    if (!state.colourKnown || state.argb != s.argb) setAttribute(canvas, pen, state, s, PenAttribute::Colour);
    if (state.startCap != s.startCap) setAttribute(canvas, pen, state, s, PenAttribute::StartCap);
    if (state.endCap != s.endCap) setAttribute(canvas, pen, state, s, PenAttribute::EndCap);
    canvas.drawLine(graphics, pen, s.x1, s.y1, s.x2, s.y2);
}

bool meetsAny(const IntRect& bounds, const IntRect* rects, int count) {
    for (int i = 0; i < count; ++i)
        if (!isEmptyRect(intersectRect(bounds, rects[i]))) return true;
    return false;
}

}  // namespace

void drawHandsPass(Canvas& canvas, const HandsPass& pass, const FrameGeometry& g, const ClockTime& time) {
    const IntRect surface{0, 0, g.surfaceWidth, g.surfaceHeight};
    const bool whole = pass.rectCount == 1 && containsRect(pass.rects[0], surface);
    if (whole) {
        canvas.copySurface(pass.frameSurface, pass.faceSurface, g.surfaceWidth, g.surfaceHeight);
    } else {
        for (int i = 0; i < pass.rectCount; ++i)
            if (!isEmptyRect(pass.rects[i])) canvas.copySurfaceArea(pass.frameSurface, pass.faceSurface, pass.rects[i]);
    }
    CanvasGraphics* graphics = canvas.createGraphics(pass.frameSurface);
    canvas.setSmoothingMode(graphics, SmoothingMode::HighQuality);
    // Outside the rectangles the frame keeps what it held; they are all that
    // is copied out.
    if (!whole) canvas.setClip(graphics, pass.rects, pass.rectCount);

    const FramePicture picture = framePicture(g, time, pass.secondsMode, pass.fullScreen);
    // The frame cycle's pen starts every frame with flat caps; the second
    // hand's own pen is made for it, as it has been made, once the hour and
    // minute shadows are drawn.
    PenState framePenState;
    CanvasPen* secondPen = nullptr;
    PenState secondPenState;
    for (int i = 0; i < picture.count; ++i) {
        const PictureItem& item = picture.items[i];
        if (item.shape == ItemShape::Layer) continue;  // copied above
        if (!secondPen && item.part >= PicturePart::SecondShadow && item.part != PicturePart::Caption) {
            secondPen = canvas.createPen(bodyArgb, 1.0f, PenUnit::World);
            secondPenState.widthKnown = secondPenState.colourKnown = true;
            secondPenState.width = 1.0f;
            secondPenState.argb = bodyArgb;
        }
        if (!whole && !meetsAny(item.bounds, pass.rects, pass.rectCount)) continue;
        switch (item.shape) {
        case ItemShape::Stroke: {
            const bool second = item.part == PicturePart::Second || item.part == PicturePart::SecondShadow;
            drawStroke(canvas, graphics, second ? secondPen : pass.framePen, second ? secondPenState : framePenState,
                       item);
            break;
        }
        case ItemShape::Disc:
            canvas.setSolidFillColor(pass.fillBrush, item.disc.argb);
            canvas.fillEllipse(graphics, pass.fillBrush, item.disc.box.x, item.disc.box.y, item.disc.box.width,
                               item.disc.box.height);
            break;
        case ItemShape::Text:
            drawHomePageCaption(canvas, pass.frameSurface, g.surfaceWidth, pass.fullScreen, pass.captionText);
            break;
        case ItemShape::Layer: break;
        }
    }
    if (secondPen) canvas.deletePen(secondPen);
    canvas.deleteGraphics(graphics);
}
