/*
 * Runs numbered parts of jobs on a fixed set of threads together with the thread that calls
 * finish. start queues a job with the number of threads it may let in, serve picks jobs up from
 * the front, and takeParts shares out the parts through an atomic counter. finish returns when all
 * parts are counted as done.
 */
#include "cairo/worker_pool_cairo.h"

#include <algorithm>
#include <system_error>

void WorkerPool::Job::takeParts() {
    size_t taken = 0;
    for (size_t i = next++; i < count; i = next++) {
        work(i);
        ++taken;
    }
    if (taken == 0) return;
    // Counting under the job's mutex keeps finish from missing the wake-up, and makes what the
    // parts wrote visible to it.
    std::lock_guard<std::mutex> lock(mutex);
    done += taken;
    if (done == count) finished.notify_all();
}

WorkerPool::WorkerPool(int count) {
    for (int i = 0; i < count; ++i) {
        try {
            threads.emplace_back([this] { serve(); });
        } catch (const std::system_error&) {
            break;  // the threads made so far, and the callers of finish, share the work
        }
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        ending = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads) thread.join();
}

std::shared_ptr<WorkerPool::Job> WorkerPool::start(size_t parts, std::function<void(size_t)> work, int helpers) {
    auto job = std::make_shared<Job>(parts, std::move(work));
    // With 4 helpers asked for, 8 threads and 2 parts, only 2 are let in.
    const int letIn = std::min<int>({helpers, static_cast<int>(threads.size()), static_cast<int>(parts)});
    if (letIn <= 0) return job;
    {
        std::lock_guard<std::mutex> lock(mutex);
        waiting.push_back(Waiting{job, letIn});
    }
    if (letIn == 1) {
        wake.notify_one();
    } else {
        wake.notify_all();
    }
    return job;
}

void WorkerPool::finish(Job& job) {
    job.takeParts();
    {
        // No pool thread is woken for it any more.
        std::lock_guard<std::mutex> lock(mutex);
        waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                     [&](const Waiting& w) { return w.job.get() == &job; }),
                      waiting.end());
    }
    std::unique_lock<std::mutex> lock(job.mutex);
    job.finished.wait(lock, [&] { return job.done == job.count; });
}

void WorkerPool::serve() {
    for (;;) {
        // Shared ownership matters here: a thread may reach takeParts after finish has returned,
        // and still needs the job's counter to see that nothing is left.
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return ending || !waiting.empty(); });
            // Tested instead of ending, so queued jobs are still served before the threads leave.
            if (waiting.empty()) return;
            job = waiting.front().job;
            if (--waiting.front().helpers == 0) waiting.pop_front();
        }
        job->takeParts();
    }
}
