/*
 * Builds made-up result rows for the backup summary tests and points the stored report task at the
 * wanted settings. A Row maps column names to SQL expressions, so text has to pass through q first
 * while numbers go in as plain digits. The row builders supply complete sample rows that a test
 * can alter before bodyOf turns them into one SELECT statement.
 */
#include "BackupSummaryTestSupport.h"

#include <cstring>

#include "Db/Proc/RptBkpHistoryInfo.h"
#include "SqliteExec.h"

namespace bstest {

namespace {

struct Column {
    const char* name;
    // Decides the default for a column that a row leaves out: an empty string for text, 0 for
    // anything else.
    bool text;
};
// Turns one entry of the column list into a Column. The type letter is made a string and its first
// character tested, so s and u mean text; further arguments are dropped.
#define BS_COLUMN(name, letter, ...) {#name, #letter[0] == 's' || #letter[0] == 'u'},
const Column kColumns[] = {RptBkpHistoryInfo_COLUMNS(BS_COLUMN)};
#undef BS_COLUMN

}  // namespace

std::string q(const std::string& text) { return sqlText(text); }

// The SELECT has no column names, so values are matched by position and must follow the order of
// kColumns. A key that is not in that list is ignored without notice, so a misspelt name shows up
// as a default value. No rows at all gives just ";".
std::string bodyOf(const std::vector<Row>& rows) {
    std::string sql;
    for (const Row& row : rows) {
        // UNION ALL keeps identical rows, which a plain UNION would merge.
        sql += sql.empty() ? "SELECT " : " UNION ALL SELECT ";
        bool first = true;
        for (const Column& c : kColumns) {
            auto it = row.find(c.name);
            if (!first) sql += ", ";
            first = false;
            sql += it != row.end() ? it->second : (c.text ? "''" : "0");
        }
    }
    return sql + ";";
}

// The listed count travels in o_hivecellId, a column that holds a fixed 2 in job rows. Every
// counted job is also reported as successful.
Row overallRow(int total, int listed) {
    return {{"o_type", "2"},
            {"o_total", std::to_string(total)},
            {"o_success", std::to_string(total)},
            {"o_hivecellId", std::to_string(listed)},
            {"o_clientId", "0"},
            {"o_clientName", q("All")},
            {"o_clientHostName", q("All")},
            {"o_uncompSize", "4000"},
            {"o_compBkpSize", "1000"},
            {"o_sizeOnMedia", "1000"},
            {"o_servStartDate", "1700000000"},
            {"o_servEndDate", "1700003600"},
            {"o_objects", "1234567"},
            {"o_failedFiles", "3"}};
}

// Starts from the overall row, so sizes, dates and object counts are the same there; only the type
// and client columns differ.
Row groupRow(int clientId, const std::string& client, const std::string& host, int total) {
    Row r = overallRow(total, total);
    r["o_type"] = "1";
    r["o_clientId"] = std::to_string(clientId);
    r["o_clientName"] = q(client);
    r["o_clientDisplayName"] = q(client);
    r["o_clientHostName"] = q(host);
    return r;
}

// The times agree with each other: start and end are 3600 seconds apart, matching o_bkpTime, and
// the write times fall between them.
Row jobRow(int jobId, int clientId, const std::string& client) {
    return {{"o_type", "0"},
            {"o_jobId", std::to_string(jobId)},
            {"o_hivecellId", "2"},
            {"o_clientId", std::to_string(clientId)},
            {"o_clientName", q(client)},
            {"o_clientDisplayName", q(client)},
            {"o_appType", "33"},
            {"o_appTypeName", q("Windows File System")},
            {"o_instanceName", q("")},
            {"o_backupSetName", q("defaultBackupSet")},
            {"o_subClientName", q("default")},
            {"o_archGroup", "9"},
            {"o_archGroupName", q("Server Plan")},
            {"o_userName", q("admin")},
            {"o_status", "1"},
            {"o_state", "0"},
            {"o_bkpLevel", "1"},
            {"o_scanType", "1"},
            {"o_servStartDate", "1700000000"},
            {"o_servEndDate", "1700003600"},
            {"o_writeStartTime", "1700000060"},
            {"o_writeEndTime", "1700003500"},
            {"o_uncompSize", "1000"},
            {"o_compBkpSize", "250"},
            {"o_sizeOnMedia", "250"},
            {"o_transferredDataSize", "500"},
            {"o_bkpTime", "3600"},
            {"o_objects", "42"},
            {"o_percentageChange", "3"}};
}

// The report type goes into both the table column and the XML so that they agree.
// reportOptionAttrs is pasted straight after the tag name and so must begin with a space unless
// empty; jobSelection must be well-formed XML. A templateType of 0 leaves its attribute out. The
// tab delimiter is written as a character reference because an XML parser turns a literal tab in
// an attribute into a space.
void setTask(const std::string& db, int type, int format, int templateType, unsigned long long flags,
             const std::string& jobSelection, const std::string& reportOptionAttrs) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption><reportJobOption>"
        "<reportOption" +
        reportOptionAttrs + "><commonOpt reportType=\"" + std::to_string(type) + "\" userId=\"1\"" +
        (templateType ? " reportTemplateType=\"" + std::to_string(templateType) + "\"" : "") +
        "><outputOptions format=\"" + std::to_string(format) + "\"" +
        (format == 2   ? " delimiter=\",\""
         : format == 5 ? " delimiter=\"&#9;\""
                       : "") +
        "/><locale localeId=\"0\"/></commonOpt>" + jobSelection + "</reportOption></reportJobOption></TMMsg_JobOption>";
    // Both statements are updates, so the task rows must already exist; without them nothing
    // changes and no error is raised.
    execSqlite(db, "UPDATE TM_Task SET reportType = " + std::to_string(type) + ", xmlOptions = " + sqlText(xml) +
                       " WHERE taskId = " + std::to_string(kTask) + ";" + "UPDATE TM_TaskBitOptions SET bits = " +
                       std::to_string(flags) + " WHERE taskId = " + std::to_string(kTask) + ";");
}

}  // namespace bstest

// The copy is made with new[], so whoever takes it over must release it with delete[]. The text
// must not be null, and the extra byte holds the terminator.
char* ownedRowText(const char* text) {
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}
