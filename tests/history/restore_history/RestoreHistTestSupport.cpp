/*
 * Builds the inputs of a restore history report run and collects what the run leaves behind. Row
 * makers return maps of column name to SQL literal, which the body builders turn into SELECT text
 * in the column order of the procedure's own column list. runTask puts such bodies in place, runs
 * the stored task and reads back its output. setTask rewrites that same stored task, so it has to
 * come before the run it is meant to shape. The remaining helpers pick a file or an HTML table out
 * of the result.
 */
#include "RestoreHistTestSupport.h"

#include <memory>

#include "BodyOverride.h"
#include "Db/Proc/RptReplicationVMsForJob.h"
#include "Db/Proc/RptRstHistoryInfo.h"
#include "SqliteExec.h"
#include "TestFiles.h"

namespace rhtest {

namespace {

struct Column {
    const char* name;
    char letter;
    // True when the column list gives a size above 0; it decides between '' and NULL for a text
    // column left out of a row.
    bool bounded;
};
// The added 0 keeps the expression valid when no size is given: an empty argument becomes (+ 0) >
// 0, which is false, while a size of 255 gives 255 > 0, which is true.
#define RH_COLUMN(name, letter, ...) {#name, #letter[0], (__VA_ARGS__ + 0) > 0},
const Column kColumns[] = {RptRstHistoryInfo_COLUMNS(RH_COLUMN)};
const Column kVmColumns[] = {RptReplicationVMsForJob_COLUMNS(RH_COLUMN)};
#undef RH_COLUMN

template <size_t N>
std::string rowsBody(const Column (&columns)[N], const std::vector<Row>& rows) {
    // Values are matched by position, since the SELECTs name no columns. A key that is not in the
    // column list is silently ignored and the column gets its default. UNION ALL keeps duplicate
    // rows, which UNION would merge.
    std::string sql;
    for (const Row& row : rows) {
        sql += sql.empty() ? "SELECT " : " UNION ALL SELECT ";
        bool first = true;
        for (const Column& c : columns) {
            auto it = row.find(c.name);
            if (!first) sql += ", ";
            first = false;
            sql += it != row.end() ? it->second : c.letter != 's' ? "0" : c.bounded ? "''" : "NULL";
        }
    }
    // With no rows the result is just ";", which is not empty, so runTask still treats it as a
    // replacement body.
    return sql + ";";
}

}  // namespace

std::string q(const std::string& text) { return sqlText(text); }

std::string bodyOf(const std::vector<Row>& rows) { return rowsBody(kColumns, rows); }
std::string vmBodyOf(const std::vector<Row>& rows) { return rowsBody(kVmColumns, rows); }

// The size is fixed at 3145728, three times the 1048576 of jobRow, so it adds up for three jobs
// whatever total is passed.
Row overallRow(int total) {
    return {{"o_type", "2"},          {"o_total", std::to_string(total)}, {"o_success", std::to_string(total)},
            {"o_rstSize", "3145728"}, {"o_startTime", "1700000000"},      {"o_endTime", "1700003600"}};
}

Row destinationGroupRow(int clientId, const std::string& client, int total) {
    Row r = overallRow(total);
    r["o_type"] = "1";
    r["o_destClientId"] = std::to_string(clientId);
    r["o_destClientName"] = q(client);
    return r;
}

Row jobRow(int jobId) {
    // The figures agree with each other: 1190 + 4 + 6 = 1200 objects, and the end time minus the
    // start time is the duration of 3600.
    return {{"o_type", "0"},
            {"o_jobId", std::to_string(jobId)},
            {"o_hivecellId", "2"},
            {"o_srcClientId", "3"},
            {"o_srcClientName", q("fileserver01")},
            {"o_destClientId", "4"},
            {"o_destClientName", q("sqlprod01")},
            {"o_appType", "33"},
            {"o_appTypeName", q("Windows File System")},
            {"o_instanceName", q("")},
            {"o_backupSetName", q("defaultBackupSet")},
            {"o_status", "1"},
            {"o_startTime", "1700000000"},
            {"o_endTime", "1700003600"},
            {"o_duration", "3600"},
            {"o_rstSize", "1048576"},
            {"o_object", "1200"},
            {"o_totSuc", "1190"},
            {"o_totSkipped", "4"},
            {"o_totFailed", "6"},
            {"o_initFrom", "1"},
            {"o_userName", q("admin")},
            {"o_optype", "1"},
            {"o_mediaList", q("TP0001L6, DISK_V01")}};
}

Row vmRow(const std::string& source, int status, int power) {
    // The restored size is 2^31, one more than a signed 32-bit integer can hold.
    return {{"o_vmSourceVM", q(source)},
            {"o_vmDestinationVM", q(source + "_DR")},
            {"o_vmHost", q("esx-dr01")},
            {"o_vmStatus", std::to_string(status)},
            {"o_vmFailureReason", q("")},
            {"o_vmAgent", q("web01")},
            {"o_vmToolsVersion", q("11.3.0")},
            {"o_vmTransportMode", q("NBD")},
            {"o_vmPowerStatus", std::to_string(power)},
            {"o_vmRestoredSize", "2147483648"},
            {"o_syncStatus", "1"},
            {"o_lastSyncedBackupJob", "3000101"},
            {"o_failoverStatus", "0"},
            {"o_scheduleName", q("Nightly")}};
}

void setTask(const std::string& db, int type, int format, unsigned long long flags, const std::string& jobSelection,
             const std::string& reportOptionAttrs) {
    // The selection and the attributes go in unescaped, so they must be well-formed XML, and the
    // attributes need a leading space. The tab is written as a character reference because an XML
    // parser turns a literal tab in an attribute into a space.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption><reportJobOption>"
        "<reportOption" +
        reportOptionAttrs + "><commonOpt reportType=\"" + std::to_string(type) +
        "\" userId=\"1\"><outputOptions format=\"" + std::to_string(format) + "\"" +
        (format == 2   ? " delimiter=\",\""
         : format == 5 ? " delimiter=\"&#9;\""
                       : "") +
        "/><locale localeId=\"0\"/></commonOpt>" + jobSelection + "</reportOption></reportJobOption></TMMsg_JobOption>";
    execSqlite(db, "UPDATE TM_Task SET reportType = " + std::to_string(type) + ", xmlOptions = " + sqlText(xml) +
                       " WHERE taskId = " + std::to_string(kTask) + ";" + "UPDATE TM_TaskBitOptions SET bits = " +
                       std::to_string(flags) + " WHERE taskId = " + std::to_string(kTask) + ";");
}

std::string Written::file(const std::string& suffix) const {
    const std::string f = testfiles::fileEndingWith(files, suffix);
    return f.empty() ? "" : testfiles::readFile(f);
}

Written runTask(ReportJobRunner& runner, long long jobId, int type, const std::string& historyBody,
                const std::string& vmBody) {
    // Declared outside the ifs so that the overrides live through the run and the reading of its
    // file.
    std::unique_ptr<BodyOverride> history, vms;
    if (!historyBody.empty()) history.reset(new BodyOverride(runner.databasePath(), "RptRstHistoryInfo", historyBody));
    if (!vmBody.empty()) vms.reset(new BodyOverride(runner.databasePath(), "RptReplicationVMsForJob", vmBody));
    const ReportJobResult r = runner.run(jobId, type, kTask);
    Written out;
    out.status = r.status;
    out.causes = r.causes;
    out.files = r.files;
    // With several files main stays empty; use file() with a suffix then.
    if (r.files.size() == 1) out.main = testfiles::readFile(r.files[0]);
    return out;
}

std::string tableHolding(const std::string& html, const std::string& text) {
    const size_t at = html.find(text);
    if (at == std::string::npos) return "";
    const size_t start = html.rfind("<table", at);
    if (start == std::string::npos) return "";
    // Counts nesting from the opening tag found: an outer table holding one inner table goes 1, 2,
    // 1, 0, and the text up to the closing tag that reaches 0 is returned. A table that is never
    // closed gives "".
    int depth = 0;
    for (size_t pos = start; pos < html.size();) {
        const size_t open = html.find("<table", pos);
        const size_t close = html.find("</table>", pos);
        if (close == std::string::npos) return "";
        if (open != std::string::npos && open < close) {
            ++depth;
            pos = open + 6;
            continue;
        }
        if (--depth == 0) return html.substr(start, close + 8 - start);
        pos = close + 8;
    }
    return "";
}

}  // namespace rhtest
