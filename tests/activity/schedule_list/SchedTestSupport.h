// Shared pieces of the schedule list tests: the demo database of the test
// program, procedure bodies stood in, and one run of the report object in the
// test process as the job manager (or, embedded, the configuration summary)
// sets it up.
#pragma once

#include <map>
#include <string>

#include "BodyOverride.h"
#include "TempInstallation.h"

namespace schedtest {

TempInstallation& installation();
std::string databasePath();
void exec(const std::string& sql);
std::string scalar(const std::string& sql);

// While it lives, the procedure `name` runs `body`.
class BodyOverride : public ::BodyOverride {
public:
    BodyOverride(const std::string& name, const std::string& body) : ::BodyOverride(databasePath(), name, body) {}
};

struct RunSetup {
    long format = 1;         // text formats use ","
    long userId = 1;
    int templateType = 0;
    bool jobOptions = true;  // report option 34
    // The task-kind fields of the schedule options ("flag1" ...), as the
    // attributes of taskOptions.
    std::string taskKinds = "flag1=\"1\"";
    // The client selection, as the attributes of entitySelection.
    std::string clients = "allClients=\"1\"";
    unsigned long long flags = 0x700;  // flag word of the job's task
    // Embedded: the guest writes into a lent file with parent type 7731,
    // insertScheduleInfo(span, true).
    bool embedded = false;
    int span = 10;
    unsigned long long jobId = 0;  // 0: a fresh id per run
};

struct ReportRun {
    int status = -1;
    std::string output;                           // the report file (the lent file when embedded)
    std::map<std::string, std::string> sections;  // multi-file text: suffix -> bytes
    bool databaseError = false;
};
ReportRun runReport(const RunSetup& setup);

// The text of the cells of an HTML table, tags removed, one line per row,
// cells joined by " | ".
std::string tableText(const std::string& markup);

}  // namespace schedtest
