// The large fills and copies of the Cairo layer's pictures, shared among
// the threads of the layer's pool in bands of whole rows. A fill of a
// large picture is held back, and so is every drawing after it, until
// something else needs the pixels: then they run together, band by band,
// every fill in turn over one band, whose pixels stay in the core's cache
// meanwhile. Each band is a Cairo surface of its own over the same pixels,
// clipped to the band. Cairo works a fill out row by row from the shape's
// edges (its coverage, and the runs of pixels it composites, which a
// gradient's values depend on), and a clip whose sides run along the
// picture's rows and sides changes neither in any row it keeps: each band
// holds the pixels the fills give the whole picture, whichever thread
// fills it.
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <vector>

#include "cairo/outlines_cairo.h"
#include "cairo/worker_pool_cairo.h"

// A fill held back: the graphics' state when it was asked for, and the
// shape, which sets its path and source and fills.
struct HeldFill {
    FillState state;
    cairo_operator_t op;
    std::function<void(cairo_t*)> shape;
};

// The shape with cr's state now.
HeldFill heldFill(cairo_t* cr, std::function<void(cairo_t*)> shape);

struct FillRun;

// A picture's fills not yet on its pixels.
struct PictureFills {
    PictureFills();
    ~PictureFills();
    PictureFills(const PictureFills&) = delete;
    PictureFills& operator=(const PictureFills&) = delete;

    int threads = 1;              // how many share them; 1: nothing is held
    std::vector<HeldFill> held;   // not started, in order
    std::unique_ptr<FillRun> run;  // started before: they come before held
};

class BandFills {
public:
    // threads: how many threads share a large picture's work.
    BandFills(WorkerPool& workers, int sharing) : pool(workers), threads(sharing) {}

    // Whether a fill over this many rows of a picture is worth sharing.
    bool worthSharing(int rows) const;
    // The held fills of the picture, started on as many of the pool's
    // threads as helpers (none: they wait for finish).
    void start(cairo_surface_t* image, PictureFills& fills, int helpers);
    // Those started before done, the calling thread taking bands too.
    void finish(cairo_surface_t* image, PictureFills& fills);
    // Every fill of the picture on its pixels, now.
    void run(cairo_surface_t* image, PictureFills& fills);
    // Whole-image copy from (0, 0) of width by height pixels, in bands
    // when the target is large, else at once.
    void copy(cairo_surface_t* target, cairo_surface_t* source, int width, int height);

private:
    WorkerPool& pool;
    const int threads;
};
