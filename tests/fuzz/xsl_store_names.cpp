// Style-sheet store names from a requester: a name taken as safe is one
// file-name component of letters, digits, blank, "_", "-" and "." with no
// leading dot and no "..", at most the store's length.
#include "EvReportXSL.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    if (!EvReportXSL::isSafeName(name)) return 0;
    FUZZ_CHECK(!name.empty() && name.size() <= EvReportXSL::kMaxNameLength, "length");
    FUZZ_CHECK(name[0] != '.' && name.find("..") == std::string::npos, "no leading dot, no \"..\"");
    for (unsigned char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                        c == '_' || c == '-' || c == '.';
        FUZZ_CHECK(ok, "character");
    }
    return 0;
}
