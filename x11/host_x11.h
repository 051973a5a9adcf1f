// The X11 host's saver, which its parts share: the record of one run (the
// display, the window it draws into and its surface, the part buffer, the
// saver state with the clocks, the -fps meter, the tick's due time), and
// what each part offers the others. The parts are window_x11 (the window
// made or adopted, its surface, the release), events_x11 (one handler per
// X event, input turned into the driver's SaverInput), paint_x11 (the
// layout and the frames sent through the part buffer) and saver_window_x11
// (the run, its poll loop and the error handlers).
#pragma once

#include <X11/Xlib.h>
#include <cairo.h>

#include <cstdint>
#include <ctime>

#include "core/cli/hack_options.h"
#include "core/picture/frame_cycle.h"
#include "core/saver/fps_meter.h"
#include "core/saver/host_driver.h"
#include "core/saver/saver_state.h"
#include "x11/part_buffer_x11.h"
#include "x11/window_surface_x11.h"

struct X11Saver {
    Display* display = nullptr;
    int screen = 0;
    Window root = None;
    HackTarget target = HackTarget::OwnWindow;
    bool preview = false;
    Window window = None;
    bool ownsWindow = false;
    Visual* visual = nullptr;
    int depth = 0;
    int width = 0;
    int height = 0;
    // The size of the last ConfigureNotify not yet carried out: a storm of
    // them is drawn once, at the size it ends with.
    bool resizePending = false;
    int pendingWidth = 0;
    int pendingHeight = 0;
    bool exposedMeanwhile = false;  // an exposure to paint once the queue is drained
    cairo_surface_t* surface = nullptr;  // the window's, for the frames (openWindowSurface)
    ColormapDrawing colormapDrawing;     // where the window takes its colours from a colormap
    // The frames' pixels go to the window from the part buffer, rectangle
    // by rectangle, with MIT-SHM or XPutImage when the window's format is
    // that of the pictures: Cairo would upload a whole image for any part
    // of it. Other windows get them through Cairo.
    bool directUpload = false;
    PartBuffer parts;
    GC gc = nullptr;
    SaverSettings settings{};
    SaverState state;
    HackGeometry geometry;       // of its own window, when given
    HackVisual visualAsked;      // for its own window
    Colormap colormap = None;    // its own window's, for a visual that is not the screen's
    Colormap windowColormap = None;  // the colormap of the window it draws into
    bool showFps = false;
    FpsMeter fps;
    Atom wmProtocols = None;
    Atom wmDeleteWindow = None;
    bool hadFocus = false;
    SaverEnd end;
    timespec nextTick{};
    int32_t armedDelayMs = 0;  // the driver's, for its timer's kind
    // The dials were drawn for this day while the window was being mapped,
    // and no frame has been painted since.
    bool dialsAhead = false;
    ClockTime dialsDay{};
};

inline void end(X11Saver& saver, int exitCode) { endSaver(saver.end, exitCode); }

// Set by the error handler (saver_window_x11); the loop then asks whether
// its window is still there, and adoptWindow whether the window it adopted
// exists.
extern bool xErrorSeen;

// --- the window (window_x11) -----------------------------------------------

// Its own window, resizable or over the whole screen, named, with the
// -geometry and -visual asked for; mapped later, by the run.
void createOwnWindow(X11Saver& saver);

// A window someone else made, or the root: its size and visual, and its
// exposures, size changes and end. Gives false when it does not exist.
bool adoptWindow(X11Saver& saver, Window window);

// The surface the frames are drawn onto, for the window's visual; false
// (with the line saying so) when the window's colormap gives no colours.
bool openSurface(X11Saver& saver);

// Whether the window's pixels have the pictures' format, so that the part
// buffer may send them as they are.
bool picturesFormat(Display* display, Visual* visual, int depth);

// Everything the run made: the pictures, the part buffer, the surface, the
// GC, its own window and colormap.
void release(X11Saver& saver);

// --- the events (events_x11) -----------------------------------------------

// Where the pointer is on the screen, for the rule that counts its moves.
CursorPoint pointerNow(X11Saver& saver);

// One X event, handed to its handler; the part buffer's own (MIT-SHM
// completions) go to it.
void dispatch(X11Saver& saver, XEvent& e);

// --- the layout and the frames (paint_x11) ---------------------------------

void layOut(X11Saver& saver);

// The monitors changed while the screen kept its size: a new layout when
// the clocks would go elsewhere.
void followMonitors(X11Saver& saver);

// Every clock's frame for `time`, whole or only where it changed.
void paint(X11Saver& saver, bool whole, const ClockTime& time);

// The whole window at the time now (an exposure, a new size or layout).
void paintAll(X11Saver& saver);

// What the events that arrived left to do, once they are all handled: a
// new size, or an exposure. False when there was nothing to do.
bool paintPending(X11Saver& saver);

// The driver's port: the window's size, the poll loop's due time, and each
// clock's frame sent through the part buffer (or reduced through Cairo).
struct X11Port final : TickPort, FramePort {
    explicit X11Port(X11Saver& s) : saver(s) {}
    X11Saver& saver;
    IntRect fpsBox{0, 0, 0, 0};
    bool fpsCovered = false;  // whether a frame was sent over the -fps overlay

    TickSize drawingArea() override;
    void armTimer(int32_t delayMs) override;
    void layOut() override;
    void paint(bool whole, const ClockTime& now) override;
    Presented present(ClockView& clock, const FramePlan& plan) override;
};
