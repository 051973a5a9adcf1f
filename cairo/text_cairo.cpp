/*
 * Draws and measures text with Pango in fonts matched by fontconfig, and turns text into Cairo
 * paths. The constructor hands the slow font setup to the worker pool, and the public calls that
 * need the fonts go through ready(), which waits for that job once. makeFont works out the em size
 * and ascent from the face's metrics; textOut and drawText use them to place a layout, then share
 * showLayout for the painting. outline takes a family and em size directly and needs no CairoFont.
 */
#include "cairo/text_cairo.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cairo/holders_cairo.h"
#include "cairo/outlines_cairo.h"
#include "core/text/utf.h"

namespace {

// The font of a text given none: GDI's memory DCs start with the system
// font; a plain sans face of its size stands in.
constexpr int stockFontHeight = 16;

// Each Latin-1 byte is its own code point, so bytes from 0x80 up become two in UTF-8: 0xE9 turns
// into 0xC3 0xA9. A negative length means zero-terminated, and null gives an empty string.
std::string utf8FromLatin1(const char* text, int length) {
    std::string out;
    if (!text) return out;
    if (length < 0) length = static_cast<int>(std::strlen(text));
    for (int i = 0; i < length; ++i) appendUtf8(out, static_cast<unsigned char>(text[i]));
    return out;
}

// The family fontconfig gives for a request, substitutes included: what
// Pango will draw with.
std::string matchedFamily(const std::string& name, int weight, bool italic) {
    const HeldFcPattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(name.empty() ? "sans-serif" : name.c_str()));
    // Fontconfig has its own weight scale, on which the OpenType weight 400 is 80. Weight 0 adds
    // nothing and leaves the choice to the defaults.
    if (weight > 0) FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    if (italic) FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ITALIC);
    // FcFontMatch expects both substitutions to have been made: first the configuration's rules,
    // which bring in aliases and fallbacks, then the defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const HeldFcPattern match(FcFontMatch(nullptr, pattern.get(), &result));
    std::string family;
    FcChar8* value = nullptr;
    // value points into match, so the name is copied into family before match is released.
    if (match.get() && FcPatternGetString(match.get(), FC_FAMILY, 0, &value) == FcResultMatch && value)
        family = reinterpret_cast<const char*>(value);
    return family;
}

void clipTo(cairo_t* cr, ClipRects clip) {
    // Null rects leave the whole surface open. A list without area is different: the path stays
    // empty, and clipping to it shuts out all drawing.
    if (!clip.rects) return;
    addClipRects(cr, clip.rects, clip.count, nullptr);
    cairo_clip(cr);
}

void showLayout(cairo_t* cr, PangoLayout* pango, const TextStyle& style, double left, double top, double width,
                const CairoFont* font) {
    if (style.background == TextBackground::Opaque) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The white cell starts one font ascent above the baseline, not at the layout's top, which
        // can differ when Pango takes glyphs from another face. With top -1, baseline 15 and
        // ascent 14 it starts at 0.
        cairo_rectangle(cr, left, top + pango_layout_get_baseline(pango) / double(PANGO_SCALE) - font->ascent, width,
                        font->cellHeight);
        cairo_fill(cr);
    }
    // The colour's alpha is overwritten with 0xFF, so a colour given with alpha 0 still draws
    // opaque.
    setSourceArgb(cr, style.argb | 0xFF000000u);
    cairo_move_to(cr, left, top);
    pango_cairo_show_layout(cr, pango);
}

void destroyFont(CairoFont* font) {
    if (!font) return;
    pango_font_description_free(font->description);
    delete font;
}

}  // namespace

CairoText::CairoText(WorkerPool& workers) : pool(workers) {
    // Unbounded, so that no outline is left out for lying outside it.
    scratch = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
    // One part for one helper. If the pool has no threads, the job waits and ready() runs it on
    // the calling thread. The job holds this, so the object must not go before it is finished.
    starting = pool.start(1, [this](size_t) { start(); }, 1);
}

CairoText::~CairoText() {
    // The setup job writes the members released below, so it has to be over first; this also holds
    // when no text was ever drawn.
    ready();
    destroyFont(stockFont);
    cairo_surface_destroy(scratch);
    g_object_unref(context);
    g_object_unref(fontMap);
}

void CairoText::start() {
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
    const FontRequest stock{u"sans-serif", stockFontHeight, 0, false, 0.0, FontQuality::Default};
    // The private overload is called because the public one begins with ready(), which would wait
    // for the very job this runs in. It also keeps the stock font out of liveFonts.
    stockFont = makeFont(stock, nullptr);
}

// The first call helps with or waits for the setup, and later ones return at once. starting is
// tested and cleared without a lock, so calls on one object must not overlap.
void CairoText::ready() {
    if (!starting) return;
    pool.finish(*starting);
    starting.reset();
}

bool CairoText::familyInstalled(const std::string& name) {
    ready();
    if (name.empty()) return false;
    const HeldFcPattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    const HeldFcObjectSet objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    // FcFontList only lists installed fonts that fit the pattern, whereas FcFontMatch would come
    // back with a substitute for an unknown name.
    const HeldFcFontSet found(FcFontList(nullptr, pattern.get(), objects.get()));
    return found.get() && found.get()->nfont > 0;
}

std::optional<std::string> CairoText::familyDrawnFor(const std::string& name) {
    if (familyInstalled(name)) return std::nullopt;
    return matchedFamily(name, 0, false);
}

CairoFont* CairoText::makeFont(const FontRequest& request) {
    ready();
    // sameFace looks before the new font joins the list. The caller holds the result until it
    // passes it to releaseFont.
    CairoFont* font = makeFont(request, sameFace(request));
    liveFonts.push_back(font);
    return font;
}

void CairoText::releaseFont(CairoFont* font) {
    // Taken off the list before it is deleted, or sameFace could hand out a dangling pointer. Null
    // is harmless: nothing is found and destroyFont returns.
    liveFonts.erase(std::remove(liveFonts.begin(), liveFonts.end(), font), liveFonts.end());
    destroyFont(font);
}

std::u16string CairoText::matchedFaceName(const CairoFont* font) {
    ready();
    return utf16Repaired(fontOr(font)->face.matchedFamily.c_str(), nullptr);
}

// A live font of the same family, weight and style: the dial's twelve
// numerals differ only in their turn, and the face they are matched to and
// its metrics are looked up once for all of them.
const CairoFont* CairoText::sameFace(const FontRequest& request) const {
    // Height and angle are left out of the comparison because FontFace holds only a name and
    // values per em, which fit every size and turn.
    const std::string family = utf8FromUtf16(request.family, -1);
    for (const CairoFont* font : liveFonts)
        if (font->family == family && font->weight == request.weight && font->italic == request.italic) return font;
    return nullptr;
}

// The face fontconfig matches for a font asked for (what Pango draws with),
// and its metrics from Pango, measured through description.
FontFace CairoText::resolveFace(const std::string& family, int weight, bool italic,
                                PangoFontDescription* description) {
    FontFace face;
    face.matchedFamily = matchedFamily(family, weight, italic);
    constexpr double probeEm = 1000;
    // The description is left at this probe size, so makeFont has to set the real one afterwards.
    pango_font_description_set_absolute_size(description, probeEm * PANGO_SCALE);
    const HeldPangoFont probe(pango_context_load_font(context, description));
    // Without a loadable font the face keeps its default metrics, 0.9 and 0.25, and makeFont can
    // still compute a size.
    if (!probe.get()) return face;
    const HeldFontMetrics metrics(pango_font_get_metrics(probe.get(), nullptr));
    // Pango units become pixels, then a share of the em: an ascent of 905 pixels at the probe size
    // gives 0.905.
    const double a = pango_font_metrics_get_ascent(metrics.get()) / double(PANGO_SCALE) / probeEm;
    const double d = pango_font_metrics_get_descent(metrics.get()) / double(PANGO_SCALE) / probeEm;
    // makeFont divides by the sum of the two, so values that would make it zero or negative are
    // not taken over.
    if (a > 0 && a + d > 0) {
        face.ascentPerEm = a;
        face.descentPerEm = d;
    }
    return face;
}

// The face's match and metrics are like's when given, else looked up.
CairoFont* CairoText::makeFont(const FontRequest& request, const CairoFont* like) {
    auto* font = new CairoFont;
    font->family = utf8FromUtf16(request.family, -1);
    font->weight = request.weight;
    font->italic = request.italic;
    // A positive height is the cell, a negative one the em (GDI's rule); 0
    // asks for the default size.
    const int height = request.pixelHeight == 0 ? stockFontHeight : request.pixelHeight;
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font->family.empty() ? "sans-serif" : font->family.c_str());
    if (request.weight > 0) pango_font_description_set_weight(description, static_cast<PangoWeight>(request.weight));
    if (request.italic) pango_font_description_set_style(description, PANGO_STYLE_ITALIC);
    // Family, weight and style must be in the description by now, since resolveFace loads the font
    // through it to measure.
    font->face = like ? like->face : resolveFace(font->family, request.weight, request.italic, description);
    const double ascentPerEm = font->face.ascentPerEm, descentPerEm = font->face.descentPerEm;
    // With metrics 0.9 and 0.25, a height of 23 gives an em of 20, a cell of 23 and an ascent of
    // 18. A height of -20 asks for the em of 20 itself and comes to the same cell and ascent.
    const double em = height > 0 ? height / (ascentPerEm + descentPerEm) : -height;
    font->cellHeight = height > 0 ? height : static_cast<int>(std::lround(em * (ascentPerEm + descentPerEm)));
    font->ascent = em * ascentPerEm;
    pango_font_description_set_absolute_size(description, em * PANGO_SCALE);
    // The font owns the description from here on; destroyFont frees it.
    font->description = description;
    // The request turns counter-clockwise; Cairo turns clockwise on a
    // screen whose y grows downward.
    font->turnRadians = -request.angleDegrees * pi / 180.0;
    return font;
}

// The caller owns the returned layout. Pango copies the description and the text into it, so
// neither has to outlive this call.
PangoLayout* CairoText::textLayout(const CairoFont* font, const std::string& utf8) {
    PangoLayout* pango = pango_layout_new(context);
    pango_layout_set_font_description(pango, font->description);
    pango_layout_set_text(pango, utf8.c_str(), static_cast<int>(utf8.size()));
    return pango;
}

void CairoText::textOut(cairo_surface_t* image, const CairoFont* font, const TextStyle& style, TextAnchor anchor,
                        int x, int y, const char* text, int length) {
    ready();
    font = fontOr(font);
    const HeldLayout layout(textLayout(font, utf8FromLatin1(text, length)));
    PangoLayout* pango = layout.get();
    PangoRectangle logical;
    pango_layout_get_extents(pango, nullptr, &logical);
    const double width = logical.width / double(PANGO_SCALE);
    const double baseline = pango_layout_get_baseline(pango) / double(PANGO_SCALE);
    // The anchor is on the text's own baseline direction: the text turns
    // about it.
    double left = 0, top = 0;
    if (anchor == TextAnchor::BaselineCenter) {
        // Half the advance width goes to each side of the anchor: a text 30 wide with logical.x 0
        // starts at -15. The top is raised by the baseline, so the baseline passes through the
        // anchor.
        left = -logical.x / double(PANGO_SCALE) - width / 2;
        top = -baseline;
    } else {
        // Puts the top of the font's cell, rather than of Pango's layout, at the anchor: the
        // baseline ends up exactly one ascent below it.
        top = font->ascent - baseline;
    }
    const HeldCairo drawn(cairo_create(image));
    cairo_t* cr = drawn.get();
    // Clipped before the translation and the turn, because the clip rectangles are in surface
    // pixels and must not turn with the text.
    clipTo(cr, style.clip);
    cairo_translate(cr, x, y);
    // Turning after the move makes (x, y) the centre of the turn.
    cairo_rotate(cr, font->turnRadians);
    showLayout(cr, pango, style, left, top, width, font);
}

void CairoText::drawText(cairo_surface_t* image, const CairoFont* font, const TextStyle& style, IntRect band,
                         const char* text, int length) {
    const std::string utf8 = utf8FromLatin1(text, length);
    // Tested before ready(), so an empty text does not wait for the font setup.
    if (utf8.empty()) return;
    ready();
    font = fontOr(font);
    const HeldLayout layout(textLayout(font, utf8));
    PangoLayout* pango = layout.get();
    PangoRectangle logical;
    pango_layout_get_extents(pango, nullptr, &logical);
    const double width = logical.width / double(PANGO_SCALE);
    const double baseline = pango_layout_get_baseline(pango) / double(PANGO_SCALE);
    // One line flush right, its cell centred in the band as DT_VCENTER does
    // it (in whole pixels).
    const int cellTop = band.y + (band.height - font->cellHeight) / 2;
    // The text's right edge meets the band's: a band from 10, 100 wide, and a text of 30 give a
    // left of 80. Above, a cell of 23 in a band 30 high starts 3 below its top; one taller than
    // the band starts above it and is cut by the clip.
    const double left = band.x + band.width - width - logical.x / double(PANGO_SCALE);
    const double top = cellTop + font->ascent - baseline;
    const HeldCairo drawn(cairo_create(image));
    cairo_t* cr = drawn.get();
    clipTo(cr, style.clip);
    // A second clip narrows the first, so only pixels inside both the style's rectangles and the
    // band can change.
    cairo_rectangle(cr, band.x, band.y, band.width, band.height);
    cairo_clip(cr);
    showLayout(cr, pango, style, left, top, width, font);
}

cairo_path_t* CairoText::outline(const std::string& family, const char16_t* text, int length, float emSize,
                                 IntRect layout, TextAlignment align, TextAlignment lineAlign) {
    ready();
    const std::string utf8 = utf8FromUtf16(text, length);
    if (utf8.empty()) return nullptr;
    const HeldLayout held(pango_layout_new(context));
    PangoLayout* pango = held.get();
    const HeldDescription description(pango_font_description_new());
    pango_font_description_set_family(description.get(), family.c_str());
    pango_font_description_set_absolute_size(description.get(), emSize * PANGO_SCALE);
    pango_layout_set_font_description(pango, description.get());
    // An em of 48 gives a margin of 8 on each side, so a box 200 wide leaves 184 for the lines.
    const double margin = emSize / 6.0;
    const double width = layout.width - 2 * margin;
    // A box too narrow for its margins leaves the layout without a width, and the text is then not
    // wrapped.
    if (width > 0) {
        pango_layout_set_width(pango, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(pango, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(pango, align == TextAlignment::Center ? PANGO_ALIGN_CENTER
                                      : align == TextAlignment::Far  ? PANGO_ALIGN_RIGHT
                                                                     : PANGO_ALIGN_LEFT);
    pango_layout_set_text(pango, utf8.c_str(), static_cast<int>(utf8.size()));
    PangoRectangle logical;
    pango_layout_get_extents(pango, nullptr, &logical);
    const double textHeight = logical.height / double(PANGO_SCALE);
    double top = layout.y;
    // A text 60 high in a box of 100 moves down by 20. One taller than the box gets a negative
    // shift and sticks out above and below.
    if (lineAlign == TextAlignment::Center) top += (layout.height - textHeight) / 2;
    if (lineAlign == TextAlignment::Far) top += layout.height - textHeight;

    const HeldCairo drawn(cairo_create(scratch));
    // The current point becomes the layout's top left corner, which puts the path in the
    // coordinates of the box.
    cairo_move_to(drawn.get(), layout.x + margin, top);
    pango_cairo_layout_path(drawn.get(), pango);
    // The copy does not depend on the context it came from. The caller owns it and frees it with
    // cairo_path_destroy.
    return cairo_copy_path(drawn.get());
}
