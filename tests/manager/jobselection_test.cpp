// The manager stores the report job's selection right before the report
// runs; a selection that cannot be stored ends the job with 3 and no report.
#include <gtest/gtest.h>

#include "ManagerFixture.h"
#include "SqliteExec.h"

TEST_F(ManagerTest, SelectionIsStoredBeforeTheReportAndAFailedStoreEndsWith3) {
    const std::string db = inst->path("db/management.db");
    exec("INSERT INTO RptJobSelectionIds (reportJobId, kind, id) VALUES (101, 1, 99)");  // left from an earlier run
    EXPECT_EQ(runJob(101, 7713, 1), 0);
    EXPECT_EQ(reportControl().seen.size(), 1u);
    EXPECT_EQ(scalarSqlite(db, "SELECT count(*) FROM RptJobSelection WHERE reportJobId = 101"), "1");
    EXPECT_EQ(scalarSqlite(db, "SELECT count(*) FROM RptJobSelectionIds WHERE reportJobId = 101"), "0");

    exec("ALTER TABLE RptJobSelection RENAME TO RptJobSelection_away");
    EXPECT_EQ(runJob(102, 7713, 1), 3);
    EXPECT_EQ(reportControl().seen.size(), 1u);  // generateReport was not called
    EXPECT_TRUE(logs->contains("Could not store the job selection of report job [102]"));
}
