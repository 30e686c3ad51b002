// The manager stores the report job's selection right before the report
// runs and removes it when the report run ends, whatever way it ends; a
// selection that cannot be stored ends the job with 3 and no report, a job
// id that the selection procedures cannot take ends it with 1 and no report.
#include <gtest/gtest.h>

#include "ManagerFixture.h"
#include "SqliteExec.h"

namespace {

std::string selectionRows(const std::string& db, long long jobId) {
    const std::string job = std::to_string(jobId);
    return scalarSqlite(db, "SELECT (SELECT count(*) FROM RptJobSelection WHERE reportJobId = " + job +
                                ") + (SELECT count(*) FROM RptJobSelectionIds WHERE reportJobId = " + job + ")");
}

}  // namespace

TEST_F(ManagerTest, SelectionIsStoredBeforeTheReportAndAFailedStoreEndsWith3) {
    const std::string db = inst->path("db/management.db");
    reportControl().database = db;
    exec("INSERT INTO RptJobSelectionIds (reportJobId, kind, id) VALUES (101, 1, 99)");  // left from an earlier run
    EXPECT_EQ(runJob(101, 7713, 1), 0);
    ASSERT_EQ(reportControl().seen.size(), 1u);
    EXPECT_EQ(reportControl().last().selectionRows, "1");  // stored while the report ran
    EXPECT_EQ(selectionRows(db, 101), "0");                // and gone with the run

    exec("ALTER TABLE RptJobSelection RENAME TO RptJobSelection_away");
    EXPECT_EQ(runJob(102, 7713, 1), 3);
    EXPECT_EQ(reportControl().seen.size(), 1u);  // generateReport was not called
    EXPECT_TRUE(logs->contains("Could not store the job selection of report job [102]"));
}

TEST_F(ManagerTest, SelectionIsRemovedOnEveryWayOutOfTheReport) {
    const std::string db = inst->path("db/management.db");
    struct Case {
        const char* what;
        int status;  // what generateReport returns
        bool throws;
        int jobStatus;
    } const cases[] = {
        {"success", GEN_REP_SUCCESS, false, 0},
        {"no data", GEN_REP_NO_DATA, false, 0},
        {"failure", GEN_REP_FAILURE, false, 1},
        {"database error", GEN_REP_DB_ERROR, false, 3},
        {"exception", GEN_REP_SUCCESS, true, 1},
    };
    const std::string before = scalarSqlite(db, "SELECT count(*) FROM RptJobSelection");
    long long job = 201;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addTask(job, 7713, options(7713, "", "format=\"1\""), job);
        reportControl().reset();
        reportControl().database = db;
        reportControl().status = c.status;
        reportControl().throwError = c.throws;
        EXPECT_EQ(runJob(job, 7713, job), c.jobStatus);
        ASSERT_EQ(reportControl().seen.size(), 1u);
        EXPECT_EQ(reportControl().last().selectionRows, "1");
        EXPECT_EQ(selectionRows(db, job), "0");
        ++job;
    }
    // Only the rows of the runs went.
    EXPECT_EQ(scalarSqlite(db, "SELECT count(*) FROM RptJobSelection"), before);
}

TEST_F(ManagerTest, JobIdBeyond32BitsIsRefusedBeforeTheReportWritesAnything) {
    const std::string db = inst->path("db/management.db");
    // Cut to 32 bits, 4294967397 would be job 101 and 4295044707 job 77411.
    long long task = 301;
    for (long long job : {2147483648LL, 4294967397LL, 4295044707LL}) {
        SCOPED_TRACE(job);
        exec("DELETE FROM TM_JobTask WHERE jobId = " + std::to_string(job));
        addTask(task, 7713, options(7713, "", "format=\"1\""), job);
        reportControl().reset();
        EXPECT_EQ(runJob(job, 7713, task++), 1);
        EXPECT_TRUE(reportControl().seen.empty());  // generateReport was not called
        EXPECT_TRUE(reportFiles().empty());
        EXPECT_EQ(selectionRows(db, job), "0");
        EXPECT_TRUE(logs->contains("Job id [" + std::to_string(job) + "] does not fit the 32-bit input"));
    }
    // The largest id that fits runs.
    addTask(2147483647LL, 7713, options(7713, "", "format=\"1\""), 2147483647LL);
    reportControl().reset();
    EXPECT_EQ(runJob(2147483647LL, 7713, 2147483647LL), 0);
    EXPECT_EQ(reportControl().seen.size(), 1u);
}
