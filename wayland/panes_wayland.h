// The Wayland host's panes: a surface with a clock each (an output's
// overlay layer surface or full-screen window, or the one window of
// --window), its role, its size and scale as the compositor configures
// them, its two shm buffers, and the layout of the clocks over the panes.
#pragma once

#include <wayland-client.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "core/picture/frame_time.h"
#include "wayland/handles_wayland.h"
#include "wayland/shm_buffer_wayland.h"

struct WaylandSaver;
struct Output;

// One clock a pane shows (paneClocks): the saver state's clock of this
// index, whose pixel (0, 0) lies at the origin in the pane's buffer
// (above and left of it for the clock of an output this one lies inside
// or overlaps from below or the right), drawn but for its overlaid parts,
// which another of the pane's clocks shows.
struct PanePart {
    size_t clock = 0;
    int originX = 0;
    int originY = 0;
};

struct Pane {
    WaylandSaver* saver = nullptr;
    Output* output = nullptr;  // null for --window
    // The protocol objects end in the reverse of their order: the frame
    // callback, the surface's extensions and roles (the role before the
    // xdg_surface under it), the buffers, the surface last.
    Held<wl_surface> surface;
    std::unique_ptr<ShmBuffer> buffers[2];
    Held<xdg_surface> xdgSurface;
    Held<xdg_toplevel> toplevel;
    Held<zwlr_layer_surface_v1> layer;
    Held<wp_fractional_scale_v1> fractional;
    Held<wp_viewport> viewport;
    Held<wl_callback> frameCallback;
    bool configured = false;
    int logicalWidth = 0;  // the size the compositor configured, in its logical pixels
    int logicalHeight = 0;
    int pendingWidth = 0;  // an xdg configure's size, until its xdg_surface configure
    int pendingHeight = 0;
    int scale120 = 0;    // the preferred fractional scale in 120ths; 0 when none is offered
    // --window: the outputs it is shown on, and the largest of their scales,
    // which it keeps while it is on none.
    std::vector<Output*> entered;
    int enteredScale = 1;
    int bufferWidth = 0;
    int bufferHeight = 0;
    // The buffer attached last: it holds the whole of the frame the screen
    // shows, which a buffer that missed part of it copies from. Null until
    // a frame of the present layout is attached.
    ShmBuffer* lastAttached = nullptr;
    bool paintWanted = false;  // a tick came while the compositor was not ready for a frame
    // Its clocks, as laid out last: its own alone, nearly always.
    std::vector<PanePart> parts;
};

// A surface for the output (null: the one window), with its role; its
// clock comes with the next layout.
void addPane(WaylandSaver& saver, Output* output);
void removePane(WaylandSaver& saver, Pane* pane);
size_t indexOf(const WaylandSaver& saver, const Pane* pane);
// --window is drawn at the largest scale of the outputs it is shown on.
// An output changes its scale without a new enter: each change of the
// outputs or of their scales comes here.
void followScale(Pane& pane);
// Every pane's clocks made again at their sizes in its pixels (its own, or
// those of the outputs it lies inside or overlaps), the caption of minute
// 7 on the first output's (or on the window's), and every picture
// repainted.
void layOut(WaylandSaver& saver);

// Brings the pane's picture to the clock's time (the tick's, or read now
// when tickTime is null). Waits for the compositor's frame callback, or a
// released buffer, when it is not ready for another frame; that paint
// reads the clock when it comes.
void paintPane(WaylandSaver& saver, Pane& pane, const ClockTime* tickTime = nullptr);
void paintAll(WaylandSaver& saver, const ClockTime* tickTime = nullptr);
