// Each operation is one GDI or GDI+ call with the values it was given. No
// status is examined: a failed call leaves the picture as it was, and the
// frame goes on.
#include "win32/gdiplus_canvas_win.h"

#include <gdiplus.h>

#include <memory>

#include "win32/scoped_gdi_win.h"
#include "win32/utf16_win.h"

namespace gp = Gdiplus::DllExports;

namespace {

DrawingObjectCounts counts{};

// A graphics and the device context it draws on, whose clip the text
// drawn there while the graphics is clipped obeys too.
struct GraphicsRec {
    Gdiplus::GpGraphics* graphics;
    HDC dc;
    bool clipped;
};
GraphicsRec* Rec(CanvasGraphics* graphics) { return reinterpret_cast<GraphicsRec*>(graphics); }
Gdiplus::GpGraphics* G(CanvasGraphics* graphics) { return graphics ? Rec(graphics)->graphics : nullptr; }
Gdiplus::GpBrush* B(CanvasBrush* brush) { return reinterpret_cast<Gdiplus::GpBrush*>(brush); }
Gdiplus::GpPen* P(CanvasPen* pen) { return reinterpret_cast<Gdiplus::GpPen*>(pen); }
Gdiplus::GpPath* Path(CanvasPath* path) { return reinterpret_cast<Gdiplus::GpPath*>(path); }
Gdiplus::GpFontFamily* F(CanvasFontFamily* family) { return reinterpret_cast<Gdiplus::GpFontFamily*>(family); }
Gdiplus::GpStringFormat* S(CanvasStringFormat* format) { return reinterpret_cast<Gdiplus::GpStringFormat*>(format); }
HFONT Font(CanvasFont* font) { return reinterpret_cast<HFONT>(font); }

Gdiplus::SmoothingMode smoothing(SmoothingMode) { return Gdiplus::SmoothingModeHighQuality; }
Gdiplus::GpUnit unit(PenUnit) { return Gdiplus::UnitWorld; }
Gdiplus::GpWrapMode wrap(WrapMode) { return Gdiplus::WrapModeTile; }
Gdiplus::GpFillMode fill(FillMode) { return Gdiplus::FillModeAlternate; }
int style(FontStyle) { return Gdiplus::FontStyleRegular; }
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
UINT drawTextFormat(TextBoxLayout) { return DT_SINGLELINE | DT_VCENTER | DT_RIGHT; }
// ARGB 0xAARRGGBB to COLORREF 0x00BBGGRR; GDI text has no alpha.
COLORREF colorref(uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

template <typename T>
T counted(T object) {
    if (object) ++counts.gdiplusCreated;
    return object;
}
void releasedOne(const void* object) {
    if (object) ++counts.gdiplusReleased;
}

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
        return canvasSurface(picture);
    }
    void deleteSurface(CanvasSurface* surface) override { delete reinterpret_cast<MemoryBitmap*>(surface); }

    void copySurface(CanvasSurface* target, CanvasSurface* source, int width, int height) override {
        BitBlt(surfaceDC(target), 0, 0, width, height, surfaceDC(source), 0, 0, SRCCOPY);
    }
    void copySurfaceArea(CanvasSurface* target, CanvasSurface* source, IntRect area) override {
        BitBlt(surfaceDC(target), area.x, area.y, area.width, area.height, surfaceDC(source), area.x, area.y,
               SRCCOPY);
    }

    CanvasGraphics* createGraphics(CanvasSurface* surface) override {
        Gdiplus::GpGraphics* graphics = nullptr;
        gp::GdipCreateFromHDC(surfaceDC(surface), &graphics);
        if (!counted(graphics)) return nullptr;
        return reinterpret_cast<CanvasGraphics*>(new GraphicsRec{graphics, surfaceDC(surface), false});
    }
    void setSmoothingMode(CanvasGraphics* graphics, SmoothingMode mode) override {
        gp::GdipSetSmoothingMode(G(graphics), smoothing(mode));
    }
    // The union of the rectangles for GDI+, and the same region as the
    // device context's clip for the text GDI draws there.
    void setClip(CanvasGraphics* graphics, const IntRect* rects, int count) override {
        GraphicsRec* g = Rec(graphics);
        if (!g) return;
        bool first = true;
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        for (int i = 0; i < count; ++i) {
            const IntRect& r = rects[i];
            if (r.width <= 0 || r.height <= 0) continue;
            gp::GdipSetClipRectI(g->graphics, r.x, r.y, r.width, r.height,
                                 first ? Gdiplus::CombineModeReplace : Gdiplus::CombineModeUnion);
            first = false;
            HRGN part = CreateRectRgn(r.x, r.y, r.x + r.width, r.y + r.height);
            CombineRgn(region, region, part, RGN_OR);
            DeleteObject(part);
        }
        if (first) gp::GdipSetClipRectI(g->graphics, 0, 0, 0, 0, Gdiplus::CombineModeReplace);
        SelectClipRgn(g->dc, region);
        DeleteObject(region);
        g->clipped = true;
    }
    void deleteGraphics(CanvasGraphics* graphics) override {
        GraphicsRec* g = Rec(graphics);
        if (!g) return;
        if (gp::GdipDeleteGraphics(g->graphics) == Gdiplus::Ok) releasedOne(g->graphics);
        if (g->clipped) SelectClipRgn(g->dc, nullptr);
        delete g;
    }

    CanvasBrush* createSolidFill(uint32_t argb) override {
        Gdiplus::GpSolidFill* brush = nullptr;
        gp::GdipCreateSolidFill(argb, &brush);
        return reinterpret_cast<CanvasBrush*>(static_cast<Gdiplus::GpBrush*>(counted(brush)));
    }
    void setSolidFillColor(CanvasBrush* brush, uint32_t argb) override {
        gp::GdipSetSolidFillColor(static_cast<Gdiplus::GpSolidFill*>(B(brush)), argb);
    }
    CanvasBrush* createLineBrush(int x1, int y1, int x2, int y2, uint32_t argb1, uint32_t argb2,
                                 WrapMode wrapMode) override {
        const Gdiplus::Point from(x1, y1);
        const Gdiplus::Point to(x2, y2);
        Gdiplus::GpLineGradient* brush = nullptr;
        gp::GdipCreateLineBrushI(&from, &to, argb1, argb2, wrap(wrapMode), &brush);
        return reinterpret_cast<CanvasBrush*>(static_cast<Gdiplus::GpBrush*>(counted(brush)));
    }
    void setLineColors(CanvasBrush* brush, uint32_t argb1, uint32_t argb2) override {
        gp::GdipSetLineColors(static_cast<Gdiplus::GpLineGradient*>(B(brush)), argb1, argb2);
    }
    void deleteBrush(CanvasBrush* brush) override {
        if (gp::GdipDeleteBrush(B(brush)) == Gdiplus::Ok) releasedOne(brush);
    }

    CanvasPen* createPen(uint32_t argb, float width, PenUnit penUnit) override {
        Gdiplus::GpPen* pen = nullptr;
        gp::GdipCreatePen1(argb, width, unit(penUnit), &pen);
        return reinterpret_cast<CanvasPen*>(counted(pen));
    }
    void setPenColor(CanvasPen* pen, uint32_t argb) override { gp::GdipSetPenColor(P(pen), argb); }
    void setPenWidth(CanvasPen* pen, float width) override { gp::GdipSetPenWidth(P(pen), width); }
    void setPenStartCap(CanvasPen* pen, LineCap c) override { gp::GdipSetPenStartCap(P(pen), cap(c)); }
    void setPenEndCap(CanvasPen* pen, LineCap c) override { gp::GdipSetPenEndCap(P(pen), cap(c)); }
    void deletePen(CanvasPen* pen) override {
        if (gp::GdipDeletePen(P(pen)) == Gdiplus::Ok) releasedOne(pen);
    }

    void fillRectangle(CanvasGraphics* graphics, CanvasBrush* brush, int x, int y, int width, int height) override {
        gp::GdipFillRectangleI(G(graphics), B(brush), x, y, width, height);
    }
    void fillEllipse(CanvasGraphics* graphics, CanvasBrush* brush, int x, int y, int width, int height) override {
        gp::GdipFillEllipseI(G(graphics), B(brush), x, y, width, height);
    }
    void drawEllipse(CanvasGraphics* graphics, CanvasPen* pen, int x, int y, int width, int height) override {
        gp::GdipDrawEllipseI(G(graphics), P(pen), x, y, width, height);
    }
    void drawLine(CanvasGraphics* graphics, CanvasPen* pen, float x1, float y1, float x2, float y2) override {
        gp::GdipDrawLine(G(graphics), P(pen), x1, y1, x2, y2);
    }

    CanvasFontFamily* createFontFamily(const char16_t* name) override {
        Gdiplus::GpFontFamily* family = nullptr;
        if (gp::GdipCreateFontFamilyFromName(wide(name), nullptr, &family) != Gdiplus::Ok) return nullptr;
        return reinterpret_cast<CanvasFontFamily*>(counted(family));
    }
    void deleteFontFamily(CanvasFontFamily* family) override {
        if (gp::GdipDeleteFontFamily(F(family)) == Gdiplus::Ok) releasedOne(family);
    }
    CanvasStringFormat* createStringFormat() override {
        Gdiplus::GpStringFormat* format = nullptr;
        gp::GdipCreateStringFormat(0, LANG_NEUTRAL, &format);
        return reinterpret_cast<CanvasStringFormat*>(counted(format));
    }
    void setStringFormatAlign(CanvasStringFormat* format, TextAlignment align) override {
        gp::GdipSetStringFormatAlign(S(format), alignment(align));
    }
    void setStringFormatLineAlign(CanvasStringFormat* format, TextAlignment align) override {
        gp::GdipSetStringFormatLineAlign(S(format), alignment(align));
    }
    void deleteStringFormat(CanvasStringFormat* format) override {
        if (gp::GdipDeleteStringFormat(S(format)) == Gdiplus::Ok) releasedOne(format);
    }
    CanvasPath* createPath(FillMode fillMode) override {
        Gdiplus::GpPath* path = nullptr;
        gp::GdipCreatePath(fill(fillMode), &path);
        return reinterpret_cast<CanvasPath*>(counted(path));
    }
    void addPathString(CanvasPath* path, const char16_t* text, int length, CanvasFontFamily* family,
                       FontStyle fontStyle, float emSize, IntRect layout, CanvasStringFormat* format) override {
        const Gdiplus::Rect rect(layout.x, layout.y, layout.width, layout.height);
        gp::GdipAddPathStringI(Path(path), wide(text), length, F(family), style(fontStyle), emSize, &rect,
                           S(format));
    }
    void fillPath(CanvasGraphics* graphics, CanvasBrush* brush, CanvasPath* path) override {
        gp::GdipFillPath(G(graphics), B(brush), Path(path));
    }
    void drawPath(CanvasGraphics* graphics, CanvasPen* pen, CanvasPath* path) override {
        gp::GdipDrawPath(G(graphics), P(pen), Path(path));
    }
    void deletePath(CanvasPath* path) override {
        if (gp::GdipDeletePath(Path(path)) == Gdiplus::Ok) releasedOne(path);
    }

    CanvasFont* createFont(const FontRequest& r) override {
        HFONT font = CreateFontW(r.pixelHeight, 0, r.escapement, 0, r.weight, r.italic ? TRUE : FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 r.quality == FontQuality::Antialiased ? ANTIALIASED_QUALITY : DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, wide(r.family));
        if (font) ++counts.fontsCreated;
        return reinterpret_cast<CanvasFont*>(font);
    }
    CanvasFont* selectFont(CanvasSurface* surface, CanvasFont* font) override {
        return reinterpret_cast<CanvasFont*>(SelectObject(surfaceDC(surface), Font(font)));
    }
    void deleteFont(CanvasFont* font) override {
        if (DeleteObject(Font(font))) ++counts.fontsReleased;
    }
    void selectedFaceName(CanvasSurface* surface, char16_t* name, int capacity) override {
        name[0] = 0;
        if (GetTextFaceW(surfaceDC(surface), capacity, wide(name)) <= 0) name[0] = 0;
        name[capacity - 1] = 0;
    }
    void setTextColor(CanvasSurface* surface, uint32_t argb) override {
        SetTextColor(surfaceDC(surface), colorref(argb));
    }
    void setBkMode(CanvasSurface* surface, TextBackground mode) override {
        SetBkMode(surfaceDC(surface), mode == TextBackground::Transparent ? TRANSPARENT : OPAQUE);
    }
    void setTextAlign(CanvasSurface* surface, TextAnchor anchor) override {
        SetTextAlign(surfaceDC(surface), textAlign(anchor));
    }
    void textOut(CanvasSurface* surface, int x, int y, const char* text, int length) override {
        TextOutA(surfaceDC(surface), x, y, text, length);
    }
    void drawText(CanvasSurface* surface, const char* text, int length, IntRect band, TextBoxLayout layout) override {
        RECT rect;
        SetRect(&rect, band.x, band.y, band.x + band.width, band.y + band.height);
        DrawTextA(surfaceDC(surface), text, length, &rect, drawTextFormat(layout));
    }


private:
    HDC reference;  // what pictures are made compatible with; null: the screen
};

}  // namespace

DrawingObjectCounts drawingObjectCounts() { return counts; }

Canvas& gdiplusCanvas() {
    static GdiplusCanvas canvas(nullptr);
    return canvas;
}

std::unique_ptr<Canvas> gdiplusCanvasFor(HDC reference) { return std::make_unique<GdiplusCanvas>(reference); }

void formatShortDate(const ClockTime& time, char16_t* text, int capacity) {
    SYSTEMTIME date{};
    date.wYear = time.year;
    date.wMonth = time.month;
    date.wDayOfWeek = time.dayOfWeek;
    date.wDay = time.day;
    date.wHour = time.hour;
    date.wMinute = time.minute;
    date.wSecond = time.second;
    date.wMilliseconds = time.milliseconds;
    text[0] = 0;
    // A date the system cannot format leaves the line empty.
    if (GetDateFormatW(LOCALE_NEUTRAL, 0, &date, nullptr, wide(text), capacity) == 0) text[0] = 0;
}

ClockTime localClockTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return ClockTime{now.wYear, now.wMonth,  now.wDayOfWeek, now.wDay,
                     now.wHour, now.wMinute, now.wSecond,    now.wMilliseconds};
}
