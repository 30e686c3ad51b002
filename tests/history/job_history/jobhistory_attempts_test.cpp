// The attempt sums of a backup job (JMBkpAtmptStats): bytes of every
// attempt, seconds of the attempts that moved data, and a table that cannot
// be read.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "report/history/job_history/genReportsJobHistory.h"
#include "DBtable.h"
#include "DemoInstallation.h"
#include "SqliteExec.h"
#include "TempInstallation.h"

namespace {

// Each test works on its own copy of the demo database, because it deletes rows and drops a table
// that users of the shared installation still need.
class JobHistoryAttempts : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string source = sharedDemoInstallation("rpt-jobhistory-attempts").path(kManagementDb);
        m_inst = std::make_unique<TempInstallation>("rpt-jobhistory-attempts-own");
        installDatabaseCopy(*m_inst, source);
        m_db = m_inst->path(kManagementDb);
        // Makes the thread connect anew, so that the report reads the copy and not a database
        // opened earlier.
        dbconfig::resetThreadConnection();
    }
    void TearDown() override {
        // The connection is reset before the installation goes, and again afterwards so that none
        // to the removed copy is carried over.
        dbconfig::resetThreadConnection();
        m_inst.reset();
        dbconfig::resetThreadConnection();
    }
    std::unique_ptr<TempInstallation> m_inst;
    std::string m_db;
};

}  // namespace

TEST_F(JobHistoryAttempts, SumsBytesAndTheSecondsOfAttemptsWithData) {
    // Attempts 1 and 3 count, 100 + 7 = 107 seconds; the 5 compressed bytes qualify attempt 3 but
    // are not added to the 1000. Job 990002 must not leak in.
    execSqlite(m_db,
               "DELETE FROM JMBkpAtmptStats WHERE jobId = 990001;"
               "INSERT INTO JMBkpAtmptStats (jobId, number, phase, hiveCellId, copyId, elapsedTime, unCompBytes, "
               "compBytes) VALUES (990001, 1, 4, 2, 1, 100, 1000, 0), (990001, 2, 4, 2, 1, 40, 0, 0), "
               "(990001, 3, 4, 2, 1, 7, 0, 5), (990002, 1, 4, 2, 1, 999, 999, 999);");
    genReportsJobHistory report(7795, 1);
    long long bytes = -1, seconds = -1;
    EXPECT_TRUE(report.getBackupAttemptInfo(2, 990001, bytes, seconds));
    EXPECT_EQ(bytes, 1000);
    EXPECT_EQ(seconds, 107);  // the attempt without bytes in or out does not count
    // A job without attempts is a success with zero sums, which must replace the values of the
    // previous call.
    EXPECT_TRUE(report.getBackupAttemptInfo(2, 990003, bytes, seconds));
    EXPECT_EQ(bytes, 0);
    EXPECT_EQ(seconds, 0);

    execSqlite(m_db, "DROP TABLE JMBkpAtmptStats;");
    dbconfig::resetThreadConnection();
    // Only the return value tells an unreadable table from a job without attempts.
    EXPECT_FALSE(report.getBackupAttemptInfo(2, 990001, bytes, seconds));
    EXPECT_EQ(bytes, 0);
}
