// Shared pieces of the jobs in storage policy copies report tests: the demo
// database of the test program and one run of the report object in the
// test process as the job manager sets it up.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "TempInstallation.h"

class genReportJobsInAGC;

namespace jictest {

TempInstallation& installation();
std::string databasePath();
void exec(const std::string& sql);

struct RunSetup {
    long format = 1;  // text formats use ","
    long userId = 1;
    uint64_t flags = 0;
    // The reportOption children after commonOpt (a selection, copyJobsOptions).
    std::string selection = "<storagePolicyCopyList allStoragePolicies=\"1\"/>";
    std::string reportOptionAttributes;  // e.g. option36="1"
    std::string commonAttributes;        // e.g. summaryOnly="1"
};

struct ReportRun {
    int status = -1;
    std::string output;                           // the report file
    std::map<std::string, std::string> sections;  // multi-file text: suffix -> bytes
};
// generateReport(), or `body` on a set-up report whose file is open.
ReportRun runReport(const RunSetup& setup, const std::function<int(genReportJobsInAGC&)>& body = nullptr);
// A report object set up for the options, without a file.
void setUp(genReportJobsInAGC& report, const RunSetup& setup);

}  // namespace jictest
