#include "cairo/fps_overlay_cairo.h"

#include <pango/pangocairo.h>

#include "cairo/surfaces_cairo.h"

namespace {

constexpr int cornerMargin = 10;  // xscreensaver's distance from the left and bottom edges
constexpr int boxPadding = 4;

// The font's size for two lines: the width of twelve "m"s (xscreensaver's
// room for "Load: 100.0%") and the height of two lines.
struct OverlayFont {
    PangoFontDescription* description = nullptr;
    int em = 0;
    int lineHeight = 0;
};

const OverlayFont& overlayFont() {
    static OverlayFont font = [] {
        OverlayFont f;
        f.description = pango_font_description_from_string("monospace bold 18");
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* cr = cairo_create(scratch);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_font_description(layout, f.description);
        pango_layout_set_text(layout, "m", -1);
        pango_layout_get_pixel_size(layout, &f.em, &f.lineHeight);
        g_object_unref(layout);
        cairo_destroy(cr);
        cairo_surface_destroy(scratch);
        return f;
    }();
    return font;
}

}  // namespace

IntRect fpsOverlayBox(int targetWidth, int targetHeight) {
    (void)targetWidth;
    const OverlayFont& font = overlayFont();
    const int width = 12 * font.em + 2 * boxPadding;
    const int height = 2 * font.lineHeight + 2 * boxPadding;
    return IntRect{cornerMargin - boxPadding, targetHeight - cornerMargin + boxPadding - height, width, height};
}

void drawFpsOverlay(cairo_surface_t* target, int targetWidth, int targetHeight, const std::string& text) {
    const IntRect box = fpsOverlayBox(targetWidth, targetHeight);
    cairo_t* cr = cairo_create(target);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(layout, overlayFont().description);
    pango_layout_set_text(layout, text.c_str(), -1);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, box.x + boxPadding, box.y + boxPadding);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    drawnOnto(target, box);
}
