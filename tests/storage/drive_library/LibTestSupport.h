// Shared pieces of the library and drive report tests: the demo database of
// the test program, rows of the report's procedures built from a few named
// values, and one run of the report object in the test process as the job
// manager (or, embedded, the configuration summary) sets it up.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "TempInstallation.h"

namespace libtest {

TempInstallation& installation();
std::string databasePath();
void exec(const std::string& sql);
std::string scalar(const std::string& sql);

// While it lives, the procedure `name` runs `body`.
class BodyOverride : public ::BodyOverride {
public:
    BodyOverride(const std::string& name, const std::string& body) : ::BodyOverride(databasePath(), name, body) {}
};

// One result row of RptGetMagLibs or RptGetNonMagLibs as a SELECT: every
// column at a neutral default (0, an empty text, a NULL user-group list)
// unless `values` gives it (SQL literals by column name).
using Values = std::map<std::string, std::string>;
std::string magRow(const Values& values);
std::string tapeRow(const Values& values);
// A body of rows in this order, taking the job id; `failAfter` adds a row
// whose computation fails (a database error after the rows).
std::string body(const std::vector<std::string>& rows, bool failAfter = false, int columns = 0);

struct RunSetup {
    unsigned long long jobId = 0;  // 0: a fresh id per run
    long format = 1;               // text formats use ","
    long userId = 1;
    // Embedded: the guest writes into a lent file inside the host's open
    // 27-column table, selected by this host job (its selection is stored
    // with hostUserId), with hostFlags as the flag word.
    long long hostJobId = 0;
    long hostUserId = 1;
    long long hostFlags = 0;
    // Sections only: insertMagLibInfo and insertNonMagLibInfo into a bare
    // file (no header, no notes).
    bool sectionsOnly = false;
    // Sections only: the report flag word (0x400: drive rows).
    long long flags = 0;
};

struct ReportRun {
    int status = -1;
    std::string output;
    bool databaseError = false;
    std::string failedLookups;  // the lookup kinds that met a database error, each with ";"
    unsigned long long jobId = 0;
};
ReportRun runReport(const RunSetup& setup);

// The text of the HTML table rows, tags removed, one line per row, cells
// joined by " | ".
std::string tableText(const std::string& markup);

}  // namespace libtest
