// The Wayland host's connection: the registry and the globals it binds,
// and the compositor's outputs, each with its mode, scale and (through
// xdg-output) its place in the compositor's layout.
#pragma once

#include <wayland-client.h>

#include <cstdint>

#include "core/saver/screen_layout.h"
#include "wayland/handles_wayland.h"

struct WaylandSaver;

struct Output {
    WaylandSaver* saver = nullptr;
    Held<wl_output> output;
    uint32_t globalName = 0;  // the registry's, for its removal
    int scale = 1;
    int modeWidth = 0;  // its current mode, for a full-screen window the compositor leaves unsized
    int modeHeight = 0;
    bool announced = false;  // its first done came: scale and mode are known
    // Where it lies in the compositor's layout, in logical pixels, as
    // xdg-output tells: placed once both its position and its size came.
    // Released before its wl_output.
    Held<zxdg_output_v1> xdgOutput;
    ScreenRect logical{};
    bool positioned = false;
    bool sized = false;
};

// Binds the compositor's globals to the saver as the registry announces
// them, and follows the outputs and seats that come and go.
void listenToRegistry(WaylandSaver& saver);

Output* outputOf(WaylandSaver& saver, wl_output* output);

// The connection failed: a protocol error of the saver's own, or the
// compositor gone. One line on stderr; gives the exit code.
int connectionLost(wl_display* display);
