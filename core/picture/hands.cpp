#include "core/picture/hands.h"

#include "core/picture/caption.h"
#include "core/picture/damage.h"

namespace {

// By the item's outline: a band through a diagonal hand's bounding box
// mostly misses the hand.
bool meetsAny(const PictureItem& item, const IntRect* rects, int count) {
    for (int i = 0; i < count; ++i)
        if (itemMeetsRect(item, rects[i])) return true;
    return false;
}

}  // namespace

void drawHandsPass(Canvas& canvas, const HandsPass& pass, const FrameGeometry& g, const FramePicture& picture) {
    const IntRect surface{0, 0, g.surfaceWidth, g.surfaceHeight};
    const bool whole = pass.rectCount == 1 && containsRect(pass.rects[0], surface);
    if (whole) {
        canvas.copySurface(pass.frameSurface, pass.faceSurface, g.surfaceWidth, g.surfaceHeight);
    } else {
        for (int i = 0; i < pass.rectCount; ++i)
            if (!isEmptyRect(pass.rects[i])) canvas.copySurfaceArea(pass.frameSurface, pass.faceSurface, pass.rects[i]);
    }
    CanvasGraphics* graphics = canvas.createGraphics(pass.frameSurface);
    // Outside the rectangles the frame keeps what it held; they are all that
    // is copied out.
    if (!whole) canvas.setClip(graphics, pass.rects, pass.rectCount);

    for (int i = 0; i < picture.count; ++i) {
        const PictureItem& item = picture.items[i];
        if (item.shape == ItemShape::Layer) continue;  // copied above
        if (!whole && !meetsAny(item, pass.rects, pass.rectCount)) continue;
        switch (item.shape) {
        case ItemShape::Stroke: canvas.drawLine(graphics, item.stroke); break;
        case ItemShape::Disc:
            canvas.setSolidFillColor(pass.fillBrush, item.disc.argb);
            canvas.fillEllipse(graphics, pass.fillBrush, item.disc.box.x, item.disc.box.y, item.disc.box.width,
                               item.disc.box.height);
            break;
        case ItemShape::Text:
            // Text is not drawn through the graphics: it takes the clip along.
            drawHomePageCaption(canvas, pass.frameSurface, g.surfaceWidth, pass.fullScreen, pass.captionText,
                                pass.captionSize, whole ? ClipRects{} : ClipRects{pass.rects, pass.rectCount});
            break;
        case ItemShape::Layer: break;
        }
    }
    canvas.deleteGraphics(graphics);
}
