// Shared pieces of the growth report tests: one demo management database
// for the test program, and a way to stand a fixed SQLite body in for a
// procedure for the length of a test.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "BodyOverride.h"
#include "TempInstallation.h"

namespace growthtest {

// The installation with the demo database, built on first use and kept
// (focused) until the program ends.
TempInstallation& installation();
std::string databasePath();

// Runs SQLite statements on the demo database; the test fails on an error.
void exec(const std::string& sql);
// The first column of the first row ("" when none).
std::string scalar(const std::string& sql);

// While it lives, the procedure `name` runs `body` instead of its own body
// (BodyOverride of the test support, on this program's demo database).
class BodyOverride : public ::BodyOverride {
public:
    BodyOverride(const std::string& name, const std::string& body) : ::BodyOverride(databasePath(), name, body) {}
};

// Rows of RptHivecellGrowth for a job id, or the error code of the fetch.
struct GrowthRows {
    int code = -1;  // 0 when the rows were read, anything else a database error
    std::vector<std::tuple<int, long long, long long>> rows;
};
GrowthRows readGrowthRows(int jobId);

// The report object run as the job manager sets it up: format (text formats
// use ","), user, report time; the report file in the installation's report
// folder.
struct ReportRun {
    int status = -1;
    std::string output;
};
struct ReportSetup {
    unsigned long long jobId = 9200;
    long format = 1;
    long userId = 1;
    long long reportTime = 0;   // 0: keep the time of construction
    std::string jobOptionsXml;  // "" : no options
};
ReportRun runGrowthReport(const ReportSetup& setup);

}  // namespace growthtest
