// System V shared memory of the platform.
//
// Segments are created with mode 0600 (owner only).  Error values are the
// errno of the failing call; a segment that exists already is EEXIST (the
// platform's "already exists" code).
#pragma once

#include <cstddef>

class YVSharedMemUtil {
public:
    virtual ~YVSharedMemUtil() = default;

    // Creates a new segment of size bytes for key and attaches it.  The
    // address, with handle set to the segment id; null with error set (EEXIST
    // when a segment of that key exists already).
    void* createSharedMemory(int key, int& handle, size_t size, int& error);
    // Attaches the existing segment of key; null with error set when there is
    // none.  handle, when given, receives the segment id.
    void* getSharedMemory(int key, int& error, int* handle = nullptr);
    // Detaches address and, when handle is a segment id (0 or above; -1 for
    // none, since 0 is a valid id), removes the segment.  True on success; false with error set.
    bool deleteSharedMemory(void* address, int& error, int handle);
};
