// The linux build runs the platform-free drawing tests over the Cairo
// layer as well.
#include <gtest/gtest.h>

#include "common/inner_canvas.h"
#include "cairo/cairo_canvas_cairo.h"

std::unique_ptr<Canvas> makeInnerCanvas() { return makeCairoCanvas(); }

void expectInnerCanvasReleased(Canvas& inner) {
    const CairoObjectCounts counts = static_cast<CairoCanvas&>(inner).objectCounts();
    EXPECT_EQ(counts.created, counts.released) << "the Cairo layer holds objects it made";
}
