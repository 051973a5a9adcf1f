// Each operation of the drawing layer in Cairo terms. The clock was drawn
// for GDI+ and GDI first, so this file carries their conventions over:
// - GDI+ puts pixel centres on whole coordinates: every graphics operation
//   is shifted by half a pixel, so a line from (960, 540) runs through the
//   middle of pixel 960 here as it does there. The ground rectangle is the
//   exception: it is filled on whole pixels, where GDI+'s shift would leave
//   a half-covered first row and column.
// - Cairo has one cap for both ends and no triangle cap, so a line is its
//   own outline (body and both caps as one polygon), filled at once so that
//   a translucent stroke is blended once.
// - A line of width 0 is the thinnest line, one pixel wide, as GDI+ draws it.
// - GDI fonts are asked for by their cell height (ascent plus descent);
//   Pango's size is the em, so each font is scaled by its own metrics.
// Like the GDI+ binding, nothing here reports a failure: a null handle, an
// empty picture or a missing font draws nothing and the frame goes on.
#include "cairo/cairo_canvas_cairo.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/picture/damage.h"
#include "core/text/utf.h"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double gdiplusPixelOffset = 0.5;
// The font of a text given none: GDI's memory DCs start with the system
// font; a plain sans face of its size stands in.
constexpr int stockFontHeight = 16;
// A disc is shared among threads from this many rows of pixels on, each
// band at least this high: below it a thread costs more than it saves.
constexpr int bandRowsAtLeast = 128;
// The held fills of a picture run in bands this many rows high (the last
// one higher): every fill in turn over one band, whose pixels stay in the
// core's cache meanwhile, and the bands handed to the threads one by one,
// so that a thread given the narrow top of a disc takes another.
constexpr int heldBandRows = 64;
// A copy only from this many pixels a band on: a small window's frame,
// copied whole at every tick, stays on the calling thread.
constexpr int copyBandPixelsAtLeast = 1 << 20;

// --- text conversion (UTF-8 and UTF-16 are core/text's) ---------------------

// The 8-bit texts (numerals, the home-page address) are in the Windows
// program's code page; Latin-1 is its subset that has a fixed meaning.
std::string utf8FromLatin1(const char* text, int length) {
    std::string out;
    if (!text) return out;
    if (length < 0) length = static_cast<int>(std::strlen(text));
    for (int i = 0; i < length; ++i) appendUtf8(out, static_cast<unsigned char>(text[i]));
    return out;
}

// --- colours ---------------------------------------------------------------

void setSourceArgb(cairo_t* cr, uint32_t argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          ((argb >> 24) & 0xFF) / 255.0);
}

void addStop(cairo_pattern_t* pattern, double offset, uint32_t argb) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                                      (argb & 0xFF) / 255.0, ((argb >> 24) & 0xFF) / 255.0);
}

// --- the objects behind the handles ------------------------------------------

struct FontRec {
    std::string family;  // as asked for
    int weight = 0;
    bool italic = false;
    std::string matchedFamily;  // what fontconfig gives for it
    double ascentPerEm = 0.9, descentPerEm = 0.25;  // the face's, or these when it gives none
    PangoFontDescription* description = nullptr;  // at the em size
    int cellHeight = 0;
    double ascent = 0;  // pixels above the baseline at that em size
    double turnRadians = 0;  // Cairo's angle: clockwise on screen positive
};

// A fill held back (see CairoCanvasImpl::hold): the graphics' state when
// it was asked for, and the shape, which sets its path and source and fills.
struct HeldFill {
    cairo_matrix_t matrix;
    cairo_antialias_t antialias;
    cairo_fill_rule_t fillRule;
    cairo_operator_t op;
    double tolerance;
    std::function<void(cairo_t*)> shape;
};

// A band of whole rows of a picture, top included, bottom not.
struct RowBand {
    int top;
    int bottom;
};

struct HeldRun;

struct SurfaceRec {
    cairo_surface_t* image = nullptr;
    int width = 0;
    int height = 0;
    // Where its pixel (0, 0) lies in the picture it is part of (Cairo's
    // device offset is the opposite).
    int originX = 0;
    int originY = 0;
    // Fills not yet on the pixels, in order, and the threads to run them.
    std::vector<HeldFill> held;
    int heldThreads = 1;
    // Those on their way now, started before: they come before held.
    std::unique_ptr<HeldRun> run;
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

SurfaceRec* S(CanvasSurface* s) { return reinterpret_cast<SurfaceRec*>(s); }
GraphicsRec* G(CanvasGraphics* g) { return reinterpret_cast<GraphicsRec*>(g); }
BrushRec* B(CanvasBrush* b) { return reinterpret_cast<BrushRec*>(b); }
PathRec* Path(CanvasPath* p) { return reinterpret_cast<PathRec*>(p); }
FamilyRec* F(CanvasFontFamily* f) { return reinterpret_cast<FamilyRec*>(f); }
FormatRec* Format(CanvasStringFormat* f) { return reinterpret_cast<FormatRec*>(f); }
FontRec* Font(CanvasFont* f) { return reinterpret_cast<FontRec*>(f); }

// --- fontconfig --------------------------------------------------------------

// True when an installed font has exactly this family name (fontconfig
// compares family names without case and blanks); no substitution.
bool familyInstalled(const std::string& name) {
    if (name.empty()) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* found = FcFontList(nullptr, pattern, objects);
    const bool any = found && found->nfont > 0;
    if (found) FcFontSetDestroy(found);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return any;
}

// The family fontconfig gives for a request, substitutes included: what
// Pango will draw with.
std::string matchedFamily(const std::string& name, int weight, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.empty() ? "sans-serif" : name.c_str()));
    if (weight > 0) FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    if (italic) FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string family;
    FcChar8* value = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch && value)
        family = reinterpret_cast<const char*>(value);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return family;
}

// --- line outlines ---------------------------------------------------------------

// The end cap at point (x, y) of a line going in direction (dx, dy), from
// the left edge (x + nx h, y + ny h) round to the right one.
void capTo(cairo_t* cr, LineCap cap, double x, double y, double dx, double dy, double h) {
    const double nx = -dy, ny = dx;
    switch (cap) {
    case LineCap::Triangle:
        cairo_line_to(cr, x + dx * h, y + dy * h);
        break;
    case LineCap::Round: {
        const double from = std::atan2(ny, nx);
        cairo_arc_negative(cr, x, y, h, from, from - pi);
        break;
    }
    case LineCap::Flat:
        break;
    }
    cairo_line_to(cr, x - nx * h, y - ny * h);
}

// The whole stroke as one closed outline: left edge, end cap, right edge,
// start cap.
void lineOutline(cairo_t* cr, double x1, double y1, double x2, double y2, double width, LineCap startCap,
                 LineCap endCap) {
    double dx = x2 - x1, dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    if (!(length > 1e-9)) return;  // GDI+ draws nothing for a line without length
    dx /= length;
    dy /= length;
    const double h = width / 2;
    const double nx = -dy, ny = dx;
    cairo_new_path(cr);
    cairo_move_to(cr, x1 + nx * h, y1 + ny * h);
    cairo_line_to(cr, x2 + nx * h, y2 + ny * h);
    capTo(cr, endCap, x2, y2, dx, dy, h);
    cairo_line_to(cr, x1 - nx * h, y1 - ny * h);
    capTo(cr, startCap, x1, y1, -dx, -dy, h);
    cairo_close_path(cr);
}

double strokeWidth(float width) {
    const double w = std::fabs(static_cast<double>(width));
    return w > 0 ? w : 1.0;  // width 0: the thinnest line
}

void ellipsePath(cairo_t* cr, int x, int y, int width, int height) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, x + width / 2.0, y + height / 2.0);
    cairo_scale(cr, width / 2.0, height / 2.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
}

// --- the canvas ----------------------------------------------------------------


// Runs work(band) for each band: the first on the calling thread, each
// other on a thread of its own (or on the calling thread too when the
// system makes no more threads); back when all are done.
template <typename Work>
void inBands(const std::vector<RowBand>& bands, const Work& work) {
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < bands.size(); ++i) {
        try {
            helpers.emplace_back(work, std::cref(bands[i]));
        } catch (const std::system_error&) {
            work(bands[i]);
        }
    }
    work(bands[0]);
    for (std::thread& helper : helpers) helper.join();
}

// A Cairo surface of its own over the same pixels, for one thread.
cairo_surface_t* aliasOf(cairo_surface_t* image) {
    return cairo_image_surface_create_for_data(cairo_image_surface_get_data(image), CAIRO_FORMAT_RGB24,
                                               cairo_image_surface_get_width(image),
                                               cairo_image_surface_get_height(image),
                                               cairo_image_surface_get_stride(image));
}

// A picture's held fills on their way to its pixels, in the order they
// were asked for. Each band of rows (the width of the picture) is a Cairo
// surface of its own over the same pixels, clipped to the band, and takes
// every fill in turn. Cairo works a fill out row by row from the shape's
// edges (its coverage, and the runs of pixels it composites, which a
// gradient's values depend on), and a clip whose sides run along the
// picture's rows and sides changes neither in any row it keeps: each band
// holds the pixels the fills give the whole picture, whichever thread
// fills it.
struct HeldRun {
    cairo_surface_t* image = nullptr;
    int width = 0;
    std::vector<HeldFill> fills;
    std::vector<RowBand> bands;
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;

    // Fills bands until none is left to take.
    void work() {
        for (size_t i = next++; i < bands.size(); i = next++) {
            cairo_surface_t* alias = aliasOf(image);
            cairo_t* own = cairo_create(alias);
            cairo_rectangle(own, 0, bands[i].top, width, bands[i].bottom - bands[i].top);
            cairo_clip(own);
            for (const HeldFill& fill : fills) {
                cairo_save(own);
                cairo_set_matrix(own, &fill.matrix);
                cairo_set_antialias(own, fill.antialias);
                cairo_set_fill_rule(own, fill.fillRule);
                cairo_set_operator(own, fill.op);
                cairo_set_tolerance(own, fill.tolerance);
                cairo_new_path(own);
                fill.shape(own);
                cairo_restore(own);
            }
            cairo_destroy(own);
            cairo_surface_destroy(alias);
        }
    }
    ~HeldRun() {
        for (std::thread& thread : threads) thread.join();
    }
};

// The held fills start on this many threads of their own (fewer when the
// system makes no more; none at all, and they wait for finishHeld).
void startHeld(SurfaceRec* s, int threads) {
    if (!s || s->held.empty() || s->run) return;
    auto run = std::make_unique<HeldRun>();
    run->image = s->image;
    run->width = s->width;
    run->fills.swap(s->held);
    for (int top = 0; top < s->height;) {
        const int bottom = s->height - top < 2 * heldBandRows ? s->height : top + heldBandRows;
        run->bands.push_back(RowBand{top, bottom});
        top = bottom;
    }
    cairo_surface_flush(s->image);
    HeldRun* r = run.get();
    for (int i = 0; i < std::min<int>(threads, static_cast<int>(r->bands.size())); ++i) {
        try {
            r->threads.emplace_back([r] { r->work(); });
        } catch (const std::system_error&) {
            break;  // the threads made so far, and the caller of finishHeld, share the bands
        }
    }
    s->run = std::move(run);
}

// The fills on their way done, the calling thread taking bands too.
void finishHeld(SurfaceRec* s) {
    if (!s || !s->run) return;
    s->run->work();
    s->run.reset();  // joins its threads
    cairo_surface_mark_dirty(s->image);
}

// Every fill of the picture on its pixels, now.
void runHeld(SurfaceRec* s) {
    if (!s) return;
    finishHeld(s);
    startHeld(s, s->heldThreads - 1);
    finishHeld(s);
}

class CairoCanvasImpl final : public CairoCanvas {
public:
    CairoCanvasImpl(int threads, bool masks) : fillThreads(threadsFor(threads)), coverageMasks(masks) {
        // Unbounded, so that no outline is left out for lying outside it.
        scratch = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
        // Reading the font configuration takes a while, and nothing but
        // text needs it: the pictures are made and their shapes drawn
        // meanwhile. Without a thread to spare, here and now.
        try {
            fontStart = std::thread([this] { startFonts(); });
        } catch (const std::system_error&) {
            startFonts();
        }
    }
    ~CairoCanvasImpl() override {
        waitForFonts();
        destroyFont(stockFont);
        cairo_surface_destroy(scratch);
        g_object_unref(context);
        g_object_unref(fontMap);
    }
    CairoCanvasImpl(const CairoCanvasImpl&) = delete;
    CairoCanvasImpl& operator=(const CairoCanvasImpl&) = delete;

    CairoObjectCounts objectCounts() const override { return counts; }

    CanvasSurface* createSurface(int width, int height) override {
        if (width < 0 || height < 0) return nullptr;
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(image);
            return nullptr;
        }
        auto* surface = new SurfaceRec;
        surface->image = image;
        surface->width = width;
        surface->height = height;
        surface->heldThreads = fillThreads;
        return made(reinterpret_cast<CanvasSurface*>(surface));
    }
    CanvasSurface* surfaceOver(cairo_surface_t* image, int originX, int originY) override {
        if (!image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return nullptr;
        auto* surface = new SurfaceRec;
        surface->image = cairo_surface_reference(image);
        surface->width = cairo_image_surface_get_width(image);
        surface->height = cairo_image_surface_get_height(image);
        surface->originX = originX;
        surface->originY = originY;
        cairo_surface_set_device_offset(image, -originX, -originY);
        return made(reinterpret_cast<CanvasSurface*>(surface));
    }
    void deleteSurface(CanvasSurface* surface) override {
        SurfaceRec* s = S(surface);
        if (!s) return;
        finishHeld(s);  // its threads are done with the pixels
        holding.erase(std::remove(holding.begin(), holding.end(), s), holding.end());
        cairo_surface_destroy(s->image);  // with the fills it still held
        delete s;
        ++counts.released;
    }

    // A large picture is copied by the fill threads, band by band.
    void copySurface(CanvasSurface* target, CanvasSurface* source, int width, int height) override {
        SurfaceRec* t = S(target);
        SurfaceRec* s = S(source);
        if (!t || !s || width <= 0 || height <= 0) return;
        runHeld(s);
        runHeld(t);
        const int rowsAtLeast = std::max(bandRowsAtLeast, copyBandPixelsAtLeast / width);
        const std::vector<RowBand> bands = rowBands(0, std::min(height, t->height), t->height, rowsAtLeast);
        if (bands.size() > 1) {
            cairo_surface_flush(s->image);
            cairo_surface_flush(t->image);
            inBands(bands, [&](const RowBand& band) {
                cairo_surface_t* to = aliasOf(t->image);
                cairo_surface_t* from = aliasOf(s->image);
                cairo_t* cr = cairo_create(to);
                cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                cairo_set_source_surface(cr, from, 0, 0);
                cairo_rectangle(cr, 0, band.top, width, band.bottom - band.top);
                cairo_fill(cr);
                cairo_destroy(cr);
                cairo_surface_destroy(from);
                cairo_surface_destroy(to);
            });
            cairo_surface_mark_dirty(t->image);
            return;
        }
        cairo_t* cr = cairo_create(t->image);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, s->image, 0, 0);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_fill(cr);
        cairo_destroy(cr);
    }

    // Row by row: a tick copies many small rectangles, each cheaper moved
    // than set up as a Cairo drawing.
    void copySurfaceArea(CanvasSurface* target, CanvasSurface* source, IntRect area) override {
        SurfaceRec* t = S(target);
        SurfaceRec* s = S(source);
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
        SurfaceRec* s = S(surface);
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
        GraphicsRec* g = G(graphics);
        if (!g) return;
        runHeld(g->surface);
        cairo_matrix_t matrix;
        cairo_get_matrix(g->cr, &matrix);
        cairo_identity_matrix(g->cr);
        cairo_reset_clip(g->cr);  // a new clip replaces the one before
        cairo_new_path(g->cr);
        std::vector<IntRect>& clip = g->clip;
        clip.clear();
        for (int i = 0; i < count; ++i) {
            if (rects[i].width <= 0 || rects[i].height <= 0) continue;
            cairo_rectangle(g->cr, rects[i].x, rects[i].y, rects[i].width, rects[i].height);
            clip.push_back(rects[i]);
        }
        // Nothing at all to draw into: an empty clip.
        if (clip.empty()) {
            cairo_rectangle(g->cr, 0, 0, 0, 0);
            clip.push_back(IntRect{0, 0, 0, 0});
        }
        cairo_clip(g->cr);
        cairo_set_matrix(g->cr, &matrix);
        g->clipped = true;
    }
    void deleteGraphics(CanvasGraphics* graphics) override {
        GraphicsRec* g = G(graphics);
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
        if (B(brush) && !B(brush)->gradient) B(brush)->color = argb;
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
        if (!B(brush) || !B(brush)->gradient) return;
        B(brush)->from = argb1;
        B(brush)->to = argb2;
    }
    void deleteBrush(CanvasBrush* brush) override { release(B(brush)); }

    void fillRectangle(CanvasGraphics* graphics, CanvasBrush* brush, int x, int y, int width, int height) override {
        if (!G(graphics) || !B(brush) || width <= 0 || height <= 0) return;
        const BrushRec b = *B(brush);
        fillShape(G(graphics), y, height, [=](cairo_t* cr) {
            cairo_rectangle(cr, x - gdiplusPixelOffset, y - gdiplusPixelOffset, width, height);
            fillWith(cr, &b);
        });
    }
    void fillEllipse(CanvasGraphics* graphics, CanvasBrush* brush, int x, int y, int width, int height) override {
        if (!G(graphics) || !B(brush) || width <= 0 || height <= 0) return;
        const BrushRec b = *B(brush);
        fillShape(G(graphics), y, height, [=](cairo_t* cr) {
            ellipsePath(cr, x, y, width, height);
            fillWith(cr, &b);
        });
    }
    void drawEllipse(CanvasGraphics* graphics, int x, int y, int width, int height, float lineWidth,
                     uint32_t argb) override {
        GraphicsRec* g = G(graphics);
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
        GraphicsRec* g = G(graphics);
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
        if (translucentThroughCoverage(g, stroke)) return;
        shape(cr);
    }

    CanvasFontFamily* createFontFamily(const char16_t* name) override {
        startHeldFills();
        waitForFonts();
        const std::string family = utf8FromUtf16(name, -1);
        if (!familyInstalled(family)) return nullptr;
        auto* rec = new FamilyRec;
        rec->name = family;
        return made(reinterpret_cast<CanvasFontFamily*>(rec));
    }
    void deleteFontFamily(CanvasFontFamily* family) override { release(F(family)); }
    CanvasStringFormat* createStringFormat() override { return made(reinterpret_cast<CanvasStringFormat*>(new FormatRec)); }
    void setStringFormatAlign(CanvasStringFormat* format, TextAlignment align) override {
        if (Format(format)) Format(format)->align = align;
    }
    void setStringFormatLineAlign(CanvasStringFormat* format, TextAlignment align) override {
        if (Format(format)) Format(format)->lineAlign = align;
    }
    void deleteStringFormat(CanvasStringFormat* format) override { release(Format(format)); }
    CanvasPath* createPath() override { return made(reinterpret_cast<CanvasPath*>(new PathRec)); }

    void addPathString(CanvasPath* path, const char16_t* text, int length, CanvasFontFamily* family, float emSize, IntRect layout, CanvasStringFormat* format) override {
        if (!Path(path) || !F(family) || !text || !(emSize > 0)) return;
        startHeldFills();
        waitForFonts();
        const std::string utf8 = utf8FromUtf16(text, length);
        if (utf8.empty()) return;
        const FormatRec defaults;
        const FormatRec& f = Format(format) ? *Format(format) : defaults;

        PangoLayout* pango = pango_layout_new(context);
        PangoFontDescription* description = pango_font_description_new();
        pango_font_description_set_family(description, F(family)->name.c_str());
        pango_font_description_set_absolute_size(description, emSize * PANGO_SCALE);
        pango_layout_set_font_description(pango, description);
        // GDI+ keeps a sixth of the em free on either side of the layout box.
        const double margin = emSize / 6.0;
        const double width = layout.width - 2 * margin;
        if (width > 0) {
            pango_layout_set_width(pango, static_cast<int>(width * PANGO_SCALE));
            pango_layout_set_wrap(pango, PANGO_WRAP_WORD_CHAR);
        }
        pango_layout_set_alignment(pango, f.align == TextAlignment::Center ? PANGO_ALIGN_CENTER
                                          : f.align == TextAlignment::Far  ? PANGO_ALIGN_RIGHT
                                                                           : PANGO_ALIGN_LEFT);
        pango_layout_set_text(pango, utf8.c_str(), static_cast<int>(utf8.size()));
        PangoRectangle logical;
        pango_layout_get_extents(pango, nullptr, &logical);
        const double textHeight = logical.height / double(PANGO_SCALE);
        double top = layout.y;
        if (f.lineAlign == TextAlignment::Center) top += (layout.height - textHeight) / 2;
        if (f.lineAlign == TextAlignment::Far) top += layout.height - textHeight;

        cairo_t* cr = cairo_create(scratch);
        cairo_move_to(cr, layout.x + margin, top);
        pango_cairo_layout_path(cr, pango);
        Path(path)->parts.push_back(cairo_copy_path(cr));
        cairo_destroy(cr);
        pango_font_description_free(description);
        g_object_unref(pango);
    }
    void fillPath(CanvasGraphics* graphics, CanvasBrush* brush, CanvasPath* path) override {
        if (!G(graphics) || !B(brush) || !Path(path)) return;
        runHeld(G(graphics)->surface);
        cairo_t* cr = G(graphics)->cr;
        appendPath(cr, Path(path));
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        fillWith(cr, B(brush));
    }
    void drawPath(CanvasGraphics* graphics, CanvasPath* path, float lineWidth, uint32_t argb) override {
        if (!G(graphics) || !Path(path)) return;
        runHeld(G(graphics)->surface);
        cairo_t* cr = G(graphics)->cr;
        appendPath(cr, Path(path));
        cairo_set_line_width(cr, strokeWidth(lineWidth));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        setSourceArgb(cr, argb);
        cairo_stroke(cr);
    }
    void deletePath(CanvasPath* path) override {
        PathRec* p = Path(path);
        if (!p) return;
        for (cairo_path_t* part : p->parts) cairo_path_destroy(part);
        release(p);
    }

    CanvasFont* createFont(const FontRequest& request) override {
        startHeldFills();
        waitForFonts();
        FontRec* font = makeFont(request, sameFace(request));
        liveFonts.push_back(font);
        return made(reinterpret_cast<CanvasFont*>(font));
    }
    void deleteFont(CanvasFont* font) override {
        if (!Font(font)) return;
        liveFonts.erase(std::remove(liveFonts.begin(), liveFonts.end(), Font(font)), liveFonts.end());
        destroyFont(Font(font));
        ++counts.released;
    }
    std::u16string matchedFaceName(CanvasSurface* surface, CanvasFont* font) override {
        if (!S(surface)) return std::u16string();
        waitForFonts();
        return utf16Repaired(fontOr(font)->matchedFamily.c_str(), nullptr);
    }

    void textOut(CanvasSurface* surface, const TextStyle& style, TextAnchor anchor, int x, int y, const char* text,
                 int length) override {
        SurfaceRec* s = S(surface);
        if (!s || !text || length <= 0) return;
        runHeld(s);
        waitForFonts();
        const FontRec* font = fontOr(style.font);
        PangoLayout* pango = textLayout(font, utf8FromLatin1(text, length));
        PangoRectangle logical;
        pango_layout_get_extents(pango, nullptr, &logical);
        const double width = logical.width / double(PANGO_SCALE);
        const double baseline = pango_layout_get_baseline(pango) / double(PANGO_SCALE);
        // The anchor is on the text's own baseline direction: the text turns
        // about it.
        double left = 0, top = 0;
        if (anchor == TextAnchor::BaselineCenter) {
            left = -logical.x / double(PANGO_SCALE) - width / 2;
            top = -baseline;
        } else {
            top = font->ascent - baseline;
        }
        cairo_t* cr = cairo_create(s->image);
        clipText(cr, style.clip);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, font->turnRadians);
        showLayout(cr, pango, style, left, top, width, font);
        cairo_destroy(cr);
        g_object_unref(pango);
    }
    void drawText(CanvasSurface* surface, const TextStyle& style, IntRect band, const char* text,
                  int length) override {
        SurfaceRec* s = S(surface);
        if (!s || !text) return;
        runHeld(s);
        const std::string utf8 = utf8FromLatin1(text, length);
        if (utf8.empty()) return;
        waitForFonts();
        const FontRec* font = fontOr(style.font);
        PangoLayout* pango = textLayout(font, utf8);
        PangoRectangle logical;
        pango_layout_get_extents(pango, nullptr, &logical);
        const double width = logical.width / double(PANGO_SCALE);
        const double baseline = pango_layout_get_baseline(pango) / double(PANGO_SCALE);
        // One line flush right, its cell centred in the band as DT_VCENTER
        // does it (in whole pixels).
        const int cellTop = band.y + (band.height - font->cellHeight) / 2;
        const double left = band.x + band.width - width - logical.x / double(PANGO_SCALE);
        const double top = cellTop + font->ascent - baseline;
        cairo_t* cr = cairo_create(s->image);
        clipText(cr, style.clip);
        cairo_rectangle(cr, band.x, band.y, band.width, band.height);
        cairo_clip(cr);
        showLayout(cr, pango, style, left, top, width, font);
        cairo_destroy(cr);
        g_object_unref(pango);
    }

private:
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    cairo_surface_t* scratch = nullptr;  // where text outlines are laid out
    FontRec* stockFont = nullptr;
    CairoObjectCounts counts{0, 0};
    const int fillThreads;
    const bool coverageMasks;
    // Until joined, the fonts above are the thread's to make.
    std::thread fontStart;
    // The fonts createFont made and deleteFont has not released.
    std::vector<FontRec*> liveFonts;
    // The pictures that may hold fills not yet started.
    std::vector<SurfaceRec*> holding;

    // Work on fonts and text outlines needs no pixels: the held fills start
    // on their threads meanwhile (the dial's discs while its numerals' fonts
    // are made).
    void startHeldFills() {
        for (SurfaceRec* s : holding) startHeld(s, s->heldThreads);
        holding.clear();
    }

    // The mask of a translucent stroke (translucentThroughCoverage): at most
    // this many bytes, a stripe's worth.
    static constexpr size_t coverageBytesAtMost = 1 << 18;
    std::vector<unsigned char> coverage;

    // A translucent stroke filled into a clipped picture, the way Cairo
    // would fill it there, in two steps: its coverage first, into a mask of
    // the few pixels it can tint (the same outline under the same clip, at
    // full strength: the mask's bytes are the coverage), then the colour
    // composited through that mask in one go. Filled straight into the
    // picture, Cairo composites a translucent colour a run of pixels at a
    // time, two or three calls into pixman every row, which costs far more
    // than the pixels; through the mask each pixel gets the same colour at
    // the same coverage, by the same compositing, and outside the outline
    // the mask is empty and the picture keeps its pixels. False when the
    // stroke is not such a stroke, or its mask would be large: the caller
    // fills it as it is.
    bool translucentThroughCoverage(GraphicsRec* g, const LineStroke& stroke) {
        const uint32_t alpha = stroke.argb >> 24;
        if (!coverageMasks || !g->clipped || alpha == 0 || alpha == 0xFF) return false;
        const SurfaceRec* s = g->surface;
        // Every pixel the outline may touch: each cap stays within half the
        // width of its end point; the graphics' half-pixel shift and a pixel
        // of margin.
        const double h = strokeWidth(stroke.width) / 2;
        IntRect r{static_cast<int>(std::floor(std::min(stroke.x1, stroke.x2) - h)) - 1,
                  static_cast<int>(std::floor(std::min(stroke.y1, stroke.y2) - h)) - 1, 0, 0};
        r.width = static_cast<int>(std::ceil(std::max(stroke.x1, stroke.x2) + h)) + 2 - r.x;
        r.height = static_cast<int>(std::ceil(std::max(stroke.y1, stroke.y2) + h)) + 2 - r.y;
        IntRect within{0, 0, 0, 0};
        for (const IntRect& c : g->clip) within = unionRect(within, c);
        r = intersectRect(intersectRect(r, within), IntRect{s->originX, s->originY, s->width, s->height});
        if (isEmptyRect(r)) return true;  // nothing of it inside the clip
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, r.width);
        const size_t bytes = static_cast<size_t>(stride) * r.height;
        if (bytes > coverageBytesAtMost) return false;
        if (coverage.size() < bytes) coverage.resize(bytes);
        std::memset(coverage.data(), 0, bytes);
        cairo_surface_t* mask = cairo_image_surface_create_for_data(coverage.data(), CAIRO_FORMAT_A8, r.width,
                                                                    r.height, stride);
        cairo_surface_set_device_offset(mask, -r.x, -r.y);
        cairo_t* m = cairo_create(mask);
        for (const IntRect& c : g->clip) cairo_rectangle(m, c.x, c.y, c.width, c.height);
        cairo_clip(m);
        cairo_matrix_t matrix;
        cairo_get_matrix(g->cr, &matrix);
        cairo_set_matrix(m, &matrix);
        cairo_set_antialias(m, cairo_get_antialias(g->cr));
        cairo_set_tolerance(m, cairo_get_tolerance(g->cr));
        lineOutline(m, stroke.x1, stroke.y1, stroke.x2, stroke.y2, strokeWidth(stroke.width), stroke.startCap,
                    stroke.endCap);
        cairo_set_fill_rule(m, CAIRO_FILL_RULE_WINDING);
        cairo_fill(m);
        cairo_destroy(m);
        cairo_surface_flush(mask);
        cairo_surface_set_device_offset(mask, 0, 0);

        cairo_t* cr = g->cr;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        // The mask is empty outside the clip; without it the composite is
        // one call into pixman rather than one a rectangle of the clip.
        cairo_reset_clip(cr);
        setSourceArgb(cr, stroke.argb);
        cairo_mask_surface(cr, mask, r.x, r.y);
        cairo_restore(cr);
        cairo_surface_destroy(mask);
        return true;
    }

    static int threadsFor(int asked) {
        if (asked > 0) return std::min(asked, maxFillThreads);
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        return std::max(1, std::min(cores, maxFillThreads));
    }

    void startFonts() {
        FcInit();
        fontMap = pango_cairo_font_map_new();
        context = pango_font_map_create_context(fontMap);
        // Unhinted outlines at fractional positions: the same glyphs at every
        // angle, and the same advances whatever the transformation.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        FontRequest stock{u"sans-serif", stockFontHeight, 0, false, 0.0, FontQuality::Default};
        stockFont = makeFont(stock, nullptr);
    }
    void waitForFonts() {
        if (fontStart.joinable()) fontStart.join();
    }

    // A fill of a large picture through a graphics without a clip is held
    // back, and so is every fill after it, until something else is drawn on
    // the picture or its pixels are asked for: then they run together, band
    // by band, shared among the fill threads (runHeld). A picture with its
    // own origin is part of another and not held for.
    static bool holdable(const GraphicsRec* g) {
        return !g->clipped && g->surface->originX == 0 && g->surface->originY == 0 && g->surface->heldThreads > 1;
    }
    void hold(GraphicsRec* g, std::function<void(cairo_t*)> shape) {
        if (g->surface->held.empty() && std::find(holding.begin(), holding.end(), g->surface) == holding.end())
            holding.push_back(g->surface);
        HeldFill fill;
        cairo_get_matrix(g->cr, &fill.matrix);
        fill.antialias = cairo_get_antialias(g->cr);
        fill.fillRule = cairo_get_fill_rule(g->cr);
        fill.op = cairo_get_operator(g->cr);
        fill.tolerance = cairo_get_tolerance(g->cr);
        fill.shape = std::move(shape);
        g->surface->held.push_back(std::move(fill));
    }
    // A drawing after a held fill is held too, so as to keep their order,
    // and runs with the rest of them. False when nothing is held for it:
    // then the fills on their way (started while fonts were made) are done
    // first, and it may draw.
    bool heldBehind(GraphicsRec* g, const std::function<void(cairo_t*)>& shape) {
        if (!g->surface->held.empty() && holdable(g)) {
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
        if (holdable(g) && (!g->surface->held.empty() || std::min(fillThreads, rows / bandRowsAtLeast) > 1)) {
            hold(g, shape);
            return;
        }
        runHeld(g->surface);
        cairo_new_path(g->cr);
        shape(g->cr);
    }
    // The rows from top to bottom in as many bands as there are fill
    // threads, each at least rowsAtLeast high; one band, the whole
    // picture, when there would be fewer than two.
    std::vector<RowBand> rowBands(int top, int bottom, int pictureRows, int rowsAtLeast) const {
        const int rows = bottom - top;
        const int count = std::min(fillThreads, rows / rowsAtLeast);
        if (count <= 1) return {RowBand{0, pictureRows}};
        std::vector<RowBand> bands;
        for (int i = 0; i < count; ++i)
            bands.push_back(RowBand{top + rows * i / count, top + rows * (i + 1) / count});
        return bands;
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

    const FontRec* fontOr(CanvasFont* font) const { return Font(font) ? Font(font) : stockFont; }

    // The rectangles that have an area, as setClip takes them; an empty
    // clip when none has.
    static void clipText(cairo_t* cr, ClipRects clip) {
        if (!clip.rects) return;
        bool any = false;
        for (int i = 0; i < clip.count; ++i) {
            const IntRect& r = clip.rects[i];
            if (r.width <= 0 || r.height <= 0) continue;
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            any = true;
        }
        if (!any) cairo_rectangle(cr, 0, 0, 0, 0);
        cairo_clip(cr);
    }

    // A live font of the same family, weight and style: the dial's twelve
    // numerals differ only in their turn, and the face they are matched to
    // and its metrics are looked up once for all of them.
    const FontRec* sameFace(const FontRequest& request) const {
        const std::string family = utf8FromUtf16(request.family, -1);
        for (const FontRec* font : liveFonts)
            if (font->family == family && font->weight == request.weight && font->italic == request.italic)
                return font;
        return nullptr;
    }

    // The face's match and metrics are like's when given, else looked up.
    FontRec* makeFont(const FontRequest& request, const FontRec* like) {
        auto* font = new FontRec;
        font->family = utf8FromUtf16(request.family, -1);
        font->weight = request.weight;
        font->italic = request.italic;
        // A positive height is the cell, a negative one the em (GDI's rule);
        // 0 asks for the default size.
        const int height = request.pixelHeight == 0 ? stockFontHeight : request.pixelHeight;
        PangoFontDescription* description = pango_font_description_new();
        pango_font_description_set_family(description, font->family.empty() ? "sans-serif" : font->family.c_str());
        if (request.weight > 0) pango_font_description_set_weight(description, static_cast<PangoWeight>(request.weight));
        if (request.italic) pango_font_description_set_style(description, PANGO_STYLE_ITALIC);

        if (like) {
            font->matchedFamily = like->matchedFamily;
            font->ascentPerEm = like->ascentPerEm;
            font->descentPerEm = like->descentPerEm;
        } else {
            font->matchedFamily = matchedFamily(font->family, request.weight, request.italic);
            constexpr double probeEm = 1000;
            pango_font_description_set_absolute_size(description, probeEm * PANGO_SCALE);
            if (PangoFont* probe = pango_context_load_font(context, description)) {
                PangoFontMetrics* metrics = pango_font_get_metrics(probe, nullptr);
                const double a = pango_font_metrics_get_ascent(metrics) / double(PANGO_SCALE) / probeEm;
                const double d = pango_font_metrics_get_descent(metrics) / double(PANGO_SCALE) / probeEm;
                if (a > 0 && a + d > 0) {
                    font->ascentPerEm = a;
                    font->descentPerEm = d;
                }
                pango_font_metrics_unref(metrics);
                g_object_unref(probe);
            }
        }
        const double ascentPerEm = font->ascentPerEm, descentPerEm = font->descentPerEm;
        const double em = height > 0 ? height / (ascentPerEm + descentPerEm) : -height;
        font->cellHeight = height > 0 ? height : static_cast<int>(std::lround(em * (ascentPerEm + descentPerEm)));
        font->ascent = em * ascentPerEm;
        pango_font_description_set_absolute_size(description, em * PANGO_SCALE);
        font->description = description;
        // The request turns counter-clockwise; Cairo turns clockwise on a
        // screen whose y grows downward.
        font->turnRadians = -request.angleDegrees * pi / 180.0;
        return font;
    }
    static void destroyFont(FontRec* font) {
        if (!font) return;
        pango_font_description_free(font->description);
        delete font;
    }

    PangoLayout* textLayout(const FontRec* font, const std::string& utf8) {
        PangoLayout* pango = pango_layout_new(context);
        pango_layout_set_font_description(pango, font->description);
        pango_layout_set_text(pango, utf8.c_str(), static_cast<int>(utf8.size()));
        return pango;
    }

    static void showLayout(cairo_t* cr, PangoLayout* pango, const TextStyle& style, double left, double top,
                           double width, const FontRec* font) {
        if (style.background == TextBackground::Opaque) {
            // GDI's default background colour.
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_rectangle(cr, left, top + pango_layout_get_baseline(pango) / double(PANGO_SCALE) - font->ascent,
                            width, font->cellHeight);
            cairo_fill(cr);
        }
        // GDI text has no alpha.
        setSourceArgb(cr, style.argb | 0xFF000000u);
        cairo_move_to(cr, left, top);
        pango_cairo_show_layout(cr, pango);
    }

    static void appendPath(cairo_t* cr, const PathRec* path) {
        cairo_new_path(cr);
        for (const cairo_path_t* part : path->parts) cairo_append_path(cr, part);
    }

    static void fillWith(cairo_t* cr, const BrushRec* brush) {
        if (!brush->gradient) {
            setSourceArgb(cr, brush->color);
            cairo_fill(cr);
            return;
        }
        // GDI+'s tile wrap: the blend starts again beyond the second point.
        cairo_pattern_t* pattern = cairo_pattern_create_linear(brush->x1, brush->y1, brush->x2, brush->y2);
        addStop(pattern, 0, brush->from);
        addStop(pattern, 1, brush->to);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_set_source(cr, pattern);
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
    }
};

}  // namespace

cairo_surface_t* cairoImageOf(CanvasSurface* surface) {
    if (!S(surface)) return nullptr;
    runHeld(S(surface));
    return S(surface)->image;
}

std::unique_ptr<CairoCanvas> makeCairoCanvas(int fillThreads, bool coverageMasks) {
    return std::make_unique<CairoCanvasImpl>(fillThreads, coverageMasks);
}

CairoCanvas& cairoCanvas() {
    static CairoCanvasImpl canvas(0, true);
    return canvas;
}
