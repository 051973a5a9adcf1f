// The drawing layer's operations in Cairo terms, and the table of the
// objects behind its handles: one method for each operation of canvas.h,
// which makes the file some 500 lines long; each job of its own is in a
// file beside it. The clock was drawn for GDI+ and GDI first, so the layer
// carries their conventions over; the text's are in text_cairo, the lines'
// caps in outlines_cairo, the sharing of large fills and copies among
// threads in band_fills_cairo, the masks of translucent strokes in
// coverage_mask_cairo, the coverage of shapes drawn again in
// kept_coverage_cairo. Here:
// - GDI+ puts pixel centres on whole coordinates: every graphics operation
//   is shifted by half a pixel, so a line from (960, 540) runs through the
//   middle of pixel 960 here as it does there. The ground rectangle is the
//   exception: it is filled on whole pixels, where GDI+'s shift would leave
//   a half-covered first row and column.
// - Gradients repeat beyond their two points, as GDI+'s tile wrap does.
// Like the GDI+ binding, nothing here reports a failure: a null handle, an
// empty picture or a missing font draws nothing and the frame goes on.
#include "cairo/cairo_canvas_cairo.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cairo/band_fills_cairo.h"
#include "cairo/coverage_mask_cairo.h"
#include "cairo/holders_cairo.h"
#include "cairo/kept_coverage_cairo.h"
#include "cairo/outlines_cairo.h"
#include "cairo/text_cairo.h"
#include "cairo/worker_pool_cairo.h"
#include "core/text/utf.h"

namespace {

constexpr double gdiplusPixelOffset = 0.5;

// --- the objects behind the handles ------------------------------------------

struct SurfaceRec {
    explicit SurfaceRec(BandFills& owner) : bands(owner) {}
    cairo_surface_t* image = nullptr;
    int width = 0;
    int height = 0;
    // Where its pixel (0, 0) lies in the picture it is part of (Cairo's
    // device offset is the opposite).
    int originX = 0;
    int originY = 0;
    // Its fills not yet on the pixels, and the canvas's threads that run them.
    PictureFills fills;
    BandFills& bands;
};

struct GraphicsRec {
    cairo_t* cr = nullptr;
    SurfaceRec* surface = nullptr;  // the picture drawn on
    bool clipped = false;
    std::vector<IntRect> clip;  // its rectangles when clipped
};

struct BrushRec {
    bool gradient = false;
    uint32_t color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint32_t from = 0, to = 0;
};

struct PathRec {
    std::vector<cairo_path_t*> parts;  // text outlines, in GDI+ coordinates
};

struct FamilyRec {
    std::string name;
};

struct FormatRec {
    TextAlignment align = TextAlignment::Near;
    TextAlignment lineAlign = TextAlignment::Near;
};

SurfaceRec* surfaceRec(CanvasSurface* s) { return reinterpret_cast<SurfaceRec*>(s); }
GraphicsRec* graphicsRec(CanvasGraphics* g) { return reinterpret_cast<GraphicsRec*>(g); }
BrushRec* brushRec(CanvasBrush* b) { return reinterpret_cast<BrushRec*>(b); }
PathRec* pathRec(CanvasPath* p) { return reinterpret_cast<PathRec*>(p); }
FamilyRec* familyRec(CanvasFontFamily* f) { return reinterpret_cast<FamilyRec*>(f); }
FormatRec* formatRec(CanvasStringFormat* f) { return reinterpret_cast<FormatRec*>(f); }
CairoFont* cairoFont(CanvasFont* f) { return reinterpret_cast<CairoFont*>(f); }

// Every fill of the picture on its pixels, now.
void runHeld(SurfaceRec* s) {
    if (s) s->bands.run(s->image, s->fills);
}

void fillWith(cairo_t* cr, const BrushRec* brush) {
    if (!brush->gradient) {
        setSourceArgb(cr, brush->color);
        cairo_fill(cr);
        return;
    }
    const HeldPattern pattern(cairo_pattern_create_linear(brush->x1, brush->y1, brush->x2, brush->y2));
    addStop(pattern.get(), 0, brush->from);
    addStop(pattern.get(), 1, brush->to);
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
    cairo_set_source(cr, pattern.get());
    cairo_fill(cr);
}

void appendPath(cairo_t* cr, const PathRec* path) {
    cairo_new_path(cr);
    for (const cairo_path_t* part : path->parts) cairo_append_path(cr, part);
}

int threadsFor(int asked) {
    if (asked > 0) return std::min(asked, maxFillThreads);
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(1, std::min(cores, maxFillThreads));
}

class CairoCanvasImpl final : public CairoCanvas {
public:
    CairoCanvasImpl(int threads, bool masks)
        : fillThreads(threadsFor(threads)), coverageMasks(masks), pool(fillThreads), text(pool),
          bands(pool, fillThreads) {}
    CairoCanvasImpl(const CairoCanvasImpl&) = delete;
    CairoCanvasImpl& operator=(const CairoCanvasImpl&) = delete;

    CairoObjectCounts objectCounts() const override { return counts; }
    void startFrame() override { keptCoverage.startFrame(); }
    size_t keptCoverageBytes() const override { return keptCoverage.keptBytes(); }

    CanvasSurface* createSurface(int width, int height) override {
        if (width < 0 || height < 0) return nullptr;
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(image);
            return nullptr;
        }
        auto* surface = new SurfaceRec(bands);
        surface->image = image;
        surface->width = width;
        surface->height = height;
        surface->fills.threads = fillThreads;
        return made(reinterpret_cast<CanvasSurface*>(surface));
    }
    CanvasSurface* surfaceOver(cairo_surface_t* image, int originX, int originY) override {
        if (!image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return nullptr;
        auto* surface = new SurfaceRec(bands);
        surface->image = cairo_surface_reference(image);
        surface->width = cairo_image_surface_get_width(image);
        surface->height = cairo_image_surface_get_height(image);
        surface->originX = originX;
        surface->originY = originY;
        cairo_surface_set_device_offset(image, -originX, -originY);
        return made(reinterpret_cast<CanvasSurface*>(surface));
    }
    CanvasSurface* createSurfaceAt(IntRect area) override {
        if (area.width < 0 || area.height < 0) return nullptr;
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, area.width, area.height);
        CanvasSurface* surface = surfaceOver(image, area.x, area.y);
        cairo_surface_destroy(image);  // the picture holds its own reference
        return surface;
    }
    void deleteSurface(CanvasSurface* surface) override {
        SurfaceRec* s = surfaceRec(surface);
        if (!s) return;
        bands.finish(s->image, s->fills);  // its threads are done with the pixels
        holding.erase(std::remove(holding.begin(), holding.end(), s), holding.end());
        cairo_surface_destroy(s->image);  // with the fills it still held
        delete s;
        ++counts.released;
    }

    // A large picture is copied by the fill threads, band by band.
    void copySurface(CanvasSurface* target, CanvasSurface* source, int width, int height) override {
        SurfaceRec* t = surfaceRec(target);
        SurfaceRec* s = surfaceRec(source);
        if (!t || !s || width <= 0 || height <= 0) return;
        runHeld(s);
        runHeld(t);
        bands.copy(t->image, s->image, width, height);
    }

    // Row by row: a tick copies many small rectangles, each cheaper moved
    // than set up as a Cairo drawing.
    void copySurfaceArea(CanvasSurface* target, CanvasSurface* source, IntRect area) override {
        SurfaceRec* t = surfaceRec(target);
        SurfaceRec* s = surfaceRec(source);
        if (!t || !s) return;
        runHeld(s);
        runHeld(t);
        // In the coordinates of the picture both are part of.
        const int left = std::max({area.x, t->originX, s->originX});
        const int top = std::max({area.y, t->originY, s->originY});
        const int right = std::min({area.x + area.width, t->originX + t->width, s->originX + s->width});
        const int bottom = std::min({area.y + area.height, t->originY + t->height, s->originY + s->height});
        if (right <= left || bottom <= top) return;
        cairo_surface_flush(s->image);
        cairo_surface_flush(t->image);
        const unsigned char* from = cairo_image_surface_get_data(s->image);
        unsigned char* to = cairo_image_surface_get_data(t->image);
        if (!from || !to) return;
        const int fromStride = cairo_image_surface_get_stride(s->image);
        const int toStride = cairo_image_surface_get_stride(t->image);
        const size_t bytes = static_cast<size_t>(right - left) * 4;
        for (int y = top; y < bottom; ++y)
            std::memcpy(to + static_cast<size_t>(y - t->originY) * toStride + static_cast<size_t>(left - t->originX) * 4,
                        from + static_cast<size_t>(y - s->originY) * fromStride +
                            static_cast<size_t>(left - s->originX) * 4,
                        bytes);
        // Cairo adds the device offset to these.
        cairo_surface_mark_dirty_rectangle(t->image, left, top, right - left, bottom - top);
    }

    CanvasGraphics* createGraphics(CanvasSurface* surface) override {
        SurfaceRec* s = surfaceRec(surface);
        if (!s) return nullptr;
        auto* graphics = new GraphicsRec;
        graphics->surface = s;
        graphics->cr = cairo_create(s->image);
        cairo_translate(graphics->cr, gdiplusPixelOffset, gdiplusPixelOffset);
        cairo_set_antialias(graphics->cr, CAIRO_ANTIALIAS_GOOD);
        return made(reinterpret_cast<CanvasGraphics*>(graphics));
    }
    // Cairo's own clip, in whole device pixels. Where a clip's side cuts an
    // edge, Cairo splits the edge there and the pixels beside the cut come
    // out a shade off the unclipped ones; the rows of a band never differ.
    // The frame's damage regions are made so that no side cuts an item drawn
    // into them (damage.h), and then the pixels inside are the whole frame's.
    void setClip(CanvasGraphics* graphics, const IntRect* rects, int count) override {
        GraphicsRec* g = graphicsRec(graphics);
        if (!g) return;
        runHeld(g->surface);
        cairo_matrix_t matrix;
        cairo_get_matrix(g->cr, &matrix);
        cairo_identity_matrix(g->cr);
        cairo_reset_clip(g->cr);  // a new clip replaces the one before
        cairo_new_path(g->cr);
        g->clip.clear();
        addClipRects(g->cr, rects, count, &g->clip);
        cairo_clip(g->cr);
        cairo_set_matrix(g->cr, &matrix);
        g->clipped = true;
    }
    void deleteGraphics(CanvasGraphics* graphics) override {
        GraphicsRec* g = graphicsRec(graphics);
        if (!g) return;
        runHeld(g->surface);
        cairo_destroy(g->cr);
        delete g;
        ++counts.released;
    }

    CanvasBrush* createSolidFill(uint32_t argb) override {
        auto* brush = new BrushRec;
        brush->color = argb;
        return made(reinterpret_cast<CanvasBrush*>(brush));
    }
    void setSolidFillColor(CanvasBrush* brush, uint32_t argb) override {
        if (brushRec(brush) && !brushRec(brush)->gradient) brushRec(brush)->color = argb;
    }
    CanvasBrush* createLineBrush(int x1, int y1, int x2, int y2, uint32_t argb1, uint32_t argb2) override {
        auto* brush = new BrushRec;
        brush->gradient = true;
        brush->x1 = x1;
        brush->y1 = y1;
        brush->x2 = x2;
        brush->y2 = y2;
        brush->from = argb1;
        brush->to = argb2;
        return made(reinterpret_cast<CanvasBrush*>(brush));
    }
    void setLineColors(CanvasBrush* brush, uint32_t argb1, uint32_t argb2) override {
        if (!brushRec(brush) || !brushRec(brush)->gradient) return;
        brushRec(brush)->from = argb1;
        brushRec(brush)->to = argb2;
    }
    void deleteBrush(CanvasBrush* brush) override { release(brushRec(brush)); }

    void fillRectangle(CanvasGraphics* graphics, CanvasBrush* brush, int x, int y, int width, int height) override {
        if (!graphicsRec(graphics) || !brushRec(brush) || width <= 0 || height <= 0) return;
        const BrushRec b = *brushRec(brush);
        fillShape(graphicsRec(graphics), y, height, [=](cairo_t* cr) {
            cairo_rectangle(cr, x - gdiplusPixelOffset, y - gdiplusPixelOffset, width, height);
            fillWith(cr, &b);
        });
    }
    void fillEllipse(CanvasGraphics* graphics, CanvasBrush* brush, int x, int y, int width, int height) override {
        GraphicsRec* g = graphicsRec(graphics);
        if (!g || !brushRec(brush) || width <= 0 || height <= 0) return;
        const BrushRec b = *brushRec(brush);
        // A clipped picture is never held for: its fills run at once.
        if (coverageMasks && g->clipped && !b.gradient) {
            runHeld(g->surface);
            const CoverageShape disc{CoverageShape::Kind::Disc, IntRect{x, y, width, height}, LineStroke{}};
            if (keptCoverage.fill(g->cr, g->clip, disc, b.color)) return;
        }
        fillShape(graphicsRec(graphics), y, height, [=](cairo_t* cr) {
            ellipsePath(cr, x, y, width, height);
            fillWith(cr, &b);
        });
    }
    void drawEllipse(CanvasGraphics* graphics, int x, int y, int width, int height, float lineWidth,
                     uint32_t argb) override {
        GraphicsRec* g = graphicsRec(graphics);
        if (!g || width <= 0 || height <= 0) return;
        const double w = strokeWidth(lineWidth);
        const cairo_line_join_t join = cairo_get_line_join(g->cr);
        const cairo_line_cap_t cap = cairo_get_line_cap(g->cr);
        const double miterLimit = cairo_get_miter_limit(g->cr);
        const auto shape = [=](cairo_t* cr) {
            ellipsePath(cr, x, y, width, height);
            cairo_set_line_join(cr, join);
            cairo_set_line_cap(cr, cap);
            cairo_set_miter_limit(cr, miterLimit);
            cairo_set_line_width(cr, w);
            setSourceArgb(cr, argb);
            cairo_stroke(cr);
        };
        // The dial's rings go in the bands with the discs and ticks before them.
        if (heldBehind(g, shape)) return;
        shape(g->cr);
    }
    void drawLine(CanvasGraphics* graphics, const LineStroke& stroke) override {
        GraphicsRec* g = graphicsRec(graphics);
        if (!g) return;
        const double x1 = stroke.x1, y1 = stroke.y1, x2 = stroke.x2, y2 = stroke.y2;
        cairo_t* cr = g->cr;
        const double width = strokeWidth(stroke.width);
        const LineCap startCap = stroke.startCap, endCap = stroke.endCap;
        const uint32_t argb = stroke.argb;
        const auto shape = [=](cairo_t* own) {
            lineOutline(own, x1, y1, x2, y2, width, startCap, endCap);
            setSourceArgb(own, argb);
            cairo_fill(own);
        };
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        // The dial's ticks go in the bands with its discs.
        if (heldBehind(g, shape)) return;
        // An upright line with flat caps is a box to Cairo, which it fills
        // by another rule when the clip holds several rectangles: each
        // rectangle of the clip then takes its part alone.
        const bool box = (x1 == x2 || y1 == y2) && startCap == LineCap::Flat && endCap == LineCap::Flat;
        const std::vector<IntRect>& clip = g->clip;
        if (box && g->clipped && clip.size() > 1) {
            for (const IntRect& r : clip) {
                cairo_save(cr);
                cairo_reset_clip(cr);
                cairo_matrix_t matrix;
                cairo_get_matrix(cr, &matrix);
                cairo_identity_matrix(cr);
                cairo_new_path(cr);
                cairo_rectangle(cr, r.x, r.y, r.width, r.height);
                cairo_clip(cr);
                cairo_set_matrix(cr, &matrix);
                shape(cr);
                cairo_restore(cr);
            }
            return;
        }
        // A box's coverage is Cairo's rule for boxes, not its scan converter's.
        if (coverageMasks && g->clipped && !box &&
            keptCoverage.fill(cr, clip, CoverageShape{CoverageShape::Kind::Line, IntRect{}, stroke}, argb))
            return;
        if (coverageMasks && g->clipped &&
            coverage.fillStroke(cr, clip, IntRect{g->surface->originX, g->surface->originY, g->surface->width,
                                                  g->surface->height},
                                stroke))
            return;
        shape(cr);
    }

    CanvasFontFamily* createFontFamily(const char16_t* name) override {
        startHeldFills();
        const std::string family = utf8FromUtf16(name, -1);
        if (!text.familyInstalled(family)) return nullptr;
        auto* rec = new FamilyRec;
        rec->name = family;
        return made(reinterpret_cast<CanvasFontFamily*>(rec));
    }
    void deleteFontFamily(CanvasFontFamily* family) override { release(familyRec(family)); }
    CanvasStringFormat* createStringFormat() override { return made(reinterpret_cast<CanvasStringFormat*>(new FormatRec)); }
    void setStringFormatAlign(CanvasStringFormat* format, TextAlignment align) override {
        if (formatRec(format)) formatRec(format)->align = align;
    }
    void setStringFormatLineAlign(CanvasStringFormat* format, TextAlignment align) override {
        if (formatRec(format)) formatRec(format)->lineAlign = align;
    }
    void deleteStringFormat(CanvasStringFormat* format) override { release(formatRec(format)); }
    CanvasPath* createPath() override { return made(reinterpret_cast<CanvasPath*>(new PathRec)); }

    void addPathString(CanvasPath* path, const char16_t* string, int length, CanvasFontFamily* family, float emSize,
                       IntRect layout, CanvasStringFormat* format) override {
        if (!pathRec(path) || !familyRec(family) || !string || !(emSize > 0)) return;
        startHeldFills();
        const FormatRec defaults;
        const FormatRec& f = formatRec(format) ? *formatRec(format) : defaults;
        if (cairo_path_t* outline = text.outline(familyRec(family)->name, string, length, emSize, layout, f.align, f.lineAlign))
            pathRec(path)->parts.push_back(outline);
    }
    void fillPath(CanvasGraphics* graphics, CanvasBrush* brush, CanvasPath* path) override {
        if (!graphicsRec(graphics) || !brushRec(brush) || !pathRec(path)) return;
        runHeld(graphicsRec(graphics)->surface);
        cairo_t* cr = graphicsRec(graphics)->cr;
        appendPath(cr, pathRec(path));
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        fillWith(cr, brushRec(brush));
    }
    void drawPath(CanvasGraphics* graphics, CanvasPath* path, float lineWidth, uint32_t argb) override {
        if (!graphicsRec(graphics) || !pathRec(path)) return;
        runHeld(graphicsRec(graphics)->surface);
        cairo_t* cr = graphicsRec(graphics)->cr;
        appendPath(cr, pathRec(path));
        cairo_set_line_width(cr, strokeWidth(lineWidth));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        setSourceArgb(cr, argb);
        cairo_stroke(cr);
    }
    void deletePath(CanvasPath* path) override {
        PathRec* p = pathRec(path);
        if (!p) return;
        for (cairo_path_t* part : p->parts) cairo_path_destroy(part);
        release(p);
    }

    CanvasFont* createFont(const FontRequest& request) override {
        startHeldFills();
        return made(reinterpret_cast<CanvasFont*>(text.makeFont(request)));
    }
    void deleteFont(CanvasFont* font) override {
        if (!cairoFont(font)) return;
        text.releaseFont(cairoFont(font));
        ++counts.released;
    }
    std::optional<std::string> familyDrawnFor(const char16_t* family) override {
        return text.familyDrawnFor(utf8FromUtf16(family, -1));
    }
    std::u16string matchedFaceName(CanvasSurface* surface, CanvasFont* font) override {
        if (!surfaceRec(surface)) return std::u16string();
        return text.matchedFaceName(cairoFont(font));
    }
    void textOut(CanvasSurface* surface, const TextStyle& style, TextAnchor anchor, int x, int y, const char* string,
                 int length) override {
        SurfaceRec* s = surfaceRec(surface);
        if (!s || !string || length <= 0) return;
        runHeld(s);
        text.textOut(s->image, cairoFont(style.font), style, anchor, x, y, string, length);
    }
    void drawText(CanvasSurface* surface, const TextStyle& style, IntRect band, const char* string,
                  int length) override {
        SurfaceRec* s = surfaceRec(surface);
        if (!s || !string) return;
        runHeld(s);
        text.drawText(s->image, cairoFont(style.font), style, band, string, length);
    }

private:
    CairoObjectCounts counts{0, 0};
    const int fillThreads;
    const bool coverageMasks;
    // Declared in this order: the text and the fills use the pool until
    // they go.
    WorkerPool pool;
    CairoText text;
    BandFills bands;
    CoverageMask coverage;
    KeptCoverage keptCoverage;
    // The pictures that may hold fills not yet started.
    std::vector<SurfaceRec*> holding;

    // Work on fonts and text outlines needs no pixels: the held fills start
    // on their threads meanwhile (the dial's discs while its numerals' fonts
    // are made).
    void startHeldFills() {
        for (SurfaceRec* s : holding) bands.start(s->image, s->fills, s->fills.threads);
        holding.clear();
    }

    // A fill of a large picture through a graphics without a clip is held
    // back, and so is every fill after it, until something else is drawn on
    // the picture or its pixels are asked for: then they run together, band
    // by band, shared among the fill threads (runHeld). A picture with its
    // own origin is part of another and not held for.
    static bool holdable(const GraphicsRec* g) {
        return !g->clipped && g->surface->originX == 0 && g->surface->originY == 0 && g->surface->fills.threads > 1;
    }
    void hold(GraphicsRec* g, std::function<void(cairo_t*)> shape) {
        if (g->surface->fills.held.empty() &&
            std::find(holding.begin(), holding.end(), g->surface) == holding.end())
            holding.push_back(g->surface);
        g->surface->fills.held.push_back(heldFill(g->cr, std::move(shape)));
    }
    // A drawing after a held fill is held too, so as to keep their order,
    // and runs with the rest of them. False when nothing is held for it:
    // then the fills on their way (started while fonts were made) are done
    // first, and it may draw.
    bool heldBehind(GraphicsRec* g, const std::function<void(cairo_t*)>& shape) {
        if (!g->surface->fills.held.empty() && holdable(g)) {
            hold(g, shape);
            return true;
        }
        runHeld(g->surface);
        return false;
    }
    // The fill of a shape over the rows from y, height high (the drawing
    // layer's coordinates), held when the picture is large enough to share
    // it (every row an outline from y - 0.5 to y + height - 0.5 may tint),
    // else at once, after the fills held before.
    template <typename Shape>
    void fillShape(GraphicsRec* g, int y, int height, const Shape& shape) {
        const int pictureRows = g->surface->height;
        const int rows = std::min(pictureRows, y + height + 1) - std::max(0, y - 1);
        if (holdable(g) && (!g->surface->fills.held.empty() || bands.worthSharing(rows))) {
            hold(g, shape);
            return;
        }
        runHeld(g->surface);
        cairo_new_path(g->cr);
        shape(g->cr);
    }

    template <typename T>
    T* made(T* object) {
        if (object) ++counts.created;
        return object;
    }
    template <typename T>
    void release(T* object) {
        if (!object) return;
        delete object;
        ++counts.released;
    }
};

}  // namespace

cairo_surface_t* cairoImageOf(CanvasSurface* surface) {
    if (!surfaceRec(surface)) return nullptr;
    runHeld(surfaceRec(surface));
    return surfaceRec(surface)->image;
}

std::unique_ptr<CairoCanvas> makeCairoCanvas(int fillThreads, bool coverageMasks) {
    return std::make_unique<CairoCanvasImpl>(fillThreads, coverageMasks);
}

CairoCanvas& cairoCanvas() {
    static CairoCanvasImpl canvas(0, true);
    return canvas;
}

std::string missingFontWarningFor(const HackOptions& options) {
    if (!options.fontGiven) return "";
    const std::optional<std::string> drawn = cairoCanvas().familyDrawnFor(options.settings.fontName);
    return drawn ? missingFontWarning(options.settings.fontName, *drawn) : "";
}
