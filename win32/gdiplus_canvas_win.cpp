// Each operation is one GDI or GDI+ call with the values it was given, put
// in GDI's and GDI+'s terms here: a line's width, caps and colour go onto
// the canvas's one pen just before it is drawn, a font's turn becomes an
// escapement in tenths of a degree, a text's font, colours, alignment and
// clip go into the device context for that one text and out again. No
// status is examined: a failed call leaves the picture as it was, and the
// frame goes on.
#include "win32/gdiplus_canvas_win.h"

#include <gdiplus.h>

#include <cmath>
#include <memory>
#include <string>

#include "win32/scoped_gdi_win.h"
#include "win32/utf16_win.h"

namespace gp = Gdiplus::DllExports;

namespace {

DrawingObjectCounts counts{};

template <typename T>
T counted(T object) {
    if (object) ++counts.gdiplusCreated;
    return object;
}
void releasedOne(const void* object) {
    if (object) ++counts.gdiplusReleased;
}

// A graphics and the device context it draws on. The clip is the device
// context's, which GDI+ takes over when it makes the graphics from it; so
// the GDI+ graphics is made at the first drawing, after the clip is set. A
// GDI+ clip of its own would cost, under Wine, a device context made and
// dropped for every stroke to turn it into a GDI region again.
struct GraphicsRec {
    Gdiplus::GpGraphics* graphics;  // null until the first drawing
    HDC dc;
    bool clipped;
    Gdiplus::GpPen* pen;  // made for its first line; each line sets what it needs
    // Where the picture's pixel (0, 0) lies in the larger picture it is part
    // of (createSurfaceAt). While the graphics lives the context's viewport
    // origin is at 0 and GDI+ draws through a world translation of its own,
    // in the device pixels it uses over a whole picture; GDI copies wait for
    // the graphics to go, which puts the viewport back.
    POINT origin = {0, 0};
};
GraphicsRec* graphicsRec(CanvasGraphics* graphics) { return reinterpret_cast<GraphicsRec*>(graphics); }

// The GDI+ graphics over the device context as it is clipped now.
Gdiplus::GpGraphics* gdiplusGraphics(CanvasGraphics* graphics) {
    if (!graphics) return nullptr;
    GraphicsRec* g = graphicsRec(graphics);
    if (!g->graphics) {
        Gdiplus::GpGraphics* made = nullptr;
        if (gp::GdipCreateFromHDC(g->dc, &made) != Gdiplus::Ok || !made) return nullptr;
        gp::GdipSetSmoothingMode(made, Gdiplus::SmoothingModeHighQuality);
        if (g->origin.x != 0 || g->origin.y != 0)
            gp::GdipTranslateWorldTransform(made, static_cast<Gdiplus::REAL>(-g->origin.x),
                                            static_cast<Gdiplus::REAL>(-g->origin.y), Gdiplus::MatrixOrderPrepend);
        g->graphics = counted(made);
    }
    return g->graphics;
}
void dropGraphics(GraphicsRec* g) {
    if (g->graphics && gp::GdipDeleteGraphics(g->graphics) == Gdiplus::Ok) releasedOne(g->graphics);
    g->graphics = nullptr;
}
Gdiplus::GpBrush* gdiplusBrush(CanvasBrush* brush) { return reinterpret_cast<Gdiplus::GpBrush*>(brush); }
Gdiplus::GpPath* gdiplusPath(CanvasPath* path) { return reinterpret_cast<Gdiplus::GpPath*>(path); }
Gdiplus::GpFontFamily* gdiplusFamily(CanvasFontFamily* family) { return reinterpret_cast<Gdiplus::GpFontFamily*>(family); }
Gdiplus::GpStringFormat* gdiplusFormat(CanvasStringFormat* format) { return reinterpret_cast<Gdiplus::GpStringFormat*>(format); }
HFONT fontHandle(CanvasFont* font) { return reinterpret_cast<HFONT>(font); }

Gdiplus::GpLineCap cap(LineCap c) {
    switch (c) {
    case LineCap::Round: return Gdiplus::LineCapRound;
    case LineCap::Triangle: return Gdiplus::LineCapTriangle;
    case LineCap::Flat: break;
    }
    return Gdiplus::LineCapFlat;
}
Gdiplus::StringAlignment alignment(TextAlignment a) {
    switch (a) {
    case TextAlignment::Center: return Gdiplus::StringAlignmentCenter;
    case TextAlignment::Far: return Gdiplus::StringAlignmentFar;
    case TextAlignment::Near: break;
    }
    return Gdiplus::StringAlignmentNear;
}
UINT textAlign(TextAnchor anchor) { return anchor == TextAnchor::BaselineCenter ? TA_BASELINE | TA_CENTER : TA_LEFT | TA_TOP; }
// ARGB 0xAARRGGBB to COLORREF 0x00BBGGRR; GDI text has no alpha.
COLORREF colorref(uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// The union of the rectangles that have an area, as one region (empty when
// none has).
HRGN regionOf(const IntRect* rects, int count) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (int i = 0; i < count; ++i) {
        const IntRect& r = rects[i];
        if (r.width <= 0 || r.height <= 0) continue;
        HRGN part = CreateRectRgn(r.x, r.y, r.x + r.width, r.y + r.height);
        CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    }
    return region;
}

// A text's state in the device context, for the one call: its font,
// colour, background, alignment and clip, and afterwards the context as it
// was (the picture's own font among it, and the clip of a graphics drawing
// there).
struct TextState {
    ScopedSavedDC saved;
    TextState(HDC dc, const TextStyle& style, UINT align) : saved(dc) {
        if (style.font) SelectObject(dc, fontHandle(style.font));
        SetTextColor(dc, colorref(style.argb));
        SetBkColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, style.background == TextBackground::Transparent ? TRANSPARENT : OPAQUE);
        SetTextAlign(dc, align);
        if (!style.clip.rects) {
            SelectClipRgn(dc, nullptr);
            return;
        }
        const ScopedGdiObject region(regionOf(style.clip.rects, style.clip.count));
        SelectClipRgn(dc, static_cast<HRGN>(region.object));
    }
};


class GdiplusCanvas final : public Canvas {
public:
    explicit GdiplusCanvas(HDC referenceDC) : reference(referenceDC) {}

    CanvasSurface* createSurface(int width, int height) override {
        HDC screen = reference ? nullptr : GetDC(nullptr);
        auto* picture = new MemoryBitmap(reference ? reference : screen, width, height);
        if (screen) ReleaseDC(nullptr, screen);
        if (!picture->dc) {
            delete picture;
            return nullptr;
        }
        if (HFONT font = pictureFont()) SelectObject(picture->dc, font);
        return canvasSurface(picture);
    }
    // A memory bitmap of the area's size whose device context maps the
    // larger picture's coordinates onto it (its viewport origin), which GDI's
    // copies and the GDI+ graphics made from the context both follow.
    CanvasSurface* createSurfaceAt(IntRect area) override {
        CanvasSurface* surface = createSurface(area.width, area.height);
        if (surface && !SetViewportOrgEx(surfaceDC(surface), -area.x, -area.y, nullptr)) {
            deleteSurface(surface);
            return nullptr;
        }
        return surface;
    }
    void deleteSurface(CanvasSurface* surface) override {
        // The shared font is not the context's to take along.
        if (HDC dc = surfaceDC(surface)) SelectObject(dc, GetStockObject(SYSTEM_FONT));
        delete reinterpret_cast<MemoryBitmap*>(surface);
    }

    void copySurface(CanvasSurface* target, CanvasSurface* source, int width, int height) override {
        BitBlt(surfaceDC(target), 0, 0, width, height, surfaceDC(source), 0, 0, SRCCOPY);
    }
    void copySurfaceArea(CanvasSurface* target, CanvasSurface* source, IntRect area) override {
        BitBlt(surfaceDC(target), area.x, area.y, area.width, area.height, surfaceDC(source), area.x, area.y,
               SRCCOPY);
    }

    CanvasGraphics* createGraphics(CanvasSurface* surface) override {
        HDC dc = surfaceDC(surface);
        if (!dc) return nullptr;
        auto* g = new GraphicsRec{nullptr, dc, false, nullptr};
        POINT viewport{0, 0};
        if (GetViewportOrgEx(dc, &viewport) && (viewport.x != 0 || viewport.y != 0)) {
            g->origin = POINT{-viewport.x, -viewport.y};
            SetViewportOrgEx(dc, 0, 0, nullptr);
        }
        return reinterpret_cast<CanvasGraphics*>(g);
    }
    // The union of the rectangles, as the device context's one clip region.
    // A GDI+ graphics made before keeps the clip it was made with, so it
    // goes, and the next drawing makes one that takes this clip.
    void setClip(CanvasGraphics* graphics, const IntRect* rects, int count) override {
        GraphicsRec* g = graphicsRec(graphics);
        if (!g) return;
        HRGN region = regionOf(rects, count);
        OffsetRgn(region, -g->origin.x, -g->origin.y);  // to the context's own pixels
        dropGraphics(g);
        SelectClipRgn(g->dc, region);
        DeleteObject(region);
        g->clipped = true;
    }
    void deleteGraphics(CanvasGraphics* graphics) override {
        GraphicsRec* g = graphicsRec(graphics);
        if (!g) return;
        dropGraphics(g);
        if (g->clipped) SelectClipRgn(g->dc, nullptr);
        if (g->origin.x != 0 || g->origin.y != 0) SetViewportOrgEx(g->dc, -g->origin.x, -g->origin.y, nullptr);
        if (g->pen && gp::GdipDeletePen(g->pen) == Gdiplus::Ok) releasedOne(g->pen);
        delete g;
    }

    CanvasBrush* createSolidFill(uint32_t argb) override {
        Gdiplus::GpSolidFill* brush = nullptr;
        gp::GdipCreateSolidFill(argb, &brush);
        return reinterpret_cast<CanvasBrush*>(static_cast<Gdiplus::GpBrush*>(counted(brush)));
    }
    void setSolidFillColor(CanvasBrush* brush, uint32_t argb) override {
        gp::GdipSetSolidFillColor(static_cast<Gdiplus::GpSolidFill*>(gdiplusBrush(brush)), argb);
    }
    CanvasBrush* createLineBrush(int x1, int y1, int x2, int y2, uint32_t argb1, uint32_t argb2) override {
        const Gdiplus::Point from(x1, y1);
        const Gdiplus::Point to(x2, y2);
        Gdiplus::GpLineGradient* brush = nullptr;
        gp::GdipCreateLineBrushI(&from, &to, argb1, argb2, Gdiplus::WrapModeTile, &brush);
        return reinterpret_cast<CanvasBrush*>(static_cast<Gdiplus::GpBrush*>(counted(brush)));
    }
    void setLineColors(CanvasBrush* brush, uint32_t argb1, uint32_t argb2) override {
        gp::GdipSetLineColors(static_cast<Gdiplus::GpLineGradient*>(gdiplusBrush(brush)), argb1, argb2);
    }
    void deleteBrush(CanvasBrush* brush) override {
        if (gp::GdipDeleteBrush(gdiplusBrush(brush)) == Gdiplus::Ok) releasedOne(brush);
    }

    void fillRectangle(CanvasGraphics* graphics, CanvasBrush* brush, int x, int y, int width, int height) override {
        gp::GdipFillRectangleI(gdiplusGraphics(graphics), gdiplusBrush(brush), x, y, width, height);
    }
    void fillEllipse(CanvasGraphics* graphics, CanvasBrush* brush, int x, int y, int width, int height) override {
        gp::GdipFillEllipseI(gdiplusGraphics(graphics), gdiplusBrush(brush), x, y, width, height);
    }
    void drawEllipse(CanvasGraphics* graphics, int x, int y, int width, int height, float lineWidth,
                     uint32_t argb) override {
        gp::GdipDrawEllipseI(gdiplusGraphics(graphics), penFor(graphics, lineWidth, argb, LineCap::Flat, LineCap::Flat), x, y, width, height);
    }
    void drawLine(CanvasGraphics* graphics, const LineStroke& s) override {
        gp::GdipDrawLine(gdiplusGraphics(graphics), penFor(graphics, s.width, s.argb, s.startCap, s.endCap), s.x1, s.y1, s.x2, s.y2);
    }

    CanvasFontFamily* createFontFamily(const char16_t* name) override {
        Gdiplus::GpFontFamily* family = nullptr;
        if (gp::GdipCreateFontFamilyFromName(wide(name), nullptr, &family) != Gdiplus::Ok) return nullptr;
        return reinterpret_cast<CanvasFontFamily*>(counted(family));
    }
    void deleteFontFamily(CanvasFontFamily* family) override {
        if (gp::GdipDeleteFontFamily(gdiplusFamily(family)) == Gdiplus::Ok) releasedOne(family);
    }
    CanvasStringFormat* createStringFormat() override {
        Gdiplus::GpStringFormat* format = nullptr;
        gp::GdipCreateStringFormat(0, LANG_NEUTRAL, &format);
        return reinterpret_cast<CanvasStringFormat*>(counted(format));
    }
    void setStringFormatAlign(CanvasStringFormat* format, TextAlignment align) override {
        gp::GdipSetStringFormatAlign(gdiplusFormat(format), alignment(align));
    }
    void setStringFormatLineAlign(CanvasStringFormat* format, TextAlignment align) override {
        gp::GdipSetStringFormatLineAlign(gdiplusFormat(format), alignment(align));
    }
    void deleteStringFormat(CanvasStringFormat* format) override {
        if (gp::GdipDeleteStringFormat(gdiplusFormat(format)) == Gdiplus::Ok) releasedOne(format);
    }
    CanvasPath* createPath() override {
        Gdiplus::GpPath* path = nullptr;
        gp::GdipCreatePath(Gdiplus::FillModeAlternate, &path);
        return reinterpret_cast<CanvasPath*>(counted(path));
    }
    void addPathString(CanvasPath* path, const char16_t* text, int length, CanvasFontFamily* family, float emSize,
                       IntRect layout, CanvasStringFormat* format) override {
        const Gdiplus::Rect rect(layout.x, layout.y, layout.width, layout.height);
        gp::GdipAddPathStringI(gdiplusPath(path), wide(text), length, gdiplusFamily(family), Gdiplus::FontStyleRegular, emSize, &rect,
                               gdiplusFormat(format));
    }
    void fillPath(CanvasGraphics* graphics, CanvasBrush* brush, CanvasPath* path) override {
        gp::GdipFillPath(gdiplusGraphics(graphics), gdiplusBrush(brush), gdiplusPath(path));
    }
    void drawPath(CanvasGraphics* graphics, CanvasPath* path, float lineWidth, uint32_t argb) override {
        gp::GdipDrawPath(gdiplusGraphics(graphics), penFor(graphics, lineWidth, argb, LineCap::Flat, LineCap::Flat), gdiplusPath(path));
    }
    void deletePath(CanvasPath* path) override {
        if (gp::GdipDeletePath(gdiplusPath(path)) == Gdiplus::Ok) releasedOne(path);
    }

    CanvasFont* createFont(const FontRequest& r) override {
        // GDI's escapement: tenths of a degree, counter-clockwise.
        const int escapement = static_cast<int>(std::lround(r.angleDegrees * 10));
        HFONT font = CreateFontW(r.pixelHeight, 0, escapement, 0, r.weight, r.italic ? TRUE : FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 r.quality == FontQuality::Antialiased ? ANTIALIASED_QUALITY : DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, wide(r.family));
        if (font) ++counts.fontsCreated;
        return reinterpret_cast<CanvasFont*>(font);
    }
    void deleteFont(CanvasFont* font) override {
        if (DeleteObject(fontHandle(font))) ++counts.fontsReleased;
    }
    std::u16string matchedFaceName(CanvasSurface* surface, CanvasFont* font) override {
        HDC dc = surfaceDC(surface);
        char16_t name[LF_FACESIZE] = {0};
        const ScopedSelect selected(dc, fontHandle(font));
        if (GetTextFaceW(dc, LF_FACESIZE, wide(name)) <= 0) name[0] = 0;
        name[LF_FACESIZE - 1] = 0;
        return std::u16string(name);
    }
    void textOut(CanvasSurface* surface, const TextStyle& style, TextAnchor anchor, int x, int y, const char* text,
                 int length) override {
        HDC dc = surfaceDC(surface);
        const TextState state(dc, style, textAlign(anchor));
        TextOutA(dc, x, y, text, length);
    }
    void drawText(CanvasSurface* surface, const TextStyle& style, IntRect band, const char* text,
                  int length) override {
        HDC dc = surfaceDC(surface);
        const TextState state(dc, style, TA_LEFT | TA_TOP);
        RECT rect;
        SetRect(&rect, band.x, band.y, band.x + band.width, band.y + band.height);
        DrawTextA(dc, text, length, &rect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }

private:
    HDC reference;  // what pictures are made compatible with; null: the screen

    // The graphics' pen, with this line's width, colour and caps; width 0
    // stays 0 (the thinnest line GDI+ draws, nothing under Wine).
    static Gdiplus::GpPen* penFor(CanvasGraphics* graphics, float width, uint32_t argb, LineCap startCap,
                                  LineCap endCap) {
        GraphicsRec* g = graphicsRec(graphics);
        if (!g) return nullptr;
        Gdiplus::GpPen*& pen = g->pen;
        if (!pen) {
            gp::GdipCreatePen1(argb, width, Gdiplus::UnitWorld, &pen);
            counted(pen);
        }
        gp::GdipSetPenWidth(pen, width);
        gp::GdipSetPenColor(pen, argb);
        gp::GdipSetPenStartCap(pen, cap(startCap));
        gp::GdipSetPenEndCap(pen, cap(endCap));
        return pen;
    }
};

}  // namespace

DrawingObjectCounts drawingObjectCounts() { return counts; }

// The system font as a device context starts with, at a quality that says
// all. Wine's GDI+ saves and restores the context around almost every
// stroke, each restore selects the font again, and for a font of default
// quality Wine's X11 driver then asks Xlib for the desktop's anti-aliasing
// setting, which without X resources reads ~/.Xdefaults again every time.
HFONT pictureFont() {
    static const ScopedGdiObject font([] {
        LOGFONTW system{};
        GetObjectW(GetStockObject(SYSTEM_FONT), sizeof system, &system);
        system.lfQuality = NONANTIALIASED_QUALITY;
        return static_cast<HGDIOBJ>(CreateFontIndirectW(&system));
    }());
    return static_cast<HFONT>(font.object);
}

Canvas& gdiplusCanvas() {
    static GdiplusCanvas canvas(nullptr);
    return canvas;
}

std::unique_ptr<Canvas> gdiplusCanvasFor(HDC reference) { return std::make_unique<GdiplusCanvas>(reference); }
