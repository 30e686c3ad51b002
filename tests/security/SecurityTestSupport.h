// Shared pieces of the end-user-security and client-owners tests: one demo
// management database for the test program (built on first use, kept and
// focused until the program ends) and plain SQLite access to it.
#pragma once

#include <string>
#include <vector>

#include "SqliteExec.h"
#include "TempInstallation.h"

namespace sectest {

TempInstallation& installation();
std::string databasePath();

// Runs SQLite statements on the demo database; the test fails on an error.
void exec(const std::string& sql);
// The first column of the first row ("" when none; "<null>" for NULL).
std::string scalar(const std::string& sql);
// A text as an SQL literal (quotes doubled).
using ::sqlText;

// The job's options document as the task object reads it (the job's own
// copy, else the task's), or "<error N>".
std::string storedOptions(unsigned long long jobId);

}  // namespace sectest
