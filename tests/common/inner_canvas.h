// A drawing layer that the recording canvas also hands every call to, when
// the build has one: the native build has none, the linux build the Cairo
// layer. So the platform-free tests of the dial, the hands and the frame
// cycle run their recorded checks while a real layer draws the same calls,
// and each recording ends by checking that the layer released all it made.
#pragma once

#include <memory>

#include "core/canvas.h"

// Null when the build has no layer to run under the recording.
std::unique_ptr<Canvas> makeInnerCanvas();
// Fails the running test when the layer still holds objects it made.
void expectInnerCanvasReleased(Canvas& inner);
// A picture for a surface handle that a test made up (it passes numbers
// as surfaces to the drawing code without creating them); the layer's
// pictures are small, since the tests look at the calls, not the pixels.
constexpr int madeUpSurfaceSize = 64;
