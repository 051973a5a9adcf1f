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

// A stroke or a disc; the layer and the text are the pass's own.
void drawShape(Canvas& canvas, CanvasGraphics* graphics, CanvasBrush* fillBrush, const PictureItem& item) {
    if (item.shape == ItemShape::Stroke) {
        canvas.drawLine(graphics, item.stroke);
    } else if (item.shape == ItemShape::Disc) {
        canvas.setSolidFillColor(fillBrush, item.disc.argb);
        canvas.fillEllipse(graphics, fillBrush, item.disc.box.x, item.disc.box.y, item.disc.box.width,
                           item.disc.box.height);
    }
}

}  // namespace

FramePicture keptStartItems(const FramePicture& picture) {
    FramePicture items;
    for (int i = 0; i < picture.count; ++i)
        if (keptStartPart(picture.items[i].part)) items.items[items.count++] = picture.items[i];
    return items;
}

StartAreas keptStartAreas(const FrameGeometry& g, const FramePicture& picture) {
    const IntRect surface{0, 0, g.surfaceWidth, g.surfaceHeight};
    const FramePicture shadows = keptStartItems(picture);
    // What the shadows change within rows [top, bottom): the rectangle of
    // those rows holding all of it.
    const auto within = [&](int top, int bottom) {
        IntRect area{0, 0, 0, 0};
        for (int i = 0; i < shadows.count; ++i) area = unionRect(area, itemWithinRows(shadows.items[i], top, bottom));
        return intersectRect(area, surface);
    };
    const auto pixels = [](const IntRect& r) {
        return isEmptyRect(r) ? 0LL : static_cast<long long>(r.width) * r.height;
    };
    StartAreas kept;
    IntRect rows{0, 0, 0, 0};
    for (int i = 0; i < shadows.count; ++i) rows = unionRect(rows, shadows.items[i].bounds);
    rows = intersectRect(rows, surface);
    if (isEmptyRect(rows)) return kept;
    const int top = rows.y, bottom = rows.y + rows.height;
    const IntRect all = within(top, bottom);
    long long best = pixels(all);
    int split = top;
    for (int y = top + 1; y < bottom; ++y) {
        const long long both = pixels(within(top, y)) + pixels(within(y, bottom));
        if (both < best) {
            best = both;
            split = y;
        }
    }
    if (split == top) {
        kept.areas[kept.count++] = all;
        return kept;
    }
    for (const IntRect& part : {within(top, split), within(split, bottom)})
        if (!isEmptyRect(part)) kept.areas[kept.count++] = part;
    return kept;
}

void drawKeptStart(Canvas& canvas, CanvasSurface* dialSurface, CanvasSurface* target, IntRect area,
                   const FramePicture& picture, CanvasBrush* fillBrush) {
    canvas.copySurfaceArea(target, dialSurface, area);
    CanvasGraphics* graphics = canvas.createGraphics(target);
    for (int i = 0; i < picture.count; ++i)
        if (keptStartPart(picture.items[i].part)) drawShape(canvas, graphics, fillBrush, picture.items[i]);
    canvas.deleteGraphics(graphics);
}

void drawFramePass(Canvas& canvas, const FramePass& pass, const FrameGeometry& g, const FramePicture& picture) {
    const IntRect surface{0, 0, g.surfaceWidth, g.surfaceHeight};
    const bool whole = pass.rectCount == 1 && containsRect(pass.rects[0], surface);
    if (whole) {
        canvas.copySurface(pass.frameSurface, pass.dialSurface, g.surfaceWidth, g.surfaceHeight);
    } else {
        for (int i = 0; i < pass.rectCount; ++i)
            if (!isEmptyRect(pass.rects[i])) canvas.copySurfaceArea(pass.frameSurface, pass.dialSurface, pass.rects[i]);
    }
    // Over the dial, where the kept start lies: the shadows in it are those
    // a whole frame draws there, and they reach nowhere else.
    const bool kept = pass.start && pass.startCount > 0;
    for (int k = 0; kept && k < pass.startCount; ++k) {
        const StartPicture& start = pass.start[k];
        for (int i = 0; i < pass.rectCount; ++i) {
            const IntRect part = intersectRect(pass.rects[i], start.area);
            if (!isEmptyRect(part)) canvas.copySurfaceArea(pass.frameSurface, start.surface, part);
        }
    }
    CanvasGraphics* graphics = canvas.createGraphics(pass.frameSurface);
    // Outside the rectangles the frame keeps what it held; they are all that
    // is copied out.
    if (!whole) canvas.setClip(graphics, pass.rects, pass.rectCount);

    for (int i = 0; i < picture.count; ++i) {
        const PictureItem& item = picture.items[i];
        if (item.shape == ItemShape::Layer) continue;  // copied above
        if (kept && keptStartPart(item.part)) continue;
        if (!whole && !meetsAny(item, pass.rects, pass.rectCount)) continue;
        if (item.shape == ItemShape::Text) {
            // Text is not drawn through the graphics: it takes the clip along.
            drawHomePageCaption(canvas, pass.frameSurface, g.surfaceWidth, pass.captionAllowed, pass.captionText,
                                pass.captionSize, whole ? ClipRects{} : ClipRects{pass.rects, pass.rectCount});
        } else {
            drawShape(canvas, graphics, pass.fillBrush, item);
        }
    }
    canvas.deleteGraphics(graphics);
}
