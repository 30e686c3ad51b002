// Test support of the administrative job history: fixed rows of its history
// procedure, the stored task a test runs, the caption lists of the report
// types, and pieces of the written report.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "HistoryRows.h"
#include "HtmlCheck.h"
#include "TestFiles.h"

#include "XmlParse.h"

class genReportBase;
class ReportJobRunner;

namespace ahtest {

// One row of RptAdminHistoryInfo: column name -> SQL literal.  Columns not
// given are 0, '' (bounded texts) or NULL (unbounded texts, which the
// report reads as absent).
using Row = std::map<std::string, std::string>;
std::string bodyOf(const std::vector<Row>& rows);
std::string q(const std::string& text);

// A summary row of an operation type and a job row (completed, in domain 2).
Row summaryRow(int opType, int total);
Row jobRow(int jobId, int opType);

// Rows of the error paths: a running job (state 1), a job whose id does not
// fit its column (the fetch fails on it), a procedure body without rows and
// the job selection that keeps running jobs only.
struct ErrorRows {
    Row running;
    Row broken;
    std::string noRow;
    std::string runningOnly;
};
ErrorRows errorRows();

// Rewrites the stored task `task`: report type, format (2 with ","), flag
// word, the job-selection element (may be empty) and attributes of the
// report option element (" option34=\"1\"").
void setTask(const std::string& db, long long task, int type, int format, unsigned long long flags,
             const std::string& jobSelection = "", const std::string& reportOptionAttrs = "");

// What a job of `task` wrote (job ids counted up from `job`): its HTML and
// its job lines (the "Details" file, or the one text file).  The job must
// succeed.
struct TaskOutput {
    std::string html;
    std::string details;
};
TaskOutput runTask(ReportJobRunner& runner, long long& job, int type, long long task);

// The field count of every line of delimited text that does not fit its
// table, as "<line number>: <fields> of <header's fields>": a table begins
// after a line of one field (a title or a blank line), and its first line
// of more fields is its header.  "" when every line fits; the parser's
// error when the text is not well formed.
std::string delimitedWidthProblem(const std::string& text);

// Sets the size-unit option of a report object (1 megabytes, 2 gigabytes).
void setSizeUnit(genReportBase& report, int unit);

// The report's catalogue text of a message id; the file among `files`
// whose name ends with `suffix`; the HTML table that holds `text`.
using htmlcheck::tableHolding;
using testfiles::fileEndingWith;

// The 29 report types and the header captions of their job tables (HTML,
// flag word kFlags, no size unit), in order.
constexpr unsigned long long kFlags = 0x40000ULL | 0x4000ULL | 0x20000000ULL;
struct TypeCaptions {
    int type;
    std::vector<std::string> captions;
};
const std::vector<TypeCaptions>& typeCaptions();

}  // namespace ahtest
