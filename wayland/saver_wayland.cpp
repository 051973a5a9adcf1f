// The Wayland host's saver: its run over one connection, the host
// driver's ports for the tick and for the poll loop, and the release of
// everything it made. The parts are outputs_wayland (the registry, the
// globals, the outputs), panes_wayland and frames_wayland (the surfaces,
// their buffers and frames), input_wayland (the seats).
#include "wayland/saver_wayland.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "cairo/cairo_canvas_cairo.h"
#include "core/saver/host_driver.h"
#include "posix/clock_posix.h"
#include "posix/tick_loop_posix.h"
#include "wayland/host_wayland.h"

WaylandSaver::~WaylandSaver() {
    releaseClocks(cairoCanvas(), state);
    state.clocks.clear();
}

namespace {

// The next tick, counted on the monotonic clock, which no change of the
// wall clock moves.
void wakeIn(WaylandSaver& saver, int32_t delayMs) { saver.nextTick = monotonicDueIn(delayMs); }

// The driver's port. Each output's size comes with its configure and lays
// the clocks out there, so the plan is not asked about sizes: one fixed
// size stands for them all, and a tick lays nothing out. Every clock paints
// as soon as its compositor takes a frame, and its record says what its
// screen shows once it is attached (paintPane).
struct WaylandPort final : TickPort {
    explicit WaylandPort(WaylandSaver& s) : saver(s) {}
    WaylandSaver& saver;
    TickSize drawingArea() override { return TickSize{}; }
    void armTimer(int32_t delayMs) override { wakeIn(saver, delayMs); }
    void layOut() override {}
    void paint(bool, const ClockTime& now) override { paintAll(saver, &now); }
};

// The timer tick, the driver's (runTick) at one reading of the clock.
void onTick(WaylandSaver& saver) {
    WaylandPort port(saver);
    runTick(saver.state, port, saver.tickTimer, saver.armedDelayMs);
}

// The poll loop's port, over libwayland's reading protocol: the read
// announced (wl_display_prepare_read, dispatching what is queued until it
// takes) and the requests flushed before the wait; after it, the events
// read (or the read cancelled) and dispatched. A signal on the signalfd
// ends the saver; a change of the wall clock makes the tick due at once.
// The descriptors polled: the connection's first, then those of the
// watch and the signalfd that are open, in that order.
struct WaylandLoopPort final : TickLoopPort {
    WaylandLoopPort(WaylandSaver& s, WallClockWatch& watch, int signal) : saver(s), clockWatch(watch), signalFd(signal) {}
    WaylandSaver& saver;
    WallClockWatch& clockWatch;
    int signalFd;
    bool dispatchQueued() override { return wl_display_dispatch_pending(saver.display) >= 0; }
    bool paintPending() override {
        if (!saver.layoutWanted) return false;
        layOut(saver);
        return true;
    }
    bool ended() override { return saver.end.ended; }
    void tick() override { onTick(saver); }
    Wait beginWait() override {
        wl_display* display = saver.display;
        while (wl_display_prepare_read(display) != 0)
            if (wl_display_dispatch_pending(display) < 0) return Wait::Lost;
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            return Wait::Lost;
        }
        if (saver.end.ended || saver.layoutWanted) {
            wl_display_cancel_read(display);
            return Wait::LookAgain;
        }
        return Wait::Ready;
    }
    bool endWait(const std::vector<pollfd>& ready, int got) override {
        wl_display* display = saver.display;
        const short seen = ready[0].revents;
        if (got > 0 && (seen & (POLLIN | POLLHUP | POLLERR))) {
            if (wl_display_read_events(display) < 0) return false;
            if (seen & (POLLHUP | POLLERR) && !(seen & POLLIN)) return false;
        } else {
            wl_display_cancel_read(display);
        }
        if (wl_display_dispatch_pending(display) < 0) return false;
        size_t next = 1;
        if (clockWatch.fd() >= 0 && ready[next++].revents & POLLIN) {
            clockWatch.rearm();
            saver.nextTick = monotonicNow();
        }
        if (signalFd >= 0 && ready[next++].revents & POLLIN) {
            signalfd_siginfo info{};
            if (read(signalFd, &info, sizeof info) > 0) endSaver(saver.end, 0);
        }
        return true;
    }
};

// The saver's run from the registry's first globals to its end; gives
// the exit code.
int run(WaylandSaver& saver, int signalFd) {
    wl_display* display = saver.display;
    listenToRegistry(saver);
    // The globals, then the outputs' first descriptions.
    if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) return connectionLost(display);
    const WaylandTarget target = saver.target;
    const char* missing = nullptr;
    if (!saver.compositor || !saver.shm) missing = "wl_compositor or wl_shm";
    else if (!saver.layerShell && !saver.wmBase) missing = "the layer shell (zwlr_layer_shell_v1) or xdg-shell";
    else if (target == WaylandTarget::Window && !saver.wmBase) missing = "xdg-shell, which a window needs";
    if (missing) {
        std::fprintf(stderr, "orlivane-wayland: the compositor cannot show the clock: it offers no %s\n", missing);
        return 1;
    }

    saver.started = true;
    if (target == WaylandTarget::Window) {
        addPane(saver, nullptr);
    } else {
        for (auto& output : saver.outputs)
            if (output->announced) addPane(saver, output.get());
    }
    // Where a step of the wall clock wakes the loop, nothing but the
    // picture's own changes need a tick: without a second hand, the next
    // minute's.
    WallClockWatch clockWatch;
    saver.tickTimer = clockWatch.fd() >= 0 ? pollMinuteTickTimer : pollTickTimer;
    // The pictures come with the compositor's first configure, which paints
    // them; the ticks only say when they change.
    WaylandPort port(saver);
    startTicking(saver.state, port, saver.tickTimer, saver.armedDelayMs);

    WaylandLoopPort loopPort(saver, clockWatch, signalFd);
    TickLoop loop;
    loop.descriptors = {wl_display_get_fd(display)};
    if (clockWatch.fd() >= 0) loop.descriptors.push_back(clockWatch.fd());
    if (signalFd >= 0) loop.descriptors.push_back(signalFd);
    loop.due = &saver.nextTick;
    const bool connected = runTickLoop(loop, loopPort) == TickLoopEnd::Ended;
    return connected ? saver.end.exitCode : connectionLost(display);
}

}  // namespace

int runWaylandSaver(wl_display* display, WaylandTarget target, const SaverSettings& settings,
                    const FrameServices& services, int signalFd) {
    int exitCode = 0;
    {
        WaylandSaver saver;
        saver.display = display;
        saver.target = target;
        saver.settings = settings;
        saver.state.saverMode = SaverMode::FullScreen;
        // Outputs are sized by the native hosts' rule, so that a clock here
        // is the X11 host's to the byte.
        saver.state.enlargement = PictureEnlargement::ToShorterSide;
        saver.state.framesKept = FrameKept::WhenReduced;
        saver.state.settings = &saver.settings;
        saver.state.services = services;
        if (target == WaylandTarget::Window) saver.xkb.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
        exitCode = run(saver, signalFd);
    }
    // The requests that released what the saver made.
    wl_display_flush(display);
    return exitCode;
}
