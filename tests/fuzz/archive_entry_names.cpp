// Archive entry names: a name taken as safe stays inside the target
// folder (relative, no "." or ".." step, no empty step, no backslash, colon
// or control character, steps of at most 255 bytes).
#include "C7zip.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    if (!C7zip::IsSafeEntryName(name)) return 0;
    FUZZ_CHECK(!name.empty() && name[0] != '/', "relative");
    std::string steps = name;
    if (steps.back() == '/') steps.pop_back();  // a folder entry
    size_t start = 0;
    while (start <= steps.size()) {
        size_t end = steps.find('/', start);
        if (end == std::string::npos) end = steps.size();
        const std::string step = steps.substr(start, end - start);
        FUZZ_CHECK(!step.empty() && step != "." && step != "..", "no empty, \".\" or \"..\" step");
        FUZZ_CHECK(step.size() <= 255, "step length");
        start = end + 1;
    }
    for (unsigned char c : steps) FUZZ_CHECK(c >= 0x20 && c != 0x7F && c != '\\' && c != ':', "character");
    return 0;
}
