// The drawing layer's threads, for everything it does in parallel (the
// start of the fonts, the held fills, large copies): started once with the
// canvas and ended with it, so that no drawing pays for a thread made and
// joined. Work comes as jobs of parts numbered from 0; free threads of the
// pool, as many as the job lets in, and the thread that finishes the job
// take its parts one by one until none is left, each part once. Which
// thread does a part is left to chance: a job's parts give the same
// result in any order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
public:
    class Job {
    public:
        Job(size_t parts, std::function<void(size_t)> partWork) : count(parts), work(std::move(partWork)) {}

    private:
        friend class WorkerPool;
        const size_t count;
        const std::function<void(size_t)> work;
        std::atomic<size_t> next{0};
        std::mutex mutex;
        std::condition_variable finished;
        size_t done = 0;  // under mutex

        // Does parts until none is left to take.
        void takeParts();
    };

    // That many threads, or as many as the system makes.
    explicit WorkerPool(int threads);
    // Every job started is finished before; the threads end here.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // A job of parts parts, each done by work(part), started on at most
    // helpers of the pool's threads as they come free (none: it waits for
    // finish). The job must be finished before whatever work uses goes.
    std::shared_ptr<Job> start(size_t parts, std::function<void(size_t)> work, int helpers);
    // The calling thread takes the job's parts too; back when every part
    // is done.
    void finish(Job& job);

private:
    struct Waiting {
        std::shared_ptr<Job> job;
        int helpers;  // pool threads still to let in
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Waiting> waiting;  // under mutex
    bool ending = false;          // under mutex
    std::vector<std::thread> threads;

    void serve();
};
