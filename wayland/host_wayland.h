// The Wayland host's saver, which its parts share: the globals bound from
// the registry, the outputs, seats and panes, the saver state with the
// panes' clocks, and the tick's timer. The pictures are released first (in the
// destructor), then the panes, outputs and seats, then the globals, the
// registry last: the members end in the reverse of their order.
#pragma once

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <ctime>
#include <memory>
#include <vector>

#include "core/saver/host_driver.h"
#include "core/saver/saver_state.h"
#include "posix/clock_posix.h"
#include "wayland/handles_wayland.h"
#include "wayland/input_wayland.h"
#include "wayland/outputs_wayland.h"
#include "wayland/panes_wayland.h"
#include "wayland/saver_wayland.h"

struct WaylandSaver {
    WaylandSaver() = default;
    WaylandSaver(const WaylandSaver&) = delete;
    WaylandSaver& operator=(const WaylandSaver&) = delete;
    ~WaylandSaver();

    wl_display* display = nullptr;  // the caller's
    Held<wl_registry> registry;
    Held<wl_compositor> compositor;
    Held<wl_shm> shm;
    Held<xdg_wm_base> wmBase;
    Held<zwlr_layer_shell_v1> layerShell;
    Held<wp_viewporter> viewporter;
    Held<wp_fractional_scale_manager_v1> fractionalScale;
    Held<zxdg_output_manager_v1> xdgOutputs;  // null: the outputs' places are not known
    Held<xkb_context> xkb;                    // for the seats' keymaps, in --window
    std::vector<std::unique_ptr<Seat>> seats;  // every seat the compositor offers
    std::vector<std::unique_ptr<Output>> outputs;  // in the order the compositor announced them
    std::vector<std::unique_ptr<Pane>> panes;      // each with its clocks of state.clocks (Pane::parts)
    WaylandTarget target = WaylandTarget::EveryOutput;
    bool started = false;  // the globals are known and the panes may be made
    SaverSettings settings{};
    SaverState state;
    bool layoutWanted = false;
    SaverEnd end;
    timespec nextTick{};
    // The timer's kind: it sleeps to the minute without a second hand
    // while the run watches the wall clock (WallClockWatch).
    TickTimer tickTimer = pollTickTimer;
    int32_t armedDelayMs = 0;  // the driver's, for its timer's kind
};

inline InputRole inputRole(const WaylandSaver& saver) {
    return saver.target == WaylandTarget::EveryOutput ? InputRole::EndsOnInput : InputRole::OwnWindow;
}

inline bool inputCloses(const WaylandSaver& saver) { return inputRole(saver) == InputRole::EndsOnInput; }

// The input ends the saver where the driver's rule says so.
inline void take(WaylandSaver& saver, PointerWatch& pointer, const SaverInput& input) {
    if (inputEnds(inputRole(saver), pointer, input)) endSaver(saver.end, 0);
}
