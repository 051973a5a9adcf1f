// The drawing layer over GDI and the GDI+ flat API, and the count of the
// drawing objects it has made and released (GetGuiResources cannot show a
// leak under Wine, so the layer counts for itself).
#pragma once

#include <windows.h>

#include "render/canvas.h"

struct DrawingObjectCounts {
    long long gdiplusCreated;   // graphics, brushes, pens, paths, families, formats
    long long gdiplusReleased;
    long long fontsCreated;     // GDI fonts
    long long fontsReleased;
};

DrawingObjectCounts drawingObjectCounts();

inline CanvasSurface* canvasSurface(HDC dc) { return reinterpret_cast<CanvasSurface*>(dc); }
inline HDC surfaceDC(CanvasSurface* surface) { return reinterpret_cast<HDC>(surface); }

// The process's one drawing layer; it holds no state but the counters.
Canvas& gdiplusCanvas();
