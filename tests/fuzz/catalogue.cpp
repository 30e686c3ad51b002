// The catalogue loader: any text gives at most one text per line, and the
// texts written back as a catalogue file (escaped, ids in hex) read back as
// the same table.
#include "EvLocTextFile.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <unordered_map>

namespace {

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    std::istringstream in(text);
    std::unordered_map<uint32_t, std::string> table;
    platform::readCatalogueText(in, table);
    FUZZ_CHECK(table.size() <= lines, "at most one text a line");

    std::string again = "# written back\r\n";
    for (const auto& [id, value] : table) {
        char number[16];
        std::snprintf(number, sizeof number, "0x%X", id);
        again += std::string(number) + "\t" + escaped(value) + "\r\n";
    }
    std::istringstream back(again);
    std::unordered_map<uint32_t, std::string> reread;
    platform::readCatalogueText(back, reread);
    FUZZ_CHECK(reread == table, "written back, the texts read the same");
    return 0;
}
