// The demo management database in tests: one shared copy per test program,
// and private copies of a database file for tests that change it.
//
//   TempInstallation& demo = sharedDemoInstallation("rpt-growth");
//   execSqlite(demo.path(kManagementDb), "...");        // or read it
//
//   TempInstallation inst("rpt-manager");                // a test's own
//   installDatabaseCopy(inst, sharedDemoInstallation("rpt-manager-demo")
//                                 .path(kManagementDb));
//
// sharedDemoInstallation: on first use makes a TempInstallation named by
// `tag` (later calls ignore the tag: there is one per program), builds the
// demo database at its default path "db/management.db" (an exception when
// that fails) and drops the thread's database connection so that the next
// use opens it.  The installation is focused from then on, except while a
// later TempInstallation lives.  It is removed when the test program ends
// (after the last test; the thread's connection is dropped first).
//
// installDatabaseCopy: copies a database file to "db/management.db" of the
// installation (replacing what is there) and drops the thread's database
// connection, so that the next use opens the copy.
#pragma once

#include <string>

#include "TempInstallation.h"

// Where an installation keeps its management database, relative to home.
extern const char* const kManagementDb;

TempInstallation& sharedDemoInstallation(const std::string& tag);

void installDatabaseCopy(TempInstallation& inst, const std::string& source);
