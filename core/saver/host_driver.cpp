#include "core/saver/host_driver.h"

bool inputEnds(InputRole role, PointerWatch& pointer, const SaverInput& input) {
    using Kind = SaverInput::Kind;
    switch (role) {
    case InputRole::EndsOnInput:
        switch (input.kind) {
        case Kind::Key:
        case Kind::FocusLost:
        case Kind::Close: return true;
        // The wheel (buttons 4 to 7) and the extra buttons are no click.
        case Kind::Button: return input.button >= 1 && input.button <= 3;
        case Kind::Motion: return mouseMoveCloses(pointer, input.at, input.timeMs);
        }
        return false;
    case InputRole::OwnWindow: return (input.kind == Kind::Key && input.closeKey) || input.kind == Kind::Close;
    case InputRole::Ignores: return false;
    }
    return false;
}

void endSaver(SaverEnd& end, int exitCode) {
    if (end.ended) return;
    end.ended = true;
    end.exitCode = exitCode;
}

void armTickTimer(TickPort& port, const TickTimer& timer, int32_t& armedDelayMs, int32_t delayMs) {
    if (timer.holdMs > 0 && delayMs == armedDelayMs) return;
    port.armTimer(delayMs);
    armedDelayMs = delayMs;
}

ClockTime startTicking(SaverState& state, TickPort& port, const TickTimer& timer, int32_t& armedDelayMs) {
    const ClockTime now = state.services.now();
    armTickTimer(port, timer, armedDelayMs, planSaverTick(state, now, port.drawingArea(), timer).delayMs);
    return now;
}

void runTick(SaverState& state, TickPort& port, const TickTimer& timer, int32_t& armedDelayMs) {
    const ClockTime now = state.services.now();
    const TickPlan plan = planSaverTick(state, now, port.drawingArea(), timer);
    armTickTimer(port, timer, armedDelayMs, plan.delayMs);
    if (!plan.repaint) return;
    if (plan.size) port.layOut();
    if (plan.redrawDial) markDialsDirty(state);
    port.paint(plan.size, now);
    if (!timer.untilMinute) return;
    // A timer that sleeps to the next minute would leave a frame that did
    // not reach the screen (no memory to compose it, a compositor not yet
    // ready for it) unseen until then: while anything of now is still to
    // be sent, the next tick comes after the next second instead.
    TickTimer everySecond = timer;
    everySecond.untilMinute = false;
    const TickPlan still = planSaverTick(state, now, port.drawingArea(), everySecond);
    if (still.repaint) armTickTimer(port, everySecond, armedDelayMs, still.delayMs);
}

bool presentClock(SaverState& state, FramePort& port, ClockView& clock, const ClockTime& time, bool whole) {
    const FramePlan plan = planFrame(clock.surfaces, *state.settings, state.services, time, clock.caption, whole);
    if (plan.region.rects.empty()) {
        frameSent(clock.surfaces, plan);
        return false;
    }
    const Presented outcome = port.present(clock, plan);
    switch (outcome) {
    case Presented::Shown: frameSent(clock.surfaces, plan); break;
    case Presented::Lost: frameLost(clock.surfaces); break;
    case Presented::Untouched: break;
    }
    return outcome == Presented::Shown;
}
