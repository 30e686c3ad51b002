// The administrative job-history request stream: the items of a detail or
// attempt request as they arrived.  Input: the item count (u32,
// little-endian), then the bytes received.
//
// The walk never reads past the bytes received (the area is a buffer of
// exactly that size).  An accepted request has its ids and times in the
// signed 64-bit range and its row limit within INT_MAX, and its parameters
// written back as items read back the same.
#include "FuzzCheck.h"
#include "report/history/admin_history/EvAdminJobHistoryItems.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Ties an item id to the member it fills, with the byte width of its value. signed64 marks values
// that are refused above INT64_MAX.
struct Field {
    uint32_t item;
    uint64_t adminhist::DetailParameters::*value;
    size_t width;
    bool signed64;
};
using P = adminhist::DetailParameters;
// The row limit is not marked signed64 because it has a tighter bound of its own, INT_MAX. An item
// added to the reader needs a row here to be covered by the round trip.
const Field kFields[] = {
    {2180, &P::jobId, 8, true},     {9746, &P::jobFrom, 8, true},       {9747, &P::jobTo, 8, true},
    {5754, &P::opBitmap, 8, false}, {5755, &P::options, 8, false},      {5756, &P::rows, 8, false},
    {4201, &P::startTime, 8, true}, {4202, &P::endTime, 8, true},       {5767, &P::agedData, 8, false},
    {8500, &P::backupSet, 8, true}, {9317, &P::task, 8, true},          {9278, &P::subTask, 8, true},
    {4105, &P::client, 4, false},   {4009, &P::subclient, 8, true},     {9666, &P::lmPolicy, 8, true},
    {9649, &P::sidbStore, 8, true}, {2231, &P::storagePolicy, 8, true}, {9818, &P::cloud, 8, true},
    {14035, &P::workflow, 4, false}};

// Lowest byte first: 0x0102 with width 4 becomes 02 01 00 00. The width must not exceed 8, or the
// shift would reach the size of the type.
void putLE(std::string& out, uint64_t v, size_t width) {
    for (size_t i = 0; i < width; ++i) out += static_cast<char>(v >> (8 * i));
}

// An item is a 4-byte id, a 4-byte length and the value, so an 8-byte value takes 16 bytes.
void item(std::string& out, uint32_t id, uint64_t v, size_t width) {
    putLE(out, id, 4);
    putLE(out, width, 4);
    putLE(out, v, width);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    uint32_t count = 0;
    std::memcpy(&count, data, 4);
    const size_t received = size - 4;
    // With nothing received the block still has one byte, but the length passed on stays 0.
    std::unique_ptr<char[]> area(new char[received ? received : 1]);
    if (received) std::memcpy(area.get(), data + 4, received);

    size_t unknown = 0;
    auto onUnknown = [&](uint32_t id) {
        FUZZ_CHECK(id != adminhist::kRunItem, "the run item is not an unknown item");
        ++unknown;
    };
    P p;
    uint32_t bad = 0;
    const adminhist::RequestRead detail = adminhist::readDetailRequest(area.get(), received, count, p, bad, onUnknown);
    // Each item has at least its 8 header bytes, so 20 received bytes allow at most two unknown
    // items.
    FUZZ_CHECK(unknown <= count && unknown * 8 <= received, "no more items than the count and the bytes allow");
    if (detail == adminhist::RequestRead::valueOutOfRange) {
        bool known = false;
        for (const Field& f : kFields) known = known || (f.item == bad && f.signed64);
        FUZZ_CHECK(known, "a refused value names an item that must fit 64 signed bits");
    }
    if (detail == adminhist::RequestRead::ok) {
        FUZZ_CHECK(p.rows <= static_cast<uint64_t>(INT_MAX), "row limit");
        std::string again;
        for (const Field& f : kFields) {
            const uint64_t v = p.*f.value;
            if (f.signed64) FUZZ_CHECK(v <= static_cast<uint64_t>(INT64_MAX), "signed 64-bit value");
            if (f.width == 4) FUZZ_CHECK(v <= UINT32_MAX, "32-bit value");
            item(again, f.item, v, f.width);
        }
        // The run item has no row in the table, so it is added by hand; a request without it is
        // answered with noRun.
        item(again, adminhist::kRunItem, 0, 4);
        P back;
        // The count of 100 is only an upper limit: 20 items are written, and the walk ends with
        // the bytes.
        FUZZ_CHECK(adminhist::readDetailRequest(again.data(), again.size(), 100, back, bad, nullptr) ==
                       adminhist::RequestRead::ok,
                   "written back, the request is accepted");
        // Members the input never set were written with their defaults, so they are compared too.
        for (const Field& f : kFields) FUZZ_CHECK(back.*f.value == p.*f.value, "written back, it reads the same");
    }

    uint64_t jobId = 0;
    const adminhist::RequestRead attempt = adminhist::readAttemptRequest(area.get(), received, count, jobId, nullptr);
    if (attempt == adminhist::RequestRead::ok) FUZZ_CHECK(jobId <= static_cast<uint64_t>(INT64_MAX), "job id");
    // A reader that stops at an out-of-range value may not have got as far as the run item, so
    // agreement is required only when neither did.
    FUZZ_CHECK((attempt == adminhist::RequestRead::noRun) == (detail == adminhist::RequestRead::noRun) ||
                   detail == adminhist::RequestRead::valueOutOfRange || attempt == adminhist::RequestRead::valueOutOfRange,
               "both requests find the run item alike");
    return 0;
}
