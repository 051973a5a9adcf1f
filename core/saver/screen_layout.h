// Where each monitor's clock goes inside the one full-screen window that
// covers the whole virtual screen. The window's client origin is the
// virtual screen's top-left corner, so a monitor left of or above the
// primary (negative screen coordinates) lands at positive client
// coordinates. Platform-free: the Win32 side gathers the monitors with
// EnumDisplayMonitors and the virtual screen with GetSystemMetrics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ScreenRect {
    int32_t x, y, width, height;
};

bool operator==(const ScreenRect& a, const ScreenRect& b);
bool operator!=(const ScreenRect& a, const ScreenRect& b);

struct MonitorInfo {
    ScreenRect rect;  // screen coordinates
    bool primary;
};

struct Viewport {
    ScreenRect rect;  // client coordinates of the full-screen window
    bool caption;     // the home-page caption is shown here
    // The parts of rect where another viewport shows its clock (monitors
    // that overlap in part), in the viewport's own coordinates (its
    // top-left corner at 0, 0), as its clock's pixels are: this viewport's
    // clock is never drawn there. They may overlap each other. Empty
    // nearly always.
    std::vector<ScreenRect> overlaid{};
};

// One viewport per monitor, in the order the monitors come, each clipped to
// the virtual screen. What a real system can hand over besides the plain
// case, and what it gives:
// - no monitors, or none that leaves anything after clipping: one viewport
//   over the whole virtual screen, with the caption (what a single-screen
//   saver shows);
// - an empty virtual screen: no viewports at all, there is nothing to draw;
// - an empty monitor, or one wholly outside the virtual screen: dropped;
// - a monitor partly outside the virtual screen: clipped to it;
// - several monitors with the same rectangle (cloned displays): one
//   viewport, the first of them, with the caption when any of them is the
//   primary;
// - a monitor lying wholly inside another (a projector cloning a corner of
//   the screen at a smaller mode): no viewport of its own, as a clone; the
//   largest monitor around it has the caption when either is the primary;
// - no monitor flagged primary, or the primary dropped: the caption goes to
//   the viewport whose monitor holds the screen point (0, 0), which Windows
//   defines as the primary's top-left corner, else to the first viewport;
//   several flagged primary: the first of them;
// - monitors that overlap in part: of two, the one with the caption (the
//   primary's), else the one that comes first, shows its clock whole, and
//   the other lists the part they share (Viewport::overlaid), where its
//   own clock is not drawn.
// Whatever comes in, a non-empty result has exactly one viewport with the
// caption, and no viewport lies inside another.
std::vector<Viewport> layoutViewports(ScreenRect virtualScreen, const std::vector<MonitorInfo>& monitors);

// One clock that a monitor's own surface shows part of, where each monitor
// is a surface of its own (Wayland's outputs) that must show what the one
// window over the virtual screen shows there: the clock of a viewport of
// the layout, placed where that viewport lies against the monitor, drawn
// but for its hidden parts.
struct PaneClock {
    size_t viewport;  // whose clock: the layout's viewport of this index
    // That viewport's rectangle in the monitor's coordinates (its top-left
    // corner at 0, 0): it may begin above and left of the monitor and
    // reach past it; only what lies on the monitor is shown.
    ScreenRect place;
    // The viewport's overlaid parts that lie on the monitor, in the clock's
    // own coordinates (as Viewport::overlaid): another of the monitor's
    // clocks shows those.
    std::vector<ScreenRect> hidden{};
};

// The clocks a monitor (a rectangle in the layout's client coordinates, as
// the monitors were given to layoutViewports but for the virtual screen's
// corner) shows: every viewport that meets it, in the layout's order. A
// monitor with a viewport of its own shows its clock, and where it
// overlaps another monitor in part the overlaid part of it shows that
// one's clock, at that one's place; a monitor inside another shows the
// part of that one's clock it covers. Together the parts shown, each
// place on the monitor less its hidden parts, cover the monitor once.
std::vector<PaneClock> paneClocks(const std::vector<Viewport>& layout, ScreenRect monitor);

// The parts of the window (its client area, `width` x `height` at the
// origin) that no viewport covers: where monitors of different sizes leave
// a corner of the virtual screen that no one sees, or a monitor was
// dropped. Those parts must be painted black, or whatever the window held
// there before stays. As horizontal bands cut at every viewport's top and
// bottom edge, each band split where viewports cover it, neighbouring
// bands of the same columns joined: the rectangles do not overlap, lie
// inside the window, and together with the viewports cover it exactly.
// Viewports partly outside the window count only inside it; an empty
// window gives none.
std::vector<ScreenRect> uncoveredAreas(int32_t width, int32_t height, const std::vector<Viewport>& viewports);

// True when the two viewports have the same width and height, so that one
// dial drawn for that size serves both.
bool sameViewportSize(const Viewport& a, const Viewport& b);
