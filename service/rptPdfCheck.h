// Whether a converted PDF opens: read by a PDF parser (QPDF) before it is
// delivered.
//
// The whole-file check (pdfIsWhole) sees a document cut short; a converter
// that ends with 0 can still write one whose structure is broken (no trailer
// dictionary, an /Encrypt entry that is no dictionary, a cross-reference
// table that names the wrong places, a page that is not there, a stream that
// does not decode), which a reader cannot open.  This reads the document as
// a reader would, without repairing it: the cross-reference sections and
// the trailers, every object of the cross-reference sections and the data
// of every stream (decoded as far as the general filters go; images are not
// decoded), the catalogue and every page of the page tree.  Inconsistencies
// that the parser notes while reading the cross-reference sections and
// reads past (a /Size that is not one more than the highest object number)
// are no refusal; anything that fails or is noted after that is.
//
// The check is bounded (CheckBudget): the entries of the cross-reference
// sections it reads (counted before the parser reads them), the bytes its
// streams decode to, all streams together (a few kilobytes of stream
// compressed twice can decode to gigabytes), what each cross-reference
// stream decodes to (its entries: the parser holds it whole), and a time by
// which it ends (the rest of the converter's time limit).  The
// cross-reference sections are walked before the parser reads them, as the
// parser reads them (its tokens, its blanks, comments), and a document the
// walk cannot follow to its end is refused (an indirect /Prev or /XRefStm
// among them).  A document past its budget is one that does not open.
//
// The reading runs in a program of its own (checkPdf: "rptpdfread" in the
// installation's Base folder, service/pdfreader/rptPdfRead.cpp, started
// with an argument vector and no shell), whose memory and processor time
// are bounded apart from the walk, so a shape of document no walk foresees
// is refused too: it bounds its own address space (RLIMIT_AS) at the bound
// of decoded data, twice the file's size and 256 MB for the reading itself
// on top of what it starts with (an allocation past that is the bound of
// decoded data reached), and it is killed past the time limit (the bound
// of time reached).  The host never holds what a document decodes to.  A
// job that is given up (YvThreadPool::terminationRequested; its programs
// are killed) stops the check.
//
// QPDF holds a PDF's integers in 64 bits and cannot read a document holding
// a larger one at all, although the format sets no such bound.  A trailer
// /Size of that kind (23 digits, say) is the one such number let through:
// QPDF reads the document with that /Size written as a number it can hold
// (the same length, so every offset stays), and judges everything else as
// above; then poppler, the library of pdfinfo and pdftotext, reads the
// document as it is: it must open it, unlocked, with every page there and
// its text read, and note nothing on the way but a /Size it cannot use.
// poppler is loaded on the first such document only (its own library in
// Base, rptPdfPoppler.h).  Any other number too large for QPDF is refused.
#pragma once

#include <chrono>
#include <string>

namespace rptpdf {

// The check's bounds.  The data its streams decode to costs the check time
// alone (it keeps none of it), so that bound is what the converter can
// write: the converter's time limit times kCheckDecodedMBPerSecond.  The
// converter installed here writes some 8 MB of decoded page content a
// second (a job table of 1,543 pages, 560 MB decoded, 360 KB a page, in 71
// s: bench/pdf_check_bounds.cpp), so any report it finished within its
// limit passes, and a document that decodes to more (a stream compressed
// twice over) is not its document.  [Reports] "nPdfCheckMaxDecodedMB" sets
// a bound of its own instead, "nPdfCheckMaxObjects" the objects.  The
// default budget (pdfOpens) is kCheckDecodedMB, and so is the bound of a
// document with object streams (heldBytes: QPDF decodes each whole; the
// converter writes none) where the budget is larger.
constexpr unsigned long long kCheckDecodedMBPerSecond = 64;
constexpr unsigned long long kCheckDecodedMB = 256;
constexpr unsigned long long kCheckObjects = 200000;

struct CheckBudget {
    unsigned long long decodedBytes = kCheckDecodedMB << 20;  // all streams together
    unsigned long long objects = kCheckObjects;               // entries of the cross-reference sections
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    // How decodedBytes was set, for the reason of a document past it.
    std::string decodedRule = "nPdfCheckMaxDecodedMB";
    // The bound of decodedBytes for a document with object streams.
    unsigned long long heldBytes = kCheckDecodedMB << 20;
};

// The budget of the settings for a converter with the time limit
// timeLimitMs, ending at deadline.
CheckBudget checkBudget(std::chrono::steady_clock::time_point deadline, long timeLimitMs);

// Which bound a document that is refused for its size reached.
enum class Bound {
    None,
    DecodedBytes,          // the data of its streams (decodedBytes)
    Objects,               // the entries of its cross-reference sections
    CrossReferenceStream,  // a cross-reference stream decodes past its entries
    Time,                  // the deadline
};

enum class Verdict {
    Opens,
    DoesNotOpen,
    OverBudget,  // it needs more than the budget (a PDF that does not open)
    OutOfTime,   // the deadline passed
    GivenUp,     // the job was given up meanwhile
};

// The verdict on the PDF at path; why says the reason of any but Opens,
// bound (when given) the bound an OverBudget or OutOfTime one reached, and
// decoded (when given) the bytes its streams decoded to in QPDF's reading.
// The reading runs in its own program, within its memory and time; a
// check without a time limit (the default budget) kills it after 10 min.
Verdict checkPdf(const std::string& path, const CheckBudget& budget, std::string& why, Bound* bound = nullptr,
                 unsigned long long* decoded = nullptr);

// checkPdf's reading in the calling process, bounded by the walk and the
// budget alone: for the fuzz target, whose own limits of memory show a
// document that the walk lets QPDF decode beyond its budget.
Verdict checkPdfHere(const std::string& path, const CheckBudget& budget, std::string& why, Bound* bound = nullptr,
                     unsigned long long* decoded = nullptr);

// Whether checkPdf bounds the memory of its reading's program: not in a
// sanitized build, whose shadow memory and allocator take no such bound
// (the program is then bounded in time alone).
bool readingMemoryBounded();

// The reading's program (its main): reads the PDF its argument vector
// names within the budget, memory and time it gives, and says its verdict
// in one line on its standard output; the exit code, which checkPdf reads
// first, tells an allocation past its memory.
int readingProgram(int argc, char** argv);

// True when the PDF at path opens within the default budget; false, with
// the reason, when it does not.
bool pdfOpens(const std::string& path, std::string& why);

}  // namespace rptpdf
