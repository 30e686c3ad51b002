// The status table of a configuration-summary section built on one
// procedure: demo rows, no rows, a fetch error before and after rows.
#pragma once

#include <string>
#include <vector>

namespace cstest {

struct SectionStatusCase {
    const char* name;
    std::string body;  // empty: the demo's own rows
    int status;
    int rows;  // data rows written (-1: no table)
    bool logged;
};

struct SectionUnderTest {
    const char* procedure;   // the family's object
    int option;              // its configuration-summary option
    const char* headerWord;  // a caption of its table
    const char* fetchLog;    // the section's log line for a failed read
    const char* driverLine;  // the driver's line for the failed section
};

// Runs each case through the summary (HTML): its status, balanced mark-up,
// the table's rows (title and header besides) or no table, the log lines.
void expectSectionStatuses(const SectionUnderTest& section, const std::vector<SectionStatusCase>& cases);

}  // namespace cstest
