// The PDF check's reading in this process (rptpdf::checkPdfHere), on any
// file, within a small budget: the walk of the cross-reference sections
// bounds what QPDF decodes whole before QPDF reads anything, so the
// fuzzer's own limits of memory (pdf_check.flags), far above the budget,
// are never reached; where they are, the input is a document whose decoding
// the walk let through.  A refusal has a reason, and a verdict of a bound
// names the bound.
#include "FuzzCheck.h"
#include "service/rptPdfCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// One file in a folder of this process, written anew for each check.
const std::string& filePath() {
    static const std::string path = [] {
        char folder[] = "/tmp/fuzz_pdf_check_XXXXXX";
        const char* made = ::mkdtemp(folder);
        return std::string(made ? made : "/tmp") + "/t.pdf";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string& path = filePath();
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    const bool written = ::write(fd, data, size) == static_cast<ssize_t>(size);
    ::close(fd);
    if (!written) std::abort();
    rptpdf::CheckBudget budget;
    budget.decodedBytes = budget.heldBytes = 16ULL << 20;
    budget.objects = 10000;
    budget.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string why;
    rptpdf::Bound bound = rptpdf::Bound::None;
    const rptpdf::Verdict verdict = rptpdf::checkPdfHere(path, budget, why, &bound);
    FUZZ_CHECK(verdict == rptpdf::Verdict::Opens || !why.empty(), "a refusal has a reason");
    FUZZ_CHECK(
        bound == rptpdf::Bound::None || verdict == rptpdf::Verdict::OverBudget || verdict == rptpdf::Verdict::OutOfTime,
        "a bound is named only by a verdict of a bound");
    FUZZ_CHECK(verdict != rptpdf::Verdict::OutOfTime || bound == rptpdf::Bound::Time,
               "a check out of time names the bound of time");
    return 0;
}
