/*
 * Each call works on a connection of its own, so no state passes between calls; sqlText prepares
 * values for the SQL given to the other two.
 */
#include "SqliteExec.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
constexpr int kBusyTimeoutMs = 10000;
}  // namespace

void execSqlite(const std::string& dbPath, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    // Copied and released before the check below, because a failing ASSERT_EQ returns from the
    // function at once.
    std::string text = msg ? msg : "";
    sqlite3_free(msg);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text << "\n" << sql;
}

std::string scalarSqlite(const std::string& dbPath, const std::string& sql, const std::string& ifNone,
                         const std::string& ifNull) {
    sqlite3* db = nullptr;
    std::string out = ifNone;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            // SQLite owns the text until the finalize below, so it is copied here.
            out = t ? reinterpret_cast<const char*>(t) : ifNull;
        }
        sqlite3_finalize(st);
    }
    // Also runs after a failed open, which usually still leaves a handle to release.
    sqlite3_close(db);
    return out;
}

std::string sqlText(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        // For example, it's becomes 'it''s'.
        if (c == '\'') out += '\'';
    }
    return out + "'";
}
