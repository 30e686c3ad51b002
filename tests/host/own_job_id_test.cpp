// The host's own job id while another host runs job 1: the next job id
// above it under which no job is recorded, no options are kept and no host
// has claimed the run, found by one query whatever the jobs recorded.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "DBtable.h"
#include "EvAdmTask.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"

namespace {

// An installation whose database holds the job tables alone.
class OwnJobIdTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::mkdir(inst.path("db").c_str(), 0700), 0);
        execSqlite(db, testfiles::readFile(std::string(RPT_SOURCE_DIR) + "/demo/schema/060_tasks.sql"));
    }
    void TearDown() override { dbconfig::resetThreadConnection(); }

    // A run that a host of another machine claimed and renews.
    void claimElsewhere(unsigned long long job) {
        const std::string now = std::to_string(static_cast<long long>(std::time(nullptr)));
        execSqlite(db, "INSERT INTO TM_JobRun VALUES (" + std::to_string(job) +
                           ", 1, 'elsewhere.example boot pid:[1]', 42, 7, " + now + ", " + now + ");");
    }

    // The host's own job `held`, claimed while another host runs it: the
    // code and the job id claimed (released again).
    int claimOwn(unsigned long long held, unsigned long long& claimed) {
        uint64_t job = held;
        std::string error;
        const int rc = EvAdmTask::claimOwnJobRun(job, 1, &error);
        EXPECT_TRUE(rc == 0 || rc == EBUSY) << rc << " " << error;
        if (rc == 0) EvAdmTask::releaseJobRun(job);
        claimed = job;
        return rc;
    }

    TempInstallation inst{"rpt-own-job"};
    const std::string db = inst.path("db/management.db");
};

}  // namespace

// Each kind of use is passed over, the lowest free id is taken, and the
// search stops at the last 31-bit id.
TEST_F(OwnJobIdTest, NextFreeIdPassesOverEveryUse) {
    const unsigned long long kLast = 2147483647ULL;
    const struct {
        const char* what;
        unsigned long long held;
        const char* used;          // SQL run before the claim
        unsigned long long found;  // 0: none is free
    } cases[] = {
        {"nothing above the held job", 1, "", 2},
        {"recorded jobs", 1, "INSERT INTO TM_JobTask (jobId, taskId) VALUES (2, 1), (3, 1);", 4},
        {"a job's options document", 1, "INSERT INTO TM_JobOptionsXML (jobId, hiveCellId) VALUES (2, 2);", 3},
        {"a job's option values", 1,
         "INSERT INTO TM_JobOptionValues (jobId, optionId, value) VALUES (2, 7, 'a'), (2, 8, 'b');", 3},
        {"gaps between uses of every kind", 1,
         "INSERT INTO TM_JobTask (jobId, taskId) VALUES (2, 1), (3, 1), (6, 1), (9, 1);"
         "INSERT INTO TM_JobOptionsXML (jobId, hiveCellId) VALUES (4, 2);"
         "INSERT INTO TM_JobOptionValues (jobId, optionId, value) VALUES (5, 7, 'a');"
         "INSERT INTO TM_JobRun VALUES (7, 1, 'elsewhere.example boot pid:[1]', 42, 7, strftime('%s','now'), "
         "strftime('%s','now'));",
         8},
        {"uses below the held job", 10, "INSERT INTO TM_JobTask (jobId, taskId) VALUES (2, 1), (11, 1);", 12},
        {"the last 31-bit id", kLast - 1, "", kLast},
        {"past the last 31-bit id", kLast - 1, "INSERT INTO TM_JobTask (jobId, taskId) VALUES (2147483647, 1);", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        execSqlite(db, "DELETE FROM TM_JobTask; DELETE FROM TM_JobOptionsXML; DELETE FROM TM_JobOptionValues; "
                       "DELETE FROM TM_JobRun;");
        claimElsewhere(c.held);
        if (*c.used) execSqlite(db, c.used);
        unsigned long long claimed = 0;
        const int rc = claimOwn(c.held, claimed);
        EXPECT_EQ(rc, c.found ? 0 : EBUSY);
        EXPECT_EQ(claimed, c.found ? c.found : c.held);
    }
}

// With two thousand jobs recorded in a row the free id after them is found
// by a few statements, not by one look-up per recorded job.
TEST_F(OwnJobIdTest, FoundByOneQueryWhateverTheJobsRecorded) {
    claimElsewhere(1);
    execSqlite(db, "WITH RECURSIVE n(id) AS (SELECT 2 UNION ALL SELECT id + 1 FROM n WHERE id < 2001) "
                   "INSERT INTO TM_JobTask (jobId, taskId) SELECT id, 1 FROM n;"
                   "INSERT INTO TM_JobOptionsXML (jobId, hiveCellId) VALUES (2002, 2);");
    claimElsewhere(2003);
    const unsigned long long before = dbconfig::threadQueryCount();
    unsigned long long claimed = 0;
    EXPECT_EQ(claimOwn(1, claimed), 0);
    const unsigned long long queries = dbconfig::threadQueryCount() - before;
    EXPECT_EQ(claimed, 2004u);
    // The claims of job 1 and of the id found read their rows back; the
    // search itself is one query.
    EXPECT_LE(queries, 4u);
}
