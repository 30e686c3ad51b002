// Test set-up on a database file: runs SQLite statements directly, beside
// the database layer (a busy time-out covers a job that is writing).
#pragma once

#include <string>

// Runs the statements; a failing statement fails the calling test with
// SQLite's message and the statements.
void execSqlite(const std::string& dbPath, const std::string& sql);
