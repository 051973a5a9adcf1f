// The Cairo layer's one pool of threads: each part of a job done once, by
// no more of the pool's threads than the job lets in, and finish back only
// when the last part is done, whoever does it.
#include "cairo/worker_pool_cairo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

struct Record {
    std::vector<std::atomic<int>> times;
    std::mutex mutex;
    std::set<std::thread::id> threads;
    explicit Record(size_t parts) : times(parts) {}
    void part(size_t i) {
        ++times[i];
        std::lock_guard<std::mutex> lock(mutex);
        threads.insert(std::this_thread::get_id());
    }
};

// Jobs of no part, one part and many, letting in none of the pool's
// threads, some, and more than the pool has; on a pool without threads.
TEST(WorkerPool, EachPartOnceByTheThreadsTheJobLetsIn) {
    const struct {
        int poolThreads;
        size_t parts;
        int helpers;
    } cases[] = {{4, 0, 3}, {4, 1, 3}, {4, 17, 0}, {4, 17, 1}, {4, 17, 3}, {4, 200, 9}, {0, 17, 3}, {1, 5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.poolThreads << " threads, " << c.parts << " parts, " << c.helpers
                                        << " helpers");
        WorkerPool pool(c.poolThreads);
        Record record(c.parts);
        const auto job = pool.start(c.parts, [&](size_t i) { record.part(i); }, c.helpers);
        pool.finish(*job);
        for (size_t i = 0; i < c.parts; ++i) EXPECT_EQ(record.times[i].load(), 1) << "part " << i;
        const int allowed = std::min(c.helpers, c.poolThreads) + 1;  // and the finishing thread
        EXPECT_LE(static_cast<int>(record.threads.size()), allowed);
        if (c.helpers == 0 || c.poolThreads == 0) {
            EXPECT_TRUE(record.threads.empty() || *record.threads.begin() == std::this_thread::get_id())
                << "only the finishing thread";
        }
    }
}

// A job that lets no pool thread in waits for finish, however long.
TEST(WorkerPool, AJobWithoutHelpersWaitsForFinish) {
    WorkerPool pool(3);
    std::atomic<int> done{0};
    const auto job = pool.start(6, [&](size_t) { ++done; }, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(done.load(), 0);
    pool.finish(*job);
    EXPECT_EQ(done.load(), 6);
}

// The pool's thread holds the only part until another thread lets it go:
// finish, taking no part itself, must wait for it.
TEST(WorkerPool, FinishWaitsForThePartsOnThePoolsThreads) {
    WorkerPool pool(2);
    std::atomic<bool> taken{false}, released{false}, done{false};
    const auto job = pool.start(1,
                                [&](size_t) {
                                    taken = true;
                                    while (!released) std::this_thread::yield();
                                    done = true;
                                },
                                1);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!taken && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    ASSERT_TRUE(taken.load()) << "no pool thread took the part";
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        released = true;
    });
    pool.finish(*job);
    EXPECT_TRUE(done.load());
    releaser.join();
}

// Jobs one after another, and two at once, on the same threads.
TEST(WorkerPool, JobsOneAfterAnotherAndSideBySide) {
    WorkerPool pool(4);
    for (int round = 0; round < 50; ++round) {
        Record a(40), b(7);
        const auto first = pool.start(40, [&](size_t i) { a.part(i); }, 4);
        const auto second = pool.start(7, [&](size_t i) { b.part(i); }, 2);
        pool.finish(*second);
        pool.finish(*first);
        for (const auto& t : a.times) ASSERT_EQ(t.load(), 1) << round;
        for (const auto& t : b.times) ASSERT_EQ(t.load(), 1) << round;
    }
}

}  // namespace
