// The calling thread's log binding (its file instance and job id), carried
// to a helper thread of the platform that does part of the thread's work,
// so that what the helper logs goes where the thread's own lines go.
#pragma once

#include <cstdint>

class EvDebugFileInstance;

struct EvDebugThreadBinding {
    EvDebugFileInstance* instance = nullptr;
    uint64_t jobId = 0;
    static EvDebugThreadBinding current();
    // Binds both to the calling thread (for the rest of its life).
    void adopt() const;
};
