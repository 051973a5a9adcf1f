// How the X11 host sends the frame of a clock shown as it is: the plan's
// region a stripe at a time, each stripe composed in the part buffer over
// its bounds (each item drawn once per stripe) and its rectangles sent from
// there, with no picture of the whole frame; where another clock's monitor
// overlaps the clock's, nothing of it is sent. The host, the equivalence
// test of the bands and the bench all send through here.
#pragma once

#include <X11/Xlib.h>
#include <cairo.h>

#include "cairo/cairo_canvas_cairo.h"
#include "core/picture/frame_cycle.h"
#include "core/saver/saver_state.h"
#include "x11/part_buffer_x11.h"

// Where the parts go: with the buffer's own sending (SharedMemory,
// PutImage) to the drawable; for a buffer of plain memory (a window of
// another format), through Cairo onto the surface.
struct PartTarget {
    Drawable drawable = 0;
    GC gc = nullptr;
    cairo_surface_t* surface = nullptr;
};

// The clock's frame over plan.region, placed at the clock's place in the
// target, its shown parts only (shownParts). The rectangles wait for the buffer's next send (sendQueuedParts), or go at
// once through Cairo. False when a stripe found no room even in the empty
// buffer (one that has no memory): the frame did not reach the screen
// whole, and what of it did is not the frame's.
bool sendFrameParts(CairoCanvas& canvas, PartBuffer& parts, const PartTarget& target, ClockView& clock,
                    const FramePlan& plan);
// Sends every part that waits, and makes the buffer free for placing.
void sendQueuedParts(PartBuffer& parts, const PartTarget& target);
