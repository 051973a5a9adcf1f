#include "cairo/band_fills_cairo.h"

#include <algorithm>

#include "cairo/holders_cairo.h"

namespace {

// A picture's fills are shared among threads from this many rows of pixels
// on, each band at least this high: below it a thread costs more than it
// saves.
constexpr int bandRowsAtLeast = 128;
// The held fills of a picture run in bands this many rows high (the last
// one higher), handed to the threads one by one, so that a thread given
// the narrow top of a disc takes another.
constexpr int heldBandRows = 64;
// A copy only from this many pixels a band on: a small window's frame,
// copied whole at every tick, stays on the calling thread.
constexpr int copyBandPixelsAtLeast = 1 << 20;

// A band of whole rows of a picture, top included, bottom not.
struct RowBand {
    int top;
    int bottom;
};

// A Cairo surface of its own over the same pixels, for one thread.
cairo_surface_t* aliasOf(cairo_surface_t* image) {
    return cairo_image_surface_create_for_data(cairo_image_surface_get_data(image), CAIRO_FORMAT_RGB24,
                                               cairo_image_surface_get_width(image),
                                               cairo_image_surface_get_height(image),
                                               cairo_image_surface_get_stride(image));
}

}  // namespace

// A picture's held fills on their way to its pixels, in the order they
// were asked for, each band taking every fill in turn.
struct FillRun {
    cairo_surface_t* image = nullptr;
    int width = 0;
    std::vector<HeldFill> fills;
    std::vector<RowBand> bands;
    std::shared_ptr<WorkerPool::Job> job;

    void fillBand(size_t i) const {
        const HeldSurface alias(aliasOf(image));
        const HeldCairo own(cairo_create(alias.get()));
        cairo_t* cr = own.get();
        cairo_rectangle(cr, 0, bands[i].top, width, bands[i].bottom - bands[i].top);
        cairo_clip(cr);
        for (const HeldFill& fill : fills) {
            cairo_save(cr);
            setFillState(cr, fill.state);
            cairo_set_operator(cr, fill.op);
            cairo_new_path(cr);
            fill.shape(cr);
            cairo_restore(cr);
        }
    }
};

PictureFills::PictureFills() = default;
PictureFills::~PictureFills() = default;

HeldFill heldFill(cairo_t* cr, std::function<void(cairo_t*)> shape) {
    return HeldFill{fillStateOf(cr), cairo_get_operator(cr), std::move(shape)};
}

bool BandFills::worthSharing(int rows) const { return std::min(threads, rows / bandRowsAtLeast) > 1; }

void BandFills::start(cairo_surface_t* image, PictureFills& fills, int helpers) {
    if (!image || fills.held.empty() || fills.run) return;
    auto run = std::make_unique<FillRun>();
    run->image = image;
    run->width = cairo_image_surface_get_width(image);
    run->fills.swap(fills.held);
    const int height = cairo_image_surface_get_height(image);
    for (int top = 0; top < height;) {
        const int bottom = height - top < 2 * heldBandRows ? height : top + heldBandRows;
        run->bands.push_back(RowBand{top, bottom});
        top = bottom;
    }
    cairo_surface_flush(image);
    const FillRun* r = run.get();
    run->job = pool.start(run->bands.size(), [r](size_t i) { r->fillBand(i); }, helpers);
    fills.run = std::move(run);
}

void BandFills::finish(cairo_surface_t* image, PictureFills& fills) {
    if (!fills.run) return;
    pool.finish(*fills.run->job);
    fills.run.reset();
    cairo_surface_mark_dirty(image);
}

void BandFills::run(cairo_surface_t* image, PictureFills& fills) {
    finish(image, fills);
    start(image, fills, fills.threads - 1);
    finish(image, fills);
}

// The rows in as many bands as there are threads, each at least
// copyBandPixelsAtLeast pixels (and bandRowsAtLeast rows) large; one band
// when there would be fewer than two.
void BandFills::copy(cairo_surface_t* target, cairo_surface_t* source, int width, int height) {
    const int rowsAtLeast = std::max(bandRowsAtLeast, copyBandPixelsAtLeast / width);
    const int rows = std::min(height, cairo_image_surface_get_height(target));
    const int count = std::min(threads, rows / rowsAtLeast);
    if (count <= 1) {
        const HeldCairo own(cairo_create(target));
        cairo_t* cr = own.get();
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_fill(cr);
        return;
    }
    cairo_surface_flush(source);
    cairo_surface_flush(target);
    const auto copyBand = [&](size_t i) {
        const int top = rows * static_cast<int>(i) / count, bottom = rows * (static_cast<int>(i) + 1) / count;
        const HeldSurface to(aliasOf(target));
        const HeldSurface from(aliasOf(source));
        const HeldCairo own(cairo_create(to.get()));
        cairo_t* cr = own.get();
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, from.get(), 0, 0);
        cairo_rectangle(cr, 0, top, width, bottom - top);
        cairo_fill(cr);
    };
    pool.finish(*pool.start(static_cast<size_t>(count), copyBand, count - 1));
    cairo_surface_mark_dirty(target);
}
