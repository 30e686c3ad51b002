// Thread pool of the platform.
//
// Work items (function, data) run on at most maxThreads threads at once.
// Threads are started when work is queued and none is idle, up to the
// maximum; threads above minThreads end after idleTimeout seconds without
// work.
//
// Cancellation is cooperative: terminateAllThreads() drops the queued items
// (handing each to the discard handler, when one is set, so its owner can
// free the data), lets every running item finish and ends the threads.  A
// long work item may poll YvThreadPool::terminationRequested() and stop
// early.  waitForAllThreads() lets the queued work finish, ends the threads
// and joins them.  After either call the pool takes no more work.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <list>
#include <mutex>
#include <string>
#include <thread>

class YvThreadPool {
public:
    using WorkFunction = void* (*)(void*);
    using DiscardHandler = void (*)(WorkFunction, void*);

    YvThreadPool();
    // Terminates and joins whatever still runs.
    ~YvThreadPool();
    YvThreadPool(const YvThreadPool&) = delete;
    YvThreadPool& operator=(const YvThreadPool&) = delete;

    // Starts the pool with minThreads threads; false when maxThreads is 0,
    // min exceeds max, the pool was started before, or a thread cannot start.
    bool initThreadPool(const char* name, unsigned idleTimeoutSeconds, unsigned minThreads, unsigned maxThreads,
                        int flags);
    // Queues one item; false when the pool is not running.
    bool doWork(WorkFunction function, void* data);
    void setDiscardHandler(DiscardHandler handler);

    // Cooperative stop: see above.  Does not wait.
    void terminateAllThreads();
    // Waits until the queued and running work is done (or the pool was
    // terminated), then ends and joins the threads.  timeoutMs < 0: no limit.
    // True when every thread has ended.  The three flags are accepted for
    // the platform's signature and have no further effect here.
    bool waitForAllThreads(bool waitQueued, bool waitRunning, bool joinThreads, long timeoutMs);

    // True on a pool thread whose pool is being terminated.
    static bool terminationRequested();

    // True between a successful initThreadPool and the first terminate or
    // wait; a pool that is not running takes no work.
    bool isRunning();
    const std::string& name() const { return m_name; }
    unsigned maxThreads() const { return m_max; }
    size_t threadCount();
    size_t busyCount();
    size_t queuedCount();

private:
    struct Item {
        WorkFunction function;
        void* data;
    };
    void threadMain();
    bool startThreadLocked();
    void reapLocked(std::list<std::thread>& out);

    std::mutex m_lock;
    std::condition_variable m_workCv;  // work queued or stop
    std::condition_variable m_doneCv;  // an item finished or a thread ended
    std::deque<Item> m_queue;
    std::list<std::thread> m_threads;
    std::list<std::thread::id> m_finished;
    std::string m_name;
    unsigned m_idleTimeout = 600;
    unsigned m_min = 0;
    unsigned m_max = 0;
    size_t m_live = 0;
    size_t m_idle = 0;
    size_t m_busy = 0;
    bool m_started = false;
    bool m_stopping = false;     // no more work accepted; threads end when idle
    bool m_terminating = false;  // terminateAllThreads was called
    DiscardHandler m_discard = nullptr;
};

// True when the calling thread may run on one processor only (its affinity,
// which the threads it starts inherit): a helper thread would only take
// turns with it there, at two thread switches a turn, so work handed to a
// helper thread elsewhere is better done inline.
bool yvOneProcessorOnly();
