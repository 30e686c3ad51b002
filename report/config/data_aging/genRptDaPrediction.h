// The data-freed-up prediction: how many bytes the next data aging pass
// would free on each storage policy and copy, as an XML document, for other
// modules of the platform.  It runs the data aging simulation of the
// troubleshooting report (genReportsDataAgingTroubleShooting) on a
// transaction of its own and writes no report.
//
// The request: a comma-separated list of storage-policy ids in decimal
// ("1,5,12"), at most 1,000 ids, each from 1 to 2147483647, no blanks, no
// empty piece; the empty text asks for every storage policy.  Anything else
// is refused with -1 and a log line before any procedure sees it.  The
// document and the request are described in docs/DATA_FREED_UP_PREDICTION.md.
#pragma once

#include <cstddef>
#include <string>

// Exported (C++ linkage, callers bind to this signature).  Runs on the
// caller's thread; calls at the same time do not see each other's work.
// 0: `output` holds the prediction document (what it held before is
// replaced).  -1: a request refused, no media agent in the domain (or the
// test for one failed on the database), a configuration value the
// simulation needs could not be read, a prediction answered without a
// document, or an exception; otherwise the failing step's code (a database
// result or the procedure's failure code).  `output` is untouched on every
// failure but one: a failure of the closing drop of the work tables leaves
// the document in it.  The transaction is committed only on 0.
int generateDataFreedupPredictionRpt(std::string request, std::string& output);

namespace daprediction {

constexpr size_t kMaxPolicies = 1000;
// Ten digits per id and a comma between ids.
constexpr size_t kMaxRequestChars = kMaxPolicies * 10 + (kMaxPolicies - 1);

// Why a request is refused, "" when it is one the prediction takes.
std::string requestProblem(const std::string& request);

}  // namespace daprediction
