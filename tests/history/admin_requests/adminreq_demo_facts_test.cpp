// The demo's administrative jobs of the request service ran in the demo's
// time, as the job history's jobs did: a reply dated a year before every
// other job of the domain would contradict the reports.
#include <gtest/gtest.h>

#include <string>

#include "DemoInstallation.h"
#include "SqliteExec.h"

namespace {

std::string count(const std::string& query) { return scalarSqlite(demoTemplateDatabase(), query, "none"); }

}  // namespace

// Each job starts no earlier than the first job of the history and ends
// after its start and by the demo's clock; each attempt lies within its job.
TEST(AdminReqDemoFacts, JobsRanInTheDemosTime) {
    EXPECT_NE(count("SELECT count(*) FROM RptAdminReqJob"), "0");
    EXPECT_EQ(count("SELECT count(*) FROM RptAdminReqJob j, RptDemoClock c,"
                    " (SELECT min(t) AS t FROM (SELECT min(servStartDate) AS t FROM JMBkpStats"
                    "                           UNION ALL SELECT min(startTime) FROM RptJhAdminJob)) f"
                    " WHERE j.startTime < f.t OR j.endTime < j.startTime OR j.endTime > c.t"),
              "0");
    EXPECT_EQ(count("SELECT count(*) FROM RptAdminReqAttempt a JOIN RptAdminReqJob j ON j.jobId = a.jobId"
                    " WHERE a.startTime < j.startTime OR a.endTime < a.startTime OR a.endTime > j.endTime"),
              "0");
}
