/*
 * Blends discs and line outlines into an RGB24 image from stored coverage bytes, one run per row.
 * A fill looks its shape up by geometry and fill state; a shape that is missing but went to Cairo
 * in the previous frame is scan-converted and stored. The clip is then checked as a whole before
 * the image's memory is written, so a refusal leaves the picture untouched and the caller must
 * draw the shape. What is stored depends on startFrame being called between frames, as it ages
 * both the stored shapes and the lists of candidates.
 */
#include "cairo/kept_coverage_cairo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cairo/holders_cairo.h"
#include "cairo/outlines_cairo.h"
#include "core/picture/damage.h"

namespace {

// A minute's shapes: the hour and minute hands' strokes, the cap and the
// cap's shadow.
constexpr size_t keptShapesAtMost = 12;
// The kept runs together, at most; a shape's runs hold about its area.
constexpr size_t keptBytesAtMost = 1 << 20;
// The coverage is made this many bytes at a time (a cut across the rows
// gives the same coverage).
constexpr size_t scratchBytesAtMost = 1 << 16;

// Cairo's blend of an opaque colour by a coverage (its image compositor's
// fill of opaque spans): two channels at a time, rounded from 0x7F.
inline uint32_t cairoMul2(uint32_t x, uint32_t a) {
    // Each channel has a 16-bit lane, and 255 * 255 + 127 still fits, so nothing carries into its
    // neighbour. Adding the high byte and shifting divides by 255. The rounding constant matters:
    // a product of 128 gives 0 here but 1 with the 0x80 of pixmanMul2, so the two are not
    // interchangeable.
    const uint32_t t = (x & 0x00FF00FFu) * a + 0x007F007Fu;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}
// Two channels added, each at most 255.
inline uint32_t add2(uint32_t x, uint32_t y) {
    uint32_t t = x + y;
    // A carry in a lane turns 0x100 into 0xFF, which sets all the low bits; without one the 0x100
    // is masked away. So 200 + 100 = 0x12C ends as 255.
    t |= 0x01000100u - ((t >> 8) & 0x00FF00FFu);
    return t & 0x00FF00FFu;
}
// Both products are rounded on their own before the saturating sum, as one combined rounding could
// differ by a shade.
inline uint32_t cairoLerp(uint32_t source, uint32_t a, uint32_t dest) {
    const uint32_t na = 255 - a;
    return add2(cairoMul2(source, a), cairoMul2(dest, na)) |
           add2(cairoMul2(source >> 8, a), cairoMul2(dest >> 8, na)) << 8;
}
// pixman's, through which Cairo composites a translucent colour: rounded
// from 0x80, then OVER. Only a black's premultiplied colour is known
// without Cairo's own conversion of it (every channel 0).
inline uint32_t pixmanMul2(uint32_t x, uint32_t a) {
    const uint32_t t = (x & 0x00FF00FFu) * a + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}
inline uint32_t pixmanMul(uint32_t x, uint32_t a) { return pixmanMul2(x, a) | pixmanMul2(x >> 8, a) << 8; }
inline uint32_t pixmanOver(uint32_t source, uint32_t dest) {
    // The source must already be premultiplied. Black at alpha 128 over a channel of 200 leaves
    // 200 * 127 / 255, rounded to 100.
    const uint32_t d = pixmanMul(dest, 255 - (source >> 24));
    return add2(source & 0x00FF00FFu, d & 0x00FF00FFu) | add2((source >> 8) & 0x00FF00FFu, (d >> 8) & 0x00FF00FFu) << 8;
}

// Colour is left out, so one coverage serves any colour fill accepts. The comparison is exact: the
// smallest move makes another shape.
bool sameLine(const LineStroke& a, const LineStroke& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.width == b.width &&
           a.startCap == b.startCap && a.endCap == b.endCap;
}

bool sameShape(const CoverageShape& a, const CoverageShape& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == CoverageShape::Kind::Line) return sameLine(a.line, b.line);
    return a.box.x == b.box.x && a.box.y == b.box.y && a.box.width == b.box.width && a.box.height == b.box.height;
}

// Every pixel the shape may cover, in the picture's pixels: its outline's
// box moved by the matrix (at most a pixel), and a pixel of margin.
IntRect shapeArea(const CoverageShape& shape, const cairo_matrix_t& m) {
    // Only the matrix's translation is applied, which is enough because fill refuses any other
    // kind. A disc with x 10 and width 20, moved by 0.5, spans 10.5 to 30.5 and gets columns 9 to
    // 31.
    double left, top, right, bottom;
    if (shape.kind == CoverageShape::Kind::Disc) {
        left = shape.box.x;
        top = shape.box.y;
        right = shape.box.x + shape.box.width;
        bottom = shape.box.y + shape.box.height;
    } else {
        const LineStroke& l = shape.line;
        const double h = strokeWidth(l.width) / 2;
        left = std::min(l.x1, l.x2) - h;
        top = std::min(l.y1, l.y2) - h;
        right = std::max(l.x1, l.x2) + h;
        bottom = std::max(l.y1, l.y2) + h;
    }
    const int x = static_cast<int>(std::floor(left + m.x0)) - 1, y = static_cast<int>(std::floor(top + m.y0)) - 1;
    return IntRect{x, y, static_cast<int>(std::ceil(right + m.x0)) + 1 - x,
                   static_cast<int>(std::ceil(bottom + m.y0)) + 1 - y};
}

// A row's first and last byte that is not 0 (width when none is), eight
// at a time: most of a slanting hand's box is empty.
int firstCovered(const unsigned char* bytes, int width) {
    int x = 0;
    // The word loop stops at the start of the first word that is not 0, and the byte loop then
    // finds the place in it, or goes through a tail shorter than 8 bytes.
    for (uint64_t word = 0; x + 8 <= width; x += 8) {
        std::memcpy(&word, bytes + x, 8);
        if (word) break;
    }
    while (x < width && !bytes[x]) ++x;
    return x;
}
// Gives -1 for an empty row, so make asks only after firstCovered has found something.
int lastCovered(const unsigned char* bytes, int width) {
    int x = width;
    for (uint64_t word = 0; x >= 8; x -= 8) {
        std::memcpy(&word, bytes + x - 8, 8);
        if (word) break;
    }
    while (x > 0 && !bytes[x - 1]) --x;
    return x - 1;
}

void addShapePath(cairo_t* cr, const CoverageShape& shape) {
    if (shape.kind == CoverageShape::Kind::Disc) {
        ellipsePath(cr, shape.box.x, shape.box.y, shape.box.width, shape.box.height);
    } else {
        const LineStroke& l = shape.line;
        lineOutline(cr, l.x1, l.y1, l.x2, l.y2, strokeWidth(l.width), l.startCap, l.endCap);
    }
}

}  // namespace

size_t KeptCoverage::keptBytes() const {
    size_t bytes = 0;
    for (const Kept& k : kept) bytes += k.bytes.size() + k.rows.size() * sizeof(Row);
    return bytes;
}

void KeptCoverage::startFrame() {
    // Marks are read before they are cleared, and the lists swapped before the new one is emptied.
    // A shape first filled in frame 1 is thus a candidate in frame 2, is stored at its first fill
    // there, and stays until a whole frame passes without it.
    kept.erase(std::remove_if(kept.begin(), kept.end(), [](const Kept& k) { return !k.usedThisFrame; }), kept.end());
    for (Kept& k : kept) k.usedThisFrame = false;
    filledBefore.swap(filledNow);
    filledNow.clear();
}

bool KeptCoverage::make(const Key& key, Kept& made) {
    made.key = key;
    made.usedThisFrame = false;
    made.area = shapeArea(key.shape, key.state.matrix);
    const IntRect& a = made.area;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, a.width);
    // With a stride of 400 a band has 65536 / 400 = 163 rows. A row wider than the whole scratch
    // gives 0, and the shape is refused.
    const int bandRows = static_cast<int>(std::min<size_t>(a.height, scratchBytesAtMost / stride));
    if (bandRows < 1) return false;
    scratch.resize(static_cast<size_t>(stride) * bandRows);
    // Rows start with a count of 0, so those without coverage can be skipped below.
    made.rows.assign(a.height, Row{a.x, 0, 0});
    for (int top = 0; top < a.height; top += bandRows) {
        const int rows = std::min(bandRows, a.height - top);
        // The scratch still holds the previous band, and Cairo would composite over it.
        std::memset(scratch.data(), 0, static_cast<size_t>(stride) * rows);
        {
            const HeldSurface band(
                cairo_image_surface_create_for_data(scratch.data(), CAIRO_FORMAT_A8, a.width, rows, stride));
            // Puts the band's first row at a.y + top, so the same path serves every band.
            cairo_surface_set_device_offset(band.get(), -a.x, -(a.y + top));
            const HeldCairo drawn(cairo_create(band.get()));
            cairo_t* m = drawn.get();
            setFillState(m, key.state);
            addShapePath(m, key.shape);
            // The source is a new context's default, opaque black, so the bytes written to the A8
            // surface are the coverage itself.
            cairo_fill(m);
            cairo_surface_flush(band.get());
        }
        for (int r = 0; r < rows; ++r) {
            const unsigned char* bytes = scratch.data() + static_cast<size_t>(r) * stride;
            const int first = firstCovered(bytes, a.width);
            if (first == a.width) continue;
            const int last = lastCovered(bytes, a.width);
            // The offset is an index, taken before the run is appended, because bytes may
            // reallocate as it grows.
            made.rows[top + r] = Row{a.x + first, last - first + 1, made.bytes.size()};
            made.bytes.insert(made.bytes.end(), bytes + first, bytes + last + 1);
        }
    }
    return true;
}

bool KeptCoverage::fill(cairo_t* cr, const std::vector<IntRect>& clip, const CoverageShape& shape, uint32_t argb) {
    const uint32_t alpha = argb >> 24;
    if (alpha == 0 || (alpha != 0xFF && (argb & 0xFFFFFFu) != 0)) return false;
    const Key key{shape, fillStateOf(cr)};
    const cairo_matrix_t& m = key.state.matrix;
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || std::fabs(m.x0) > 1 || std::fabs(m.y0) > 1) return false;
    if (shape.kind == CoverageShape::Kind::Disc && (shape.box.width <= 0 || shape.box.height <= 0)) return false;
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_RGB24)
        return false;
    const auto same = [&](const Key& k) {
        return sameShape(k.shape, key.shape) && sameFillState(k.state, key.state);
    };
    auto found = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return same(k.key); });
    if (found == kept.end()) {
        const bool before = std::any_of(filledBefore.begin(), filledBefore.end(), same);
        Kept made;
        // The order matters: make is costly and runs only once the cheaper tests pass, while the
        // byte limit needs its result. A shape turned down goes into filledNow once, however many
        // stripes draw it, and so is tried again next frame.
        if (!before || kept.size() >= keptShapesAtMost || !make(key, made) ||
            keptBytes() + made.bytes.size() > keptBytesAtMost) {
            if (!std::any_of(filledNow.begin(), filledNow.end(), same)) filledNow.push_back(key);
            return false;
        }
        kept.push_back(std::move(made));
        found = kept.end() - 1;
    }
    Kept& k = *found;
    // Marked before the clip is checked, so a shape cut by one clip remains stored for the others.
    k.usedThisFrame = true;
    const IntRect& area = k.area;
    // Each rectangle of the clip holds the coverage of its rows, a pixel
    // from its sides, or none of it.
    for (const IntRect& c : clip) {
        const int top = std::max(c.y, area.y), bottom = std::min(c.y + c.height, area.y + area.height);
        // These start values keep first above last when no row in this rectangle has coverage.
        int first = area.x + area.width, last = area.x - 1;
        for (int y = top; y < bottom; ++y) {
            const Row& row = k.rows[y - area.y];
            if (!row.count) continue;
            first = std::min(first, row.first);
            last = std::max(last, row.first + row.count - 1);
        }
        if (first > last) continue;
        // For coverage in columns 10 to 20, a rectangle covering 9 to 21 holds it with a pixel to
        // spare; one starting at 22 or later is clear of it, but one starting at 21 is too close.
        const bool inside = first > c.x && last < c.x + c.width - 1;
        const bool apart = last < c.x - 1 || first > c.x + c.width;
        if (!inside && !apart) return false;
    }
    // Cairo needs its pending drawing finished before the memory is touched, and to be told
    // afterwards what changed.
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    if (!data) return false;
    const int stride = cairo_image_surface_get_stride(target);
    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    // The picture's pixel (0, 0) in the coordinates of the picture it is part of.
    const int originX = static_cast<int>(-offsetX), originY = static_cast<int>(-offsetY);
    const IntRect picture{originX, originY, cairo_image_surface_get_width(target),
                          cairo_image_surface_get_height(target)};
    const uint32_t opaque = 0xFF000000u | argb;
    const uint32_t translucent = alpha << 24;  // a black's colour premultiplied
    for (const IntRect& c : clip) {
        const IntRect part = intersectRect(intersectRect(c, area), picture);
        if (isEmptyRect(part)) continue;
        for (int y = part.y; y < part.y + part.height; ++y) {
            const Row& row = k.rows[y - area.y];
            const int from = std::max(part.x, row.first), to = std::min(part.x + part.width, row.first + row.count);
            if (from >= to) continue;
            auto* pixels = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y - originY) * stride);
            const unsigned char* coverage = k.bytes.data() + row.offset;
            for (int x = from; x < to; ++x) {
                const uint32_t a = coverage[x - row.first];
                uint32_t& pixel = pixels[x - originX];
                // A run may have uncovered pixels between its ends; they keep their colour.
                if (!a) continue;
                if (alpha == 0xFF)
                    pixel = a == 0xFF ? opaque : cairoLerp(opaque, a, pixel);
                else
                    pixel = pixmanOver(a == 0xFF ? translucent : pixmanMul(translucent, a), pixel);
            }
        }
        // The rectangle stays in the larger picture's coordinates, since Cairo applies the device
        // offset itself.
        cairo_surface_mark_dirty_rectangle(target, part.x, part.y, part.width, part.height);
    }
    return true;
}
