/*
 * Wraps System V shared memory: a segment is created or found by key, attached where the kernel
 * chooses, then detached and marked for removal, with a failure's errno handed back in error.
 */
#include "YVSharedMemUtil.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cerrno>

void* YVSharedMemUtil::createSharedMemory(int key, int& handle, size_t size, int& error) {
    error = 0;
    // IPC_EXCL makes a key already in use fail with EEXIST instead of attaching to the existing
    // segment.
    int id = ::shmget(static_cast<key_t>(key), size, IPC_CREAT | IPC_EXCL | 0600);
    if (id < 0) {
        error = errno;
        return nullptr;
    }
    void* address = ::shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        // Saved before the cleanup call, which may change errno.
        error = errno;
        ::shmctl(id, IPC_RMID, nullptr);
        return nullptr;
    }
    handle = id;
    return address;
}

void* YVSharedMemUtil::getSharedMemory(int key, int& error, int* handle) {
    error = 0;
    int id = ::shmget(static_cast<key_t>(key), 0, 0);
    if (id < 0) {
        error = errno;
        return nullptr;
    }
    void* address = ::shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        error = errno;
        return nullptr;
    }
    if (handle) *handle = id;
    return address;
}

bool YVSharedMemUtil::deleteSharedMemory(void* address, int& error, int handle) {
    error = 0;
    bool ok = true;
    if (address && ::shmdt(address) != 0) {
        error = errno;
        ok = false;
    }
    if (handle >= 0 && ::shmctl(handle, IPC_RMID, nullptr) != 0) {
        // When both steps fail, the detach error is the one reported.
        if (ok) error = errno;
        ok = false;
    }
    return ok;
}
