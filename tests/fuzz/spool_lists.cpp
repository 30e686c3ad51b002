// The report-information lists fetched from a client (restored, backed-up
// and failed files, results): any bytes are read into entries without a
// fault, never more entries than lines, and a failed-file list keeps its
// limit.
#include "FuzzCheck.h"
#include "yvReportInfoServer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t lines = 1;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    yvReportInfoServer server(nullptr, 0);
    auto open = [&]() { return ::fmemopen(const_cast<char*>(text.data()), text.size() ? text.size() : 1, "rb"); };
    std::vector<std::string> entries;
    if (FILE* f = open()) {
        server.getBackedUpFile(f, entries);
        std::fclose(f);
        FUZZ_CHECK(entries.size() <= lines, "backed-up entries");
    }
    entries.clear();
    if (FILE* f = open()) {
        server.getFailedBackUpFile(f, entries, nullptr, "", 5);
        std::fclose(f);
        FUZZ_CHECK(entries.size() <= lines && entries.size() <= 5, "failed entries, at most the limit");
    }
    return 0;
}
