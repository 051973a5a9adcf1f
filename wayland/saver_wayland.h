// The Wayland host's saver: a clock on every output of the compositor (an
// overlay layer surface each, or a full-screen window each where there is
// no layer shell), or one resizable window; the tick aimed just after
// every whole second, or every whole minute without a second hand; the
// input that ends a screen saver.
#pragma once

#include <wayland-client.h>

#include "core/cli/hack_options.h"
#include "core/picture/frame_cycle.h"

enum class WaylandTarget {
    EveryOutput,  // the screen saver: a clock per output, ended by input
    Window,       // one ordinary window, resizable, ended by q, Escape or its close
};

// Runs the saver on an open connection until it ends; gives the exit code:
// 0 when input, the window's close or signalFd (SIGTERM, SIGINT) ended it;
// 1 when the compositor went away or lacks what the saver needs (one line
// on stderr). signalFd is polled beside the connection; -1 for none.
int runWaylandSaver(wl_display* display, WaylandTarget target, const SaverSettings& settings,
                    const FrameServices& services, int signalFd);
