/*
 * Keeps the clocks of one saver window in step with its layout, its ticks and its paints. A layout
 * replaces the clocks, their surfaces and the size that later ticks compare against. A tick is
 * planned against the frame each clock last sent and against a plan still waiting for its paint.
 * That waiting plan lives in the clock: the tick stores it, the paint fetches it if it still
 * holds, and the end of the paint drops it.
 */
#include "core/saver/saver_state.h"

#include <cstddef>
#include <utility>

#include "core/settings/saver_settings.h"

// One surface of either kind on a single clock is enough.
bool SaverState::hasSurfaces() const {
    for (const ClockView& clock : clocks)
        if (clock.surfaces.frameSurface || clock.surfaces.dialSurface) return true;
    return false;
}

void layOutClocks(Canvas& canvas, SaverState& state, const std::vector<Viewport>& viewports) {
    // Must come before the clear: releaseClocks finds the surfaces through the clocks, so an
    // emptied list would leave it nothing to release.
    releaseClocks(canvas, state);
    state.clocks.clear();
    const bool preview = state.saverMode == SaverMode::Preview;
    state.clocks.resize(viewports.size());
    for (std::size_t i = 0; i < viewports.size(); ++i) {
        ClockView& clock = state.clocks[i];
        clock.rect = viewports[i].rect;
        clock.caption = viewports[i].caption && !preview;
        // Copied without an offset, since both sides count from the clock's own top-left corner.
        for (const ScreenRect& r : viewports[i].overlaid) clock.overlaid.push_back(IntRect{r.x, r.y, r.width, r.height});
        createClockSurfaces(canvas, clock.surfaces, clock.rect.width, clock.rect.height, preview, state.enlargement,
                            state.framesKept);
        clock.surfaces.dpi = state.dpi;
    }
}

void layOutWindow(Canvas& canvas, SaverState& state, int32_t width, int32_t height,
                  const std::vector<Viewport>& viewports) {
    layOutClocks(canvas, state, viewports);
    state.uncovered = uncoveredAreas(width, height, viewports);
    // planSaverTick compares with this size; left at the old one, every later tick would report a
    // size change and a full repaint.
    state.windowSize = TickSize{width, height};
}

void shownParts(const ClockView& clock, const IntRect& part, std::vector<IntRect>& shown) {
    shown.clear();
    if (isEmptyRect(part)) return;
    shown.push_back(part);
    // Each overlaid rectangle cut out of every piece left: what is above
    // it, below it, and beside it within its rows.
    std::vector<IntRect> pieces;
    for (const IntRect& hole : clock.overlaid) {
        pieces.clear();
        for (const IntRect& p : shown) {
            const IntRect cut = intersectRect(p, hole);
            if (isEmptyRect(cut)) {
                pieces.push_back(p);
                continue;
            }
            // For p 100x100 at 0, 0 and a cut of 40x30 at 60, 70, this gives 100x70 above and
            // 60x30 on the left; the right and lower pieces come out empty and are dropped. The
            // side pieces take only the cut's rows, so no two pieces overlap.
            const IntRect around[] = {
                {p.x, p.y, p.width, cut.y - p.y},
                {p.x, cut.y, cut.x - p.x, cut.height},
                {cut.x + cut.width, cut.y, p.x + p.width - (cut.x + cut.width), cut.height},
                {p.x, cut.y + cut.height, p.width, p.y + p.height - (cut.y + cut.height)},
            };
            for (const IntRect& r : around)
                if (!isEmptyRect(r)) pieces.push_back(r);
        }
        // The pieces left become the input for the next hole, so overlapping holes are not cut
        // twice.
        shown.swap(pieces);
    }
}

void releaseClocks(Canvas& canvas, SaverState& state) {
    // The clocks themselves stay: a paint that the release interrupts (the
    // window destroyed from inside a frame) still holds one of them.
    for (ClockView& clock : state.clocks) releaseClockSurfaces(canvas, clock.surfaces);
}

void markDialsDirty(SaverState& state) {
    for (ClockView& clock : state.clocks) clock.surfaces.dialDirty = true;
}

TickPlan planSaverTick(const SaverState& state, const ClockTime& now, TickSize size, const TickTimer& timer) {
    const SaverSettings& settings = *state.settings;
    // Starts with no change flagged; the clocks below can only add flags.
    TickPlan plan{};
    // The rhythm is the clock's alone.
    plan.delayMs = planTick(TickInput{FrameMarks{}, now, settings.secondsMode, settings.logoMode, size, timer}).delayMs;
    // Merges by "or", so a change needed by one clock is not lost when another needs none. The
    // delay in p is ignored.
    const auto against = [&](const ClockTime& t, int32_t secondsMode) {
        const TickPlan p = planTick(
            TickInput{frameMarksAt(t, secondsMode, size), now, settings.secondsMode, settings.logoMode, size, timer});
        plan.second = plan.second || p.second;
        plan.minute = plan.minute || p.minute;
        plan.hour = plan.hour || p.hour;
        plan.day = plan.day || p.day;
        plan.text = plan.text || p.text;
        plan.redrawDial = plan.redrawDial || p.redrawDial;
        plan.repaint = plan.repaint || p.repaint;
    };
    for (const ClockView& clock : state.clocks) {
        const ClockSurfaces& surfaces = clock.surfaces;
        if (!surfaces.dialSurface) continue;
        const SentFrame& sent = surfaces.sent;
        if (!sent.any) {
            plan.second = plan.minute = plan.hour = plan.day = plan.repaint = true;
            continue;
        }
        against(sent.time, sent.secondsMode);
        // A kept plan's frame is what the paint to come will show: a clock
        // stepped back since its tick is planned again, so that the paint
        // draws the second the clock reads.
        if (clock.planned) against(clock.planned->time, clock.planned->secondsMode);
    }
    // Decided after the clocks, so a new size forces a repaint even when no clock has pictures.
    plan.size = size.width != state.windowSize.width || size.height != state.windowSize.height;
    plan.repaint = plan.repaint || plan.size;
    return plan;
}

DamageRegion keepTickPlan(ClockView& clock, const SaverSettings& settings, const FrameServices& services,
                          const ClockTime& time) {
    FramePlan plan = planFrame(clock.surfaces, settings, services, time, clock.caption, false);
    // An empty plan must still replace a waiting one. If the screen shows second 4, a plan for 5
    // waits and the clock steps back to 4, the new region is empty, yet the paint already asked
    // for would otherwise draw 5.
    if (plan.region.rects.empty() && !clock.planned) {
        frameSent(clock.surfaces, plan);
        return DamageRegion{};
    }
    clock.planned = std::move(plan);
    return clock.planned->region;
}

// The pointer refers into clock.planned, so it is valid only until keepTickPlan replaces that plan
// or planPainted drops it.
const FramePlan* heldPlan(ClockView& clock, const SaverSettings& settings) {
    if (clock.planned && !planHolds(*clock.planned, clock.surfaces, settings, clock.caption)) clock.planned.reset();
    return clock.planned ? &*clock.planned : nullptr;
}

void planPainted(ClockView& clock, bool drawn) {
    if (!clock.planned) return;
    // Counted before the reset, which destroys the plan. With a missed paint and a non-empty
    // region nothing is counted, so the next tick still compares with the older frame.
    if (drawn || clock.planned->region.rects.empty()) frameSent(clock.surfaces, *clock.planned);
    clock.planned.reset();
}
