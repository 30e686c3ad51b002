/*
 * Runs queued function/data pairs on a set of threads that grows on demand up to a maximum and
 * shrinks to a minimum after idle time. The queue, the counters and the stop flags are shared
 * under m_lock; m_workCv wakes workers, m_doneCv wakes whoever waits for the pool. A pool must be
 * initialised before it accepts work, and once stopping it accepts no more. A worker cannot join
 * itself, so it leaves its id in a list on its way out, and a later doWork or waitForAllThreads
 * joins it.
 */
#include "YvThreadPool.h"

#include "EvDebug.h"

#include <sched.h>

#include <chrono>

namespace {
// Set only while a thread runs threadMain, which is how code called from a work item finds its own
// pool.
thread_local YvThreadPool* t_pool = nullptr;
thread_local const bool* t_terminating = nullptr;
}  // namespace

YvThreadPool::YvThreadPool() = default;

// Queued items are dropped, but running ones are waited for without limit, so an item that never
// returns blocks the destructor.
YvThreadPool::~YvThreadPool() {
    terminateAllThreads();
    waitForAllThreads(true, true, true, -1);
}

bool YvThreadPool::initThreadPool(const char* name, unsigned idleTimeoutSeconds, unsigned minThreads,
                                  unsigned maxThreads, int) {
    std::lock_guard<std::mutex> g(m_lock);
    if (m_started || maxThreads == 0 || minThreads > maxThreads) return false;
    m_name = name ? name : "";
    // An idle time of 0 would make the threads kept for the minimum spin through wait_for without
    // sleeping, so it is raised to one second.
    m_idleTimeout = idleTimeoutSeconds ? idleTimeoutSeconds : 1;
    m_min = minThreads;
    m_max = maxThreads;
    m_started = true;
    for (unsigned i = 0; i < minThreads; ++i) {
        if (!startThreadLocked()) {
            // Threads already started see the flag and end. The pool stays marked as started, so
            // it cannot be initialised a second time.
            m_stopping = true;
            m_workCv.notify_all();
            return false;
        }
    }
    return true;
}

// The caller holds m_lock. The new thread blocks on that lock at the top of threadMain, so the
// counters are raised before it can lower them.
bool YvThreadPool::startThreadLocked() {
    try {
        m_threads.emplace_back([this] { threadMain(); });
    } catch (const std::exception& e) {
        log_error("YvThreadPool", "Pool [%s]: cannot start a thread: %s", m_name.c_str(), e.what());
        return false;
    }
    ++m_live;
    ++m_idle;  // counted idle until it picks an item
    return true;
}

bool YvThreadPool::doWork(WorkFunction function, void* data) {
    if (!function) return false;
    std::list<std::thread> reaped;
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (!m_started || m_stopping) return false;
        reapLocked(reaped);
        m_queue.push_back(Item{function, data});
        // The new item is already in the queue here. With 1 idle thread and 1 item no thread is
        // added; with 1 idle and 2 items one more starts, if the maximum allows. Idle includes
        // threads that were started but have not picked an item yet.
        if (m_idle < m_queue.size() && m_live < m_max) {
            if (!startThreadLocked() && m_live == 0) {
                m_queue.pop_back();
                return false;
            }
        }
        m_workCv.notify_one();
    }
    // Joined with the lock released, so that workers and other callers are not held up by a thread
    // that is still winding down.
    for (auto& t : reaped) t.join();
    return true;
}

void YvThreadPool::setDiscardHandler(DiscardHandler handler) {
    std::lock_guard<std::mutex> g(m_lock);
    m_discard = handler;
}

void YvThreadPool::threadMain() {
    t_pool = this;
    t_terminating = &m_terminating;
    std::unique_lock<std::mutex> lk(m_lock);
    for (;;) {
        if (m_queue.empty() && !m_stopping) {
            bool woke = m_workCv.wait_for(lk, std::chrono::seconds(m_idleTimeout),
                                          [this] { return !m_queue.empty() || m_stopping; });
            // A false result means the queue was still empty under the lock, so leaving loses no
            // item. Threads within the minimum go round and wait again.
            if (!woke && m_live > m_min) break;  // idle too long
            continue;
        }
        // Plain stopping lets the workers empty the queue first; terminating ends them whatever is
        // queued.
        if (m_queue.empty() || m_terminating) break;  // stopping and nothing left
        Item item = m_queue.front();
        m_queue.pop_front();
        // Both counters change under the same lock, which keeps m_idle + m_busy equal to m_live
        // whenever the lock is free.
        --m_idle;
        ++m_busy;
        lk.unlock();
        // The item runs without the lock, so it may itself queue work. An exception that left the
        // thread function would end the whole process, so it is logged and the thread goes on.
        try {
            item.function(item.data);
        } catch (const std::exception& e) {
            log_error("YvThreadPool", "Pool [%s]: work item ended with an exception: %s", m_name.c_str(), e.what());
        } catch (...) {
            log_error("YvThreadPool", "Pool [%s]: work item ended with an unknown exception", m_name.c_str());
        }
        lk.lock();
        --m_busy;
        ++m_idle;
        m_doneCv.notify_all();
    }
    --m_idle;
    --m_live;
    // The lock stays held from here until the function returns, so whoever finds this id joins a
    // thread that has nothing left to do but exit.
    m_finished.push_back(std::this_thread::get_id());
    m_doneCv.notify_all();
    t_pool = nullptr;
    t_terminating = nullptr;
}

// The caller holds m_lock and must join what it receives. Splicing moves the list node itself; the
// inner loop has to stop then, because the iterator now walks the other list.
void YvThreadPool::reapLocked(std::list<std::thread>& out) {
    for (auto id : m_finished) {
        for (auto it = m_threads.begin(); it != m_threads.end(); ++it) {
            if (it->get_id() == id) {
                out.splice(out.end(), m_threads, it);
                break;
            }
        }
    }
    m_finished.clear();
}

void YvThreadPool::terminateAllThreads() {
    std::deque<Item> dropped;
    DiscardHandler discard = nullptr;
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_terminating = true;
        m_stopping = true;
        // The items are taken out under the lock but discarded after it is released, so the
        // handler may call back into the pool. Without a handler their data is left untouched.
        dropped.swap(m_queue);
        discard = m_discard;
        m_workCv.notify_all();
        m_doneCv.notify_all();
    }
    if (discard)
        for (auto& item : dropped) discard(item.function, item.data);
}

bool YvThreadPool::waitForAllThreads(bool, bool, bool, long timeoutMs) {
    // The calling item counts as busy itself, so the wait could never see the pool drained.
    if (t_pool == this) return false;  // a pool thread cannot wait for itself
    std::unique_lock<std::mutex> lk(m_lock);
    auto drained = [this] { return m_terminating || (m_queue.empty() && m_busy == 0); };
    auto ended = [this] { return m_live == 0; };
    // One deadline covers both phases: of 500 ms, a drain that takes 300 leaves 200 for the
    // threads to end. A negative timeout waits for ever and does not use it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    if (timeoutMs < 0) {
        m_doneCv.wait(lk, drained);
    } else if (!m_doneCv.wait_until(lk, deadline, drained)) {
        // The pool has not been stopped at this point and goes on accepting work; a false result
        // from the second phase leaves it stopped.
        return false;
    }
    m_stopping = true;
    m_workCv.notify_all();
    bool done = true;
    if (timeoutMs < 0)
        m_doneCv.wait(lk, ended);
    else
        done = m_doneCv.wait_until(lk, deadline, ended);
    std::list<std::thread> reaped;
    reapLocked(reaped);
    lk.unlock();
    for (auto& t : reaped) t.join();
    return done;
}

// Lets a long work item notice that it should finish early. Outside a pool thread the answer is
// false.
bool YvThreadPool::terminationRequested() {
    if (!t_pool) return false;
    std::lock_guard<std::mutex> g(t_pool->m_lock);
    return *t_terminating;
}

bool YvThreadPool::isRunning() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_started && !m_stopping;
}

size_t YvThreadPool::threadCount() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_live;
}
size_t YvThreadPool::busyCount() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_busy;
}
size_t YvThreadPool::queuedCount() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_queue.size();
}

// Looks at the processors the calling thread may run on, not at those of the machine: on an
// 8-processor host, a thread pinned to one gets true. If the mask cannot be read the answer is
// false.
bool yvOneProcessorOnly() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    return ::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) == 1;
}
