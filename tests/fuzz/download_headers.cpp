// Download response headers (web console download): the attachment check
// and the field names for logs read any header text without a fault.  A
// header line in front of the text never changes the answer, a proper
// disposition line after it always makes it an attachment, and the names
// for the log hold no line break.
#include "FuzzCheck.h"
#include "report/delivery/web_console/rptDownloadHeaders.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string headers(reinterpret_cast<const char*>(data), size);
    const bool found = rptdownload::hasAttachmentDisposition(headers);
    if (found) {
        std::string lower = headers;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        FUZZ_CHECK(lower.find("content-disposition") != std::string::npos, "the field is named");
        FUZZ_CHECK(lower.find("attachment") != std::string::npos, "an attachment is named");
    }
    FUZZ_CHECK(rptdownload::hasAttachmentDisposition("X-Other: attachment;\r\n" + headers) == found,
               "another field in front changes nothing");
    FUZZ_CHECK(rptdownload::hasAttachmentDisposition(headers + "\r\nContent-Disposition: attachment; filename=r.pdf\r\n"),
               "a disposition line after the text is found");
    const std::string names = rptdownload::headerNames(headers);
    FUZZ_CHECK(names.find('\n') == std::string::npos, "no line break in the names for the log");
    FUZZ_CHECK(names.size() <= 2 * size, "the names are parts of the text");
    return 0;
}
