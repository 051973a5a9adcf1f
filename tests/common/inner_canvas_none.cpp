// The native build records only.
#include "common/inner_canvas.h"

std::unique_ptr<Canvas> makeInnerCanvas() { return nullptr; }
void expectInnerCanvasReleased(Canvas&) {}
