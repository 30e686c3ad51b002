// A database error in a lookup of the report header is an error of the
// job, never a header without its lines: the growth task run through the
// service ends with 3 and the pending cause of a database error.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DBtable.h"
#include "DemoInstallation.h"
#include "LogCapture.h"
#include "ServiceHarness.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "genReportBase.h"

TEST(GrowthHeaderDatabase, LookupErrorOfTheHeaderEndsTheJobWith3) {
    struct Case {
        const char* table;    // taken away just before the job
        const char* logLine;  // what the header's lookup logs
    } cases[] = {
        {"APP_HiveCell", "HiveCell::getOneRow() failed error"},
        {"APP_Client", "HiveCell::getOneRow() failed error"},
    };
    // The shared demo database first: it is made in an installation of its own.
    const std::string demo = sharedDemoInstallation("rpt-growth-header-demo").path(kManagementDb);
    long long job = 7301;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        TempInstallation inst("rpt-growth-header");
        installDatabaseCopy(inst, demo);
        execSqlite(inst.path(kManagementDb), std::string("ALTER TABLE ") + c.table + " RENAME TO " + c.table +
                                                 "_gone;"
                                                 "INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (" +
                                                 std::to_string(job) + ", 1, 2, 0);");
        LogCapture logs;
        ServiceHarness harness;
        ASSERT_NE(harness.service(), nullptr);
        const int status = harness.runJob(job, 7713, 1, 180000);
        EXPECT_EQ(status, 3) << logs.all();
        EXPECT_TRUE(logs.contains(c.logLine)) << logs.all();
        auto causes = harness.jobManager().pendingCauses(job);
        ASSERT_EQ(causes.size(), 1u);
        EXPECT_EQ(causes[0].messageId, genReportBase::getGUIErrorId(GEN_REP_DB_ERROR));
        dbconfig::resetThreadConnection();
        ++job;
    }
}
