// Shared pieces of the readiness report tests: the demo installation, one
// report run in the test process (as the job manager sets it up), section
// files of multi-file runs, and small readers of the HTML tables and of
// delimited text.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TempInstallation.h"

namespace readinesstest {

TempInstallation& installation();
std::string databasePath();
void exec(const std::string& sql);
std::string scalar(const std::string& sql);

// While it lives, the procedure `name` runs `body` instead of its own body.
class BodyOverride {
public:
    BodyOverride(const std::string& name, const std::string& body);
    ~BodyOverride();
    BodyOverride(const BodyOverride&) = delete;
    BodyOverride& operator=(const BodyOverride&) = delete;

private:
    std::string m_name;
    std::string m_original;
};

struct RunSetup {
    unsigned long long jobId = 0;  // 0: a fresh id per run
    long format = 1;
    std::string delimiter = ",";  // text formats only; ", " for one file
    long userId = 1;
    uint64_t flags = 0x7;  // the task's bit options
    long long mask = 1;    // readiness options; -1: not set
    bool failuresOnly = false;
    bool allMediaAgents = true;   // false: no media agent selected
    unsigned engineFailures = 0;  // EvHiveCellReadiness::setFailingCalls
    std::string blockedSection;   // multi-file: a folder stands where this section file goes
};

// A run in comma-separated text, one file per section.
RunSetup csvSetup(uint64_t flags, long long mask);

struct ReportRun {
    int status = -1;
    std::string output;                           // the report file
    std::map<std::string, std::string> sections;  // suffix -> file bytes
    std::set<std::string> lookupErrors;
    unsigned long long jobId = 0;
};
ReportRun runReadiness(const RunSetup& setup);

// One cell of an HTML table of the writer.
struct Cell {
    std::string text;  // tags removed, entities decoded
    std::string raw;   // the cell's inner mark-up
    std::string colour;
    int colspan = 1;
    int rowspan = 1;
    bool header = false;
};
using Table = std::vector<std::vector<Cell>>;
// Every <table> of the document, rows of cells, in document order.
std::vector<Table> htmlTables(const std::string& html);
// The first table whose first cell text is `title` (empty when none).
Table tableTitled(const std::string& html, const std::string& title);
// The mark-up of that table, from "<table" to "</table>".
std::string tableMarkup(const std::string& html, const std::string& title);

// Records of delimited text (quotes honoured); blank lines skipped.
std::vector<std::vector<std::string>> delimitedRecords(const std::string& text, char delimiter = ',');

size_t count(const std::string& text, const std::string& what);

}  // namespace readinesstest
