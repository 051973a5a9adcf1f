/*
 * Manages the clocks of a saver window: their surfaces, and the frame plan each may hold between a
 * tick and its paint. A layout releases the old surfaces and builds every clock anew. keepTickPlan
 * stores a plan, heldPlan hands it to the paint or drops it once stale, and planPainted ends it,
 * with frameSent called for a frame that counts as shown.
 */
#include "core/saver/saver_state.h"

#include <cstddef>
#include <utility>

bool SaverState::hasSurfaces() const {
    for (const ClockView& clock : clocks)
        if (clock.surfaces.frameSurface || clock.surfaces.faceSurface) return true;
    return false;
}

void layOutClocks(Canvas& canvas, SaverState& state, const std::vector<Viewport>& viewports) {
    // Must come before the clear, while the clocks still hold the surfaces to be released.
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

DamageRegion keepTickPlan(ClockView& clock, const SaverSettings& settings, const ClockTime& time) {
    FramePlan plan = planFrame(clock.surfaces, settings, time, clock.caption, false);
    if (plan.region.rects.empty() && !clock.planned) {
        frameSent(clock.surfaces, plan);
        return DamageRegion{};
    }
    clock.planned = std::move(plan);
    return clock.planned->region;
}

// The pointer leads into clock.planned, so it is valid only until the plan is replaced or reset,
// or the clocks are laid out again.
const FramePlan* heldPlan(ClockView& clock, const SaverSettings& settings) {
    if (clock.planned && !planHolds(*clock.planned, clock.surfaces, settings, clock.caption)) clock.planned.reset();
    return clock.planned ? &*clock.planned : nullptr;
}

void planPainted(ClockView& clock, bool drawn) {
    if (!clock.planned) return;
    // An undrawn plan with a non-empty region is dropped without frameSent, so its frame is not
    // recorded as shown.
    if (drawn || clock.planned->region.rects.empty()) frameSent(clock.surfaces, *clock.planned);
    clock.planned.reset();
}
