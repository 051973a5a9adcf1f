// Which part of a clock's surface a tick changes. Between two ticks only the
// hands move, so the frame on the screen and the next one differ only where
// the old or the new hands lie; the paint path composes and copies just that
// part. Platform-free: worked out from the same geometry the hands are drawn
// with, in integer surface pixels.
#pragma once

#include <cstdint>

#include "core/canvas.h"
#include "core/picture/frame_time.h"
#include "core/picture/geometry.h"

// Pixels added on every side of the strokes' outline. The outline is bounded
// without rounding inward, but a pixel is tinted wherever any part of its area
// meets it: GDI+ centres pixels on whole coordinates, so an edge at x = 100.0
// still covers part of pixel 100, and anti-aliasing tints a pixel the outline
// only grazes. That reaches one pixel beyond the outline's whole-pixel bounds
// at most, also where a rasterizer rounds float points to whole pixels (Wine's,
// which does not anti-alias). The second pixel is a spare against a rounding
// nobody measured (a sub-pixel grid, a driver); it adds a 1-pixel strip around
// hands a few hundred pixels long.
constexpr int antialiasMargin = 2;

// A rectangle with no width or no height holds no pixel, wherever it lies.
bool isEmptyRect(const IntRect& r);
// The smallest rectangle holding both; an empty one adds nothing, and two
// empty ones give {0, 0, 0, 0}.
IntRect unionRect(const IntRect& a, const IntRect& b);
// The pixels in both; {0, 0, 0, 0} when they share none.
IntRect intersectRect(const IntRect& a, const IntRect& b);
// The part of r inside a surface of that size.
IntRect clampToSurface(const IntRect& r, int surfaceWidth, int surfaceHeight);
// Every pixel of inner lies in outer (an empty inner always does).
bool containsRect(const IntRect& outer, const IntRect& inner);

// The pixels one frame's hands may touch: shadows at shadowOffset, hour and
// minute bodies with their inlays, the second needle, counterweight and
// inlay (none when secondsMode is Off), the centre cap and its shadow; the
// caption is not included. Widened by antialiasMargin on every side and not
// clamped, so it may reach past the surface's edges on small surfaces.
IntRect handsBounds(const FrameGeometry& geometry, const ClockTime& time, int32_t secondsMode);
// The same for the second hand alone (needle, counterweight, inlay and its
// shadow): within a minute it is all that moves. Empty when secondsMode is Off.
IntRect secondHandBounds(const FrameGeometry& geometry, const ClockTime& time, int32_t secondsMode);

// The home-page caption is part of a frame only in minute 7 of the
// full-screen saver.
bool captionShownAt(const ClockTime& time, bool fullScreen);

// What the screen shows for one clock, as far as damage needs it. A
// default-made state has no previous frame; make a new one whenever the
// surfaces are made again.
struct DamageState {
    bool havePrevious = false;
    IntRect previousHands{0, 0, 0, 0};  // clamped to the surface
    IntRect previousSecondHand{0, 0, 0, 0};
    bool previousCaption = false;
    int previousHour = -1;  // the hour and minute hands only move with these
    int previousMinute = -1;
};

// The part of the surface that the frame for `time` changes against the one
// `state` describes, clamped to the surface, and `state` moved on to the new
// frame. The whole surface when there is no previous frame, when the dial is
// drawn again (faceDirty) or when the caption appears or goes; within the
// same minute the previous frame's second hand and the new one's; otherwise
// the previous frame's hands and the new one's.
IntRect tickDamage(DamageState& state, const FrameGeometry& geometry, const ClockTime& time, int32_t secondsMode,
                   bool faceDirty, bool captionShown);
