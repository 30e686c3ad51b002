// The bits of the media information report's flag word that its sections
// read: the grouping (set by setGroupByFlag), the empty slots, the job ids
// and the usage rows.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace mediaflags {

constexpr uint64_t kGroupLibrary = 0x10000;
constexpr uint64_t kGroupPolicy = 0x40000;
constexpr uint64_t kGroupLocation = 0x20000;
constexpr uint64_t kGroupContainer = 0x80000;
constexpr uint64_t kGroupMediaType = 0x200000000ULL;
constexpr uint64_t kEmptySlots = 0x800000000ULL;
constexpr uint64_t kShowJobIds = 0x40;
constexpr uint64_t kShowUsage = 0x1000000;

// The first grouping of the flag word that the summary shows (0: none).
inline uint64_t summaryGrouping(uint64_t flags) {
    for (uint64_t bit : {kGroupLibrary, kGroupPolicy, kGroupLocation, kGroupContainer})
        if (flags & bit) return bit;
    return 0;
}

}  // namespace mediaflags
