// The sweep over the demo: every report task of the demo database runs
// once, in its own output format, through the host (rpthost, all jobs in
// one process, several at once) on one fresh installation, and everything
// a user would look at is checked:
//
//   - the status: 0, or the status of a task that ends otherwise by design
//     (sweep::expectedStatuses, each with its reason);
//   - no catalogue placeholder ("[Message 0x") in an output file, an event
//     or a pending cause;
//   - no mark-up of the report's own shown as text ("&lt;SUP&gt;",
//     "&lt;LI&gt;", "&lt;BR&gt;", "&lt;B&gt;");
//   - HTML: elements balanced, every row of a table as wide as the others;
//   - delimited text: read as RFC 4180 text, every line of a table as many
//     fields as its header, no blank line inside a table;
//   - XML (and style sheets): parses;
//   - no empty file listed as a report, and no report-folder entry that no
//     job claims;
//   - no seeded secret of the demo (values of password, token and secret
//     columns, and of such attributes in stored documents) in an output
//     file or a job log.
//
// The tasks come from the database (TM_Task rows with a report type), each
// run as the lowest job the demo gives it (TM_JobTask), else as a job of
// its own number.  A fault that is known and being mended is listed in
// sweep::knownFaults: it is reported as known, not as a problem, until it
// is mended and its entry removed.
//
//   sweep::Result r = sweep::run(home, 4);
//   for (const auto& t : r.tasks) std::puts(t.line().c_str());
//   EXPECT_TRUE(r.problems().empty());
#pragma once

#include <map>
#include <string>
#include <vector>

namespace sweep {

// The checks, by the names that the tables below and the lines use.
extern const char* const kStatus;       // "status"
extern const char* const kPlaceholder;  // "placeholder"
extern const char* const kMarkup;       // "markup"
extern const char* const kHtml;         // "html"
extern const char* const kText;         // "text"
extern const char* const kXml;          // "xml"
extern const char* const kEmpty;        // "empty"
extern const char* const kSecret;       // "secret"

struct Expected {
    int status;
    const char* reason;
};
// Tasks that end with a status other than 0 by design.
const std::map<long long, Expected>& expectedStatuses();

struct KnownFault {
    long long task;
    const char* check;
    const char* reason;
    int issue;
};
// Faults being mended elsewhere, and layouts that are so by design (their
// reason begins "by design:"): found, they are reported as known.
const std::vector<KnownFault>& knownFaults();

struct TaskOutcome {
    long long task = 0, job = 0, type = 0;
    int format = 0;
    int status = -1;
    bool ran = false;
    std::vector<std::string> files;     // the report files the host listed
    std::vector<std::string> problems;  // "check: what"
    std::vector<std::string> known;     // problems of known faults
    // "task 77151 type 7715 format 1 job 77151: status 0, 1 file, ok"
    std::string line() const;
};

struct Result {
    std::vector<TaskOutcome> tasks;
    std::vector<std::string> general;  // problems that belong to no task
    double seconds = 0;                // the host run
    size_t secrets = 0;                // seeded secrets looked for
    // Every problem, "task N: ..." or general.
    std::vector<std::string> problems() const;
};

// Sweeps on a new installation at `home` (made by the host; it must not
// exist yet or be empty), `parallel` jobs at once.
Result run(const std::string& home, unsigned parallel);

// The checks of one output, for the sweep and its own tests: each gives
// "" or what is wrong.
std::string checkHtml(const std::string& html);
std::string checkDelimited(const std::string& text, char delimiter);
std::string checkXml(const std::string& xml);
// The mark-up of the report's own shown as text, "" when none.
std::string shownMarkup(const std::string& output);

}  // namespace sweep
