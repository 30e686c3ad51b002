// A table the report kinds of the schedules and of data aging cannot read
// (dropped from a copy of the demo database), through the host program: the
// job ends with 3 and the pending cause of a database error, as every kind
// does, and no empty or header-only report file is listed or left in the
// report folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoInstallation.h"
#include "HostRuns.h"
#include "SqliteExec.h"
#include "TempInstallation.h"

TEST(DroppedTables, ADatabaseErrorEndsWith3AndLeavesNoReportFile) {
    const struct {
        const char* table;
        unsigned long long task;
        unsigned long long type;
    } cases[] = {
        {"RptSchedTask", 77101, 7710},          // HTML: the task manager's calendar
        {"RptSchedTask", 77102, 7710},          // text
        {"RptSchedTask", 77111, 7711},          // HTML: the task list
        {"RptSchedTask", 77112, 7711},          // text, one file per section
        {"JMBkpStats", 77381, 7738},            // the subclients to age
        {"DaJobRetentionDays", 77391, 7739},    // the run work tables
        {"DaSubclientRetention", 77392, 7739},  // a rule of a chain; text, one file per section
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.task));
        TempInstallation inst("rpt-dropped-tables");
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
        execSqlite(inst.path(kManagementDb), std::string("DROP TABLE ") + c.table + ";");
        const ProgramResult r = runHostJob(inst.home(), c.task, c.task, c.type);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 3 "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(hostCauseLine(GEN_REP_DB_ERROR) + "The report could not read the management database."),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(hostReportFiles(r.out), std::vector<std::string>()) << r.out;
        EXPECT_EQ(inst.list("Reports"), std::vector<std::string>());
    }
}
