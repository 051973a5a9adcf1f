#include "wayland/saver_wayland.h"

#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "cairo/cairo_canvas_cairo.h"
#include "cairo/surfaces_cairo.h"
#include "core/picture/damage.h"
#include "core/saver/host_driver.h"
#include "core/saver/saver_state.h"
#include "core/saver/screen_layout.h"
#include "core/tick/tick_plan.h"
#include "posix/clock_posix.h"
#include "posix/tick_loop_posix.h"
#include "wayland/protocols_wayland.h"
#include "wayland/shm_buffer_wayland.h"

namespace {

// A window of its own starts at the size the X11 host gives its own.

struct WaylandSaver;
struct Seat;

struct Output {
    WaylandSaver* saver = nullptr;
    wl_output* output = nullptr;
    uint32_t globalName = 0;  // the registry's, for its removal
    int scale = 1;
    int modeWidth = 0;  // its current mode, for a full-screen window the compositor leaves unsized
    int modeHeight = 0;
    bool announced = false;  // its first done came: scale and mode are known
    // Where it lies in the compositor's layout, in logical pixels, as
    // xdg-output tells: placed once both its position and its size came.
    zxdg_output_v1* xdgOutput = nullptr;
    ScreenRect logical{};
    bool positioned = false;
    bool sized = false;
};

// One surface with a clock: an output's layer surface or full-screen
// window, or the one window of --window. Its clock is the saver state's
// clock of the same index.
struct Pane {
    WaylandSaver* saver = nullptr;
    Output* output = nullptr;  // null for --window
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    wp_fractional_scale_v1* fractional = nullptr;
    wp_viewport* viewport = nullptr;
    wl_callback* frameCallback = nullptr;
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
    std::unique_ptr<ShmBuffer> buffers[2];
    // The buffer attached last: it holds the whole of the frame the screen
    // shows, which a buffer that missed part of it copies from. Null until
    // a frame of the present layout is attached.
    ShmBuffer* lastAttached = nullptr;
    bool paintWanted = false;  // a tick came while the compositor was not ready for a frame
    // Where the clock's pixel (0, 0) lies in the buffer: above and left of
    // it for an output that mirrors part of a larger one, whose clock it
    // shows at that one's place.
    int originX = 0;
    int originY = 0;
};

struct WaylandSaver {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wp_viewporter* viewporter = nullptr;
    wp_fractional_scale_manager_v1* fractionalScale = nullptr;
    zxdg_output_manager_v1* xdgOutputs = nullptr;  // null: the outputs' places are not known
    xkb_context* xkb = nullptr;  // for the seats' keymaps, in --window
    std::vector<std::unique_ptr<Seat>> seats;  // every seat the compositor offers
    WaylandTarget target = WaylandTarget::EveryOutput;
    bool started = false;  // the globals are known and the panes may be made
    std::vector<std::unique_ptr<Output>> outputs;  // in the order the compositor announced them
    std::vector<std::unique_ptr<Pane>> panes;      // state.clocks[i] is panes[i]'s clock
    SaverSettings settings{};
    SaverState state;
    bool layoutWanted = false;
    SaverEnd end;
    timespec nextTick{};
    int32_t armedDelayMs = 0;  // the driver's, for its timer's kind
};

InputRole inputRole(const WaylandSaver& saver) {
    return saver.target == WaylandTarget::EveryOutput ? InputRole::EndsOnInput : InputRole::OwnWindow;
}

bool inputCloses(const WaylandSaver& saver) { return inputRole(saver) == InputRole::EndsOnInput; }

void end(WaylandSaver& saver, int exitCode) { endSaver(saver.end, exitCode); }

void take(WaylandSaver& saver, PointerWatch& pointer, const SaverInput& input) {
    if (inputEnds(inputRole(saver), pointer, input)) end(saver, 0);
}

// --- the tick ------------------------------------------------------------------

// The frame of one clock for `time`, composed straight into the buffer to
// be attached, where it changes against what the screen shows: the bands of
// rectangles the changed items cross, as the X11 host composes them. The
// buffer is first brought up to the frame the screen shows, where it missed
// it, by copies from the buffer attached last; with none attached since the
// layout it gets the whole frame. No whole frame is kept besides the
// buffers, except for a picture shown reduced, which is composed whole (its
// plan's region) and reduced into the buffer. Gives the plan and the
// rectangles that differ from the frame the screen shows, in the buffer's
// pixels: none when nothing changed, or when nothing could be composed
// (the screen keeps what it shows, and a later tick sends the change).
struct FrameChange {
    FramePlan plan;
    bool composed = false;
    std::vector<IntRect> rects;
};

FrameChange drawFrameChange(Pane& pane, ShmBuffer& buffer, ClockView& clock, const SaverSettings& settings,
                            const FrameServices& services, const ClockTime& time) {
    ClockSurfaces& surfaces = clock.surfaces;
    const bool source = pane.lastAttached && pane.lastAttached != &buffer;
    FrameChange change;
    change.plan = planFrame(surfaces, settings, services, time, clock.caption, !buffer.missed.empty() && !source);
    const FramePlan& plan = change.plan;
    if (plan.region.rects.empty()) return change;
    if (reducedForScreen(surfaces)) {
        // Without the memory for its frame the screen keeps what it shows.
        if (!composeFrame(cairoCanvas(), surfaces, plan)) return change;
        presentFrameTo(buffer.image(), surfaces, pane.originX, pane.originY, surfaces.clientWidth,
                       surfaces.clientHeight);
        change.composed = true;
        change.rects = {IntRect{0, 0, buffer.width(), buffer.height()}};
        return change;
    }
    if (source)
        for (const IntRect& part : buffer.missed) presentImagePart(buffer.image(), pane.lastAttached->image(), 0, 0, part);
    CanvasSurface* target = cairoCanvas().surfaceOver(buffer.image(), -pane.originX, -pane.originY);
    change.composed = composeFrame(cairoCanvas(), surfaces, plan, target, plan.region.rects.data(),
                                   static_cast<int>(plan.region.rects.size()));
    cairoCanvas().deleteSurface(target);
    cairo_surface_flush(buffer.image());
    if (!change.composed) return change;
    // The plan's rectangles are the clock's; the buffer holds the part of
    // it that its output mirrors.
    const IntRect whole{0, 0, buffer.width(), buffer.height()};
    for (const IntRect& r : plan.region.rects) {
        const IntRect part = intersectRect(IntRect{r.x + pane.originX, r.y + pane.originY, r.width, r.height}, whole);
        if (!isEmptyRect(part)) change.rects.push_back(part);
    }
    return change;
}

// The next tick, counted on the monotonic clock, which no change of the
// wall clock moves.
void wakeIn(WaylandSaver& saver, int32_t delayMs) { saver.nextTick = monotonicDueIn(delayMs); }

// --- painting ------------------------------------------------------------------

size_t indexOf(const WaylandSaver& saver, const Pane* pane) {
    for (size_t i = 0; i < saver.panes.size(); ++i)
        if (saver.panes[i].get() == pane) return i;
    return saver.panes.size();
}

ShmBuffer* freeBuffer(Pane& pane) {
    for (auto& buffer : pane.buffers)
        if (buffer && !buffer->busy) return buffer.get();
    return nullptr;
}

void onFrameDone(void* data, wl_callback* callback, uint32_t);
const wl_callback_listener frameListener = {onFrameDone};

// Brings the pane's picture to the clock's time (the tick's, or read now
// when tickTime is null): what changed is drawn in the frame, copied into a
// free buffer together with what that buffer missed while the other one was
// shown, and only the change is damaged. The clock's record says so once
// the buffer is attached. Waits for the compositor's frame callback, or a
// released buffer, when it is not ready for another frame; that paint reads
// the clock when it comes.
void paintPane(WaylandSaver& saver, Pane& pane, const ClockTime* tickTime = nullptr) {
    const size_t index = indexOf(saver, &pane);
    if (saver.end.ended || !pane.configured || index >= saver.state.clocks.size()) return;
    if (pane.frameCallback) {
        pane.paintWanted = true;
        return;
    }
    ShmBuffer* buffer = freeBuffer(pane);
    if (!buffer) {
        pane.paintWanted = true;
        return;
    }
    pane.paintWanted = false;
    ClockView& clock = saver.state.clocks[index];
    if (!clock.surfaces.dialSurface) return;
    const ClockTime time = tickTime ? *tickTime : saver.state.services.now();
    const FrameChange drawn = drawFrameChange(pane, *buffer, clock, saver.settings, saver.state.services, time);
    // Nothing changed: the buffer on the screen holds this frame already. A
    // free buffer that missed something is brought up to date with the
    // next change, when it is attached.
    if (drawn.plan.region.rects.empty()) frameSent(clock.surfaces, drawn.plan);
    if (!drawn.composed) return;
    const std::vector<IntRect>& change = drawn.rects;
    buffer->missed.clear();
    for (auto& other : pane.buffers)
        if (other && other.get() != buffer)
            other->miss(change);

    wl_surface_attach(pane.surface, buffer->buffer(), 0, 0);
    buffer->busy = true;
    pane.lastAttached = buffer;
    // The compositor shows the other buffer's picture until now: only the
    // change differs from it.
    if (wl_surface_get_version(pane.surface) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
        for (const IntRect& part : change)
            wl_surface_damage_buffer(pane.surface, part.x, part.y, part.width, part.height);
    } else {
        // A compositor before wl_surface version 4 takes damage in its
        // logical pixels only: the whole surface then.
        wl_surface_damage(pane.surface, 0, 0, INT32_MAX, INT32_MAX);
    }
    pane.frameCallback = wl_surface_frame(pane.surface);
    wl_callback_add_listener(pane.frameCallback, &frameListener, &pane);
    wl_surface_commit(pane.surface);
    frameSent(clock.surfaces, drawn.plan);
}

void onFrameDone(void* data, wl_callback* callback, uint32_t) {
    Pane& pane = *static_cast<Pane*>(data);
    wl_callback_destroy(callback);
    pane.frameCallback = nullptr;
    if (pane.paintWanted) paintPane(*pane.saver, pane);
}

void paintAll(WaylandSaver& saver, const ClockTime* tickTime = nullptr) {
    for (auto& pane : saver.panes) paintPane(saver, *pane, tickTime);
}

// The buffer size of a pane: its logical size at the fractional scale the
// compositor prefers, else at its output's whole scale.
void bufferSize(const Pane& pane, int* width, int* height, int* wholeScale) {
    if (pane.scale120 > 0 && pane.viewport) {
        *width = (pane.logicalWidth * pane.scale120 + 60) / 120;
        *height = (pane.logicalHeight * pane.scale120 + 60) / 120;
        *wholeScale = 1;
        return;
    }
    const int scale = pane.output ? pane.output->scale : pane.enteredScale;
    *wholeScale = scale > 0 ? scale : 1;
    *width = pane.logicalWidth * *wholeScale;
    *height = pane.logicalHeight * *wholeScale;
}

// A length in the pane's logical pixels in its buffer's, as bufferSize
// scales it.
int inBuffer(const Pane& pane, int logical) {
    if (pane.scale120 > 0 && pane.viewport) return (logical * pane.scale120 + 60) / 120;
    const int scale = pane.output ? pane.output->scale : pane.enteredScale;
    return logical * (scale > 0 ? scale : 1);
}

// Outputs that mirror part of a larger one (a smaller mode at the same
// place, as a projector cloning a corner of the screen) show the part of
// that one's clock they cover, as the X11 and Windows hosts show one clock
// across such monitors: each pane whose output lies wholly inside another's
// gets a clock of that one's size in its own pixels, with its caption, put
// where the other's lies. Needs every output's place (xdg-output); without
// it each output shows a clock of its own. Outputs that overlap in part
// keep their own clocks. viewports holds one per pane, at its buffer's
// size, and is changed in place.
void mirrorContainedOutputs(WaylandSaver& saver, std::vector<Viewport>& viewports) {
    if (!saver.xdgOutputs || saver.target != WaylandTarget::EveryOutput || saver.panes.size() < 2) return;
    std::vector<MonitorInfo> monitors;
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (size_t i = 0; i < saver.panes.size(); ++i) {
        const Pane& pane = *saver.panes[i];
        if (!pane.configured || !pane.output || !pane.output->positioned || !pane.output->sized) return;
        const ScreenRect r = pane.output->logical;
        if (r.width <= 0 || r.height <= 0) return;
        // The first output has the caption, as it has without places.
        monitors.push_back(MonitorInfo{r, i == 0});
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    const std::vector<Viewport> layout = layoutViewports(ScreenRect{left, top, right - left, bottom - top}, monitors);
    for (size_t i = 0; i < saver.panes.size(); ++i) {
        const Pane& pane = *saver.panes[i];
        const ScreenRect own{monitors[i].rect.x - left, monitors[i].rect.y - top, monitors[i].rect.width,
                             monitors[i].rect.height};
        // The largest viewport around this output: its own, or the one
        // it mirrors.
        const Viewport* around = nullptr;
        for (const Viewport& v : layout) {
            const bool inside = own.x >= v.rect.x && own.y >= v.rect.y && own.x + own.width <= v.rect.x + v.rect.width &&
                                own.y + own.height <= v.rect.y + v.rect.height;
            if (inside && (!around || int64_t(v.rect.width) * v.rect.height >
                                          int64_t(around->rect.width) * around->rect.height))
                around = &v;
        }
        if (!around) continue;
        viewports[i].caption = around->caption;
        if (around->rect == own) continue;
        viewports[i].rect.width = inBuffer(pane, around->rect.width);
        viewports[i].rect.height = inBuffer(pane, around->rect.height);
        saver.panes[i]->originX = -inBuffer(pane, own.x - around->rect.x);
        saver.panes[i]->originY = -inBuffer(pane, own.y - around->rect.y);
    }
}

// Every pane's clock made again at its size (or at the size of the output
// it mirrors), the caption of minute 7 on the first output's (or on the
// window's), and every picture repainted.
void layOut(WaylandSaver& saver) {
    saver.layoutWanted = false;
    std::vector<Viewport> viewports;
    for (size_t i = 0; i < saver.panes.size(); ++i) {
        Pane& pane = *saver.panes[i];
        int width = 0, height = 0, wholeScale = 1;
        if (pane.configured) bufferSize(pane, &width, &height, &wholeScale);
        if (width != pane.bufferWidth || height != pane.bufferHeight) {
            // A buffer the compositor still holds is released when the new
            // one replaces it; destroying it now is allowed.
            for (auto& buffer : pane.buffers) buffer = ShmBuffer::create(saver.shm, width, height);
            pane.bufferWidth = width;
            pane.bufferHeight = height;
        }
        if (pane.configured) {
            wl_surface_set_buffer_scale(pane.surface, wholeScale);
            if (pane.viewport) wp_viewport_set_destination(pane.viewport, pane.logicalWidth, pane.logicalHeight);
        }
        viewports.push_back(Viewport{ScreenRect{0, 0, width, height}, i == 0});
        pane.originX = 0;
        pane.originY = 0;
    }
    mirrorContainedOutputs(saver, viewports);
    layOutClocks(cairoCanvas(), saver.state, viewports);
    for (auto& pane : saver.panes) {
        pane->lastAttached = nullptr;
        for (auto& buffer : pane->buffers)
            if (buffer) buffer->missed = {IntRect{0, 0, buffer->width(), buffer->height()}};
    }
    paintAll(saver);
}

// --- the panes -----------------------------------------------------------------

void applySize(Pane& pane, int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (!pane.configured || width != pane.logicalWidth || height != pane.logicalHeight) pane.saver->layoutWanted = true;
    pane.logicalWidth = width;
    pane.logicalHeight = height;
    pane.configured = true;
}

void onLayerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
    Pane& pane = *static_cast<Pane*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    applySize(pane, static_cast<int>(width), static_cast<int>(height));
    if (!pane.saver->layoutWanted) paintPane(*pane.saver, pane);
}

void removePane(WaylandSaver& saver, Pane* pane);

// The compositor took the surface away (its output went): the pane goes,
// the saver goes on.
void onLayerClosed(void* data, zwlr_layer_surface_v1*) {
    Pane* pane = static_cast<Pane*>(data);
    removePane(*pane->saver, pane);
}

const zwlr_layer_surface_v1_listener layerListener = {onLayerConfigure, onLayerClosed};

void onToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
    Pane& pane = *static_cast<Pane*>(data);
    pane.pendingWidth = width;
    pane.pendingHeight = height;
}

void onToplevelClose(void* data, xdg_toplevel*) {
    WaylandSaver& saver = *static_cast<Pane*>(data)->saver;
    PointerWatch unused;
    take(saver, unused, SaverInput{SaverInput::Kind::Close});
}

void onToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void onToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}

const xdg_toplevel_listener toplevelListener = {onToplevelConfigure, onToplevelClose, onToplevelBounds,
                                                onToplevelCapabilities};

void onXdgSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
    Pane& pane = *static_cast<Pane*>(data);
    xdg_surface_ack_configure(surface, serial);
    int width = pane.pendingWidth, height = pane.pendingHeight;
    // A size of 0 leaves it to the client: the output's for a full-screen
    // window, the window's own size otherwise.
    if (width <= 0 || height <= 0) {
        if (pane.configured) {
            width = pane.logicalWidth;
            height = pane.logicalHeight;
        } else if (pane.output && pane.output->modeWidth > 0) {
            const int scale = pane.output->scale > 0 ? pane.output->scale : 1;
            width = pane.output->modeWidth / scale;
            height = pane.output->modeHeight / scale;
        } else {
            width = ownWindowWidth;
            height = ownWindowHeight;
        }
    }
    applySize(pane, width, height);
    if (!pane.saver->layoutWanted) paintPane(*pane.saver, pane);
}

const xdg_surface_listener xdgSurfaceListener = {onXdgSurfaceConfigure};

void onPreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale) {
    Pane& pane = *static_cast<Pane*>(data);
    if (static_cast<int>(scale) == pane.scale120) return;
    pane.scale120 = static_cast<int>(scale);
    pane.saver->layoutWanted = true;
}

const wp_fractional_scale_v1_listener fractionalListener = {onPreferredScale};

Output* outputOf(WaylandSaver& saver, wl_output* output) {
    for (auto& o : saver.outputs)
        if (o->output == output) return o.get();
    return nullptr;
}

// --window is drawn at the largest scale of the outputs it is shown on.
// An output changes its scale without a new enter: each change of the
// outputs or of their scales comes here.
void followScale(Pane& pane) {
    if (pane.output || pane.entered.empty()) return;
    int scale = 1;
    for (const Output* o : pane.entered) scale = std::max(scale, o->scale);
    if (scale == pane.enteredScale) return;
    pane.enteredScale = scale;
    pane.saver->layoutWanted = true;
}

void onSurfaceEnter(void* data, wl_surface*, wl_output* output) {
    Pane& pane = *static_cast<Pane*>(data);
    Output* o = outputOf(*pane.saver, output);
    if (!o || pane.output || std::find(pane.entered.begin(), pane.entered.end(), o) != pane.entered.end()) return;
    pane.entered.push_back(o);
    followScale(pane);
}

void onSurfaceLeave(void* data, wl_surface*, wl_output* output) {
    Pane& pane = *static_cast<Pane*>(data);
    pane.entered.erase(std::remove(pane.entered.begin(), pane.entered.end(), outputOf(*pane.saver, output)),
                       pane.entered.end());
    followScale(pane);
}

const wl_surface_listener surfaceListener = {onSurfaceEnter, onSurfaceLeave};

// A surface for the output (null: the one window), with its role.
void addPane(WaylandSaver& saver, Output* output) {
    auto made = std::make_unique<Pane>();
    Pane& pane = *made;
    pane.saver = &saver;
    pane.output = output;
    pane.surface = wl_compositor_create_surface(saver.compositor);
    wl_surface_add_listener(pane.surface, &surfaceListener, &pane);
    if (saver.fractionalScale && saver.viewporter) {
        pane.fractional = wp_fractional_scale_manager_v1_get_fractional_scale(saver.fractionalScale, pane.surface);
        wp_fractional_scale_v1_add_listener(pane.fractional, &fractionalListener, &pane);
        pane.viewport = wp_viewporter_get_viewport(saver.viewporter, pane.surface);
    }
    if (output && saver.layerShell) {
        pane.layer = zwlr_layer_shell_v1_get_layer_surface(saver.layerShell, pane.surface, output->output,
                                                           ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "orlivane");
        zwlr_layer_surface_v1_set_anchor(pane.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_size(pane.layer, 0, 0);
        zwlr_layer_surface_v1_set_exclusive_zone(pane.layer, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(pane.layer,
                                                         ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
        zwlr_layer_surface_v1_add_listener(pane.layer, &layerListener, &pane);
    } else {
        pane.xdgSurface = xdg_wm_base_get_xdg_surface(saver.wmBase, pane.surface);
        xdg_surface_add_listener(pane.xdgSurface, &xdgSurfaceListener, &pane);
        pane.toplevel = xdg_surface_get_toplevel(pane.xdgSurface);
        xdg_toplevel_add_listener(pane.toplevel, &toplevelListener, &pane);
        xdg_toplevel_set_title(pane.toplevel, "Orlivane");
        xdg_toplevel_set_app_id(pane.toplevel, "orlivane");
        if (output) xdg_toplevel_set_fullscreen(pane.toplevel, output->output);
    }
    // The first commit carries no buffer: the compositor answers with the
    // size to draw at.
    wl_surface_commit(pane.surface);
    saver.panes.push_back(std::move(made));
    saver.layoutWanted = true;
}

void destroyPane(Pane& pane) {
    if (pane.frameCallback) wl_callback_destroy(pane.frameCallback);
    if (pane.viewport) wp_viewport_destroy(pane.viewport);
    if (pane.fractional) wp_fractional_scale_v1_destroy(pane.fractional);
    if (pane.layer) zwlr_layer_surface_v1_destroy(pane.layer);
    if (pane.toplevel) xdg_toplevel_destroy(pane.toplevel);
    if (pane.xdgSurface) xdg_surface_destroy(pane.xdgSurface);
    for (auto& buffer : pane.buffers) buffer.reset();
    if (pane.surface) wl_surface_destroy(pane.surface);
}

void removePane(WaylandSaver& saver, Pane* pane) {
    const size_t index = indexOf(saver, pane);
    if (index >= saver.panes.size()) return;
    destroyPane(*pane);
    saver.panes.erase(saver.panes.begin() + static_cast<long>(index));
    saver.layoutWanted = true;
}

// --- outputs -------------------------------------------------------------------

void onGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {}

void onMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    Output& output = *static_cast<Output*>(data);
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    output.modeWidth = width;
    output.modeHeight = height;
}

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
    if (output.saver->started && output.saver->target == WaylandTarget::EveryOutput) addPane(*output.saver, &output);
}

void onLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    Output& output = *static_cast<Output*>(data);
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
    if (!saver.xdgOutputs || output.xdgOutput) return;
    output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(saver.xdgOutputs, output.output);
    zxdg_output_v1_add_listener(output.xdgOutput, &xdgOutputListener, &output);
}

void onOutputName(void*, wl_output*, const char*) {}
void onOutputDescription(void*, wl_output*, const char*) {}

const wl_output_listener outputListener = {onGeometry, onMode, onOutputDone, onScale, onOutputName,
                                           onOutputDescription};

// The compositor is told only from version 3 on.
void releaseOutput(Output& o) {
    if (o.xdgOutput) zxdg_output_v1_destroy(o.xdgOutput);
    wl_output* output = o.output;
    if (wl_output_get_version(output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) wl_output_release(output);
    else wl_output_destroy(output);
}

void removeOutput(WaylandSaver& saver, uint32_t globalName) {
    for (size_t i = 0; i < saver.outputs.size(); ++i) {
        Output* output = saver.outputs[i].get();
        if (output->globalName != globalName) continue;
        for (auto& pane : saver.panes)
            if (pane->output == output) {
                removePane(saver, pane.get());
                break;
            }
        for (auto& pane : saver.panes) {
            pane->entered.erase(std::remove(pane->entered.begin(), pane->entered.end(), output), pane->entered.end());
            followScale(*pane);
        }
        releaseOutput(*output);
        saver.outputs.erase(saver.outputs.begin() + static_cast<long>(i));
        return;
    }
}

// --- input ---------------------------------------------------------------------

// A seat of the compositor's: a keyboard and a pointer of their own, with
// their own focus and their own cursor. Each one's input ends the saver as
// the first one's does, so each keeps its own keymap and its own pointer
// rule; the keyboard and the pointer come and go with its devices. Its
// wl_seat and devices are released with it.
//
// sway 1.7 destroys a seat's objects when it takes the seat away, before
// it says so (the devices' going, then the removal of the global): a
// release request then names an object it no longer knows, and it ends
// the connection for that. So a seat it takes away is only forgotten, and
// a keyboard or pointer that goes is released only after a sync asked for
// then has come back: its seat's removal, if it is being removed, has come
// by that time. (A compositor that keeps the objects of a removed seat, as
// the protocol has it, keeps them until the connection ends.)
struct Seat {
    WaylandSaver* saver = nullptr;
    uint32_t globalName = 0;  // the registry's, for its removal
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    xkb_keymap* keymap = nullptr;  // the keyboard's, read in --window only
    xkb_state* keyState = nullptr;
    wl_pointer* pointer = nullptr;
    PointerWatch watch;  // where this seat's pointer is counted from
    // Devices that went, to be released when `settled` comes back.
    std::vector<wl_keyboard*> goneKeyboards;
    std::vector<wl_pointer*> gonePointers;
    wl_callback* settled = nullptr;
    bool removed = false;  // its global is gone: the compositor is told nothing

    Seat() = default;
    Seat(const Seat&) = delete;
    Seat& operator=(const Seat&) = delete;
    ~Seat();
};

void dropKeymap(Seat& seat) {
    if (seat.keyState) xkb_state_unref(seat.keyState);
    if (seat.keymap) xkb_keymap_unref(seat.keymap);
    seat.keyState = nullptr;
    seat.keymap = nullptr;
}

// The compositor is told (tell) only from version 3 on.
void releaseKeyboard(wl_keyboard* keyboard, bool tell) {
    if (tell && wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) wl_keyboard_release(keyboard);
    else wl_keyboard_destroy(keyboard);
}

void releasePointer(wl_pointer* pointer, bool tell) {
    if (tell && wl_pointer_get_version(pointer) >= WL_POINTER_RELEASE_SINCE_VERSION) wl_pointer_release(pointer);
    else wl_pointer_destroy(pointer);
}

void releaseGoneDevices(Seat& seat) {
    for (wl_keyboard* keyboard : seat.goneKeyboards) releaseKeyboard(keyboard, !seat.removed);
    for (wl_pointer* pointer : seat.gonePointers) releasePointer(pointer, !seat.removed);
    seat.goneKeyboards.clear();
    seat.gonePointers.clear();
}

Seat::~Seat() {
    if (settled) wl_callback_destroy(settled);
    if (keyboard) releaseKeyboard(keyboard, !removed);
    if (pointer) releasePointer(pointer, !removed);
    releaseGoneDevices(*this);
    dropKeymap(*this);
    if (!seat) return;
    if (!removed && wl_seat_get_version(seat) >= WL_SEAT_RELEASE_SINCE_VERSION) wl_seat_release(seat);
    else wl_seat_destroy(seat);
}

// The seat is still there: the devices that went are released.
void onSettled(void* data, wl_callback* callback, uint32_t) {
    Seat& seat = *static_cast<Seat*>(data);
    wl_callback_destroy(callback);
    seat.settled = nullptr;
    releaseGoneDevices(seat);
}

const wl_callback_listener settledListener = {onSettled};

void settleLater(Seat& seat) {
    if (seat.settled) return;
    seat.settled = wl_display_sync(seat.saver->display);
    wl_callback_add_listener(seat.settled, &settledListener, &seat);
}

void onKeymap(void* data, wl_keyboard* keyboard, uint32_t format, int32_t fd, uint32_t size) {
    Seat& seat = *static_cast<Seat*>(data);
    const WaylandSaver& saver = *seat.saver;
    // Only --window reads which key it was (q and Escape close it), and a
    // keyboard that went has no keys.
    if (saver.target == WaylandTarget::Window && keyboard == seat.keyboard &&
        format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && saver.xkb) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            xkb_keymap* keymap = xkb_keymap_new_from_buffer(saver.xkb, static_cast<const char*>(text),
                                                            strnlen(static_cast<const char*>(text), size),
                                                            XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
            munmap(text, size);
            if (keymap) {
                dropKeymap(seat);
                seat.keymap = keymap;
                seat.keyState = xkb_state_new(keymap);
            }
        }
    }
    close(fd);
}

void onKeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void onKeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}

void onKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    Seat& seat = *static_cast<Seat*>(data);
    WaylandSaver& saver = *seat.saver;
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED) return;
    // xkb's key codes are the evdev codes plus 8. Only a window reads its
    // keymap: any key ends the full screen.
    const xkb_keysym_t sym = seat.keyState ? xkb_state_key_get_one_sym(seat.keyState, key + 8) : XKB_KEY_NoSymbol;
    const bool closeKey = sym == XKB_KEY_q || sym == XKB_KEY_Q || sym == XKB_KEY_Escape;
    take(saver, seat.watch, SaverInput{SaverInput::Kind::Key, closeKey});
}

void onModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                 uint32_t group) {
    Seat& seat = *static_cast<Seat*>(data);
    if (seat.keyState) xkb_state_update_mask(seat.keyState, depressed, latched, locked, 0, 0, group);
}

void onRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

const wl_keyboard_listener keyboardListener = {onKeymap, onKeyboardEnter, onKeyboardLeave,
                                               onKey,    onModifiers,     onRepeatInfo};

CursorPoint pointOf(wl_fixed_t x, wl_fixed_t y) { return CursorPoint{wl_fixed_to_int(x), wl_fixed_to_int(y)}; }

// The pointer's place on a surface it enters is where moves are counted
// from: coming onto the saver's surface is no move of the user's.
void onPointerEnter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
    Seat& seat = *static_cast<Seat*>(data);
    watchPointerFrom(seat.watch, pointOf(x, y));
    // No cursor over the clock.
    if (inputCloses(*seat.saver)) wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
}

void onPointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}

// Measured on the motion's own time, the compositor's milliseconds.
void onMotion(void* data, wl_pointer*, uint32_t timeMs, wl_fixed_t x, wl_fixed_t y) {
    Seat& seat = *static_cast<Seat*>(data);
    take(*seat.saver, seat.watch, SaverInput{SaverInput::Kind::Motion, false, 0, pointOf(x, y), timeMs});
}

// The evdev buttons in X's numbers, which the input rule counts in; the
// wheel comes as axis events, and every other button as an extra one.
int buttonNumber(uint32_t button) {
    switch (button) {
    case BTN_LEFT: return 1;
    case BTN_MIDDLE: return 2;
    case BTN_RIGHT: return 3;
    default: return 8;
    }
}

void onButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
    Seat& seat = *static_cast<Seat*>(data);
    if (state != WL_POINTER_BUTTON_STATE_PRESSED) return;
    take(*seat.saver, seat.watch, SaverInput{SaverInput::Kind::Button, false, buttonNumber(button)});
}

void onAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void onPointerFrame(void*, wl_pointer*) {}
void onAxisSource(void*, wl_pointer*, uint32_t) {}
void onAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void onAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void onAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}

const wl_pointer_listener pointerListener = {onPointerEnter, onPointerLeave, onMotion,   onButton,      onAxis,
                                             onPointerFrame, onAxisSource,   onAxisStop, onAxisDiscrete, onAxisValue120};

// The seat's keyboard and pointer follow its devices, at any time.
void onCapabilities(void* data, wl_seat*, uint32_t capabilities) {
    Seat& seat = *static_cast<Seat*>(data);
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    if (keyboard && !seat.keyboard) {
        seat.keyboard = wl_seat_get_keyboard(seat.seat);
        wl_keyboard_add_listener(seat.keyboard, &keyboardListener, &seat);
    } else if (!keyboard && seat.keyboard) {
        seat.goneKeyboards.push_back(seat.keyboard);
        seat.keyboard = nullptr;
        dropKeymap(seat);
        settleLater(seat);
    }
    if (pointer && !seat.pointer) {
        seat.pointer = wl_seat_get_pointer(seat.seat);
        wl_pointer_add_listener(seat.pointer, &pointerListener, &seat);
    } else if (!pointer && seat.pointer) {
        seat.gonePointers.push_back(seat.pointer);
        seat.pointer = nullptr;
        settleLater(seat);
    }
}

void onSeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener seatListener = {onCapabilities, onSeatName};

void addSeat(WaylandSaver& saver, uint32_t globalName, wl_seat* bound) {
    auto seat = std::make_unique<Seat>();
    seat->saver = &saver;
    seat->globalName = globalName;
    seat->seat = bound;
    wl_seat_add_listener(seat->seat, &seatListener, seat.get());
    saver.seats.push_back(std::move(seat));
}

// A seat the compositor took away: it and its devices are forgotten; the
// saver goes on with the others.
void removeSeat(WaylandSaver& saver, uint32_t globalName) {
    for (size_t i = 0; i < saver.seats.size(); ++i) {
        if (saver.seats[i]->globalName != globalName) continue;
        saver.seats[i]->removed = true;
        saver.seats.erase(saver.seats.begin() + static_cast<long>(i));
        return;
    }
}

void onPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }

const xdg_wm_base_listener wmBaseListener = {onPing};

// --- the registry ----------------------------------------------------------------

template <typename T>
T* bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered, uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, offered < wanted ? offered : wanted));
}

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    WaylandSaver& saver = *static_cast<WaylandSaver*>(data);
    const std::string which = interface;
    if (which == wl_compositor_interface.name) {
        saver.compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (which == wl_shm_interface.name) {
        saver.shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (which == wl_seat_interface.name) {
        addSeat(saver, name, bind<wl_seat>(registry, name, &wl_seat_interface, version, 5));
    } else if (which == zwlr_layer_shell_v1_interface.name) {
        saver.layerShell = bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 4);
    } else if (which == xdg_wm_base_interface.name) {
        saver.wmBase = bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
        xdg_wm_base_add_listener(saver.wmBase, &wmBaseListener, &saver);
    } else if (which == wp_viewporter_interface.name) {
        saver.viewporter = bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    } else if (which == wp_fractional_scale_manager_v1_interface.name) {
        saver.fractionalScale = bind<wp_fractional_scale_manager_v1>(
            registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    } else if (which == wl_output_interface.name) {
        auto output = std::make_unique<Output>();
        output->saver = &saver;
        output->globalName = name;
        output->output = bind<wl_output>(registry, name, &wl_output_interface, version, 4);
        wl_output_add_listener(output->output, &outputListener, output.get());
        placeOutput(saver, *output);
        saver.outputs.push_back(std::move(output));
    } else if (which == zxdg_output_manager_v1_interface.name) {
        saver.xdgOutputs = bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 3);
        for (auto& output : saver.outputs) placeOutput(saver, *output);
    }
}

void onGlobalRemove(void* data, wl_registry*, uint32_t name) {
    WaylandSaver& saver = *static_cast<WaylandSaver*>(data);
    removeOutput(saver, name);
    removeSeat(saver, name);
}

const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

// --- the loop --------------------------------------------------------------------

// The connection failed: a protocol error of the saver's own, or the
// compositor gone.
int connectionLost(wl_display* display) {
    const int error = wl_display_get_error(display);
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

void release(WaylandSaver& saver) {
    releaseClocks(cairoCanvas(), saver.state);
    saver.state.clocks.clear();
    for (auto& pane : saver.panes) destroyPane(*pane);
    saver.panes.clear();
    for (auto& output : saver.outputs) releaseOutput(*output);
    saver.outputs.clear();
    saver.seats.clear();
    if (saver.xkb) xkb_context_unref(saver.xkb);
    if (saver.xdgOutputs) zxdg_output_manager_v1_destroy(saver.xdgOutputs);
    if (saver.fractionalScale) wp_fractional_scale_manager_v1_destroy(saver.fractionalScale);
    if (saver.viewporter) wp_viewporter_destroy(saver.viewporter);
    if (saver.layerShell) zwlr_layer_shell_v1_destroy(saver.layerShell);
    if (saver.wmBase) xdg_wm_base_destroy(saver.wmBase);
    if (saver.shm) wl_shm_destroy(saver.shm);
    if (saver.compositor) wl_compositor_destroy(saver.compositor);
    if (saver.registry) wl_registry_destroy(saver.registry);
    wl_display_flush(saver.display);
}

// The driver's port. Each output's size comes with its configure and lays
// the clocks out there, so the plan is not asked about sizes: one fixed
// size stands for them all, and a tick lays nothing out. Every clock paints
// as soon as its compositor takes a frame, and its record says what its
// screen shows once it is attached (paintPane).
struct WaylandPort final : TickPort {
    explicit WaylandPort(WaylandSaver& s) : saver(s) {}
    WaylandSaver& saver;
    TickSize drawingArea() override { return TickSize{}; }
    void armTimer(int32_t delayMs) override { wakeIn(saver, delayMs); }
    void layOut() override {}
    void paint(bool, const ClockTime& now) override { paintAll(saver, &now); }
};

// The timer tick, the driver's (runTick) at one reading of the clock.
void onTick(WaylandSaver& saver) {
    WaylandPort port(saver);
    runTick(saver.state, port, pollTickTimer, saver.armedDelayMs);
}

// The poll loop's port, over libwayland's reading protocol: the read
// announced (wl_display_prepare_read, dispatching what is queued until it
// takes) and the requests flushed before the wait; after it, the events
// read (or the read cancelled) and dispatched. A signal on the signalfd
// ends the saver.
struct WaylandLoopPort final : TickLoopPort {
    WaylandLoopPort(WaylandSaver& s, int signal) : saver(s), signalFd(signal) {}
    WaylandSaver& saver;
    int signalFd;
    bool dispatchQueued() override { return wl_display_dispatch_pending(saver.display) >= 0; }
    bool paintPending() override {
        if (!saver.layoutWanted) return false;
        layOut(saver);
        return true;
    }
    bool ended() override { return saver.end.ended; }
    void tick() override { onTick(saver); }
    Wait beginWait() override {
        wl_display* display = saver.display;
        while (wl_display_prepare_read(display) != 0)
            if (wl_display_dispatch_pending(display) < 0) return Wait::Lost;
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            return Wait::Lost;
        }
        if (saver.end.ended || saver.layoutWanted) {
            wl_display_cancel_read(display);
            return Wait::LookAgain;
        }
        return Wait::Ready;
    }
    bool endWait(const std::vector<pollfd>& ready, int got) override {
        wl_display* display = saver.display;
        const short seen = ready[0].revents;
        if (got > 0 && (seen & (POLLIN | POLLHUP | POLLERR))) {
            if (wl_display_read_events(display) < 0) return false;
            if (seen & (POLLHUP | POLLERR) && !(seen & POLLIN)) return false;
        } else {
            wl_display_cancel_read(display);
        }
        if (wl_display_dispatch_pending(display) < 0) return false;
        if (ready.size() > 1 && (ready[1].revents & POLLIN)) {
            signalfd_siginfo info{};
            if (read(signalFd, &info, sizeof info) > 0) end(saver, 0);
        }
        return true;
    }
};

}  // namespace

int runWaylandSaver(wl_display* display, WaylandTarget target, const SaverSettings& settings,
                    const FrameServices& services, int signalFd) {
    WaylandSaver saver;
    saver.display = display;
    saver.target = target;
    saver.settings = settings;
    saver.state.saverMode = SaverMode::FullScreen;
    // Outputs are sized by the native hosts' rule, so that a clock here is
    // the X11 host's to the byte.
    saver.state.enlargement = PictureEnlargement::ToShorterSide;
    saver.state.framesKept = FrameKept::WhenReduced;
    saver.state.settings = &saver.settings;
    saver.state.services = services;
    if (target == WaylandTarget::Window) saver.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);

    saver.registry = wl_display_get_registry(display);
    wl_registry_add_listener(saver.registry, &registryListener, &saver);
    // The globals, then the outputs' first descriptions.
    if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) {
        const int code = connectionLost(display);
        release(saver);
        return code;
    }
    const char* missing = nullptr;
    if (!saver.compositor || !saver.shm) missing = "wl_compositor or wl_shm";
    else if (!saver.layerShell && !saver.wmBase) missing = "the layer shell (zwlr_layer_shell_v1) or xdg-shell";
    else if (target == WaylandTarget::Window && !saver.wmBase) missing = "xdg-shell, which a window needs";
    if (missing) {
        std::fprintf(stderr, "orlivane-wayland: the compositor cannot show the clock: it offers no %s\n", missing);
        release(saver);
        return 1;
    }

    saver.started = true;
    if (target == WaylandTarget::Window) {
        addPane(saver, nullptr);
    } else {
        for (auto& output : saver.outputs)
            if (output->announced) addPane(saver, output.get());
    }
    // The pictures come with the compositor's first configure, which paints
    // them; the ticks only say when they change.
    WaylandPort port(saver);
    startTicking(saver.state, port, pollTickTimer, saver.armedDelayMs);

    WaylandLoopPort loopPort(saver, signalFd);
    TickLoop loop;
    loop.descriptors = {wl_display_get_fd(display)};
    if (signalFd >= 0) loop.descriptors.push_back(signalFd);
    loop.due = &saver.nextTick;
    const bool connected = runTickLoop(loop, loopPort) == TickLoopEnd::Ended;
    const int exitCode = connected ? saver.end.exitCode : connectionLost(display);
    release(saver);
    return exitCode;
}
