// The drawing layer: the only operations the dial, the hands and the caption
// use. Its Windows implementation (gdiplus_canvas_win.cpp) passes each one to
// GDI or the GDI+ flat API with the same values; tests record the calls.
// Handles are opaque; the implementation that made one is the only one that
// looks inside it. No result is returned where the drawing ignores it.
#pragma once

#include <cstdint>

#include "render/frame_time.h"

struct CanvasSurface;      // an off-screen picture (a memory device context)
struct CanvasGraphics;     // anti-aliased drawing onto a surface
struct CanvasBrush;        // solid or two-colour linear gradient
struct CanvasPen;
struct CanvasPath;         // text turned into outlines
struct CanvasFontFamily;
struct CanvasStringFormat;
struct CanvasFont;         // a GDI font for turned or boxed text

struct IntRect {
    int x;
    int y;
    int width;
    int height;
};

// Values that keep their platform numbers, since they are part of what the
// picture asks for.
constexpr int smoothingHighQuality = 2;
constexpr int unitWorld = 0;
constexpr int wrapModeTile = 0;
constexpr int lineCapFlat = 0;
constexpr int lineCapRound = 2;
constexpr int lineCapTriangle = 3;
constexpr int stringAlignmentCenter = 1;
constexpr int fillModeAlternate = 0;
constexpr int fontStyleRegular = 0;
constexpr int bkModeTransparent = 1;
constexpr unsigned textAlignBaselineCenter = 30;  // TA_BASELINE | TA_CENTER
constexpr unsigned textAlignLeftTop = 0;
constexpr unsigned drawTextSingleLineVCenterRight = 0x26;  // DT_SINGLELINE | DT_VCENTER | DT_RIGHT

// The parameters of a GDI font request, in CreateFont's order.
struct FontRequest {
    int height;
    int width;
    int escapement;  // tenths of a degree, counter-clockwise positive
    int orientation;
    int weight;
    int italic;
    int underline;
    int strikeOut;
    int charSet;
    int outPrecision;
    int clipPrecision;
    int quality;
    int pitchAndFamily;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // Whole-surface copy (SRCCOPY) from (0, 0) to (0, 0).
    virtual void copySurface(CanvasSurface* target, CanvasSurface* source, int width, int height) = 0;

    virtual CanvasGraphics* createGraphics(CanvasSurface* surface) = 0;
    virtual void setSmoothingMode(CanvasGraphics* graphics, int mode) = 0;
    virtual void deleteGraphics(CanvasGraphics* graphics) = 0;

    virtual CanvasBrush* createSolidFill(uint32_t argb) = 0;
    virtual void setSolidFillColor(CanvasBrush* brush, uint32_t argb) = 0;
    virtual CanvasBrush* createLineBrush(int x1, int y1, int x2, int y2, uint32_t argb1, uint32_t argb2,
                                         int wrapMode) = 0;
    virtual void setLineColors(CanvasBrush* brush, uint32_t argb1, uint32_t argb2) = 0;
    virtual void deleteBrush(CanvasBrush* brush) = 0;

    virtual CanvasPen* createPen(uint32_t argb, float width, int unit) = 0;
    virtual void setPenColor(CanvasPen* pen, uint32_t argb) = 0;
    virtual void setPenWidth(CanvasPen* pen, float width) = 0;
    virtual void setPenStartCap(CanvasPen* pen, int cap) = 0;
    virtual void setPenEndCap(CanvasPen* pen, int cap) = 0;
    virtual void deletePen(CanvasPen* pen) = 0;

    virtual void fillRectangle(CanvasGraphics* graphics, CanvasBrush* brush, int x, int y, int width, int height) = 0;
    virtual void fillEllipse(CanvasGraphics* graphics, CanvasBrush* brush, int x, int y, int width, int height) = 0;
    virtual void drawEllipse(CanvasGraphics* graphics, CanvasPen* pen, int x, int y, int width, int height) = 0;
    virtual void drawLine(CanvasGraphics* graphics, CanvasPen* pen, float x1, float y1, float x2, float y2) = 0;

    // Null when no installed family has that name.
    virtual CanvasFontFamily* createFontFamily(const char16_t* name) = 0;
    virtual void deleteFontFamily(CanvasFontFamily* family) = 0;
    virtual CanvasStringFormat* createStringFormat(int attributes, int language) = 0;
    virtual void setStringFormatAlign(CanvasStringFormat* format, int align) = 0;
    virtual void setStringFormatLineAlign(CanvasStringFormat* format, int align) = 0;
    virtual void deleteStringFormat(CanvasStringFormat* format) = 0;
    virtual CanvasPath* createPath(int fillMode) = 0;
    // length -1: text is zero-terminated. A null family adds nothing.
    virtual void addPathString(CanvasPath* path, const char16_t* text, int length, CanvasFontFamily* family,
                               int style, float emSize, IntRect layout, CanvasStringFormat* format) = 0;
    virtual void fillPath(CanvasGraphics* graphics, CanvasBrush* brush, CanvasPath* path) = 0;
    virtual void drawPath(CanvasGraphics* graphics, CanvasPen* pen, CanvasPath* path) = 0;
    virtual void deletePath(CanvasPath* path) = 0;

    virtual CanvasFont* createFontW(const FontRequest& request, const char16_t* faceName) = 0;
    virtual CanvasFont* createFontA(const FontRequest& request, const char* faceName) = 0;
    // Gives the font that was selected before.
    virtual CanvasFont* selectFont(CanvasSurface* surface, CanvasFont* font) = 0;
    virtual void deleteFont(CanvasFont* font) = 0;
    // The face name of the font selected in the surface, as the system
    // matched it (which may differ from the one asked for); empty if unknown.
    virtual void selectedFaceName(CanvasSurface* surface, char16_t* name, int capacity) = 0;
    virtual void setTextColor(CanvasSurface* surface, uint32_t colorref) = 0;
    virtual void setBkMode(CanvasSurface* surface, int mode) = 0;
    virtual void setTextAlign(CanvasSurface* surface, unsigned align) = 0;
    virtual void textOut(CanvasSurface* surface, int x, int y, const char* text, int length) = 0;
    virtual void drawText(CanvasSurface* surface, const char* text, int length, IntRect band, unsigned format) = 0;

    // The short date of the given day in the system's default form, into a
    // buffer of capacity units (the only non-drawing service the dial needs).
    virtual void formatShortDate(const ClockTime& time, char16_t* text, int capacity) = 0;
};
