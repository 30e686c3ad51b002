// The items of an administrative job-history request, as they arrived: each
// item is an id and a length (u32, little-endian) and that many bytes; the
// walk stops at the run item (2052), at the request's item count, or where
// an item would run past the bytes received or past the copy buffer.
// Numbers are the item's first bytes, little-endian, zero-extended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace adminhist {

constexpr uint32_t kRunItem = 2052;
constexpr size_t kCopyBufferSize = 4104;

// Detail request (5752) parameters, with their defaults.
struct DetailParameters {
    uint64_t jobId = 0, jobFrom = 0, jobTo = 0, opBitmap = 0, options = 256, rows = 0, startTime = 0, endTime = 0,
             agedData = 0, backupSet = 0, task = 0, subTask = 0, client = 0, subclient = 0, lmPolicy = 0, sidbStore = 0,
             storagePolicy = 0, cloud = 0, workflow = 0;
};

enum class RequestRead {
    ok,               // the run item was reached, every value in range
    noRun,            // the items end before the run item
    valueOutOfRange,  // an id or time past the signed 64-bit range
    rowsOutOfRange,   // a row limit past INT_MAX
};

// Reads the items of a detail request from the first received bytes of area;
// unknown() gets each unknown item id (the walk goes on).  On
// valueOutOfRange, badItem is the item.
RequestRead readDetailRequest(const char* area, size_t received, uint32_t itemCount, DetailParameters& p,
                              uint32_t& badItem, const std::function<void(uint32_t)>& unknown);

// Reads the job id (item 2180) of an attempt request.
RequestRead readAttemptRequest(const char* area, size_t received, uint32_t itemCount, uint64_t& jobId,
                               const std::function<void(uint32_t)>& unknown);

}  // namespace adminhist
