/*
 * Builds the SQL and XML that admin history tests feed to a report job, then runs the job and
 * gathers the text it wrote. Fixture rows are maps of SQL literals, which one function turns into
 * a procedure body by walking the column list generated from the procedure's own header. A test
 * rewrites a task row already in the database, runs it through the shared runner and compares the
 * collected text with the caption lists or checks its field counts.
 */
#include "AdminHistTestSupport.h"

#include "genReportBase.h"

#include "Db/Proc/RptAdminHistoryInfo.h"

#include "DelimitedText.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace ahtest {

namespace {

// What a column needs for its default: text columns take a quoted or NULL literal, and bounded
// separates those two.
struct Column {
    const char* name;
    bool text;
    bool bounded;
};
// The type letter is turned into a string so its first character can be tested: s or u means text.
// The variadic part stringifies to "" when the list gives no further argument, whose sizeof is 1
// for the terminator, so a size above 1 means an argument such as a length was given.
#define AH_COLUMN(name, letter, ...) {#name, #letter[0] == 's' || #letter[0] == 'u', sizeof(#__VA_ARGS__) > 1},
const Column kColumns[] = {RptAdminHistoryInfo_COLUMNS(AH_COLUMN)};
#undef AH_COLUMN

}  // namespace

std::string q(const std::string& text) { return sqlText(text); }

// Joins one SELECT per row with UNION ALL, which keeps duplicate rows. Values carry no column
// names, so they must follow the order of kColumns. A key that matches no column is not looked up,
// and the column it was meant for gets its default.
std::string bodyOf(const std::vector<Row>& rows) {
    std::string sql;
    for (const Row& row : rows) {
        sql += sql.empty() ? "SELECT " : " UNION ALL SELECT ";
        bool first = true;
        for (const Column& c : kColumns) {
            auto it = row.find(c.name);
            if (!first) sql += ", ";
            first = false;
            sql += it != row.end() ? it->second : !c.text ? "0" : c.bounded ? "''" : "NULL";
        }
    }
    return sql + ";";
}

// Completed equals total, so the summary shows no other outcome unless the test overrides a field.
Row summaryRow(int opType, int total) {
    return {{"o_rowType", "1"},
            {"o_opType", std::to_string(opType)},
            {"o_total", std::to_string(total)},
            {"o_completed", std::to_string(total)}};
}

// Numbers go in as bare literals and texts through q(), because bodyOf pastes each value
// unchanged. Start and end lie 3600 apart and the size is 1024 cubed, which keeps expected figures
// simple.
Row jobRow(int jobId, int opType) {
    return {{"o_rowType", "0"},
            {"o_jobId", std::to_string(jobId)},
            {"o_opType", std::to_string(opType)},
            {"o_status", "1"},
            {"o_hivecellId", "2"},
            {"o_startTime", "1700000000"},
            {"o_endTime", "1700003600"},
            {"o_userName", q("admin")},
            {"o_agName", q("SP-Tape")},
            {"o_agcId", "2"},
            {"o_agcName", q("Secondary")},
            {"o_auxCopySize", "1073741824"},
            {"o_totalWriteTime", "600"}};
}

void setSizeUnit(genReportBase& report, int unit) {
    report.reportOptionForUpdate().object("jobSelectionOptions")->object("jobFilter")->setInt64("sizeUnit", unit);
}

ErrorRows errorRows() {
    ErrorRows rows;
    rows.running = jobRow(701, 31);
    rows.running["o_status"] = "0";
    rows.running["o_state"] = "1";
    rows.broken = jobRow(703, 31);
    // SQLite's abs() raises an integer overflow on the smallest 64-bit integer, so the statement
    // parses but fails when it is run.
    rows.broken["o_jobId"] = "abs(-9223372036854775807 - 1)";
    rows.noRow = bodyOf({jobRow(1, 31)});
    // Goes in before the closing semicolon, giving "SELECT ... WHERE 0;". This empties the body
    // only because it holds a single SELECT; after a UNION ALL the condition would bind to the
    // last one alone.
    rows.noRow.insert(rows.noRow.size() - 1, " WHERE 0");
    rows.runningOnly =
        "<jobSelectionOptions><jobFilter><jobStates allStates=\"0\" state3=\"1\"/></jobFilter>"
        "</jobSelectionOptions>";
    return rows;
}

// The UPDATE statements add nothing, so the task must already have its rows in both tables. The
// type goes into the column and the XML alike to keep them in agreement.
void setTask(const std::string& db, long long task, int type, int format, unsigned long long flags,
             const std::string& jobSelection, const std::string& reportOptionAttrs) {
    // Both caller texts are inserted as raw XML: the attributes need their own leading blank,
    // since they directly follow the element name.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption>"
        "<reportJobOption><reportOption" +
        reportOptionAttrs + "><commonOpt reportType=\"" + std::to_string(type) +
        "\" userId=\"1\"><outputOptions format=\"" + std::to_string(format) + "\"" +
        (format == 2 ? " delimiter=\",\"" : "") + "/><locale localeId=\"0\"/></commonOpt>" + jobSelection +
        "</reportOption></reportJobOption></TMMsg_JobOption>";
    const std::string id = std::to_string(task);
    execSqlite(db, "UPDATE TM_Task SET reportType = " + std::to_string(type) + ", xmlOptions = " + sqlText(xml) +
                       " WHERE taskId = " + id + "; UPDATE TM_TaskBitOptions SET bits = " + std::to_string(flags) +
                       " WHERE taskId = " + id + ";");
}

// The caller's counter is raised before the run, so a counter of 700 runs job 701 and stays at
// 701. The expectations are not fatal, so files are still collected after a failed run.
TaskOutput runTask(ReportJobRunner& runner, long long& job, int type, long long task) {
    const ReportJobResult r = runner.run(++job, type, task);
    EXPECT_EQ(r.status, GEN_REP_SUCCESS) << runner.logs().all();
    EXPECT_TRUE(r.causes.empty());
    TaskOutput out;
    for (const std::string& f : r.files) {
        if (f.find(".htm") != std::string::npos) out.html += testfiles::readFile(f);
        if (f.find("_Details.csv") != std::string::npos) out.details = testfiles::readFile(f);
    }
    // A report in one file: its job lines are in that file.
    for (const std::string& f : r.files)
        if (out.details.empty() && f.find(".csv") != std::string::npos) out.details = testfiles::readFile(f);
    return out;
}

// Field counts of 1, 3, 3, 2 give "3: ..." no entry for the matching record and "4: 2 of 3" for
// the last. Numbers count parsed records from 1.
std::string delimitedWidthProblem(const std::string& text) {
    const delimited::Records records = delimited::parse(text, ',');
    if (!records.error.empty()) return records.error;
    std::string problems;
    size_t width = 0;
    for (size_t i = 0; i < records.records.size(); ++i) {
        const size_t n = records.records[i].size();
        if (n == 1) {
            // Zero means no header seen yet, so the next wider record sets the width of a new
            // table.
            width = 0;
            continue;
        }
        if (width == 0) width = n;
        if (n != width)
            problems += std::to_string(i + 1) + ": " + std::to_string(n) + " of " + std::to_string(width) + "\n";
    }
    return problems;
}

const std::vector<TypeCaptions>& typeCaptions() {
    // Job id, status, the type's own columns, times, user in table order.
    const std::string kId = "Job ID", kStatus = "Status", kStart = "Start Time", kEnd = "End Time",
                      kElapsed = "Elapsed time", kUser = "User", kPolicy = "Storage Policy",
                      kCopyOf = "Storage Policy Copy", kType = "Job Type", kSize = "Size", kClient = "Client";
    // Built on the first call and kept, so the returned reference stays valid. Caption order is
    // part of the expectation: 8009 and 8011 have "Report Type" ahead of the status.
    static const std::vector<TypeCaptions> kTypes = {
        {7724, {kId, kStatus, kType, kStart, kEnd, kElapsed, kUser, kClient, "Task Status", "Details"}},
        {7736, {kId, kStatus, kStart, kEnd, kElapsed, kUser}},
        {7741,
         {kId, kStatus, kPolicy, kStart, kEnd, kElapsed, kSize, "Transfer Time", "Throughput (GB/Hour)", "Media Used",
          kUser}},
        {7742,
         {kId, kStatus, "Mount Path", "Library", "Media Agent", "Task Option", "Task Status", kStart, kEnd, kElapsed,
          kUser}},
        {7743, {kId, kStatus, kType, "Report Name", "Agent type", kStart, kEnd, kElapsed, kUser}},
        {7746, {kId, kStatus, kStart, kEnd, kElapsed, kUser, "Compliance Policy"}},
        {7751, {kId, kStatus, "Dump Folder", "Path Type", kStart, kEnd, kElapsed, kUser}},
        {7752, {kId, kStatus, "Restore Dump Folder", "Path Type", kStart, kEnd, kElapsed, kUser}},
        {7757, {kId, kStatus, kType, kStart, kEnd, kElapsed, kUser}},
        {7762, {kId, kStatus, kPolicy, kCopyOf, kSize, kStart, kEnd, kElapsed, kUser}},
        {7771, {kId, kStatus, kType, kStart, kEnd, kElapsed, kUser, kClient, "Task Status", "Details"}},
        {7775,
         {kId, kStatus, kPolicy, "Copy", kStart, kEnd, kElapsed, "Data Size", "Transferred data", "Size on media",
          "Transfer Time", "Throughput (GB/Hour)", "Media Used", kUser}},
        {7782, {kId, kStatus, kStart, kEnd, kElapsed, "Total Media", "Successful", "Size of Exported Data", kUser}},
        {7783, {kId, kStatus, kType, kStart, kEnd, kElapsed, kUser, kClient, "Task Status", "Details"}},
        {7785, {kId, kStatus, kStart, kEnd, kElapsed, "Media Aged", "Details", kUser}},
        {7786, {kId, kStatus, kPolicy, kCopyOf, kStart, kEnd, kElapsed, kSize, kUser, kType}},
        {7787,
         {kId, kStatus, kPolicy, "Search Engine", kType, kStart, kEnd, kElapsed, kSize, "Indexed Items",
          "Successful Items", "Failed Items", "Skipped Items", "Folders", kUser}},
        {7790, {kId, kStatus, kPolicy, "Backup Level", kStart, kEnd, kElapsed, "Media", kUser, "Data written"}},
        {7794,
         {kId, kStatus, kPolicy, kCopyOf, kType, "Deduplication Store", "Reconstruction Restore Jobs", kStart, kEnd,
          kElapsed, kUser}},
        {8001,
         {kId, kStatus, kStart, kEnd, kElapsed, kUser, "Barcode", "Media Created", "Last Chunk Written",
          "Catalog Client and Job", "Catalog Library"}},
        {8002,
         {kId, kStatus, kType, "VM Operation", kStart, kEnd, kElapsed, "Virtual Machine", "Allocation Policy",
          "Snapshot", kUser}},
        {8004, {kId, kStatus, kStart, kEnd, kElapsed, kUser, kClient, "Task Status"}},
        {8005,
         {kId, kStatus, kStart, kEnd, kElapsed, "Client", "Host Name", "vCenter", "ESX Server", "Datastore",
          "IP Address", kUser}},
        {8006, {kId, kStatus, kStart, kEnd, kElapsed, kUser}},
        {8009, {kId, "Report Type", kStatus, kStart, kEnd, kElapsed, kUser}},
        {8011, {kId, "Report Type", kStatus, kStart, kEnd, kElapsed, kUser}},
        {8013, {kId, kStatus, kPolicy, "Content Index Engine", kStart, kEnd, kElapsed, kSize, "Indexed Items", kUser}},
        {8015, {kId, kStatus, "Log monitoring policies", kStart, kEnd, kElapsed, kUser}},
        {8019, {kId, kStatus, kPolicy, kCopyOf, kStart, kEnd, kElapsed, "Deduplication Database", kUser}},
    };
    return kTypes;
}

}  // namespace ahtest
