// Locks of the platform.
//
//  FXLockableResource  the owner word of a lock (0 when free).
//  FXCriticalSection   recursive lock with an owner word.  Lock() raises
//                      FXLockError when the mutex reports an error (for
//                      example when a thread died holding it); the lock is
//                      then NOT held and the owner stays unset.
//  YvSemaphoreH        counting semaphore handle; YvSemaphore owns one.
//  YvCriticalSectionH  recursive lock handle; YvCriticalSection owns one.
//  MDLock              named machine-wide lock: flock() on the lock file
//                      "<instance home>/Base/Locks/<name>.lock".  Every
//                      MDLock object opens its own descriptor, so two
//                      objects (in one process or in two) exclude each other.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>

class FXLockableResource {
public:
    void SetLockOwner();
    void ClearLockOwner() { m_owner = 0; }
    unsigned long GetLockOwner() const { return m_owner; }
    bool IsLockedByCurrentThread() const;

private:
    volatile unsigned long m_owner = 0;
};

// Raised by FXCriticalSection::Lock when the mutex cannot be taken cleanly.
class FXLockError : public std::system_error {
public:
    FXLockError(int err, const char* what) : std::system_error(err, std::generic_category(), what) {}
};

class FXCriticalSection {
public:
    FXCriticalSection();
    ~FXCriticalSection();
    FXCriticalSection(const FXCriticalSection&) = delete;
    FXCriticalSection& operator=(const FXCriticalSection&) = delete;

    // Takes the lock (re-entrant for the owner); throws FXLockError on a
    // mutex error, leaving the lock free and the owner unset.
    void Lock();
    void Unlock();
    const FXLockableResource& Resource() const { return m_resource; }

private:
    FXLockableResource m_resource;
    pthread_mutex_t m_mutex;
};

// Holds an FXCriticalSection for a scope.
class FXCriticalSectionGuard {
public:
    explicit FXCriticalSectionGuard(FXCriticalSection& cs) : m_cs(cs) { m_cs.Lock(); }
    ~FXCriticalSectionGuard() { m_cs.Unlock(); }
    FXCriticalSectionGuard(const FXCriticalSectionGuard&) = delete;
    FXCriticalSectionGuard& operator=(const FXCriticalSectionGuard&) = delete;

private:
    FXCriticalSection& m_cs;
};

class YvSemaphoreH {
public:
    explicit YvSemaphoreH(int count) : m_count(count) {}
    void wait();
    // Waits at most timeoutMs; false when no count came free.
    bool waitFor(unsigned long timeoutMs);
    void release(int n);
    int count();

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    int m_count;
};

class YvSemaphore {
public:
    // Throws the text "Not enough memory to initialize YvSemaphore" when the
    // handle cannot be made.
    explicit YvSemaphore(int count);
    ~YvSemaphore();
    YvSemaphore(const YvSemaphore&) = delete;
    YvSemaphore& operator=(const YvSemaphore&) = delete;
    void wait() { m_handle->wait(); }
    void release(int n) { m_handle->release(n); }

private:
    YvSemaphoreH* m_handle;
};

class YvCriticalSectionH {
public:
    // wait = true blocks until the lock is free; false only tries.
    // True when the lock is now held.
    bool enter(bool wait = true);
    void leave();

private:
    std::recursive_mutex m_mutex;
};

class YvCriticalSection {
public:
    // Throws the C string "Not enough memory to initialize YvCriticalSection"
    // when the handle cannot be made.
    YvCriticalSection();
    ~YvCriticalSection();
    YvCriticalSection(const YvCriticalSection&) = delete;
    YvCriticalSection& operator=(const YvCriticalSection&) = delete;
    bool enter(bool wait = true) { return m_handle->enter(wait); }
    void leave() { m_handle->leave(); }

private:
    YvCriticalSectionH* m_handle;
};

class MDLock {
public:
    static constexpr unsigned long kInfinite = 0xffffffffUL;

    // name: one file-name component (other characters are replaced by '_').
    explicit MDLock(const char* name);
    ~MDLock();
    MDLock(const MDLock&) = delete;
    MDLock& operator=(const MDLock&) = delete;

    // Takes the lock, waiting at most timeoutMs (kInfinite: no limit).
    // True when held.
    bool set(unsigned long timeoutMs = kInfinite);
    // Gives the lock back (nothing when not held).
    void unset();
    bool isSet() const { return m_held; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_held = false;
};
