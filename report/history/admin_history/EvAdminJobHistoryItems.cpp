/*
 * Turns the raw item area of an administrative job-history request into typed parameters. The two
 * read functions pass a callback to walkToRun(), which drives a MessageWalker over the received
 * bytes; the walker checks each length before it touches the data and hands out a copy. The
 * callback stores known values, reports unknown ids and can refuse the request. Values are written
 * as the walk goes on, so a caller must look at the result code before it uses them.
 */
#include "EvAdminJobHistoryItems.h"

#include <climits>
#include <cstring>
#include <vector>

namespace adminhist {

namespace {

constexpr uint64_t kMaxSigned64 = static_cast<uint64_t>(INT64_MAX);

class MessageWalker {
public:
    void setBuffer(const char* area, size_t areaLength, char* copyBuffer, size_t copyLength, size_t itemLimit,
                   bool networkOrder) {
        m_start = area;
        m_cursor = area;
        m_copy = copyBuffer;
        m_areaLength = areaLength;
        m_copyLength = copyLength;
        m_itemLimit = itemLimit;
        m_networkOrder = networkOrder;
        if (m_copy) std::memset(m_copy, 0, m_copyLength);
    }

    const char* getFirst(uint32_t* id, uint32_t* length) {
        m_cursor = m_start;
        m_itemsRead = 0;
        return getNext(id, length);
    }

    // The next item's data (the copy), or null at the end of the walk.
    const char* getNext(uint32_t* id, uint32_t* length) {
        if (!m_cursor || m_areaLength == 0 || m_copyLength == 0 || m_itemLimit == 0) return nullptr;
        if (++m_itemsRead > m_itemLimit) return nullptr;
        // The cursor moves only after the length checks below have passed, so used stays within
        // m_areaLength and left cannot wrap. In an area of 20 bytes, an item of length 4 takes 12
        // and leaves 8, just enough for a header without data.
        const size_t used = static_cast<size_t>(m_cursor - m_start);
        const size_t left = m_areaLength - used;
        if (left < 8) return nullptr;  // the header would run past the bytes received
        const uint32_t itemId = read32(m_cursor);
        const uint32_t itemLength = read32(m_cursor + 4);
        if (id) *id = itemId;
        if (length) *length = itemLength;
        if (itemLength > m_copyLength) return nullptr;
        if (itemLength > left - 8) return nullptr;  // the data would run past the bytes received
        const char* data = m_cursor + 8;
        m_cursor = data + itemLength;
        if (!m_copy) return data;
        std::memcpy(m_copy, data, itemLength);
        // An item of exactly m_copyLength bytes fills the copy and gets no terminator, so callers
        // must go by the length, not by a zero byte.
        if (itemLength < m_copyLength) m_copy[itemLength] = '\0';
        return m_copy;
    }

private:
    uint32_t read32(const char* p) const {
        const auto* b = reinterpret_cast<const unsigned char*>(p);
        if (m_networkOrder)
            return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
        return uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
    }

    const char* m_start = nullptr;
    const char* m_cursor = nullptr;
    char* m_copy = nullptr;
    size_t m_areaLength = 0;
    size_t m_copyLength = 0;
    size_t m_itemLimit = 0;
    uint32_t m_itemsRead = 0;
    bool m_networkOrder = false;
};

// The first min(length, width) bytes as a little-endian number, zero-extended.
uint64_t readNumber(const char* data, uint32_t length, size_t width) {
    uint64_t v = 0;
    // The bytes E8 03 give 1000 whether width is 4 or 8. An item longer than width is cut to its
    // first bytes, and one of length 0 gives 0.
    const size_t n = length < width ? length : width;
    for (size_t i = 0; i < n; ++i) v |= uint64_t{static_cast<unsigned char>(data[i])} << (8 * i);
    return v;
}

// Walks the items up to the run item.  each() takes one item and returns
// false to refuse the request.  True when the run item was reached.
bool walkToRun(const char* area, size_t received, uint32_t itemCount,
               const std::function<bool(uint32_t, const char*, uint32_t)>& each) {
    MessageWalker walker;
    std::vector<char> copy(kCopyBufferSize);
    walker.setBuffer(area, received, copy.data(), copy.size(), itemCount, false);
    uint32_t id = 0, length = 0;
    for (const char* data = walker.getFirst(&id, &length); data; data = walker.getNext(&id, &length)) {
        // The data of the run item is not used, but the item still has to fit the received bytes
        // and itemCount to be reached.
        if (id == kRunItem) return true;
        if (!each(id, data, length)) return false;
    }
    return false;
}

}  // namespace

RequestRead readDetailRequest(const char* area, size_t received, uint32_t itemCount, DetailParameters& p,
                              uint32_t& badItem, const std::function<void(uint32_t)>& unknown) {
    struct Slot {
        uint32_t item;
        uint64_t* value;
        size_t width;
        bool signed64;  // must fit a signed 64-bit setter
    };
    const Slot slots[] = {
        {2180, &p.jobId, 8, true},     {9746, &p.jobFrom, 8, true},       {9747, &p.jobTo, 8, true},
        {5754, &p.opBitmap, 8, false}, {5755, &p.options, 8, false},      {5756, &p.rows, 8, false},
        {4201, &p.startTime, 8, true}, {4202, &p.endTime, 8, true},       {5767, &p.agedData, 8, false},
        {8500, &p.backupSet, 8, true}, {9317, &p.task, 8, true},          {9278, &p.subTask, 8, true},
        {4105, &p.client, 4, false},   {4009, &p.subclient, 8, true},     {9666, &p.lmPolicy, 8, true},
        {9649, &p.sidbStore, 8, true}, {2231, &p.storagePolicy, 8, true}, {9818, &p.cloud, 8, true},
        {14035, &p.workflow, 4, false}};
    bool outOfRange = false;
    const bool run = walkToRun(area, received, itemCount, [&](uint32_t id, const char* data, uint32_t length) {
        const Slot* slot = nullptr;
        for (const Slot& s : slots)
            if (s.item == id) slot = &s;
        if (!slot) {
            if (unknown) unknown(id);
            return true;
        }
        const uint64_t v = readNumber(data, length, slot->width);
        // Checked before the value is stored, so a refused item leaves its own field as it was,
        // while the items before it have already been written. A repeated id overwrites the
        // earlier value.
        if (slot->signed64 && v > kMaxSigned64) {
            badItem = id;
            outOfRange = true;
            return false;
        }
        *slot->value = v;
        return true;
    });
    if (outOfRange) return RequestRead::valueOutOfRange;
    if (!run) return RequestRead::noRun;
    // rows ends up in an int setter: 2147483647 passes and 2147483648 is refused. The check comes
    // after the walk, so only the last value of a repeated item counts.
    if (p.rows > static_cast<uint64_t>(INT_MAX)) return RequestRead::rowsOutOfRange;
    return RequestRead::ok;
}

RequestRead readAttemptRequest(const char* area, size_t received, uint32_t itemCount, uint64_t& jobId,
                               const std::function<void(uint32_t)>& unknown) {
    bool outOfRange = false;
    const bool run = walkToRun(area, received, itemCount, [&](uint32_t id, const char* data, uint32_t length) {
        if (id != 2180) {
            if (unknown) unknown(id);
            return true;
        }
        // Written before the check, so after valueOutOfRange jobId holds the refused number.
        // Without an item 2180 the caller's value stays.
        jobId = readNumber(data, length, 8);
        if (jobId <= kMaxSigned64) return true;
        outOfRange = true;
        return false;
    });
    if (outOfRange) return RequestRead::valueOutOfRange;
    return run ? RequestRead::ok : RequestRead::noRun;
}

}  // namespace adminhist
