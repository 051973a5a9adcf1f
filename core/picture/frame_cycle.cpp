/*
 * Carries a clock's frame from plan to picture and remembers what was last sent. planFrame reads
 * the clock without changing it and works out the picture and the region that differs from the
 * sent frame; composeFrame then draws the dial if it is dirty, renews the kept start and draws the
 * hands pass. frameSent records the plan as the base of the next comparison, while frameLost drops
 * that base so that the next plan covers the whole surface. The surfaces, the dirty flag, the kept
 * start and the sent frame all live in ClockSurfaces and must stay in step with one another.
 */
#include "core/picture/frame_cycle.h"

#include <algorithm>

#include "build_config.h"
#include "core/picture/dial.h"
#include "core/picture/geometry.h"
#include "core/picture/hands.h"
#include "core/settings/saver_settings.h"

namespace {

// How high the frame is shown, which the caption's enlargement follows.
int shownHeight(const ClockSurfaces& clock) {
    return picturesPlace(clock, clock.clientWidth, clock.clientHeight).height;
}

// context is the HeldClock that services() passed as this, so that object must outlive the
// FrameServices made from it.
ClockTime heldTime(void* context) { return static_cast<HeldClock*>(context)->time; }

// Without a formatter the text becomes empty, so the caller does not read an unset buffer.
void heldDate(void* context, const ClockTime& time, char16_t* text, int capacity) {
    const ShortDateFormat format = static_cast<HeldClock*>(context)->format;
    if (format) {
        format(time, text, capacity);
    } else if (text && capacity > 0) {
        text[0] = 0;
    }
}

// The kept items and the frame's: the same shadows, in the same order.
bool sameShadows(const FramePicture& kept, const FramePicture& picture) {
    // Compared item by item at the same index: equal shadows in another order count as different
    // and cause a rebuild.
    const FramePicture shadows = keptStartItems(picture);
    if (shadows.count != kept.count) return false;
    for (int i = 0; i < kept.count; ++i)
        if (!sameItem(kept.items[i], shadows.items[i])) return false;
    return true;
}

// The clock's kept start for the plan's frame, made again when its shadows
// differ from the kept ones (a new minute); none where the canvas keeps none.
const KeptStart& keptStartFor(Canvas& canvas, ClockSurfaces& clock, const FramePlan& plan, CanvasBrush* fillBrush) {
    // A reference into the clock, so after a release it shows the emptied start. While count stays
    // 0 the early return is skipped, and each composed frame tries again to create the pictures.
    KeptStart& kept = clock.start;
    if (kept.count > 0 && sameShadows(kept.shadows, plan.picture)) return kept;
    releaseKeptStart(canvas, clock);
    const StartAreas areas = keptStartAreas(plan.geometry, plan.picture);
    for (int k = 0; k < areas.count; ++k) {
        CanvasSurface* surface = canvas.createSurfaceAt(areas.areas[k]);
        if (!surface) {
            releaseKeptStart(canvas, clock);  // all of them or none
            return kept;
        }
        drawKeptStart(canvas, clock.dialSurface, surface, areas.areas[k], plan.picture, fillBrush);
        // Counted only once its surface exists and is drawn, so a release after a later failure
        // deletes exactly the surfaces made so far.
        kept.pictures[kept.count++] = StartPicture{surface, areas.areas[k]};
    }
    // Recorded last, when all the pictures are made: these are the shadows the next frame is
    // compared with.
    kept.shadows = keptStartItems(plan.picture);
    return kept;
}

}  // namespace

// The reset drops the deleted surfaces' pointers and the count, so a second call does nothing. It
// must run whenever the dial is redrawn, because the kept pictures contain parts of it.
void releaseKeptStart(Canvas& canvas, ClockSurfaces& clock) {
    for (int i = 0; i < clock.start.count; ++i) canvas.deleteSurface(clock.start.pictures[i].surface);
    clock.start = KeptStart{};
}

FrameServices HeldClock::services() { return FrameServices{this, heldTime, heldDate}; }

// Overwrites the surface pointers and the kept start without deleting what they held, so a clock
// that already has surfaces must go through releaseClockSurfaces first.
void createClockSurfaces(Canvas& canvas, ClockSurfaces& clock, int clientWidth, int clientHeight, bool preview,
                         PictureEnlargement rule, FrameKept kept) {
    clock.preview = preview;
    clock.clientWidth = clientWidth;
    clock.clientHeight = clientHeight;
    // 0 x 0 for an empty preview area: the pictures stay empty and no frame
    // is drawn.
    const PictureSize size = composedPictureSize(clientWidth, clientHeight, rule, preview);
    clock.surfaceWidth = size.width;
    clock.surfaceHeight = size.height;
    clock.dialSquareOnly = picturesHoldDialSquare(clientWidth, clientHeight, rule);
    // New pictures hold nothing yet: the dial is drawn, the frame is whole.
    clock.dialDirty = true;
    clock.sent = SentFrame{};
    clock.start = KeptStart{};
    // A clock without a frame surface can be composed only into a target the caller supplies; the
    // shorter composeFrame returns false for it.
    clock.frameSurface = kept == FrameKept::EveryClock || reducedForScreen(clock)
                             ? canvas.createSurface(clock.surfaceWidth, clock.surfaceHeight)
                             : nullptr;
    clock.dialSurface = canvas.createSurface(clock.surfaceWidth, clock.surfaceHeight);
}

// The pointers are cleared after deletion, so a repeated release finds nothing to delete.
void releaseClockSurfaces(Canvas& canvas, ClockSurfaces& clock) {
    releaseKeptStart(canvas, clock);
    if (clock.dialSurface) canvas.deleteSurface(clock.dialSurface);
    if (clock.frameSurface) canvas.deleteSurface(clock.frameSurface);
    clock.dialSurface = nullptr;
    clock.frameSurface = nullptr;
}

// The plan keeps a pointer to settings, not a copy, so they must live until the plan has been
// composed. Only dirty, non-empty pictures ask for the dial.
FramePlan planFrame(const ClockSurfaces& clock, const SaverSettings& settings, const FrameServices& services,
                    const ClockTime& time, bool captionAllowed, bool whole) {
    FramePlan plan;
    plan.settings = &settings;
    plan.time = time;
    plan.captionAllowed = captionAllowed;
    plan.secondsMode = settings.secondsMode;
    // Worked out before the picture, which needs the band height for the caption's place.
    plan.captionSize = captionSizeFor(clock.dpi, shownHeight(clock), clock.surfaceHeight);
    plan.captionText = ORLIVANE_HOME_PAGE;
    plan.geometry = computeFrameGeometry(clock.surfaceWidth, clock.surfaceHeight, settings.markersColor);
    plan.picture = framePicture(plan.geometry, time, settings.secondsMode, captionAllowed, plan.captionSize.bandHeight);
    const SentFrame& sent = clock.sent;
    const bool emptyPicture = clock.surfaceWidth <= 0 || clock.surfaceHeight <= 0;
    plan.drawDial = clock.dialDirty && !emptyPicture;
    // A caption that appears or goes makes the frame whole: from minute 6 to 7 the two flags
    // differ, while between two ticks of minute 7 they agree and just the changed bands are taken.
    const bool allOfIt =
        whole || plan.drawDial || !sent.any || sent.caption != captionInFrame(time, captionAllowed);
    plan.region = regionBetween(sent.any ? &sent.picture : nullptr, plan.picture, plan.geometry, allOfIt);
    // A reduced picture is composed whole as soon as anything in it changes; an empty region stays
    // empty, so an unchanged frame still costs no drawing.
    if (reducedForScreen(clock) && !plan.region.rects.empty())
        plan.region.rects = {IntRect{0, 0, clock.surfaceWidth, clock.surfaceHeight}};
    // The date is fetched just for a dial that will show it. A plan without drawDial therefore has
    // no date to draw, which drawDialAhead and planHolds take into account.
    if (plan.drawDial && settings.logoMode == LogoDate) services.shortDate(time, plan.dateText, textFieldUnits);
    return plan;
}

// Returns false before any brush is created when there is nothing to draw or nowhere to draw it.
// It does not mark the frame as sent; that is left to frameSent.
bool composeFrame(Canvas& canvas, ClockSurfaces& clock, const FramePlan& plan, CanvasSurface* target,
                  const IntRect* rects, int rectCount) {
    if (!target || !clock.dialSurface || !plan.settings || rectCount <= 0) return false;
    const FrameGeometry& g = plan.geometry;
    if (g.surfaceWidth <= 0 || g.surfaceHeight <= 0) return false;
    CanvasBrush* whiteBrush = canvas.createSolidFill(0xFFFFFFFFu);
    CanvasBrush* fillBrush = canvas.createSolidFill(0xFF000000u);
    // The dial comes before the kept start, which is drawn from the dial surface and would
    // otherwise show the old one.
    if (clock.dialDirty) {
        drawDialPicture(canvas, clock.dialSurface, g, plan.dateText, DialTools{whiteBrush, fillBrush}, *plan.settings);
        clock.dialDirty = false;
        releaseKeptStart(canvas, clock);  // made from the old dial
    }
    const KeptStart& start = keptStartFor(canvas, clock, plan, fillBrush);
    const FramePass pass{clock.dialSurface, target,    fillBrush,        plan.captionAllowed, plan.captionText,
                         rects,             rectCount, plan.captionSize, start.pictures, start.count};
    drawFramePass(canvas, pass, g, plan.picture);
    canvas.deleteBrush(fillBrush);
    canvas.deleteBrush(whiteBrush);
    return true;
}

// Composes the plan's own region into the clock's frame surface. An unchanged frame has no
// rectangles and so returns false, which is not a failure of drawing.
bool composeFrame(Canvas& canvas, ClockSurfaces& clock, const FramePlan& plan) {
    return composeFrame(canvas, clock, plan, clock.frameSurface, plan.region.rects.data(),
                        static_cast<int>(plan.region.rects.size()));
}

// Does the dial's share of composeFrame early, so that the later call finds dialDirty clear and
// draws just the frame. The plan must have asked for the dial, and its region is then already the
// whole surface.
void drawDialAhead(Canvas& canvas, ClockSurfaces& clock, const FramePlan& plan) {
    if (!clock.dialDirty || !plan.drawDial || !clock.dialSurface || !plan.settings) return;
    CanvasBrush* whiteBrush = canvas.createSolidFill(0xFFFFFFFFu);
    CanvasBrush* fillBrush = canvas.createSolidFill(0xFF000000u);
    drawDialPicture(canvas, clock.dialSurface, plan.geometry, plan.dateText, DialTools{whiteBrush, fillBrush},
             *plan.settings);
    canvas.deleteBrush(fillBrush);
    canvas.deleteBrush(whiteBrush);
    clock.dialDirty = false;
    releaseKeptStart(canvas, clock);  // made from the old dial
}

// Belongs after the frame has been delivered: the next plan leaves out whatever matches this
// picture, so recording a frame that did not arrive would leave stale pixels on the screen.
void frameSent(ClockSurfaces& clock, const FramePlan& plan) {
    SentFrame& sent = clock.sent;
    sent.any = true;
    sent.time = plan.time;
    sent.secondsMode = plan.secondsMode;
    sent.caption = captionInFrame(plan.time, plan.captionAllowed);
    sent.picture = plan.picture;
    clock.dialDirty = false;
}

// Forgets the sent frame but leaves dialDirty alone, so the next frame is whole while the finished
// dial is used again.
void frameLost(ClockSurfaces& clock) { clock.sent = SentFrame{}; }

// Tells whether a plan made earlier still fits the clock and settings at the time of drawing. The
// time is not compared, and the caption size is computed anew so that a changed dpi or shown
// height is noticed.
bool planHolds(const FramePlan& plan, const ClockSurfaces& clock, const SaverSettings& settings, bool captionAllowed) {
    const FrameGeometry& g = plan.geometry;
    if (g.surfaceWidth != clock.surfaceWidth || g.surfaceHeight != clock.surfaceHeight) return false;
    const CaptionSize size = captionSizeFor(clock.dpi, shownHeight(clock), clock.surfaceHeight);
    if (size.fontHeight != plan.captionSize.fontHeight || size.bandHeight != plan.captionSize.bandHeight) return false;
    if (plan.captionAllowed != captionAllowed || plan.secondsMode != settings.secondsMode) return false;
    if (g.markerArgb != markerArgbFromColor(settings.markersColor)) return false;
    // A dial dirtied since the tick is drawn with a date the plan does not hold.
    return !clock.dialDirty || plan.drawDial;
}

// The rows of a part buffer, in whole bands as regionStripes cuts them: as many as partBufferBytes
// holds at 4 bytes a pixel, but no more than the height needs and at least one band. A height of
// 100 needs 13 bands of 8, so at most 104 rows; a width of 0 counts as 1 to keep the division
// valid.
int partBufferRows(int width, int height) {
    const int bands = (std::max)(partBufferBytes / (4 * (std::max)(width, 1)) / damageBandHeight, 1);
    const int needed = (std::max)((height + damageBandHeight - 1) / damageBandHeight, 1);
    return (std::min)(bands, needed) * damageBandHeight;
}
