// Each operation is one GDI or GDI+ call with the values it was given. No
// status is examined: a failed call leaves the picture as it was, and the
// frame goes on.
#include "render/gdiplus_canvas_win.h"

#include <gdiplus.h>

#include "host/utf16_win.h"

namespace gp = Gdiplus::DllExports;

namespace {

DrawingObjectCounts counts{};

Gdiplus::GpGraphics* G(CanvasGraphics* graphics) { return reinterpret_cast<Gdiplus::GpGraphics*>(graphics); }
Gdiplus::GpBrush* B(CanvasBrush* brush) { return reinterpret_cast<Gdiplus::GpBrush*>(brush); }
Gdiplus::GpPen* P(CanvasPen* pen) { return reinterpret_cast<Gdiplus::GpPen*>(pen); }
Gdiplus::GpPath* Path(CanvasPath* path) { return reinterpret_cast<Gdiplus::GpPath*>(path); }
Gdiplus::GpFontFamily* F(CanvasFontFamily* family) { return reinterpret_cast<Gdiplus::GpFontFamily*>(family); }
Gdiplus::GpStringFormat* S(CanvasStringFormat* format) { return reinterpret_cast<Gdiplus::GpStringFormat*>(format); }
HFONT Font(CanvasFont* font) { return reinterpret_cast<HFONT>(font); }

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
    void copySurface(CanvasSurface* target, CanvasSurface* source, int width, int height) override {
        BitBlt(surfaceDC(target), 0, 0, width, height, surfaceDC(source), 0, 0, SRCCOPY);
    }

    CanvasGraphics* createGraphics(CanvasSurface* surface) override {
        Gdiplus::GpGraphics* graphics = nullptr;
        gp::GdipCreateFromHDC(surfaceDC(surface), &graphics);
        return reinterpret_cast<CanvasGraphics*>(counted(graphics));
    }
    void setSmoothingMode(CanvasGraphics* graphics, int mode) override {
        gp::GdipSetSmoothingMode(G(graphics), static_cast<Gdiplus::SmoothingMode>(mode));
    }
    void deleteGraphics(CanvasGraphics* graphics) override {
        if (gp::GdipDeleteGraphics(G(graphics)) == Gdiplus::Ok) releasedOne(graphics);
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
                                 int wrapMode) override {
        const Gdiplus::Point from(x1, y1);
        const Gdiplus::Point to(x2, y2);
        Gdiplus::GpLineGradient* brush = nullptr;
        gp::GdipCreateLineBrushI(&from, &to, argb1, argb2, static_cast<Gdiplus::GpWrapMode>(wrapMode), &brush);
        return reinterpret_cast<CanvasBrush*>(static_cast<Gdiplus::GpBrush*>(counted(brush)));
    }
    void setLineColors(CanvasBrush* brush, uint32_t argb1, uint32_t argb2) override {
        gp::GdipSetLineColors(static_cast<Gdiplus::GpLineGradient*>(B(brush)), argb1, argb2);
    }
    void deleteBrush(CanvasBrush* brush) override {
        if (gp::GdipDeleteBrush(B(brush)) == Gdiplus::Ok) releasedOne(brush);
    }

    CanvasPen* createPen(uint32_t argb, float width, int unit) override {
        Gdiplus::GpPen* pen = nullptr;
        gp::GdipCreatePen1(argb, width, static_cast<Gdiplus::GpUnit>(unit), &pen);
        return reinterpret_cast<CanvasPen*>(counted(pen));
    }
    void setPenColor(CanvasPen* pen, uint32_t argb) override { gp::GdipSetPenColor(P(pen), argb); }
    void setPenWidth(CanvasPen* pen, float width) override { gp::GdipSetPenWidth(P(pen), width); }
    void setPenStartCap(CanvasPen* pen, int cap) override {
        gp::GdipSetPenStartCap(P(pen), static_cast<Gdiplus::GpLineCap>(cap));
    }
    void setPenEndCap(CanvasPen* pen, int cap) override {
        gp::GdipSetPenEndCap(P(pen), static_cast<Gdiplus::GpLineCap>(cap));
    }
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
    CanvasStringFormat* createStringFormat(int attributes, int language) override {
        Gdiplus::GpStringFormat* format = nullptr;
        gp::GdipCreateStringFormat(attributes, static_cast<LANGID>(language), &format);
        return reinterpret_cast<CanvasStringFormat*>(counted(format));
    }
    void setStringFormatAlign(CanvasStringFormat* format, int align) override {
        gp::GdipSetStringFormatAlign(S(format), static_cast<Gdiplus::StringAlignment>(align));
    }
    void setStringFormatLineAlign(CanvasStringFormat* format, int align) override {
        gp::GdipSetStringFormatLineAlign(S(format), static_cast<Gdiplus::StringAlignment>(align));
    }
    void deleteStringFormat(CanvasStringFormat* format) override {
        if (gp::GdipDeleteStringFormat(S(format)) == Gdiplus::Ok) releasedOne(format);
    }
    CanvasPath* createPath(int fillMode) override {
        Gdiplus::GpPath* path = nullptr;
        gp::GdipCreatePath(static_cast<Gdiplus::GpFillMode>(fillMode), &path);
        return reinterpret_cast<CanvasPath*>(counted(path));
    }
    void addPathString(CanvasPath* path, const char16_t* text, int length, CanvasFontFamily* family, int style,
                       float emSize, IntRect layout, CanvasStringFormat* format) override {
        const Gdiplus::Rect rect(layout.x, layout.y, layout.width, layout.height);
        gp::GdipAddPathStringI(Path(path), wide(text), length, F(family), style, emSize, &rect, S(format));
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

    CanvasFont* createFontW(const FontRequest& r, const char16_t* faceName) override {
        HFONT font = CreateFontW(r.height, r.width, r.escapement, r.orientation, r.weight, r.italic, r.underline,
                                 r.strikeOut, r.charSet, r.outPrecision, r.clipPrecision, r.quality,
                                 r.pitchAndFamily, wide(faceName));
        if (font) ++counts.fontsCreated;
        return reinterpret_cast<CanvasFont*>(font);
    }
    CanvasFont* createFontA(const FontRequest& r, const char* faceName) override {
        HFONT font = CreateFontA(r.height, r.width, r.escapement, r.orientation, r.weight, r.italic, r.underline,
                                 r.strikeOut, r.charSet, r.outPrecision, r.clipPrecision, r.quality,
                                 r.pitchAndFamily, faceName);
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
    void setTextColor(CanvasSurface* surface, uint32_t colorref) override { SetTextColor(surfaceDC(surface), colorref); }
    void setBkMode(CanvasSurface* surface, int mode) override { SetBkMode(surfaceDC(surface), mode); }
    void setTextAlign(CanvasSurface* surface, unsigned align) override { SetTextAlign(surfaceDC(surface), align); }
    void textOut(CanvasSurface* surface, int x, int y, const char* text, int length) override {
        TextOutA(surfaceDC(surface), x, y, text, length);
    }
    void drawText(CanvasSurface* surface, const char* text, int length, IntRect band, unsigned format) override {
        RECT rect;
        SetRect(&rect, band.x, band.y, band.x + band.width, band.y + band.height);
        DrawTextA(surfaceDC(surface), text, length, &rect, format);
    }

    void formatShortDate(const ClockTime& time, char16_t* text, int capacity) override {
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
        if (GetDateFormatW(LOCALE_NEUTRAL, 0, &date, nullptr, wide(text), capacity) == 0)
            text[0] = 0;
    }
};

}  // namespace

DrawingObjectCounts drawingObjectCounts() { return counts; }

Canvas& gdiplusCanvas() {
    static GdiplusCanvas canvas;
    return canvas;
}
