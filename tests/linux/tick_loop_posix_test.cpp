// The hosts' poll loop over a fake port: a pipe stands for the connection,
// a clock of the test's for the monotonic one, and a poll() that looks at
// the pipe without waiting and moves that clock on by the whole timeout.
#include "posix/tick_loop_posix.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "posix/clock_posix.h"

namespace {

timespec fakeNow{};
std::vector<std::string>* fakeLog = nullptr;

timespec readFakeClock() { return fakeNow; }

int fakePoll(pollfd* fds, nfds_t count, int timeoutMs) {
    fakeLog->push_back("wait:" + std::to_string(timeoutMs));
    fakeNow = timeAfter(fakeNow, timeoutMs);
    return ::poll(fds, count, 0);
}

struct FakePort final : TickLoopPort {
    int readEnd = -1;
    timespec due{};
    int paintsLeft = 0;
    int ticks = 0;
    int endAfterTicks = 0;
    std::vector<Wait> beginWaits;  // what beginWait answers in turn; Ready after them
    bool finished = false;
    std::string queue;
    std::vector<std::string> log;

    bool dispatchQueued() override {
        log.push_back("queue");
        for (char c : queue) {
            log.push_back(std::string("event:") + c);
            if (c == 'q') finished = true;
        }
        queue.clear();
        return true;
    }
    bool paintPending() override {
        if (paintsLeft == 0) return false;
        --paintsLeft;
        log.push_back("paint");
        return true;
    }
    // A loop that runs away ends, with a log no case expects.
    bool ended() override { return finished || log.size() > 64; }
    void tick() override {
        log.push_back("tick");
        due = timeAfter(fakeNow, 100);
        if (++ticks == endAfterTicks) finished = true;
    }
    Wait beginWait() override {
        if (beginWaits.empty()) return Wait::Ready;
        const Wait answer = beginWaits.front();
        beginWaits.erase(beginWaits.begin());
        log.push_back(answer == Wait::Lost ? "lost" : "lookagain");
        return answer;
    }
    bool endWait(const std::vector<pollfd>& ready, int got) override {
        if (got > 0 && (ready[0].revents & POLLIN)) {
            char bytes[16];
            const ssize_t n = read(readEnd, bytes, sizeof bytes);
            if (n > 0) queue.append(bytes, static_cast<size_t>(n));
            log.push_back("read");
        }
        return true;
    }
};

struct LoopCase {
    const char* what;
    int dueInMs;            // the first tick's due time, from the start
    const char* arriving;   // in the pipe before the loop starts
    int paints;
    int endAfterTicks;
    std::vector<TickLoopPort::Wait> beginWaits;
    std::vector<std::string> log;
    TickLoopEnd end;
};

TEST(TickLoop, RunsTicksEventsPaintsAndTheEndInTheirOrder) {
    using W = TickLoopPort::Wait;
    const LoopCase cases[] = {
        {"a tick when due, then a wait bounded by the next due time", 0, "", 0, 2, {},
         {"queue", "tick", "queue", "wait:100", "queue", "tick", "queue"}, TickLoopEnd::Ended},
        {"events read in the wait are dispatched before the tick", 50, "a", 0, 1, {},
         {"queue", "wait:50", "read", "queue", "event:a", "tick", "queue"}, TickLoopEnd::Ended},
        {"a paint looks at the queue again before the tick", 0, "", 1, 1, {},
         {"queue", "paint", "queue", "tick", "queue"}, TickLoopEnd::Ended},
        {"the end leaves the loop without a tick", 1000, "q", 0, 0, {},
         {"queue", "wait:1000", "read", "queue", "event:q"}, TickLoopEnd::Ended},
        {"a wait that must look again first does not wait", 10, "", 0, 1, {W::LookAgain},
         {"queue", "lookagain", "queue", "wait:10", "queue", "tick", "queue"}, TickLoopEnd::Ended},
        {"a connection lost before the wait leaves the loop", 10, "", 0, 0, {W::Lost},
         {"queue", "lost"}, TickLoopEnd::ConnectionLost},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.what);
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        fakeNow = timespec{1000, 0};
        FakePort port;
        fakeLog = &port.log;
        port.readEnd = pipeEnds[0];
        port.due = timeAfter(fakeNow, c.dueInMs);
        port.paintsLeft = c.paints;
        port.endAfterTicks = c.endAfterTicks;
        port.beginWaits = c.beginWaits;
        const std::string arriving = c.arriving;
        if (!arriving.empty()) {
            ASSERT_EQ(write(pipeEnds[1], arriving.data(), arriving.size()), ssize_t(arriving.size()));
        }
        FpsMeter fps;
        fps.since = 0;  // a span under way, which counts what is waited
        TickLoop loop;
        loop.descriptors = {pipeEnds[0]};
        loop.due = &port.due;
        loop.fps = &fps;
        loop.now = readFakeClock;
        loop.wait = fakePoll;
        EXPECT_EQ(runTickLoop(loop, port), c.end);
        EXPECT_EQ(port.log, c.log);
        // The -fps meter counts every wait, as long as the clock saw it last.
        int64_t waitedMs = 0;
        for (const std::string& entry : port.log)
            if (entry.rfind("wait:", 0) == 0) waitedMs += std::stoi(entry.substr(5));
        EXPECT_EQ(fps.waited, waitedMs * 1000);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
    }
    fakeLog = nullptr;
}

}  // namespace
