// Fixed rows of a history procedure for report tests, and the stored task a
// test runs, rewritten.
//
//   const std::vector<historyrows::Column> cols = {RptX_COLUMNS(HISTORYROWS_COLUMN)};
//   BodyOverride body(db, "RptX", historyrows::bodyOf(cols, {{{"o_jobId", "7"}}}));
//   historyrows::setTask(db, 77321, 7732, 1, 0, "", " option39=\"1\"");
#pragma once

#include <map>
#include <string>
#include <vector>

namespace historyrows {

struct Column {
    const char* name;
    bool text;
};
// One column of a family's X_COLUMNS list.
#define HISTORYROWS_COLUMN(name, letter, ...) {#name, #letter[0] == 's' || #letter[0] == 'u'},

// Column name -> SQL literal; the columns not given are 0 or ''.
using Row = std::map<std::string, std::string>;

// A body returning the rows in order (no row: an empty result of as many
// columns).
std::string bodyOf(const std::vector<Column>& columns, const std::vector<Row>& rows);
// A quoted SQL text literal.
std::string q(const std::string& text);

// Rewrites the stored task: report type, output format (delimiter "," for
// 2, tab for 5, unless `delimiter` names another), the task's flag word,
// elements of the report option after its common options (a job
// selection, a time range; may be empty) and attributes of the report
// option element.
void setTask(const std::string& db, long long taskId, int type, int format, unsigned long long flags,
             const std::string& jobSelection, const std::string& reportOptionAttrs = "",
             const char* delimiter = nullptr);


}  // namespace historyrows
