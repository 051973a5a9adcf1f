// The drawing layer over Cairo, with Pango and fontconfig for the text: the
// second binding of canvas.h beside the GDI+ one, for the native X11 host.
// It follows GDI+'s and GDI's semantics wherever the picture depends on them
// (pixel centres on whole coordinates, caps that reach half the pen width
// past a line's end, gradients repeated beyond their two points, fonts asked
// for by their cell height, a turned font turning text about its anchor).
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <string>

#include "core/canvas.h"
#include "core/cli/hack_options.h"

// A picture of this layer is a Cairo image surface in the X server's usual
// 24-bit format (CAIRO_FORMAT_RGB24); null for a null surface.
cairo_surface_t* cairoImageOf(CanvasSurface* surface);

// Objects this layer has made and not yet released: pictures, graphics,
// brushes, pens, paths, families, formats and fonts.
struct CairoObjectCounts {
    long long created;
    long long released;
};

class CairoCanvas : public Canvas {
public:
    // What this canvas has made and released so far.
    virtual CairoObjectCounts objectCounts() const = 0;
    // A picture over an image surface the caller made (over memory of its
    // own), standing for part of a larger one: its pixel (0, 0) is the
    // larger one's (originX, originY), and everything drawn or copied into
    // it is placed in the larger one's coordinates. Holds a reference to
    // the image until deleteSurface.
    virtual CanvasSurface* surfaceOver(cairo_surface_t* image, int originX, int originY) = 0;
    // Nothing when an installed font has this family name; else the family
    // fontconfig draws in its place, as the numerals get it (empty when
    // there is no font at all).
    virtual std::optional<std::string> familyDrawnFor(const char16_t* family) = 0;
    // A frame's drawing begins (a tick's, in all its stripes): the shapes
    // the frames before drew alike keep their coverage for it, the others
    // let it go (KeptCoverage). Without it nothing is kept.
    virtual void startFrame() = 0;
    // The bytes of the coverage kept.
    virtual size_t keptCoverageBytes() const = 0;
};

// fillThreads: how many threads share the fills and copies of a large
// picture, each filling its own bands of rows (1: the calling thread alone;
// 0: one per core, at most maxFillThreads). The pixels are the same either
// way. The canvas starts that many threads once and keeps them.
constexpr int maxFillThreads = 8;
// coverageMasks: a stroke or a disc into a clipped picture is blended
// through its coverage, kept while the same shape comes again (the same
// hands in every stripe of a tick and every tick of a minute), or a
// translucent stroke through a mask made for it, rather than filled
// straight in, which costs Cairo far more (false: straight in). The pixels
// are the same either way.
std::unique_ptr<CairoCanvas> makeCairoCanvas(int fillThreads = 0, bool coverageMasks = true);
// The one warning the hosts give for a font the options name when no
// installed font has that name (missingFontWarning, naming the family drawn
// instead); empty when the font is installed or none was named.
std::string missingFontWarningFor(const HackOptions& options);
// The process's drawing layer. Its fonts start up on one of its threads
// from the first call on, while the pictures are made and drawn; the first
// operation with text waits for them.
CairoCanvas& cairoCanvas();
