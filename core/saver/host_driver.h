// What every host of the saver does alike, platform-free: the timer tick
// (plan, arm the timer by its kind, lay out, paint), each clock's frame
// presented and recorded, which input ends the saver in which kind of
// window, and the end itself. A host implements the TickPort over its own
// window and buffers, turns its events into SaverInput records, and
// carries out the answers.
#pragma once

#include <cstdint>

#include "core/saver/saver_rules.h"
#include "core/saver/saver_state.h"

// The size of a resizable window of the saver's own, when none is asked for.
constexpr int ownWindowWidth = 800;
constexpr int ownWindowHeight = 600;

// How a saver's window takes input.
enum class InputRole {
    // The full screen: any key, one of the three buttons, a movement by the
    // pointer rule, or the loss of the focus (or activation) ends it.
    EndsOnInput,
    // A resizable window of its own: q or Escape, or its close box, ends
    // it; the mouse and the focus are the user's to use elsewhere.
    OwnWindow,
    // Drawn into a window someone else owns (a preview, the root, a given
    // window): input is that window's owner's, and only its end ends it.
    Ignores,
};

struct SaverInput {
    enum class Kind {
        Key,        // a key was pressed; closeKey: it was q or Escape
        Button,     // a mouse button was pressed: 1 to 3 the usual ones, the wheel's or extra ones above
        Motion,     // the pointer moved to `at`, at timeMs on the host's input clock
        FocusLost,  // another window took the keyboard (or the activation)
        Close,      // the window manager asked the window to close
    };
    Kind kind;
    bool closeKey = false;
    int button = 0;
    CursorPoint at{0, 0};
    uint32_t timeMs = 0;
};

// Whether this input ends a saver whose window has this role. A movement
// is measured by the pointer rule (mouseMoveCloses) over `pointer`, and only
// where movements end the saver, so that elsewhere the watch keeps still.
bool inputEnds(InputRole role, PointerWatch& pointer, const SaverInput& input);

// A saver's end: the first one asked for is kept with its exit code.
struct SaverEnd {
    bool ended = false;
    int exitCode = 0;
};
void endSaver(SaverEnd& end, int exitCode);

// What the driver asks of a host on a tick.
class TickPort {
public:
    virtual ~TickPort() = default;
    // The drawing area's size now, for the plan (TickSize{} for a host
    // whose clocks are each laid out as their own surface is configured).
    virtual TickSize drawingArea() = 0;
    // The host's timer, to fire delayMs from now.
    virtual void armTimer(int32_t delayMs) = 0;
    // The drawing area changed size: the clocks are laid out again.
    virtual void layOut() = 0;
    // What the frame for `now` changes on every clock, shown; all of it
    // when `whole` (a new layout).
    virtual void paint(bool whole, const ClockTime& now) = 0;
};

// What became of one clock's frame that a host was asked to present.
enum class Presented {
    Shown,      // it reached the screen
    Lost,       // part of it may have: the screen shows no frame a record describes
    Untouched,  // none of it did: the screen still shows the frame recorded
};

// What the driver asks of a host that sends each clock's frame as it is
// composed (presentClock).
class FramePort {
public:
    virtual ~FramePort() = default;
    // One clock's frame for its plan, composed and sent through the host's
    // buffers (its region's rectangles, but for the parts another clock
    // shows): what became of it. A host that composes into a buffer of
    // its own and shows it only once it holds the frame (Wayland's shm
    // buffers) leaves the screen untouched when the compose fails; one
    // that sends the frame in stripes may have sent some.
    virtual Presented present(ClockView& clock, const FramePlan& plan) = 0;
};

// Arms the host's timer for a tick's delay, as its kind asks: a one-shot
// timer on every tick, a repeating one only when the delay differs from
// the one it runs with (armedDelayMs, which this keeps; 0 for none yet).
void armTickTimer(TickPort& port, const TickTimer& timer, int32_t& armedDelayMs, int32_t delayMs);

// The first tick's timer, armed as the window starts, from a reading of
// the clock it returns (for a host that draws ahead of its first paint).
ClockTime startTicking(SaverState& state, TickPort& port, const TickTimer& timer, int32_t& armedDelayMs);

// The timer tick at one reading of the clock (state.services): the plan
// of the window for now, the timer armed for the next, and what the plan
// asks carried out: a new layout for a new size, the dials drawn again on
// a new day, and the paint of what the frame for now changes.
void runTick(SaverState& state, TickPort& port, const TickTimer& timer, int32_t& armedDelayMs);

// One clock's frame for `time` planned, presented where it changes
// anything, and recorded in the clock's SentFrame only once it reached the
// screen. A frame the port could not present (no memory to compose in)
// leaves the record as it was where the screen was untouched, so that the
// next tick sends the change again, and empties it where part of the frame
// may be on the screen, so that the next tick sends the whole frame.
// `whole`: the frame is planned whole (a new layout, or a buffer that holds
// no frame the record describes). Returns whether anything was presented.
bool presentClock(SaverState& state, FramePort& port, ClockView& clock, const ClockTime& time, bool whole);
