/*
 * Keeps the saver's picture of the compositor current through libwayland listeners. Registry
 * events bind the globals into the saver and create or drop Output records; each output's own
 * events then fill in its mode, scale and logical rectangle. Handlers mostly record values and set
 * layoutWanted, and the poll loop does the layout afterwards, so several events in one batch cost
 * one layout. Listeners hold raw pointers to the saver and to heap-held Outputs, which must stay
 * at their addresses while events are dispatched.
 */
#include "wayland/outputs_wayland.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "wayland/host_wayland.h"

namespace {

// --- outputs -------------------------------------------------------------------

void onGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {}

// An output may list several modes; those without the current flag are passed over.
void onMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    Output& output = *static_cast<Output*>(data);
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    output.modeWidth = width;
    output.modeHeight = height;
}

// Before the first done no pane belongs to this output, so no layout is asked for. The new scale
// is stored before followScale runs, because that reads it: a window shown on outputs of scale 1
// and 2 is drawn at 2.
void onScale(void* data, wl_output*, int32_t factor) {
    Output& output = *static_cast<Output*>(data);
    if (factor < 1) factor = 1;
    if (factor != output.scale && output.announced) output.saver->layoutWanted = true;
    output.scale = factor;
    for (auto& pane : output.saver->panes) followScale(*pane);
}

// The output's first description is complete: in the saver it gets its
// clock.
void onOutputDone(void* data, wl_output*) {
    Output& output = *static_cast<Output*>(data);
    if (output.announced) return;
    output.announced = true;
    // Outputs announced before the saver has started are skipped here, since run adds their panes
    // itself; this covers the ones plugged in later.
    if (output.saver->started && output.saver->target == WaylandTarget::EveryOutput) addPane(*output.saver, &output);
}

void onOutputName(void*, wl_output*, const char*) {}
void onOutputDescription(void*, wl_output*, const char*) {}

// The entries follow the protocol's event order. The empty handlers are needed because libwayland
// aborts on an event whose entry is null.
const wl_output_listener outputListener = {onGeometry, onMode, onOutputDone, onScale, onOutputName,
                                           onOutputDescription};

void onLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    Output& output = *static_cast<Output*>(data);
    // The first report counts even when it is 0, 0 and so equals the default; without the flag
    // such an output would never be positioned. Later repeats are dropped, sparing a full layout.
    if (output.positioned && x == output.logical.x && y == output.logical.y) return;
    output.logical.x = x;
    output.logical.y = y;
    output.positioned = true;
    output.saver->layoutWanted = true;
}

void onLogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
    Output& output = *static_cast<Output*>(data);
    if (output.sized && width == output.logical.width && height == output.logical.height) return;
    output.logical.width = width;
    output.logical.height = height;
    output.sized = true;
    output.saver->layoutWanted = true;
}

void onXdgOutputDone(void*, zxdg_output_v1*) {}
void onXdgOutputName(void*, zxdg_output_v1*, const char*) {}
void onXdgOutputDescription(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener xdgOutputListener = {onLogicalPosition, onLogicalSize, onXdgOutputDone,
                                                   onXdgOutputName, onXdgOutputDescription};

void placeOutput(WaylandSaver& saver, Output& output) {
    // The manager and the outputs may be announced in either order, so both branches of onGlobal
    // call this, and whichever comes second makes the object, once.
    if (!saver.xdgOutputs || output.xdgOutput) return;
    output.xdgOutput.reset(zxdg_output_manager_v1_get_xdg_output(saver.xdgOutputs, output.output));
    zxdg_output_v1_add_listener(output.xdgOutput, &xdgOutputListener, &output);
}

// Pointers to the Output go first: its pane, then its entries in the panes' entered lists, and
// only then the Output itself. A name that matches no output changes nothing.
void removeOutput(WaylandSaver& saver, uint32_t globalName) {
    for (size_t i = 0; i < saver.outputs.size(); ++i) {
        Output* output = saver.outputs[i].get();
        if (output->globalName != globalName) continue;
        for (auto& pane : saver.panes)
            if (pane->output == output) {
                removePane(saver, pane.get());
                // removePane has erased from the vector being walked, so the loop cannot go on.
                break;
            }
        for (auto& pane : saver.panes) {
            pane->entered.erase(std::remove(pane->entered.begin(), pane->entered.end(), output), pane->entered.end());
            // A pane left on no output keeps its last scale.
            followScale(*pane);
        }
        saver.outputs.erase(saver.outputs.begin() + static_cast<long>(i));
        return;
    }
}

// A compositor may treat a client that leaves pings unanswered as hung.
void onPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }

const xdg_wm_base_listener wmBaseListener = {onPing};

// --- the registry ----------------------------------------------------------------

template <typename T>
T* bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered, uint32_t wanted) {
    // The lower version wins: offered 3 and wanted 4 binds 3, offered 6 and wanted 4 binds 4.
    // Asking for more than is offered is a protocol error, and more than is wanted could bring
    // events the listeners have no entry for.
    return static_cast<T*>(wl_registry_bind(registry, name, interface, offered < wanted ? offered : wanted));
}

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    WaylandSaver& saver = *static_cast<WaylandSaver*>(data);
    const std::string which = interface;
    if (which == wl_compositor_interface.name) {
        saver.compositor.reset(bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4));
    } else if (which == wl_shm_interface.name) {
        saver.shm.reset(bind<wl_shm>(registry, name, &wl_shm_interface, version, 1));
    } else if (which == wl_seat_interface.name) {
        addSeat(saver, name, bind<wl_seat>(registry, name, &wl_seat_interface, version, 5));
    } else if (which == zwlr_layer_shell_v1_interface.name) {
        saver.layerShell.reset(bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 4));
    } else if (which == xdg_wm_base_interface.name) {
        saver.wmBase.reset(bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2));
        xdg_wm_base_add_listener(saver.wmBase, &wmBaseListener, &saver);
    } else if (which == wp_viewporter_interface.name) {
        saver.viewporter.reset(bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1));
    } else if (which == wp_fractional_scale_manager_v1_interface.name) {
        saver.fractionalScale.reset(bind<wp_fractional_scale_manager_v1>(
            registry, name, &wp_fractional_scale_manager_v1_interface, version, 1));
    } else if (which == wl_output_interface.name) {
        auto output = std::make_unique<Output>();
        output->saver = &saver;
        output->globalName = name;
        output->output.reset(bind<wl_output>(registry, name, &wl_output_interface, version, 4));
        // The pointer stays good after the move into saver.outputs, which moves the unique_ptr and
        // not the Output.
        wl_output_add_listener(output->output, &outputListener, output.get());
        placeOutput(saver, *output);
        saver.outputs.push_back(std::move(output));
    } else if (which == zxdg_output_manager_v1_interface.name) {
        saver.xdgOutputs.reset(
            bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 3));
        for (auto& output : saver.outputs) placeOutput(saver, *output);
    }
}

// The event carries only a name, not its kind, so outputs and seats are both tried.
void onGlobalRemove(void* data, wl_registry*, uint32_t name) {
    WaylandSaver& saver = *static_cast<WaylandSaver*>(data);
    removeOutput(saver, name);
    removeSeat(saver, name);
}

const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

}  // namespace

// Needs saver.display set. No handler runs until events are dispatched: run's first roundtrip
// brings the globals, its second the events of the outputs bound during the first.
void listenToRegistry(WaylandSaver& saver) {
    saver.registry.reset(wl_display_get_registry(saver.display));
    wl_registry_add_listener(saver.registry, &registryListener, &saver);
}

// Null when the saver holds no such output, which onSurfaceEnter checks for.
Output* outputOf(WaylandSaver& saver, wl_output* output) {
    for (auto& o : saver.outputs)
        if (o->output == output) return o.get();
    return nullptr;
}

int connectionLost(wl_display* display) {
    const int error = wl_display_get_error(display);
    // Protocol error details exist only when the display's error is EPROTO; the interface can
    // still be null then, hence the fallback text.
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        uint32_t id = 0;
        const uint32_t code = wl_display_get_protocol_error(display, &interface, &id);
        std::fprintf(stderr, "orlivane-wayland: the compositor ended the connection (protocol error %u on %s)\n",
                     code, interface ? interface->name : "an unknown object");
    } else {
        std::fputs("orlivane-wayland: lost the connection to the Wayland compositor\n", stderr);
    }
    return 1;
}
