// Shared pieces of the configuration summary and user capability tests: the
// demo database of the test program and one run of a report object in the
// test process, set up as the job manager sets it up.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "BodyOverride.h"
#include "TempInstallation.h"

class genReportBase;

namespace cstest {

TempInstallation& installation();
std::string databasePath();
std::string scalar(const std::string& sql);

// While it lives, the procedure or cursor `name` runs `body`.
class BodyOverride : public ::BodyOverride {
public:
    BodyOverride(const std::string& name, const std::string& body) : ::BodyOverride(databasePath(), name, body) {}
};

struct RunSetup {
    long format = 1;  // text formats use ","
    long userId = 1;
    // Inside <reportOption>, after the common options (entity lists,
    // configSummaryOptions ...); attributes of <reportOption> itself.
    std::string reportOptionXml;
    std::string reportOptionAttributes;
};

// The job options of a run as XML (report type `type`).
std::string optionsXml(long type, const RunSetup& setup);
// Sets a report object up as the job manager does (options, user, format,
// title, report time) and stores the job's selection.
void setUp(genReportBase& report, long type, const RunSetup& setup);

// Stores the selection of report job `job` as the report server does
// before a report runs: its user and the ids it selects, (kind, id) pairs
// of RptJobSelectionIds (1 client, 2 client group, 4 storage policy, 6
// library, 7 media agent; none of a kind: all of it).
void storeSelection(long long job, long long user, const std::vector<std::pair<int, long long>>& ids = {});

// While it lives, user `user` holds the view right on one entity (a row of
// UMSecurityAssociations: entity type 1 client, 5 storage policy ...).
class Grant {
public:
    Grant(long long user, int entityType, long long entityId);
    ~Grant();
    Grant(const Grant&) = delete;
    Grant& operator=(const Grant&) = delete;

private:
    long long m_id;
};

struct ReportRun {
    int status = -1;
    std::string output;
    bool databaseError = false;
};
// generateReport of the report (already set up) into a file of its own.
ReportRun generate(genReportBase& report, const std::string& extension);
ReportRun runCapability(const RunSetup& setup);

// The part of an output from the first occurrence of `from` on.
std::string from(const std::string& output, const std::string& from);

// A procedure body answering `rows` (SELECTs joined by UNION ALL) where
// `inputs` (":jobId = :jobId" ...) holds.
std::string unionBody(const std::vector<std::string>& rows, const std::string& inputs);
// A text value as an SQL literal; null: NULL.
std::string sqlText(const char* value);
// The summary (7731) with configuration-summary option `flag` alone, in
// HTML (format 1) or comma-separated text (2).
ReportRun runSummaryOption(int flag, long format);
// The demo's client body (RptGetClients) narrowed to some clients, in the
// order given; the first once more at the end when asked.
std::string clientsBody(const std::vector<int>& ids, bool repeatFirst = false);
// Delimited text: the table titled `title`, from its title line to the
// first empty line.
std::string textTable(const std::string& output, const std::string& title);

}  // namespace cstest
