// Shared pieces of the storage policy report tests: the demo database of
// the test program, procedure bodies stood in, and one run of the report
// object in the test process as the job manager (or, embedded, the
// configuration summary) sets it up.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "TempInstallation.h"

namespace sptest {

TempInstallation& installation();
std::string databasePath();
void exec(const std::string& sql);
std::string scalar(const std::string& sql);

// While it lives, the procedure or cursor `name` runs `body`.
class BodyOverride : public ::BodyOverride {
public:
    BodyOverride(const std::string& name, const std::string& body) : ::BodyOverride(databasePath(), name, body) {}
};

struct RunSetup {
    unsigned long long jobId = 0;  // 0: a fresh id per run
    long format = 1;               // text formats use ","
    long userId = 1;
    bool appList = false;  // configuration-summary option 10
    bool media = false;    // configuration-summary option 15
    bool hidden = false;   // report option 36
    bool special = false;  // report option 48
    // Embedded: the guest writes into a lent file with parent type 7731,
    // selected by this host job id (insertStoragePolicies).
    long long hostJobId = 0;
};

struct ReportRun {
    int status = -1;
    std::string output;                           // the report file (the lent file when embedded)
    std::map<std::string, std::string> sections;  // multi-file text: suffix -> bytes
    bool databaseError = false;                   // a lookup of the run met a database error
    unsigned long long jobId = 0;
};
ReportRun runReport(const RunSetup& setup);

// The job's selection of storage policies (kind 4) for a report job.
void selectPolicies(long long jobId, const std::vector<int>& policyIds);

// The mark-up of the HTML table whose title (or any cell) holds `title`.
std::string table(const std::string& html, const std::string& title);
// The text of a table's cells, tags removed, one line per row, cells
// joined by " | ".
std::string tableText(const std::string& markup);

}  // namespace sptest
