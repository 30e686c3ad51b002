// The PDF check's reading in this process (rptpdf::checkPdfHere, what its
// reading program runs), on any file, within a small budget: the walk of
// the cross-reference sections bounds what QPDF decodes whole before QPDF
// reads anything, so the fuzzer's own limits of memory (pdf_check.flags),
// far above the budget, are never reached; where they are, the input is a
// document whose decoding the walk let through.  A refusal has a reason,
// and a verdict of a bound names the bound.
#include "FuzzCheck.h"
#include "service/rptPdfCheck.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string& path = fuzzFileOf("pdf_check", data, size);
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
