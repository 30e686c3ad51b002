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
// The demo database itself is built once per build tree (a template under
// the build folder, rebuilt when the demo files or the record families
// change) and copied where these ask for it.
//
// sharedDemoInstallation: on first use makes a TempInstallation named by
// `tag` (later calls ignore the tag: there is one per program), puts the
// demo database at its default path "db/management.db" (an exception when
// that fails) and drops the thread's database connection so that the next
// use opens it.  The installation is focused from then on, except while a
// later TempInstallation lives.  It is removed when the test program ends
// (after the last test; the thread's connection is dropped first).
//
// buildDemoDatabaseIn: puts the demo database at "db/management.db" of a
// test's own installation; a failure fails the calling test (wrap the call
// in ASSERT_NO_FATAL_FAILURE to stop there).  The thread's database
// connection is left as it is.
//
// installDatabaseCopy: copies a database file to "db/management.db" of the
// installation (replacing what is there) and drops the thread's database
// connection, so that the next use opens the copy.
//
// replaceInTaskOptions: replaces every occurrence of a text in the stored
// options of a task (TM_Task.xmlOptions) of a database file, as a test
// points a demo task at its own servers; gives the number of tasks changed
// (-1, with a failed test, when the statement cannot run).
#pragma once

#include <string>

#include "TempInstallation.h"

// Where an installation keeps its management database, relative to home.
extern const char* const kManagementDb;

TempInstallation& sharedDemoInstallation(const std::string& tag);

void buildDemoDatabaseIn(TempInstallation& inst);

// The path of the demo database built once per build tree (read it, never
// write it); built first when it is not there.  Throws when it cannot be.
std::string demoTemplateDatabase();

void installDatabaseCopy(TempInstallation& inst, const std::string& source);

// The demo database's own clock (RptDemoClock, seconds since 1970 UTC): the
// now of every page on it, whatever day the test runs.  A test that makes
// rows "an hour ago" makes them an hour before this.
long long demoClock();

int replaceInTaskOptions(const std::string& dbPath, int taskId, const std::string& from, const std::string& to);
