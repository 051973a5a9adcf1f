// The wait of both Linux hosts: one loop over their connection (and any
// other descriptor, such as a signalfd) and the monotonic due time of their
// next tick. Each pass dispatches what is queued, paints what is pending,
// stops at the end, runs the tick once it is due, and else waits in poll()
// for the descriptors until the due time at the latest.
#pragma once

#include <poll.h>

#include <ctime>
#include <vector>

#include "core/saver/fps_meter.h"

// What the loop asks of a host.
class TickLoopPort {
public:
    virtual ~TickLoopPort() = default;
    // The events already read from the connection, dispatched (reading no
    // more). False when the connection failed.
    virtual bool dispatchQueued() = 0;
    // What waits to be painted, painted. True when it painted: a paint may
    // read events into the queue, where the wait would not see them, so the
    // loop looks at the queue again first.
    virtual bool paintPending() = 0;
    // Whether the saver has ended (after the host's own checks).
    virtual bool ended() = 0;
    // The tick, due now; it sets the next due time.
    virtual void tick() = 0;
    enum class Wait { Ready, LookAgain, Lost };
    // Readies the connection for the wait (a protocol's read announced, the
    // requests flushed): Ready to wait, LookAgain when something came up
    // that the loop must see first, Lost when the connection failed.
    virtual Wait beginWait() = 0;
    // After the wait: `ready` holds the loop's descriptors with what poll()
    // saw (got: its result). False when the connection failed.
    virtual bool endWait(const std::vector<pollfd>& ready, int got) = 0;
};

// The loop's descriptors, its deadline and what it counts. `due` is the
// monotonic time of the next tick, which the port's tick sets anew; the
// clock and poll() are the system's unless a test gives its own.
struct TickLoop {
    std::vector<int> descriptors;
    const timespec* due = nullptr;
    FpsMeter* fps = nullptr;  // the time waited, when -fps shows it
    timespec (*now)() = nullptr;
    int (*wait)(pollfd*, nfds_t, int) = nullptr;
};

enum class TickLoopEnd { Ended, ConnectionLost };

// Runs the loop until the saver ends or its connection fails.
TickLoopEnd runTickLoop(const TickLoop& loop, TickLoopPort& port);
