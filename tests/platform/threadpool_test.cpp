// Thread pool: bound on concurrent work, cooperative termination, waiting.
#include <gtest/gtest.h>

#include "YvThreadPool.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// Work items that hold their thread until the gate opens, counting how many
// run at once.
struct Gate {
    std::mutex lock;
    std::condition_variable cv;
    bool open = false;
    int inside = 0;
    int peak = 0;
    int done = 0;
    bool cancelledSeen = false;

    static void* work(void* p) {
        auto* g = static_cast<Gate*>(p);
        std::unique_lock<std::mutex> lk(g->lock);
        ++g->inside;
        if (g->inside > g->peak) g->peak = g->inside;
        g->cv.notify_all();
        // A cooperative item: polls for the stop request while it waits.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!g->open && !YvThreadPool::terminationRequested() && std::chrono::steady_clock::now() < deadline)
            g->cv.wait_for(lk, std::chrono::milliseconds(20));
        if (YvThreadPool::terminationRequested()) g->cancelledSeen = true;
        --g->inside;
        ++g->done;
        g->cv.notify_all();
        return nullptr;
    }
    bool waitInside(int n) {
        std::unique_lock<std::mutex> lk(lock);
        return cv.wait_for(lk, std::chrono::seconds(30), [&] { return inside >= n; });
    }
    void release() {
        std::lock_guard<std::mutex> g(lock);
        open = true;
        cv.notify_all();
    }
};

std::atomic<int> g_discarded{0};
void countDiscard(YvThreadPool::WorkFunction, void*) { ++g_discarded; }

}  // namespace

TEST(YvThreadPool, NeverRunsMoreThanTheMaximumAtOnce) {
    for (unsigned max : {1u, 3u}) {
        YvThreadPool pool;
        ASSERT_TRUE(pool.initThreadPool("test", 600, 1, max, 0));
        Gate gate;
        const int items = static_cast<int>(max) * 4;
        for (int i = 0; i < items; ++i) ASSERT_TRUE(pool.doWork(&Gate::work, &gate));
        ASSERT_TRUE(gate.waitInside(static_cast<int>(max)));
        // Give extra threads (if the pool wrongly made them) time to start.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(pool.threadCount(), max);
        EXPECT_EQ(pool.queuedCount(), static_cast<size_t>(items) - max);
        gate.release();
        ASSERT_TRUE(pool.waitForAllThreads(true, true, true, -1));
        EXPECT_EQ(gate.peak, static_cast<int>(max));
        EXPECT_EQ(gate.done, items);  // waiting lets queued work finish
        EXPECT_EQ(pool.threadCount(), 0u);
        EXPECT_FALSE(pool.doWork(&Gate::work, &gate)) << "a finished pool took work";
    }
}

TEST(YvThreadPool, TerminateLetsRunningWorkFinishAndDropsQueuedWork) {
    YvThreadPool pool;
    ASSERT_TRUE(pool.initThreadPool("test", 600, 1, 2, 0));
    pool.setDiscardHandler(&countDiscard);
    g_discarded = 0;
    Gate gate;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(pool.doWork(&Gate::work, &gate));
    ASSERT_TRUE(gate.waitInside(2));
    pool.terminateAllThreads();
    ASSERT_TRUE(pool.waitForAllThreads(true, true, true, -1));
    EXPECT_EQ(gate.done, 2);           // the two running items ended
    EXPECT_TRUE(gate.cancelledSeen);   // and saw the request
    EXPECT_EQ(g_discarded.load(), 3);  // the queued ones went to the owner
    EXPECT_FALSE(pool.doWork(&Gate::work, &gate));
}

TEST(YvThreadPool, RejectsBadConfiguration) {
    YvThreadPool a, b, c;
    EXPECT_FALSE(a.initThreadPool("zero", 600, 0, 0, 0));
    EXPECT_FALSE(b.initThreadPool("min>max", 600, 3, 2, 0));
    ASSERT_TRUE(c.initThreadPool("twice", 600, 1, 2, 0));
    EXPECT_FALSE(c.initThreadPool("twice", 600, 1, 2, 0));
    EXPECT_FALSE(YvThreadPool::terminationRequested());  // not on a pool thread
}

TEST(YvThreadPool, IdleThreadsAboveTheMinimumEnd) {
    YvThreadPool pool;
    ASSERT_TRUE(pool.initThreadPool("idle", 1, 1, 3, 0));  // 1 s idle time-out
    Gate gate;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pool.doWork(&Gate::work, &gate));
    ASSERT_TRUE(gate.waitInside(3));
    gate.release();
    for (int i = 0; i < 100 && pool.threadCount() > 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(pool.threadCount(), 1u);
    // The pool still works after threads ended.
    Gate again;
    again.release();
    ASSERT_TRUE(pool.doWork(&Gate::work, &again));
    ASSERT_TRUE(pool.waitForAllThreads(true, true, true, -1));
    EXPECT_EQ(again.done, 1);
}
