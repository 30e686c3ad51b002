#include "rptBackgroundFile.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "YvFileOpen.h"
#include "YvThreadPool.h"
#include "rptFileWrite.h"

namespace rptfile {
namespace {

using Bytes = std::unique_ptr<char[]>;

// The chunks of one stream and its writer thread.
class BackgroundSink {
public:
    explicit BackgroundSink(int fd) : m_fd(fd) {}
    ~BackgroundSink() { stopWriter(); }
    BackgroundSink(const BackgroundSink&) = delete;
    BackgroundSink& operator=(const BackgroundSink&) = delete;

    // The stream's write: all of n, or once a write failed the bytes taken
    // before (fewer than n, errno set).  Never -1: glibc counts the result
    // of a stream's write as a size, so -1 would pass for all of n.
    ssize_t write(const char* bytes, size_t n) {
        size_t done = 0;
        while (done < n) {
            if (failed() || (!m_current && !takeFreeChunk())) return static_cast<ssize_t>(done);
            const size_t k = std::min(n - done, kChunkBytes - m_used);
            std::memcpy(m_current.get() + m_used, bytes + done, k);
            m_used += k;
            done += k;
            if (m_used == kChunkBytes) handOver(true);
        }
        return static_cast<ssize_t>(n);
    }

    // Every byte handed so far is written; false (errno set) after a failure.
    bool drain() {
        if (m_used > 0) handOver(false);
        if (m_writer.joinable()) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_draining = true;
            if (!m_queue.empty()) {
                // The writer may wait for more chunks than are queued.
                lock.unlock();
                m_changed.notify_all();
                lock.lock();
            }
            m_changed.wait(lock, [this] { return m_queue.empty() && !m_writing; });
            m_draining = false;
        }
        return !failed();
    }

    // What is left, then the writer thread and the descriptor end; 0, or -1
    // with errno of the first failure.
    int close() {
        drain();
        stopWriter();
        if (::close(m_fd) != 0) fail(errno);
        m_fd = -1;
        if (!failed()) return 0;
        errno = m_error.load();
        return -1;
    }

private:
    struct Chunk {
        Bytes bytes;
        size_t size;
    };

    bool failed() {
        const int err = m_error.load();
        if (err != 0) errno = err;
        return err != 0;
    }
    void fail(int err) {
        int expected = 0;
        m_error.compare_exchange_strong(expected, err != 0 ? err : EIO);
    }

    // The current chunk: a free one, a new one while fewer than kChunks
    // exist, or the first one the writer gives back.  False after a failure.
    bool takeFreeChunk() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_free.empty() || m_made < kChunks || m_error.load() != 0; });
        if (failed()) return false;
        if (!m_free.empty()) {
            m_current = std::move(m_free.back());
            m_free.pop_back();
        } else {
            m_current.reset(new char[kChunkBytes]);
            ++m_made;
        }
        m_used = 0;
        return true;
    }

    // The current chunk to the writer thread, which starts with the first
    // full chunk.  Before that, or when the thread could not be started or
    // the composing side may run on one processor only (the writer would
    // only take turns with it), the chunk is written here.  The writer is
    // woken when kChunksPerWake chunks wait (or at a drain or the end):
    // where both threads share one processor, a wake for every chunk cost
    // two thread switches per chunk.
    void handOver(bool full) {
        if (full && !m_writer.joinable() && !m_noThread) {
            m_noThread = yvOneProcessorOnly();
            try {
                if (!m_noThread) m_writer = std::thread(&BackgroundSink::run, this);
            } catch (const std::exception&) {
                m_noThread = true;
            }
        }
        if (!m_writer.joinable()) {
            if (!failed() && !platform::writeAll(m_fd, m_current.get(), m_used)) fail(errno);
            m_used = 0;
            return;
        }
        bool wake;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(Chunk{std::move(m_current), m_used});
            wake = m_queue.size() >= kChunksPerWake || m_draining;
        }
        m_used = 0;
        if (wake) m_changed.notify_all();
    }

    // The writer thread: the queued chunks in order, until told to stop with
    // nothing queued.  After a failure the chunks only go back.  It sleeps
    // until kChunksPerWake chunks wait (any at a drain or the end); the
    // composing side is woken when it has that many chunks to fill again or
    // the queue is empty.
    void run() {
        ::pthread_setname_np(::pthread_self(), kWriterThreadName);
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] {
                return m_queue.size() >= kChunksPerWake || (m_draining && !m_queue.empty()) || m_stop;
            });
            if (m_queue.empty()) return;
            Chunk chunk = std::move(m_queue.front());
            m_queue.pop_front();
            m_writing = true;
            lock.unlock();
            if (m_error.load() == 0 && !platform::writeAll(m_fd, chunk.bytes.get(), chunk.size)) fail(errno);
            lock.lock();
            m_writing = false;
            m_free.push_back(std::move(chunk.bytes));
            if (m_free.size() >= kChunksPerWake || m_queue.empty() || m_error.load() != 0) {
                // Woken outside the lock, which it would wait for at once.
                lock.unlock();
                m_changed.notify_all();
                lock.lock();
            }
        }
    }

    void stopWriter() {
        if (!m_writer.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_writer.join();
    }

    int m_fd;
    // The composing side's chunk.
    Bytes m_current;
    size_t m_used = 0;
    bool m_noThread = false;
    std::atomic<int> m_error{0};  // errno of the first failed write or close
    // Shared with the writer thread, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Chunk> m_queue;
    std::vector<Bytes> m_free;
    size_t m_made = 0;
    bool m_writing = false;
    bool m_draining = false;  // a drain waits for every queued chunk
    bool m_stop = false;
    std::thread m_writer;
};

// The streams of openWrittenInBackground, for flushWhole and writeBytes.
std::mutex g_streamsMutex;
std::unordered_map<FILE*, BackgroundSink*>& streams() {
    static auto* map = new std::unordered_map<FILE*, BackgroundSink*>();
    return *map;
}
// Moves whenever a stream is added or removed (under g_streamsMutex): a
// FILE* closed and one opened again may have the same address.
std::atomic<unsigned long> g_streamsChanged{0};

// The stream the thread wrote last through writeBytes and its sink (null
// for another kind of FILE), as of g_streamsChanged at the look-up.
struct LastStream {
    FILE* file = nullptr;
    BackgroundSink* sink = nullptr;
    unsigned long changed = 0;
};
thread_local LastStream t_lastStream;

BackgroundSink* sinkOf(FILE* file) {
    std::lock_guard<std::mutex> lock(g_streamsMutex);
    const auto it = streams().find(file);
    return it == streams().end() ? nullptr : it->second;
}

ssize_t cookieWrite(void* cookie, const char* bytes, size_t n) {
    return static_cast<BackgroundSink*>(cookie)->write(bytes, n);
}

// At exit every stream still open gets its bytes into the file, as stdio
// flushes its streams then (a stream of ours keeps its bytes in its chunks,
// which stdio does not see).  A stream still written by another thread at
// that moment is no safer than a plain one would be.
void drainAllAtExit() {
    std::lock_guard<std::mutex> lock(g_streamsMutex);
    for (auto& entry : streams()) entry.second->drain();
}

int cookieClose(void* cookie) {
    auto* sink = static_cast<BackgroundSink*>(cookie);
    {
        std::lock_guard<std::mutex> lock(g_streamsMutex);
        for (auto it = streams().begin(); it != streams().end(); ++it)
            if (it->second == sink) {
                streams().erase(it);
                g_streamsChanged.fetch_add(1, std::memory_order_release);
                break;
            }
    }
    const int rc = sink->close();
    const int err = errno;
    delete sink;
    errno = err;
    return rc;
}

}  // namespace

FILE* openWrittenInBackground(int fd) {
    if (fd < 0) return nullptr;  // errno of the open
    auto* sink = new BackgroundSink(fd);
    const cookie_io_functions_t functions{nullptr, cookieWrite, nullptr, cookieClose};
    FILE* file = ::fopencookie(sink, "w", functions);
    if (!file) {
        const int err = errno;
        sink->close();
        delete sink;
        errno = err;
        return nullptr;
    }
    // Unbuffered: each fwrite hands the caller's bytes straight to the chunk
    // (one copy, as into a stream buffer).
    std::setvbuf(file, nullptr, _IONBF, 0);
    static const bool drainedAtExit = std::atexit(drainAllAtExit) == 0;
    (void)drainedAtExit;
    std::lock_guard<std::mutex> lock(g_streamsMutex);
    streams()[file] = sink;
    g_streamsChanged.fetch_add(1, std::memory_order_release);
    return file;
}

size_t writeBytes(FILE* file, const char* bytes, size_t n) {
    const unsigned long changed = g_streamsChanged.load(std::memory_order_acquire);
    LastStream& last = t_lastStream;
    if (last.file != file || last.changed != changed) last = LastStream{file, sinkOf(file), changed};
    size_t taken = 0;
    if (last.sink) {
        const ssize_t k = last.sink->write(bytes, n);
        taken = k > 0 ? static_cast<size_t>(k) : 0;
        if (taken == n) return n;
    }
    // Any other stream, and the rest after a failure: through stdio, which
    // then sets the stream's error flag as for any short write.
    return taken + fwrite_unlocked(bytes + taken, 1, n - taken, file);
}

bool flushWhole(FILE* file) {
    if (!file) return true;
    if (std::fflush(file) != 0) return false;
    BackgroundSink* sink = sinkOf(file);
    return !sink || sink->drain();
}

}  // namespace rptfile
