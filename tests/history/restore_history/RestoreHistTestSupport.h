// Test support of the restore history report: fixed rows of the restore
// history procedure and of the replicated-machine procedure, the report
// job's stored task, and runs of it through the service.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "HistoryRows.h"
#include "ReportJob.h"

namespace rhtest {

// One row: column name -> SQL literal; the columns not given are 0, '' or
// NULL (the unbounded texts).
using Row = std::map<std::string, std::string>;

// A body of RptRstHistoryInfo returning the rows in order.
std::string bodyOf(const std::vector<Row>& rows);
// A body of RptReplicationVMsForJob returning the machines in order.
std::string vmBodyOf(const std::vector<Row>& rows);

// A quoted SQL text literal.
std::string q(const std::string& text);

// The overall summary row (o_type 2) of `total` jobs.
Row overallRow(int total);
// A group summary row (o_type 1) of the destination client.
Row destinationGroupRow(int clientId, const std::string& client, int total);
// A finished restore job (status 1) from fileserver01 (3) to sqlprod01 (4).
Row jobRow(int jobId);
// A replicated machine.
Row vmRow(const std::string& source, int status, int power);

// The stored task the tests run, rewritten: report type, format, flag word,
// the job-selection element (may be empty) and attributes of the report
// option element (e.g. " option39=\"1\"").
constexpr long long kTask = 77201;
void setTask(const std::string& db, int type, int format, unsigned long long flags, const std::string& jobSelection,
             const std::string& reportOptionAttrs = "");

// What a run wrote.
struct Written {
    int status = -1;
    std::vector<JobPendingCause> causes;
    std::vector<std::string> files;
    std::string main;  // the single report file (HTML, text or XML), when there is one
    std::string file(const std::string& suffix) const;
};

// Runs the task on the runner's database with the bodies given ("" keeps
// the demo body).
Written runTask(ReportJobRunner& runner, long long jobId, int type, const std::string& historyBody,
                const std::string& vmBody = "");

// The HTML table that holds `text` (from the last "<table" before it to
// that table's own "</table>", nested tables included); "" when none does.
std::string tableHolding(const std::string& html, const std::string& text);

// The report's catalogue text.

}  // namespace rhtest
