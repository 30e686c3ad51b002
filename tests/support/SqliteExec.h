// Test set-up and checks on a database file: runs SQLite statements and
// queries directly, beside the database layer (a busy time-out of ten
// seconds covers a job that is writing meanwhile).
//
//   execSqlite(inst.path("db/management.db"), "DELETE FROM TM_Task;");
//   EXPECT_EQ(scalarSqlite(db, "SELECT count(*) FROM TM_Task"), "0");
//   execSqlite(db, "UPDATE TM_Task SET taskName = " + sqlText(name) + ";");
#pragma once

#include <string>

// Runs the statements; a failing statement fails the calling test with
// SQLite's message and the statements.
void execSqlite(const std::string& dbPath, const std::string& sql);

// The first column of the first row of a query, on a read-only connection:
// `ifNone` when there is no row (or the file or the query cannot be used),
// `ifNull` when the value is NULL.
std::string scalarSqlite(const std::string& dbPath, const std::string& sql, const std::string& ifNone = "",
                         const std::string& ifNull = "<null>");

// A text as an SQL literal: in single quotes, quotes doubled.
std::string sqlText(const std::string& text);
