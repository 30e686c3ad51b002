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

struct Column {
    const char* name;
    bool text;
    bool bounded;
};
#define AH_COLUMN(name, letter, ...) {#name, #letter[0] == 's' || #letter[0] == 'u', sizeof(#__VA_ARGS__) > 1},
const Column kColumns[] = {RptAdminHistoryInfo_COLUMNS(AH_COLUMN)};
#undef AH_COLUMN

}  // namespace

std::string q(const std::string& text) { return sqlText(text); }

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

Row summaryRow(int opType, int total) {
    return {{"o_rowType", "1"},
            {"o_opType", std::to_string(opType)},
            {"o_total", std::to_string(total)},
            {"o_completed", std::to_string(total)}};
}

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
    rows.broken["o_jobId"] = "abs(-9223372036854775807 - 1)";
    rows.noRow = bodyOf({jobRow(1, 31)});
    rows.noRow.insert(rows.noRow.size() - 1, " WHERE 0");
    rows.runningOnly =
        "<jobSelectionOptions><jobFilter><jobStates allStates=\"0\" state3=\"1\"/></jobFilter>"
        "</jobSelectionOptions>";
    return rows;
}

void setTask(const std::string& db, long long task, int type, int format, unsigned long long flags,
             const std::string& jobSelection, const std::string& reportOptionAttrs) {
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

std::string delimitedWidthProblem(const std::string& text) {
    const delimited::Records records = delimited::parse(text, ',');
    if (!records.error.empty()) return records.error;
    std::string problems;
    size_t width = 0;
    for (size_t i = 0; i < records.records.size(); ++i) {
        const size_t n = records.records[i].size();
        if (n == 1) {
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
    constexpr unsigned kId = 0x3D000892, kStatus = 0x3D000065, kStart = 0x3D000081, kEnd = 0x3D00008E,
                       kElapsed = 0x3D00047E, kUser = 0x3D00027D, kPolicy = 0x3D00007B, kCopyOf = 0x3D0000FE,
                       kType = 0x3D0000A3, kSize = 0x3D000084, kClient = 0x3D000088;
    static const std::vector<TypeCaptions> kTypes = {
        {7724, {kId, kStatus, kType, kStart, kEnd, kElapsed, kUser, kClient, 0x3D00077D, 0x3D0000A2}},
        {7736, {kId, kStatus, kStart, kEnd, kElapsed, kUser}},
        {7741, {kId, kStatus, kPolicy, kStart, kEnd, kElapsed, kSize, 0x3D000083, 0x3D000086, 0x3D0004A4, kUser}},
        {7742,
         {kId, kStatus, 0x3D000060, 0x3D00005D, 0x3D00005E, 0x3D00077C, 0x3D00077D, kStart, kEnd, kElapsed, kUser}},
        {7743, {kId, kStatus, kType, 0x3D0007F5, 0x3D000089, kStart, kEnd, kElapsed, kUser}},
        {7746, {kId, kStatus, kStart, kEnd, kElapsed, kUser, 0x3D000823}},
        {7751, {kId, kStatus, 0x3D0009A9, 0x3D0009AB, kStart, kEnd, kElapsed, kUser}},
        {7752, {kId, kStatus, 0x3D0009AA, 0x3D0009AB, kStart, kEnd, kElapsed, kUser}},
        {7757, {kId, kStatus, kType, kStart, kEnd, kElapsed, kUser}},
        {7762, {kId, kStatus, kPolicy, kCopyOf, kSize, kStart, kEnd, kElapsed, kUser}},
        {7771, {kId, kStatus, kType, kStart, kEnd, kElapsed, kUser, kClient, 0x3D00077D, 0x3D0000A2}},
        {7775,
         {kId, kStatus, kPolicy, 0x3D000080, kStart, kEnd, kElapsed, 0x3D000B2C, 0x3D0004F2, 0x3D000AA3, 0x3D000083,
          0x3D000086, 0x3D0004A4, kUser}},
        {7782, {kId, kStatus, kStart, kEnd, kElapsed, 0x3D000498, 0x3D000499, 0x3D00049A, kUser}},
        {7783, {kId, kStatus, kType, kStart, kEnd, kElapsed, kUser, kClient, 0x3D00077D, 0x3D0000A2}},
        {7785, {kId, kStatus, kStart, kEnd, kElapsed, 0x3D0004D5, 0x3D0000A2, kUser}},
        {7786, {kId, kStatus, kPolicy, kCopyOf, kStart, kEnd, kElapsed, kSize, kUser, kType}},
        {7787,
         {kId, kStatus, kPolicy, 0x3D000C97, kType, kStart, kEnd, kElapsed, kSize, 0x3D0006B2, 0x3D000641, 0x3D0006B3,
          0x3D0006B4, 0x3D000D01, kUser}},
        {7790, {kId, kStatus, kPolicy, 0x3D00007E, kStart, kEnd, kElapsed, 0x3D000073, kUser, 0x3D000740}},
        {7794, {kId, kStatus, kPolicy, kCopyOf, kType, 0x3D000CFB, 0x3D000D31, kStart, kEnd, kElapsed, kUser}},
        {8001,
         {kId, kStatus, kStart, kEnd, kElapsed, kUser, 0x3D0000AC, 0x3D000BC4, 0x3D000BC1, 0x3D000BC2, 0x3D000BC3}},
        {8002, {kId, kStatus, kType, 0x3D000900, kStart, kEnd, kElapsed, 0x3D000B37, 0x3D000B38, 0x3D000B39, kUser}},
        {8004, {kId, kStatus, kStart, kEnd, kElapsed, kUser, kClient, 0x3D00077D}},
        {8005,
         {kId, kStatus, kStart, kEnd, kElapsed, 0x3D00094E, 0x3D000B62, 0x3D000B5E, 0x3D000B5F, 0x3D000B60, 0x3D000B61,
          kUser}},
        {8006, {kId, kStatus, kStart, kEnd, kElapsed, kUser}},
        {8009, {kId, 0x3D00007A, kStatus, kStart, kEnd, kElapsed, kUser}},
        {8011, {kId, 0x3D00007A, kStatus, kStart, kEnd, kElapsed, kUser}},
        {8013, {kId, kStatus, kPolicy, 0x3D000D8A, kStart, kEnd, kElapsed, kSize, 0x3D0006B2, kUser}},
        {8015, {kId, kStatus, 0x3D000C43, kStart, kEnd, kElapsed, kUser}},
        {8019, {kId, kStatus, kPolicy, kCopyOf, kStart, kEnd, kElapsed, 0x3D000F24, kUser}},
    };
    return kTypes;
}

}  // namespace ahtest
