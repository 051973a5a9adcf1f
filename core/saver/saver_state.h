// The state of one running saver, platform-free: what its window owns for
// its whole life. A host window holds one of these and carries out what
// the rules decide over it.
#pragma once

#include <optional>
#include <vector>

#include "core/cli/command_line.h"
#include "core/saver/saver_rules.h"
#include "core/saver/screen_layout.h"
#include "core/picture/frame_cycle.h"
#include "core/tick/tick_plan.h"

struct SaverSettings;

// One clock of the saver's window: where it shows in the client area, and
// its own pictures. In full screen every monitor has one; the preview has
// one over its whole window.
struct ClockView {
    ScreenRect rect;
    bool caption;  // the home-page caption of minute 7 (the primary monitor's)
    ClockSurfaces surfaces;
    // The plan of the frame the next paint draws, for a host whose paint
    // comes after the tick that asks for it (see keepTickPlan); a new
    // layout makes new clocks without one.
    std::optional<FramePlan> planned;
    // Where another clock is shown instead, in this clock's pixels
    // (Viewport::overlaid): nothing of this one is sent there. See
    // shownParts.
    std::vector<IntRect> overlaid{};
};

struct SaverState {
    SaverMode saverMode = SaverMode::FullScreen;
    const SaverSettings* settings = nullptr;  // read-only, lives longer than the saver
    FrameServices services{};                 // the frame's clock and date
    std::vector<ClockView> clocks;            // their pictures and dialDirty
    PictureEnlargement enlargement = PictureEnlargement::PreviewByWholeFactor;  // whose rule sizes the pictures
    FrameKept framesKept = FrameKept::EveryClock;    // whether a frame shown as it is has a picture
    int dpi = 96;                                     // the screen's, for the caption
    // The parts of the window that no clock covers, painted black by the
    // host (see uncoveredAreas).
    std::vector<ScreenRect> uncovered;
    // The drawing area's size the clocks are laid out for; a preview
    // stretched to a new size counts as laid out for it.
    TickSize windowSize;
    PointerWatch pointer;  // for the full screen's pointer rule
    // Set while the password check runs, so that the close requests its own
    // dialog causes do not start a second one.
    bool verifyingPassword = false;

    bool fullScreen() const { return saverMode == SaverMode::FullScreen; }
    bool hasSurfaces() const;
};

// The clocks for these viewports, each with new pictures of its size (or
// larger, by the host's rule: see createClockSurfaces); whatever clocks there were
// are released first, so nothing is left of an earlier layout.
void layOutClocks(Canvas& canvas, SaverState& state, const std::vector<Viewport>& viewports);
// The same for a window of this client size, and what of it no clock
// covers (state.uncovered): what a host does at every new layout.
void layOutWindow(Canvas& canvas, SaverState& state, int32_t width, int32_t height,
                  const std::vector<Viewport>& viewports);
// The parts of `part` (the clock's pixels) that are this clock's to show,
// into `shown` (emptied first), disjoint: all of it but what the clock's
// overlaid parts cover. A host composes a clock's rectangles as they come,
// so that the pixels stay the whole frame's, and sends only these parts of
// each.
void shownParts(const ClockView& clock, const IntRect& part, std::vector<IntRect>& shown);
// Releases every clock's pictures; the clocks keep their places.
void releaseClocks(Canvas& canvas, SaverState& state);
// Every clock draws its dial again on its next frame (a new day's date).
void markDialsDirty(SaverState& state);

// The tick plan of the window at `now`, with the drawing area's size now:
// what the frame for now changes on each clock against what that clock's
// screen shows (its SentFrame), and, for a clock whose kept plan waits for
// its paint (keepTickPlan), against that plan's frame too, which the paint
// will show; taken together. A clock that shows nothing yet repaints (its
// new pictures draw their dial anyway); a clock without pictures shows
// nothing ever and is left out. `size` is set when the drawing area is no
// longer the size the clocks are laid out for.
TickPlan planSaverTick(const SaverState& state, const ClockTime& now, TickSize size, const TickTimer& timer);

// A host whose tick only asks for a paint that comes later (the Windows
// window: its timer adds what changes to the update region, WM_PAINT draws
// it) plans each clock's frame once, at the tick, and the paint draws that
// plan and counts it shown, building nothing again:
//
//   on the tick, for `now`:   region = keepTickPlan(clock, settings, services, now);
//                             ask for a paint of every region
//   on the paint:             if (!heldPlan(clock, settings)) {
//                                 clock.planned = planFrame(..., now, caption, false);
//                                 ask for a paint of its region too }
//                             draw *clock.planned over what is to be painted;
//                             planPainted(clock, drawn)
//
// The plan of the clock's frame for `time`, kept for the paint. A plan an
// earlier tick kept and no paint took yet is replaced: both were planned
// against what the screen shows, and the paint covers both their regions,
// so nothing the later one no longer changes is left behind. Returns what
// the paint must cover; when that is empty and no earlier plan waits, no
// paint comes: the frame counts as shown at once and nothing is kept.
DamageRegion keepTickPlan(ClockView& clock, const SaverSettings& settings, const FrameServices& services,
                          const ClockTime& time);
// The kept plan, while it holds (planHolds); a stale one is dropped, and a
// paint without a plan (the first, an uncovered window, new pictures or
// settings) plans one itself.
const FramePlan* heldPlan(ClockView& clock, const SaverSettings& settings);
// The paint is over: the kept plan's frame counts as shown where the paint
// drew it, or where it changes nothing (an empty region), and is dropped.
// A paint that missed the clock leaves the screen as it was.
void planPainted(ClockView& clock, bool drawn);
