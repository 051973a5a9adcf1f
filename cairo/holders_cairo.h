// What the files of the Cairo layer share: tiny holders that release a
// Cairo, Pango or fontconfig handle on every path, the ARGB colours in
// Cairo's terms, and pi. Where the order of releases matters (a drawing
// context before the surface it draws on), declare the holders in that
// order reversed.
#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pango.h>

#include <cstdint>

constexpr double pi = 3.14159265358979323846;

template <typename T, void (*release)(T*)>
class Held {
public:
    explicit Held(T* handle) : held(handle) {}
    ~Held() {
        if (held) release(held);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* get() const { return held; }

private:
    T* held;
};

inline void unrefLayout(PangoLayout* layout) { g_object_unref(layout); }
inline void unrefFont(PangoFont* font) { g_object_unref(font); }

using HeldCairo = Held<cairo_t, cairo_destroy>;
using HeldSurface = Held<cairo_surface_t, cairo_surface_destroy>;
using HeldPattern = Held<cairo_pattern_t, cairo_pattern_destroy>;
using HeldLayout = Held<PangoLayout, unrefLayout>;
using HeldPangoFont = Held<PangoFont, unrefFont>;
using HeldFontMetrics = Held<PangoFontMetrics, pango_font_metrics_unref>;
using HeldDescription = Held<PangoFontDescription, pango_font_description_free>;
using HeldFcPattern = Held<FcPattern, FcPatternDestroy>;
using HeldFcObjectSet = Held<FcObjectSet, FcObjectSetDestroy>;
using HeldFcFontSet = Held<FcFontSet, FcFontSetDestroy>;

inline void setSourceArgb(cairo_t* cr, uint32_t argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          ((argb >> 24) & 0xFF) / 255.0);
}

inline void addStop(cairo_pattern_t* pattern, double offset, uint32_t argb) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                                      (argb & 0xFF) / 255.0, ((argb >> 24) & 0xFF) / 255.0);
}
