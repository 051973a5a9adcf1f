#include "wayland/panes_wayland.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include "cairo/cairo_canvas_cairo.h"
#include "core/saver/screen_layout.h"
#include "wayland/host_wayland.h"

namespace {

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

// A length or place in the pane's logical pixels in its buffer's, as
// inBuffer scales it, the same to either side of 0.
int placeInBuffer(const Pane& pane, int logical) {
    return logical < 0 ? -inBuffer(pane, -logical) : inBuffer(pane, logical);
}

// A rectangle in the pane's logical pixels in its buffer's, by its edges.
ScreenRect rectInBuffer(const Pane& pane, const ScreenRect& r) {
    const int left = placeInBuffer(pane, r.x), top = placeInBuffer(pane, r.y);
    return ScreenRect{left, top, placeInBuffer(pane, r.x + r.width) - left, placeInBuffer(pane, r.y + r.height) - top};
}

// Every pane's clocks (Pane::parts), one viewport for each, at its size in
// its pane's buffer pixels. The outputs show what the one window over the
// virtual screen shows on X11 and Windows, each output being a surface of
// its own: by their places (xdg-output) and the shared layout (paneClocks),
// an output inside a larger one shows the part of that one's clock it
// covers, caption and all (a projector cloning a corner of the screen),
// and one that overlaps another in part shows its own clock but where
// the other's clock lies whole (the first output's, which has the caption,
// else the first in their order), which it shows there at that one's
// place. Without every output's place, and for --window, each pane shows
// a clock of its own, the first with the caption.
std::vector<Viewport> clocksOfPanes(WaylandSaver& saver) {
    std::vector<Viewport> clocks;
    bool placed = saver.xdgOutputs && saver.target == WaylandTarget::EveryOutput && saver.panes.size() >= 2;
    std::vector<MonitorInfo> monitors;
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (size_t i = 0; i < saver.panes.size() && placed; ++i) {
        const Pane& pane = *saver.panes[i];
        if (!pane.configured || !pane.output || !pane.output->positioned || !pane.output->sized) placed = false;
        const ScreenRect r = pane.output ? pane.output->logical : ScreenRect{};
        if (r.width <= 0 || r.height <= 0) placed = false;
        // The first output has the caption, as it has without places.
        monitors.push_back(MonitorInfo{r, i == 0});
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    if (!placed) {
        for (size_t i = 0; i < saver.panes.size(); ++i) {
            Pane& pane = *saver.panes[i];
            pane.parts = {PanePart{clocks.size(), 0, 0}};
            clocks.push_back(Viewport{ScreenRect{0, 0, pane.bufferWidth, pane.bufferHeight}, i == 0});
        }
        return clocks;
    }
    const std::vector<Viewport> layout = layoutViewports(ScreenRect{left, top, right - left, bottom - top}, monitors);
    for (size_t i = 0; i < saver.panes.size(); ++i) {
        Pane& pane = *saver.panes[i];
        const ScreenRect own{monitors[i].rect.x - left, monitors[i].rect.y - top, monitors[i].rect.width,
                             monitors[i].rect.height};
        pane.parts.clear();
        for (const PaneClock& shown : paneClocks(layout, own)) {
            const Viewport& v = layout[shown.viewport];
            // The output's own clock is as large as its buffer.
            const bool itsOwn = shown.place == ScreenRect{0, 0, own.width, own.height};
            Viewport clock{ScreenRect{0, 0, itsOwn ? pane.bufferWidth : inBuffer(pane, v.rect.width),
                                      itsOwn ? pane.bufferHeight : inBuffer(pane, v.rect.height)},
                           v.caption};
            for (const ScreenRect& hidden : shown.hidden) clock.overlaid.push_back(rectInBuffer(pane, hidden));
            pane.parts.push_back(
                PanePart{clocks.size(), placeInBuffer(pane, shown.place.x), placeInBuffer(pane, shown.place.y)});
            clocks.push_back(clock);
        }
    }
    return clocks;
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

}  // namespace

size_t indexOf(const WaylandSaver& saver, const Pane* pane) {
    for (size_t i = 0; i < saver.panes.size(); ++i)
        if (saver.panes[i].get() == pane) return i;
    return saver.panes.size();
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

// The buffers at the panes' sizes, then their clocks (clocksOfPanes).
void layOut(WaylandSaver& saver) {
    saver.layoutWanted = false;
    for (auto& made : saver.panes) {
        Pane& pane = *made;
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
    }
    layOutClocks(cairoCanvas(), saver.state, clocksOfPanes(saver));
    for (auto& pane : saver.panes) {
        pane->lastAttached = nullptr;
        for (auto& buffer : pane->buffers)
            if (buffer) buffer->missed = {IntRect{0, 0, buffer->width(), buffer->height()}};
    }
    paintAll(saver);
}

void addPane(WaylandSaver& saver, Output* output) {
    auto made = std::make_unique<Pane>();
    Pane& pane = *made;
    pane.saver = &saver;
    pane.output = output;
    pane.surface.reset(wl_compositor_create_surface(saver.compositor));
    wl_surface_add_listener(pane.surface, &surfaceListener, &pane);
    if (saver.fractionalScale && saver.viewporter) {
        pane.fractional.reset(wp_fractional_scale_manager_v1_get_fractional_scale(saver.fractionalScale, pane.surface));
        wp_fractional_scale_v1_add_listener(pane.fractional, &fractionalListener, &pane);
        pane.viewport.reset(wp_viewporter_get_viewport(saver.viewporter, pane.surface));
    }
    if (output && saver.layerShell) {
        pane.layer.reset(zwlr_layer_shell_v1_get_layer_surface(saver.layerShell, pane.surface, output->output,
                                                               ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "orlivane"));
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
        pane.xdgSurface.reset(xdg_wm_base_get_xdg_surface(saver.wmBase, pane.surface));
        xdg_surface_add_listener(pane.xdgSurface, &xdgSurfaceListener, &pane);
        pane.toplevel.reset(xdg_surface_get_toplevel(pane.xdgSurface));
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

void removePane(WaylandSaver& saver, Pane* pane) {
    const size_t index = indexOf(saver, pane);
    if (index >= saver.panes.size()) return;
    saver.panes.erase(saver.panes.begin() + static_cast<long>(index));
    saver.layoutWanted = true;
}
