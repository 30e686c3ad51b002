// A fetched difference file of a replication pair (7786): root "Job",
// "Pair" and "File" elements, each "File" with its two copies ("Source" and
// the other), walked element by element for the report's pair table and
// difference table (genRptAdminDiff.cpp writes the rows).
//
// The file comes from another machine: at most kMaxBytes are read (line
// breaks and zero bytes dropped), by the parser of every document from
// outside (CNSafeXml.h) with caps that fit a difference file: a document
// type is refused in any encoding, entity expansion is bounded, nothing
// outside the file is ever read, and nodes, attributes, depth and one
// value are capped.  An element that lacks what it needs is left out with a
// log line; at most kRowsMax files become rows.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace rptdiff {

constexpr size_t kMaxBytes = 8 * 1024 * 1024;
constexpr int kRowsMax = 20000;

struct Pair {
    std::string id, state, src, dst;
};
struct Copy {
    std::string name, size, compressed, time, attrs;
};
struct File {
    std::string pairId, why;
    Copy source, destination;
};

enum class Result {
    Read,      // walked
    TooLarge,  // more than kMaxBytes: refused unread
    Refused,   // the parser refused it (why says why)
    NotAJob,   // another root element
};

// What a walk gave: the rows (the elements the callback made rows of) and
// whether the file has any "File" element, whole or not.
struct Walk {
    int rows = 0;
    bool anyFile = false;
    bool cut = false;  // files past kRowsMax were left out
};

// Walks the "Pair" elements (pairs) or the "File" elements (any case) of
// job jobId's difference file, in order: each whole one goes to row(),
// which says whether it became a row.  Past kRowsMax file rows the rest is
// left out with a log line.
Result walkDifferenceFile(int jobId, const std::string& fetched, bool pairs, const std::function<bool(const Pair&)>& row,
                          const std::function<bool(const File&)>& fileRow, Walk& walk, std::string& why);

// Unix seconds of a file time (100-ns ticks since 1601); 0 stays 0, a time
// before 1970 is negative.
long long unixTimeOf(const std::string& text);
// A number of the file: a whole number from 0 to max, or 0 for any other
// text.
long long fileNumber(const std::string& text, long long max);

}  // namespace rptdiff
