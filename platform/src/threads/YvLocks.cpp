/*
 * Mutual exclusion between threads and between processes. Threads get a recursive mutex that
 * records its owner, a counting semaphore and an enter/leave section; the last two keep their
 * state in a heap-allocated handle owned by a thin wrapper. Processes get a flock on a file
 * derived from a name, and since each lock object opens that file for itself, two objects in one
 * process exclude each other as well. Failures surface in different ways: taking the mutex throws,
 * timed waits return false, and the wrappers throw a plain text when memory runs out.
 */
#include "YvLocks.h"
#include "YvFileOpen.h"

#include "YVPlatformInfo.h"
#include "YvPortability.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <new>
#include <thread>

// ---------------------------------------------------------------------------
void FXLockableResource::SetLockOwner() { m_owner = GetCurrentThreadId(); }
bool FXLockableResource::IsLockedByCurrentThread() const { return m_owner == GetCurrentThreadId(); }

FXCriticalSection::FXCriticalSection() {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    // Robust: a thread that dies holding the lock is reported to the next
    // locker instead of blocking it for ever.
    pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
    // The result is kept until the attributes are destroyed: the destructor does not run when a
    // constructor throws, so nothing else would release them.
    int rc = pthread_mutex_init(&m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    if (rc != 0) throw FXLockError(rc, "FXCriticalSection: cannot create the mutex");
}

FXCriticalSection::~FXCriticalSection() { pthread_mutex_destroy(&m_mutex); }

void FXCriticalSection::Lock() {
    int rc = pthread_mutex_lock(&m_mutex);
    if (rc == 0) {
        m_resource.SetLockOwner();
        return;
    }
    if (rc == EOWNERDEAD) {
        // We hold the lock now, but what it guards may be half-changed: make
        // the mutex usable again, give it back and tell the caller.
        m_resource.ClearLockOwner();  // the dead thread's id is stale
        // Must come before the unlock: a robust mutex unlocked while still inconsistent can never
        // be locked again. Since the lock is given back before the throw, a caller that catches
        // the error holds nothing and must not call Unlock.
        pthread_mutex_consistent(&m_mutex);
        pthread_mutex_unlock(&m_mutex);
        throw FXLockError(rc, "FXCriticalSection::Lock: the previous owner ended while holding the lock");
    }
    throw FXLockError(rc, "FXCriticalSection::Lock: the mutex cannot be taken");
}

void FXCriticalSection::Unlock() {
    // Cleared while the mutex is still held. After the unlock another thread may already have
    // stored its own id, and a late clear would wipe it.
    m_resource.ClearLockOwner();
    pthread_mutex_unlock(&m_mutex);
}

// ---------------------------------------------------------------------------
void YvSemaphoreH::wait() {
    std::unique_lock<std::mutex> lk(m_lock);
    // The predicate is tested again after each wake-up, so a thread that wakes for nothing, or
    // finds the count already taken by another, goes back to sleep and the count never drops below
    // zero here.
    m_cv.wait(lk, [this] { return m_count > 0; });
    --m_count;
}

bool YvSemaphoreH::waitFor(unsigned long timeoutMs) {
    std::unique_lock<std::mutex> lk(m_lock);
    // On a timeout the count is left untouched. A timeout of 0 amounts to a single test of the
    // count.
    if (!m_cv.wait_for(lk, std::chrono::milliseconds(timeoutMs), [this] { return m_count > 0; })) return false;
    --m_count;
    return true;
}

void YvSemaphoreH::release(int n) {
    if (n <= 0) return;
    std::lock_guard<std::mutex> g(m_lock);
    m_count += n;
    // All waiters are woken because n may satisfy several of them; those that find the count used
    // up sleep again.
    m_cv.notify_all();
}

int YvSemaphoreH::count() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_count;
}

// The nothrow form yields null instead of std::bad_alloc, so lack of memory arrives as a const
// char*, which a handler for std::exception does not catch.
YvSemaphore::YvSemaphore(int count) : m_handle(new (std::nothrow) YvSemaphoreH(count)) {
    if (!m_handle) throw "Not enough memory to initialize YvSemaphore";
}
YvSemaphore::~YvSemaphore() { delete m_handle; }

// ---------------------------------------------------------------------------
bool YvCriticalSectionH::enter(bool wait) {
    if (wait) {
        m_mutex.lock();
        return true;
    }
    // One attempt without blocking; on false the caller does not own the section and must not call
    // leave().
    return m_mutex.try_lock();
}
void YvCriticalSectionH::leave() { m_mutex.unlock(); }

YvCriticalSection::YvCriticalSection() : m_handle(new (std::nothrow) YvCriticalSectionH()) {
    if (!m_handle) throw "Not enough memory to initialize YvCriticalSection";
}
YvCriticalSection::~YvCriticalSection() {
    delete m_handle;
    m_handle = nullptr;
}

// ---------------------------------------------------------------------------
namespace {

// The focus only decides which folder is used; the path itself is built from the base home
// directory. Processes exclude each other only if they arrive at the same folder.
std::string lockFolder() {
    std::string home = YVPI_Focus::getFocus();
    if (home.empty()) return "/tmp/rpt-locks";
    return platform::joinPath(YVPI_PlatformBase().getBaseHomeDirectory(), "Locks");
}

}  // namespace

MDLock::MDLock(const char* name) {
    std::string safe = name && *name ? name : "unnamed";
    // Characters that could change the path become underscores, so "a/b c" locks a_b_c.lock. Names
    // that differ only in such characters share one lock.
    for (auto& c : safe)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) c = '_';
    std::string folder = lockFolder();
    platform::makeFolders(folder);
    m_path = platform::joinPath(folder, safe + ".lock");
}

MDLock::~MDLock() {
    unset();
    if (m_fd >= 0) ::close(m_fd);
}

bool MDLock::set(unsigned long timeoutMs) {
    // Repeated calls are not counted: however often set() succeeded, one unset() releases the
    // lock.
    if (m_held) return true;
    if (m_fd < 0) {
        // The lock file holds nothing; it is never opened through a link.
        m_fd = platform::openForWrite(m_path, platform::WriteOpen::Append, 0644, true);
        if (m_fd < 0) return false;
    }
    if (timeoutMs == kInfinite) {
        int rc;
        // A signal can interrupt the blocking call; that is no failure, so the wait starts again.
        do rc = ::flock(m_fd, LOCK_EX);
        while (rc != 0 && errno == EINTR);
        m_held = rc == 0;
        return m_held;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The lock is tried before the deadline is looked at, so a timeout of 0 still makes one
        // attempt.
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_held = true;
            return true;
        }
        // EWOULDBLOCK means another holder has the lock and waiting may help; other errors except
        // an interruption end the attempt at once.
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // flock has no timeout, hence the polling. With 25 ms the tries fall at about 0, 10, 20
        // and 30 ms, so the call may run over by roughly one pause.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void MDLock::unset() {
    if (!m_held) return;
    ::flock(m_fd, LOCK_UN);
    m_held = false;
}
