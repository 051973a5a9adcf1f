#include "core/saver/saver_state.h"

#include <cstddef>

bool SaverState::hasSurfaces() const {
    for (const ClockView& clock : clocks)
        if (clock.surfaces.frameSurface || clock.surfaces.faceSurface) return true;
    return false;
}

void layOutClocks(Canvas& canvas, SaverState& state, const std::vector<Viewport>& viewports) {
    releaseClocks(canvas, state);
    state.clocks.clear();
    const bool preview = state.saverMode == SaverMode::Preview;
    state.clocks.resize(viewports.size());
    for (std::size_t i = 0; i < viewports.size(); ++i) {
        ClockView& clock = state.clocks[i];
        clock.rect = viewports[i].rect;
        clock.caption = viewports[i].caption && !preview;
        createClockSurfaces(canvas, clock.surfaces, clock.rect.width, clock.rect.height, preview, state.pictureHost,
                            state.framesKept);
        clock.surfaces.dpi = state.dpi;
    }
}

void layOutWindow(Canvas& canvas, SaverState& state, int32_t width, int32_t height,
                  const std::vector<Viewport>& viewports) {
    layOutClocks(canvas, state, viewports);
    state.uncovered = uncoveredAreas(width, height, viewports);
}

void releaseClocks(Canvas& canvas, SaverState& state) {
    // The clocks themselves stay: a paint that the release interrupts (the
    // window destroyed from inside a frame) still holds one of them.
    for (ClockView& clock : state.clocks) releaseClockSurfaces(canvas, clock.surfaces);
}

void markDialsDirty(SaverState& state) {
    for (ClockView& clock : state.clocks) clock.surfaces.faceDirty = 1;
}
