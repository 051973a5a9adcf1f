// The Cairo layer's text, over fontconfig and Pango, with GDI's and GDI+'s
// conventions wherever the picture depends on them:
// - GDI fonts are asked for by their cell height (ascent plus descent);
//   Pango's size is the em, so each font is scaled by its own metrics.
// - A turned font turns its text about the point it is drawn at.
// - GDI text has no alpha; an opaque background is GDI's default white.
// - GDI+ lays out a text outline a sixth of the em inside its box.
// - The 8-bit texts (numerals, the home-page address) are in the Windows
//   program's code page; Latin-1 is its subset that has a fixed meaning.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cairo/worker_pool_cairo.h"
#include "core/canvas.h"

// The face a font request is drawn in.
struct FontFace {
    std::string matchedFamily;  // what fontconfig gives for the request
    double ascentPerEm = 0.9, descentPerEm = 0.25;  // the face's, or these when it gives none
};

// What a CanvasFont of this layer is.
struct CairoFont {
    std::string family;  // as asked for
    int weight = 0;
    bool italic = false;
    FontFace face;
    PangoFontDescription* description = nullptr;  // at the em size
    int cellHeight = 0;
    double ascent = 0;       // pixels above the baseline at that em size
    double turnRadians = 0;  // Cairo's angle: clockwise on screen positive
};

class CairoText {
public:
    // Reading the font configuration takes a while, and nothing but text
    // needs it: it starts on a thread of the pool, while the pictures are
    // made and their shapes drawn, and every call below waits for it.
    explicit CairoText(WorkerPool& pool);
    ~CairoText();
    CairoText(const CairoText&) = delete;
    CairoText& operator=(const CairoText&) = delete;

    // True when an installed font has exactly this family name (fontconfig
    // compares family names without case and blanks); no substitution.
    bool familyInstalled(const std::string& name);
    // Nothing when an installed font has this family name; else the family
    // fontconfig draws in its place, as the numerals get it (empty when
    // there is no font at all).
    std::optional<std::string> familyDrawnFor(const std::string& name);

    CairoFont* makeFont(const FontRequest& request);
    void releaseFont(CairoFont* font);
    // Null stands for the stock font in these.
    std::u16string matchedFaceName(const CairoFont* font);
    void textOut(cairo_surface_t* image, const CairoFont* font, const TextStyle& style, TextAnchor anchor, int x,
                 int y, const char* text, int length);
    void drawText(cairo_surface_t* image, const CairoFont* font, const TextStyle& style, IntRect band,
                  const char* text, int length);

    // The outlines of the text in the family's regular style at emSize,
    // wrapped to the layout box and aligned in it, in the layout's
    // coordinates; null for no text.
    cairo_path_t* outline(const std::string& family, const char16_t* text, int length, float emSize, IntRect layout,
                          TextAlignment align, TextAlignment lineAlign);

private:
    WorkerPool& pool;
    std::shared_ptr<WorkerPool::Job> starting;  // until ready() has seen it done
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    cairo_surface_t* scratch = nullptr;  // where text outlines are laid out
    CairoFont* stockFont = nullptr;
    // The fonts makeFont made and releaseFont has not released.
    std::vector<CairoFont*> liveFonts;

    void start();
    void ready();
    const CairoFont* fontOr(const CairoFont* font) const { return font ? font : stockFont; }
    const CairoFont* sameFace(const FontRequest& request) const;
    CairoFont* makeFont(const FontRequest& request, const CairoFont* like);
    FontFace resolveFace(const std::string& family, int weight, bool italic, PangoFontDescription* description);
    PangoLayout* textLayout(const CairoFont* font, const std::string& utf8);
};
