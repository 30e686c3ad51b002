// Shared pieces of the schedule interval tests: the demo installation of the
// test program (with the task-manager library linked into its Base folder)
// and one run of the report object in the test process, as the job manager
// sets it up.
#pragma once

#include <string>

#include "TempInstallation.h"

namespace intervaltest {

TempInstallation& installation();
std::string databasePath();
void exec(const std::string& sql);

// The absolute week of the demo's next run times: 14 December 2026 00:00
// to 21 December 2026 00:00 UTC.
constexpr long long kWeekStart = 1797206400;
constexpr long long kWeekEnd = 1797811200;

struct RunSetup {
    long format = 1;  // text formats use ","
    int templateType = 0;
    bool jobOptions = false;  // report option 34
    // The report's period, as the attributes of timeRange ("" for none).
    std::string period = "kind=\"0\" fromTime=\"1797206400\" toTime=\"1797811200\"";
    std::string taskKinds = "flag1=\"1\"";
    unsigned long long flags = 0x700;  // flag word of the job's task
};

struct ReportRun {
    int status = -1;
    std::string output;
};
ReportRun runReport(const RunSetup& setup);

}  // namespace intervaltest
