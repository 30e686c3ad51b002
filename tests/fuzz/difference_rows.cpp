// The row walk of a fetched difference file (rptdiff::walkDifferenceFile,
// the pair table and the difference table of 7786): any bytes are refused
// with a reason, or walked; a walk hands over whole elements only, each
// value valid UTF-8, counts as rows exactly
// those the writer took (here every other file), and a file with a "File"
// element says so.  The numbers of a file stay in their range.
#include "FuzzCheck.h"
#include "report/history/admin_history/rptDifferenceFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

bool utf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

void checkValue(const std::string& v) { FUZZ_CHECK(utf8(v), "a value is UTF-8"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const bool pairs : {true, false}) {
        size_t pairCalls = 0, fileCalls = 0;
        int taken = 0;
        auto onPair = [&](const rptdiff::Pair& p) {
            ++pairCalls;
            for (const std::string* v : {&p.id, &p.state, &p.src, &p.dst}) checkValue(*v);
            return true;
        };
        auto onFile = [&](const rptdiff::File& f) {
            ++fileCalls;
            checkValue(f.pairId);
            checkValue(f.why);
            for (const rptdiff::Copy* c : {&f.source, &f.destination}) {
                for (const std::string* v : {&c->name, &c->size, &c->compressed, &c->time, &c->attrs}) checkValue(*v);
                const long long n = rptdiff::fileNumber(c->size, 1000);
                FUZZ_CHECK(n >= 0 && n <= 1000, "a number of the file stays in its range");
                (void)rptdiff::unixTimeOf(c->time);
            }
            const bool take = fileCalls % 2 == 0;
            taken += take ? 1 : 0;
            return take;
        };
        rptdiff::Walk walk;
        std::string why;
        const rptdiff::Result r = rptdiff::walkDifferenceFile(1, text, pairs, onPair, onFile, walk, why);
        if (r != rptdiff::Result::Read) {
            FUZZ_CHECK(r != rptdiff::Result::TooLarge, "a small file is read");
            FUZZ_CHECK(r != rptdiff::Result::Refused || !why.empty(), "a refusal has a reason");
            FUZZ_CHECK(pairCalls == 0 && fileCalls == 0, "a refused file gives no rows");
            continue;
        }
        FUZZ_CHECK(why.empty(), "a walked file has no refusal");
        if (pairs) {
            FUZZ_CHECK(fileCalls == 0 && walk.rows == static_cast<int>(pairCalls), "every pair is a row");
        } else {
            FUZZ_CHECK(pairCalls == 0 && walk.rows == taken, "the rows are the files the writer took");
            FUZZ_CHECK(walk.rows <= rptdiff::kRowsMax, "the row cap");
            FUZZ_CHECK(fileCalls == 0 || walk.anyFile, "a file with files says so");
        }
    }
    return 0;
}
