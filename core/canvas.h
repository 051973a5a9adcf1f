// The drawing layer: the only operations the dial, the hands and the caption
// use, in the picture's own terms: points and widths in surface pixels,
// angles in degrees, ARGB colours, fonts by family name and pixel size.
// Each binding (gdiplus_canvas_win.cpp over GDI and GDI+, cairo_canvas_cairo.cpp
// over Cairo and Pango) converts them at its edge; tests record the calls.
// Handles are opaque; the implementation that made one is the only one that
// looks inside it. No result is returned where the drawing ignores it.
#pragma once

#include <cstdint>
#include <string>

struct CanvasSurface;      // an off-screen picture
struct CanvasGraphics;     // anti-aliased drawing onto a surface
struct CanvasBrush;        // solid or two-colour linear gradient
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

enum class LineCap { Flat, Round, Triangle };
enum class TextAlignment { Near, Center, Far };
// Opaque: the text's cells are filled in white before it is drawn.
enum class TextBackground { Opaque, Transparent };
// Where textOut's point lies on the text.
enum class TextAnchor { LeftTop, BaselineCenter };
enum class FontQuality { Default, Antialiased };

// A straight line: its end points, its width (0: the thinnest line the
// platform draws), a cap at each end and its colour. A cap reaches at most
// half the width beyond its end point.
struct LineStroke {
    float x1, y1, x2, y2;
    float width;
    LineCap startCap;
    LineCap endCap;
    uint32_t argb;
};

// A font for turned or boxed text. The height is the cell height in pixels
// (ascent plus descent); the family is matched by the platform, which
// falls back on a font of its own when no installed family has that name.
struct FontRequest {
    const char16_t* family;
    int pixelHeight;
    int weight;           // 0: the family's normal weight
    bool italic;
    double angleDegrees;  // the text's baseline turned counter-clockwise about its anchor
    FontQuality quality;
};

// The rectangles a text may change pixels in, as setClip takes them:
// disjoint, whole pixels; those without area count for nothing, and when
// none is left nothing is drawn. Null rects: the whole surface.
struct ClipRects {
    const IntRect* rects = nullptr;
    int count = 0;
};

// Everything a line of text is drawn with. Each text call is given all of
// it and leaves nothing behind: no later call depends on an earlier one.
struct TextStyle {
    CanvasFont* font;           // null: the layer's stock font
    uint32_t argb;              // the text's colour; its alpha is not used (text is opaque)
    TextBackground background;
    ClipRects clip;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // An off-screen picture in the screen's format. Either size may be 0
    // (a picture without pixels); a picture that cannot be made comes back
    // as a surface that draws nowhere, or null.
    virtual CanvasSurface* createSurface(int width, int height) = 0;
    virtual void deleteSurface(CanvasSurface* surface) = 0;
    // A picture of one area of the surface only: its pixel (0, 0) is the
    // surface's (area.x, area.y), and what is drawn or copied into it is
    // placed in the surface's coordinates, so that copySurfaceArea moves
    // pixels between it and a whole picture. Null where the binding makes
    // no such picture; its callers then do without it.
    virtual CanvasSurface* createSurfaceAt(IntRect area) {
        (void)area;
        return nullptr;
    }

    // Whole-surface copy from (0, 0) to (0, 0).
    virtual void copySurface(CanvasSurface* target, CanvasSurface* source, int width, int height) = 0;
    // The same copy over one rectangle only, to the same place.
    virtual void copySurfaceArea(CanvasSurface* target, CanvasSurface* source, IntRect area) = 0;

    // Anti-aliased, at the platform's highest quality.
    virtual CanvasGraphics* createGraphics(CanvasSurface* surface) = 0;
    virtual void deleteGraphics(CanvasGraphics* graphics) = 0;
    // From now on drawing through graphics changes only pixels inside the
    // rectangles (disjoint, whole pixels). The pixels inside are those the
    // unclipped drawing gives. Text is not drawn through a graphics and
    // takes its clip with each call.
    virtual void setClip(CanvasGraphics* graphics, const IntRect* rects, int count) = 0;

    virtual CanvasBrush* createSolidFill(uint32_t argb) = 0;
    virtual void setSolidFillColor(CanvasBrush* brush, uint32_t argb) = 0;
    // From argb1 at (x1, y1) to argb2 at (x2, y2), the blend repeated
    // beyond the two points.
    virtual CanvasBrush* createLineBrush(int x1, int y1, int x2, int y2, uint32_t argb1, uint32_t argb2) = 0;
    virtual void setLineColors(CanvasBrush* brush, uint32_t argb1, uint32_t argb2) = 0;
    virtual void deleteBrush(CanvasBrush* brush) = 0;

    virtual void fillRectangle(CanvasGraphics* graphics, CanvasBrush* brush, int x, int y, int width, int height) = 0;
    virtual void fillEllipse(CanvasGraphics* graphics, CanvasBrush* brush, int x, int y, int width, int height) = 0;
    // The outline of the ellipse in that box, lineWidth wide.
    virtual void drawEllipse(CanvasGraphics* graphics, int x, int y, int width, int height, float lineWidth,
                             uint32_t argb) = 0;
    virtual void drawLine(CanvasGraphics* graphics, const LineStroke& stroke) = 0;

    // Null when no installed family has that name.
    virtual CanvasFontFamily* createFontFamily(const char16_t* name) = 0;
    virtual void deleteFontFamily(CanvasFontFamily* family) = 0;
    // No format flags, the neutral language.
    virtual CanvasStringFormat* createStringFormat() = 0;
    virtual void setStringFormatAlign(CanvasStringFormat* format, TextAlignment align) = 0;
    virtual void setStringFormatLineAlign(CanvasStringFormat* format, TextAlignment align) = 0;
    virtual void deleteStringFormat(CanvasStringFormat* format) = 0;
    // Filled by the even-odd rule.
    virtual CanvasPath* createPath() = 0;
    // The outlines of the text in the family's regular style, wrapped to the
    // layout box. length -1: text is zero-terminated. A null family adds nothing.
    virtual void addPathString(CanvasPath* path, const char16_t* text, int length, CanvasFontFamily* family,
                               float emSize, IntRect layout, CanvasStringFormat* format) = 0;
    virtual void fillPath(CanvasGraphics* graphics, CanvasBrush* brush, CanvasPath* path) = 0;
    // The outlines stroked lineWidth wide, mitred at their corners.
    virtual void drawPath(CanvasGraphics* graphics, CanvasPath* path, float lineWidth, uint32_t argb) = 0;
    virtual void deletePath(CanvasPath* path) = 0;

    virtual CanvasFont* createFont(const FontRequest& request) = 0;
    virtual void deleteFont(CanvasFont* font) = 0;
    // The family name of the font as the system matched it for text on the
    // surface (which may differ from the one asked for); empty if unknown.
    virtual std::u16string matchedFaceName(CanvasSurface* surface, CanvasFont* font) = 0;
    // Texts of 8-bit characters, in the Windows program's code page.
    // One line of length characters at (x, y), a point that lies on the
    // text where anchor says; a turned font turns the text about it.
    virtual void textOut(CanvasSurface* surface, const TextStyle& style, TextAnchor anchor, int x, int y,
                         const char* text, int length) = 0;
    // One line flush right in the band, its cell centred across it, clipped
    // to the band as well as to the style's clip. length -1: text is
    // zero-terminated.
    virtual void drawText(CanvasSurface* surface, const TextStyle& style, IntRect band, const char* text,
                          int length) = 0;
};
