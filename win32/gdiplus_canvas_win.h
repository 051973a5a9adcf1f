// The drawing layer over GDI and the GDI+ flat API, and the count of the
// drawing objects it has made and released (GetGuiResources cannot show a
// leak under Wine, so the layer counts for itself).
#pragma once

#include <windows.h>

#include <memory>

#include "win32/scoped_gdi_win.h"
#include "core/canvas.h"

struct DrawingObjectCounts {
    long long gdiplusCreated;   // graphics, brushes, pens, paths, families, formats
    long long gdiplusReleased;
    long long fontsCreated;     // GDI fonts
    long long fontsReleased;
};

DrawingObjectCounts drawingObjectCounts();

// A picture of this layer is a memory bitmap; its device context is where
// GDI and GDI+ draw. A null surface has no device context.
inline CanvasSurface* canvasSurface(MemoryBitmap* picture) { return reinterpret_cast<CanvasSurface*>(picture); }
inline HDC surfaceDC(CanvasSurface* surface) {
    return surface ? reinterpret_cast<MemoryBitmap*>(surface)->dc : nullptr;
}

// The font a picture's device context holds between the texts drawn there,
// never drawn with itself: the system font at a quality that keeps Wine's
// X11 driver from asking the desktop's anti-aliasing setting each time the
// context is restored. Made once, for the process's life.
HFONT pictureFont();

// The process's drawing layer: its pictures are compatible with the screen.
Canvas& gdiplusCanvas();
// One whose pictures are compatible with the given device context instead.
std::unique_ptr<Canvas> gdiplusCanvasFor(HDC reference);
