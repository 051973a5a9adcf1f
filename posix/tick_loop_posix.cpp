#include "posix/tick_loop_posix.h"

#include "posix/clock_posix.h"

TickLoopEnd runTickLoop(const TickLoop& loop, TickLoopPort& port) {
    timespec (*now)() = loop.now ? loop.now : monotonicNow;
    int (*wait)(pollfd*, nfds_t, int) = loop.wait ? loop.wait : ::poll;
    std::vector<pollfd> ready(loop.descriptors.size());
    for (;;) {
        if (!port.dispatchQueued()) return TickLoopEnd::ConnectionLost;
        if (!port.ended() && port.paintPending()) continue;
        if (port.ended()) return TickLoopEnd::Ended;
        if (millisecondsFrom(now(), *loop.due) <= 0) {
            port.tick();
            continue;
        }
        switch (port.beginWait()) {
        case TickLoopPort::Wait::Lost: return TickLoopEnd::ConnectionLost;
        case TickLoopPort::Wait::LookAgain: continue;
        case TickLoopPort::Wait::Ready: break;
        }
        for (size_t i = 0; i < ready.size(); ++i) ready[i] = pollfd{loop.descriptors[i], POLLIN, 0};
        const timespec before = now();
        const int got = wait(ready.data(), static_cast<nfds_t>(ready.size()),
                             static_cast<int>(millisecondsFrom(before, *loop.due)));
        if (loop.fps) fpsWaited(*loop.fps, microsecondsOf(now()) - microsecondsOf(before));
        if (!port.endWait(ready, got)) return TickLoopEnd::ConnectionLost;
    }
}
