// The check that a converted PDF is whole (rptpdf::pdfIsWhole), on any
// file: it answers without reading outside the file, and gives a reason
// exactly when it refuses.  A file it calls whole starts with "%PDF-", is
// at least kPdfMinBytes long, ends (blanks aside) with "%%EOF" and has a
// "startxref" in its last kPdfTailBytes; blanks written after it keep it
// whole, and the same file cut inside its "%%EOF" is not whole.
#include "FuzzCheck.h"
#include "service/rptPdfConverter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool whole(const std::string& bytes, std::string& why) {
    const std::string& path = fuzzFileOf("pdf_whole", bytes.data(), bytes.size());
    why.clear();
    return rptpdf::pdfIsWhole(path, why);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    const bool ok = whole(bytes, why);
    FUZZ_CHECK(ok == why.empty(), "a refusal, and only a refusal, has a reason");
    if (!ok) return 0;
    FUZZ_CHECK(bytes.size() >= static_cast<size_t>(rptpdf::kPdfMinBytes), "long enough for a document");
    FUZZ_CHECK(bytes.compare(0, 5, "%PDF-") == 0, "starts with the header");
    const size_t end = bytes.find_last_not_of(" \t\r\n");
    FUZZ_CHECK(end != std::string::npos && end >= 4 && bytes.compare(end - 4, 5, "%%EOF") == 0,
               "ends with %%EOF");
    const size_t tailStart =
        bytes.size() > static_cast<size_t>(rptpdf::kPdfTailBytes) ? bytes.size() - rptpdf::kPdfTailBytes : 0;
    const size_t startxref = bytes.rfind("startxref");
    FUZZ_CHECK(startxref != std::string::npos && startxref >= tailStart, "startxref in the tail");
    // Its offset names a place inside the file that holds a cross-reference
    // table or stream.
    size_t i = startxref + 9;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n' ||
                                bytes[i] == '\f' || bytes[i] == '\v'))
        ++i;
    unsigned long long offset = 0;
    size_t digits = 0;
    for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && digits < 19; ++i, ++digits)
        offset = offset * 10 + static_cast<unsigned>(bytes[i] - '0');
    FUZZ_CHECK(digits > 0 && offset < bytes.size(), "the offset is inside the file");
    FUZZ_CHECK(bytes.compare(offset, 4, "xref") == 0 || (bytes[offset] >= '0' && bytes[offset] <= '9'),
               "the offset names a cross-reference section");
    // Blanks after the end (as long as the trailer stays in the tail).
    if (startxref >= tailStart + 3) FUZZ_CHECK(whole(bytes + " \r\n", why), "blanks after the end keep it whole");
    FUZZ_CHECK(!whole(bytes.substr(0, end), why), "a document cut inside its %%EOF is not whole");
    return 0;
}
