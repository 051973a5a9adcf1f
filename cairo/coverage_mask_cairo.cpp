#include "cairo/coverage_mask_cairo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cairo/holders_cairo.h"
#include "cairo/outlines_cairo.h"
#include "core/picture/damage.h"

namespace {

// At most this many bytes of mask, a stripe's worth.
constexpr size_t coverageBytesAtMost = 1 << 18;

}  // namespace

bool CoverageMask::fillStroke(cairo_t* cr, const std::vector<IntRect>& clip, IntRect area, const LineStroke& line) {
    const uint32_t alpha = line.argb >> 24;
    if (alpha == 0 || alpha == 0xFF) return false;
    // Every pixel the outline may touch: each cap stays within half the
    // width of its end point; the graphics' half-pixel shift and a pixel
    // of margin.
    const double h = strokeWidth(line.width) / 2;
    IntRect r{static_cast<int>(std::floor(std::min(line.x1, line.x2) - h)) - 1,
              static_cast<int>(std::floor(std::min(line.y1, line.y2) - h)) - 1, 0, 0};
    r.width = static_cast<int>(std::ceil(std::max(line.x1, line.x2) + h)) + 2 - r.x;
    r.height = static_cast<int>(std::ceil(std::max(line.y1, line.y2) + h)) + 2 - r.y;
    IntRect within{0, 0, 0, 0};
    for (const IntRect& c : clip) within = unionRect(within, c);
    r = intersectRect(intersectRect(r, within), area);
    if (isEmptyRect(r)) return true;  // nothing of it inside the clip
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, r.width);
    const size_t bytes = static_cast<size_t>(stride) * r.height;
    if (bytes > coverageBytesAtMost) return false;
    if (coverage.size() < bytes) coverage.resize(bytes);
    std::memset(coverage.data(), 0, bytes);
    const HeldSurface mask(
        cairo_image_surface_create_for_data(coverage.data(), CAIRO_FORMAT_A8, r.width, r.height, stride));
    cairo_surface_set_device_offset(mask.get(), -r.x, -r.y);
    {
        const HeldCairo drawn(cairo_create(mask.get()));
        cairo_t* m = drawn.get();
        for (const IntRect& c : clip) cairo_rectangle(m, c.x, c.y, c.width, c.height);
        cairo_clip(m);
        setFillState(m, fillStateOf(cr));
        lineOutline(m, line.x1, line.y1, line.x2, line.y2, strokeWidth(line.width), line.startCap,
                    line.endCap);
        cairo_set_fill_rule(m, CAIRO_FILL_RULE_WINDING);
        cairo_fill(m);
    }
    cairo_surface_flush(mask.get());
    cairo_surface_set_device_offset(mask.get(), 0, 0);

    cairo_save(cr);
    cairo_identity_matrix(cr);
    // The mask is empty outside the clip; without it the composite is one
    // call into pixman rather than one a rectangle of the clip.
    cairo_reset_clip(cr);
    setSourceArgb(cr, line.argb);
    cairo_mask_surface(cr, mask.get(), r.x, r.y);
    cairo_restore(cr);
    return true;
}
