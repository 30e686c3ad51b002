// Download response headers: the attachment check reads any header text
// without a fault, and it finds a disposition only where the text names
// the field and an attachment.
#include "FuzzCheck.h"
#include "report/delivery/genReportsWebSchedule.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string headers(reinterpret_cast<const char*>(data), size);
    const bool found = genReportsWebSchedule::hasAttachmentDisposition(headers);
    FUZZ_CHECK(genReportsWebSchedule::headersAccepted(headers) == (headers.empty() || found), "accepted");
    if (found) {
        std::string lower = headers;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        FUZZ_CHECK(lower.find("content-disposition") != std::string::npos, "the field is named");
        FUZZ_CHECK(lower.find("attachment") != std::string::npos, "an attachment is named");
    }
    return 0;
}
