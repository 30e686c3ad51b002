/*
 * Builds the SQL text that returns fixed rows in place of a history procedure's result, and
 * rewrites one stored task in the test database. Column and row lists become a chain of SELECTs
 * with the same column order throughout, while the task's options are composed as XML and written
 * through execSqlite together with its flag word.
 */
#include "HistoryRows.h"

#include "SqliteExec.h"

namespace historyrows {

std::string q(const std::string& text) { return sqlText(text); }

std::string bodyOf(const std::vector<Column>& columns, const std::vector<Row>& rows) {
    auto select = [&](const Row& row) {
        std::string sql = "SELECT ";
        bool first = true;
        for (const Column& c : columns) {
            auto it = row.find(c.name);
            if (!first) sql += ", ";
            first = false;
            // The value goes in as SQL, so text has to be quoted with q() first; a row key that
            // names no column is ignored.
            sql += it != row.end() ? it->second : (c.text ? "''" : "0");
        }
        return sql;
    };
    if (rows.empty()) return select(Row()) + " WHERE 0;";
    std::string sql;
    for (const Row& row : rows) sql += (sql.empty() ? "" : " UNION ALL ") + select(row);
    return sql + ";";
}

void setTask(const std::string& db, long long taskId, int type, int format, unsigned long long flags,
             const std::string& jobSelection, const std::string& reportOptionAttrs, const char* delimiter) {
    // A delimiter from the caller wins over the format's default. It is put into the XML as given,
    // so it must already be escaped for an attribute.
    const std::string delimiterAttr = delimiter     ? std::string(" delimiter=\"") + delimiter + "\""
                                      : format == 2 ? " delimiter=\",\""
                                      : format == 5 ? " delimiter=\"&#9;\""
                                                    : "";
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption><reportJobOption>"
        "<reportOption" +
        reportOptionAttrs + "><commonOpt reportType=\"" + std::to_string(type) +
        "\" userId=\"1\"><outputOptions format=\"" + std::to_string(format) + "\"" + delimiterAttr +
        "/><locale localeId=\"0\"/></commonOpt>" + jobSelection + "</reportOption></reportJobOption></TMMsg_JobOption>";
    const std::string id = std::to_string(taskId);
    // The old flag rows go first, so a repeated call still leaves one row for the task.
    execSqlite(db, "UPDATE TM_Task SET reportType = " + std::to_string(type) + ", xmlOptions = " + sqlText(xml) +
                       " WHERE taskId = " + id + ";" + "DELETE FROM TM_TaskBitOptions WHERE taskId = " + id +
                       ";INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES (" + id + ", 3, " +
                       std::to_string(flags) + ");");
}

}  // namespace historyrows
