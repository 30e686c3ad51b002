// Test support of the backup job summary report: fixed rows of the backup
// job history procedure, the report job's stored task, and pieces of the
// written report.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "HistoryRows.h"
#include "HtmlCheck.h"
#include "TestFiles.h"

namespace bstest {

// One row of RptBkpHistoryInfo: column name -> SQL literal; the columns not
// given are 0 or ''.
using Row = std::map<std::string, std::string>;

// A body returning the rows in order.
std::string bodyOf(const std::vector<Row>& rows);

// A quoted SQL text literal.
std::string q(const std::string& text);

// The overall summary row (o_type 2) of `total` jobs with `listed` of them
// listed, and the rows a test usually needs.
Row overallRow(int total, int listed);
Row groupRow(int clientId, const std::string& client, const std::string& host, int total);
Row jobRow(int jobId, int clientId, const std::string& client);

// The stored task the tests run (77151), rewritten: report type, format,
// template type, flag word, the job-selection element (e.g.
// "<jobSelectionOptions groupBy=\"2\"/>", may be empty) and attributes of
// the report option element (e.g. " option39=\"1\"").
constexpr long long kTask = 77151;
void setTask(const std::string& db, int type, int format, int templateType, unsigned long long flags,
             const std::string& jobSelection, const std::string& reportOptionAttrs = "");

// The HTML table that holds `text`; the report's catalogue text; the file
// among `files` whose name ends with `suffix`.
using htmlcheck::tableHolding;
using testfiles::fileEndingWith;

}  // namespace bstest

// An owned text as a row record keeps one (its destructor frees it with
// delete[]).
char* ownedRowText(const char* text);
