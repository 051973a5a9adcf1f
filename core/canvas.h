// The drawing layer: the only operations the dial, the hands and the caption
// use. Its Windows implementation (gdiplus_canvas_win.cpp) passes each one to
// GDI or the GDI+ flat API; tests record the calls. Nothing here is a
// platform's type or number.
// Handles are opaque; the implementation that made one is the only one that
// looks inside it. No result is returned where the drawing ignores it.
#pragma once

#include <cstdint>

struct CanvasSurface;      // an off-screen picture
struct CanvasGraphics;     // anti-aliased drawing onto a surface
struct CanvasBrush;        // solid or two-colour linear gradient
struct CanvasPen;
struct CanvasPath;         // text turned into outlines
struct CanvasFontFamily;
struct CanvasStringFormat;
struct CanvasFont;         // a font for turned or boxed text

struct IntRect {
    int x;
    int y;
    int width;
    int height;
};

// What the picture asks of the drawing layer, by name; each binding maps
// these onto its own library's values.
enum class SmoothingMode { HighQuality };
enum class PenUnit { World };
enum class WrapMode { Tile };
enum class LineCap { Flat, Round, Triangle };
enum class TextAlignment { Near, Center, Far };
enum class FillMode { Alternate };
enum class FontStyle { Regular };
enum class TextBackground { Opaque, Transparent };
// Where textOut's point lies on the text.
enum class TextAnchor { LeftTop, BaselineCenter };
// How drawText places its text in the band.
enum class TextBoxLayout { SingleLineVCenterRight };
enum class FontQuality { Default, Antialiased };

// A font for turned or boxed text. The height is the cell height in pixels
// (ascent plus descent); the family is matched by the platform, which
// falls back on a font of its own when no installed family has that name.
struct FontRequest {
    const char16_t* family;
    int pixelHeight;
    int weight;      // 0: the family's normal weight
    bool italic;
    int escapement;  // tenths of a degree, counter-clockwise positive
    FontQuality quality;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // An off-screen picture in the screen's format. Either size may be 0
    // (a picture without pixels); a picture that cannot be made comes back
    // as a surface that draws nowhere, or null.
    virtual CanvasSurface* createSurface(int width, int height) = 0;
    virtual void deleteSurface(CanvasSurface* surface) = 0;

    // Whole-surface copy from (0, 0) to (0, 0).
    virtual void copySurface(CanvasSurface* target, CanvasSurface* source, int width, int height) = 0;
    // The same copy over one rectangle only, to the same place.
    virtual void copySurfaceArea(CanvasSurface* target, CanvasSurface* source, IntRect area) = 0;

    virtual CanvasGraphics* createGraphics(CanvasSurface* surface) = 0;
    virtual void setSmoothingMode(CanvasGraphics* graphics, SmoothingMode mode) = 0;
    virtual void deleteGraphics(CanvasGraphics* graphics) = 0;
    // From now on drawing through graphics, and text drawn on its surface
    // while it lives, changes only pixels inside the rectangles (disjoint,
    // whole pixels). The pixels inside are those the unclipped drawing gives.
    virtual void setClip(CanvasGraphics* graphics, const IntRect* rects, int count) = 0;

    virtual CanvasBrush* createSolidFill(uint32_t argb) = 0;
    virtual void setSolidFillColor(CanvasBrush* brush, uint32_t argb) = 0;
    virtual CanvasBrush* createLineBrush(int x1, int y1, int x2, int y2, uint32_t argb1, uint32_t argb2,
                                         WrapMode wrapMode) = 0;
    virtual void setLineColors(CanvasBrush* brush, uint32_t argb1, uint32_t argb2) = 0;
    virtual void deleteBrush(CanvasBrush* brush) = 0;

    virtual CanvasPen* createPen(uint32_t argb, float width, PenUnit unit) = 0;
    virtual void setPenColor(CanvasPen* pen, uint32_t argb) = 0;
    virtual void setPenWidth(CanvasPen* pen, float width) = 0;
    virtual void setPenStartCap(CanvasPen* pen, LineCap cap) = 0;
    virtual void setPenEndCap(CanvasPen* pen, LineCap cap) = 0;
    virtual void deletePen(CanvasPen* pen) = 0;

    virtual void fillRectangle(CanvasGraphics* graphics, CanvasBrush* brush, int x, int y, int width, int height) = 0;
    virtual void fillEllipse(CanvasGraphics* graphics, CanvasBrush* brush, int x, int y, int width, int height) = 0;
    virtual void drawEllipse(CanvasGraphics* graphics, CanvasPen* pen, int x, int y, int width, int height) = 0;
    virtual void drawLine(CanvasGraphics* graphics, CanvasPen* pen, float x1, float y1, float x2, float y2) = 0;

    // Null when no installed family has that name.
    virtual CanvasFontFamily* createFontFamily(const char16_t* name) = 0;
    virtual void deleteFontFamily(CanvasFontFamily* family) = 0;
    // No format flags, the neutral language.
    virtual CanvasStringFormat* createStringFormat() = 0;
    virtual void setStringFormatAlign(CanvasStringFormat* format, TextAlignment align) = 0;
    virtual void setStringFormatLineAlign(CanvasStringFormat* format, TextAlignment align) = 0;
    virtual void deleteStringFormat(CanvasStringFormat* format) = 0;
    virtual CanvasPath* createPath(FillMode fillMode) = 0;
    // length -1: text is zero-terminated. A null family adds nothing.
    virtual void addPathString(CanvasPath* path, const char16_t* text, int length, CanvasFontFamily* family,
                               FontStyle style, float emSize, IntRect layout, CanvasStringFormat* format) = 0;
    virtual void fillPath(CanvasGraphics* graphics, CanvasBrush* brush, CanvasPath* path) = 0;
    virtual void drawPath(CanvasGraphics* graphics, CanvasPen* pen, CanvasPath* path) = 0;
    virtual void deletePath(CanvasPath* path) = 0;

    virtual CanvasFont* createFont(const FontRequest& request) = 0;
    // Gives the font that was selected before.
    virtual CanvasFont* selectFont(CanvasSurface* surface, CanvasFont* font) = 0;
    virtual void deleteFont(CanvasFont* font) = 0;
    // The face name of the font selected in the surface, as the system
    // matched it (which may differ from the one asked for); empty if unknown.
    virtual void selectedFaceName(CanvasSurface* surface, char16_t* name, int capacity) = 0;
    virtual void setTextColor(CanvasSurface* surface, uint32_t argb) = 0;
    virtual void setBkMode(CanvasSurface* surface, TextBackground mode) = 0;
    virtual void setTextAlign(CanvasSurface* surface, TextAnchor anchor) = 0;
    virtual void textOut(CanvasSurface* surface, int x, int y, const char* text, int length) = 0;
    virtual void drawText(CanvasSurface* surface, const char* text, int length, IntRect band, TextBoxLayout layout) = 0;

};
