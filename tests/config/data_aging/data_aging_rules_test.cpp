// The basic retention rules of the data aging simulation on a small fixture:
// which jobs each rule keeps, on which copy, with which reason bits.
//
// Fixture (days counted back from now; a job ends an hour after it starts):
//   policy 90, copy 901 primary (10 days, 1 cycle), copy 902 secondary fed
//   by 901 (100 days, 9 cycles); subclient 9001 with the jobs
//     9100001 full d40, 9100002 incr d35, 9100003 full d20, 9100004 incr d15,
//     9100005 incr d12, 9100006 full d5, 9100007 incr d2
//   (cycles 1 1 2 2 2 3 3); 9100001-9100005 copied to 902, 9100006 pending,
//   9100007 not picked; manual retention of 9100002 on 901 for ever, of
//   9100001 until yesterday and of 9100003 until ten days on; 9100004 waits for materialization on 901;
//   9100003 kept by an extended rule on 901; 9100007 needs 9100005, which
//   needs 9100001.
//   subclient 9002 (deduplication-database backups) on 901: 9200001 d30,
//   9200002 d20, 9200003 d10.
//   policy 91, copy 903 that ages by jobs (10 days); subclient 9003:
//   9300001 d30, 9300002 d20 (90 days of its own), 9300004 d15.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DataAgingTestSupport.h"
#include "DemoInstallation.h"
#include "SqliteExec.h"
#include "TempInstallation.h"

namespace {

constexpr unsigned long long kFixtureJob = 4600001;

const char* const kFixture = R"SQL(
INSERT INTO archGroup (id, defaultCopy, name, description, maxStreams, type, incrSP, origHChiveCellID,
  origHCarchGroupId, flags, mediaPassword, TimeZoneType, TimeZone, logSP) VALUES
 (90, 901, 'Fixture Plan', '', 1, 1, 0, 2, 0, 0, '', 0, '', 0),
 (91, 903, 'Fixture Job Plan', '', 1, 1, 0, 2, 0, 0, '', 0, '', 0);
INSERT INTO archGroupCopy (id, archGroupId, copy, name, flags, isActive, type, startTime, origHChiveCellID,
  origHCarchCopyId, sourceCopyId, description, dedupeFlags, extendedFlags, endTime) VALUES
 (901, 90, 1, 'Primary', 0, 1, 1, 0, 2, 0, 0, '', 0, 0, 0),
 (902, 90, 2, 'Secondary', 0, 1, 2, 0, 2, 0, 901, '', 0, 0, 0),
 (903, 91, 1, 'Primary', 0, 1, 1, 0, 2, 0, 0, '', 0, 0, 0);
INSERT INTO RptCopyRule (copyId, archGroupId, copyName, retentionDays, retentionCycles) VALUES
 (901, 90, 'Primary', 10, 1), (902, 90, 'Secondary', 100, 9), (903, 91, 'Primary', 10, 1);
INSERT INTO DaCopyAgingRule (copyId, agingRuleFlags) VALUES (903, 1);
INSERT INTO APP_Application (id, clientId, appTypeId, instance, backupSet, subclientName, subclientStatus,
  dataArchGrpId, logArchGrpId, refTime, modified) VALUES
 (9001, 3, 33, 1, 1, 'fixture', 8, 90, 0, 0, 0),
 (9002, 9, 33, 1, 1, 'ddb', 8, 90, 0, 0, 0),
 (9003, 3, 33, 1, 1, 'by-jobs', 8, 91, 0, 0, 0);
INSERT INTO DaAppKind (appId, appFlags) VALUES (9002, 67108864);
WITH now(t) AS (SELECT t FROM RptDemoClock),
job(id, app, day, level) AS (VALUES
 (9100001, 9001, 40, 1), (9100002, 9001, 35, 2), (9100003, 9001, 20, 1), (9100004, 9001, 15, 2),
 (9100005, 9001, 12, 2), (9100006, 9001, 5, 1), (9100007, 9001, 2, 2),
 (9200001, 9002, 30, 1), (9200002, 9002, 20, 1), (9200003, 9002, 10, 1),
 (9300001, 9003, 30, 1), (9300002, 9003, 20, 2), (9300004, 9003, 15, 2))
INSERT INTO JMBkpStats (jobId, hiveCellId, appId, appType, status, bkpLevel, servStartDate, servEndDate, agedTime)
SELECT id, 2, app, 33, 1, level, now.t - day * 86400, now.t - day * 86400 + 3600, 0 FROM job, now;
INSERT INTO RptJcJobCopy (jobId, hiveCellId, copyId, dataState)
SELECT jobId, 2, 902, 1 FROM JMBkpStats WHERE jobId BETWEEN 9100001 AND 9100006;
INSERT INTO RptJhAdminJob (jobId, hiveCellId, opType, status, startTime, endTime, agId, agcId)
SELECT 9190001, 2, 31, 1, t - 5 * 86400 - 1800, t - 5 * 86400, 90, 902 FROM RptDemoClock;
INSERT INTO DaManualRetention (jobId, hiveCellId, copyId, retainUntil)
SELECT 9100002, 2, 901, 0 UNION ALL SELECT 9100001, 2, 901, (SELECT t FROM RptDemoClock) - 86400
UNION ALL SELECT 9100003, 2, 901, (SELECT t FROM RptDemoClock) + 10 * 86400;
INSERT INTO DaMaterializationPending (jobId, hiveCellId, copyId) VALUES (9100004, 2, 901);
INSERT INTO archJobCopyExtended (AppId, CopyId, jobId, dataType, hiveCellId, extRetentionFlags) VALUES
 (9001, 901, 9100003, 1, 2, 16);
INSERT INTO DaJobDependency (jobId, hiveCellId, dependsOnJobId) VALUES (9100007, 2, 9100005), (9100005, 2, 9100001);
INSERT INTO DaJobRetentionDays (jobId, hiveCellId, copyId, retentionDays) VALUES (9300002, 2, 903, 90);
INSERT INTO RptJobSelectionIds (reportJobId, kind, id) VALUES (4600001, 4, 90), (4600001, 4, 91);
INSERT INTO RptJobSelection (reportJobId, userId) VALUES (4600001, 1);
)SQL";

class DataAgingRules : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_inst = datest::fixtureInstallation("rpt-data-aging-rules", kFixture); }
    static void TearDownTestSuite() { datest::closeFixture(s_inst); }
    static std::string db() { return s_inst->path(kManagementDb); }
    static std::unique_ptr<TempInstallation> s_inst;
};
std::unique_ptr<TempInstallation> DataAgingRules::s_inst;

using Report = genReportsDataAgingTroubleShooting;
using Step = std::function<int(Report&)>;

// The run work tables of the fixture's report job, as steps 1 to 3 fill them.
void fillRunTables(Report& r) {
    EXPECT_EQ(r.createRptTempTbl(), 0);
    EXPECT_EQ(r.getAgingAsofDays(), 0);
    EXPECT_EQ(r.getAppIdToAge(""), 0);
    EXPECT_EQ(r.populateRptTempTbl(), 0);
}

// Fills the run work tables and one batch of the kind, runs the steps and
// gives the jobs with a reason: "job/copy:bits" (bits in hexadecimal).
std::string retained(const std::string& db, long long asOfDays, long long kind, const std::vector<Step>& steps) {
    datest::StepRun run(kFixtureJob, datest::optionsXml(asOfDays));
    Report& r = run.report();
    fillRunTables(r);
    EXPECT_EQ(r.createDaTempTbl(), 0);
    int apps = -1, jobs = -1;
    EXPECT_EQ(r.populateDaTempTbl(100, kind, apps, jobs), 0);
    EXPECT_EQ(apps, 1);
    for (const Step& step : steps) EXPECT_EQ(step(r), 0);
    return datest::queryOn(run.tran(), db,
                           "SELECT JobId || '/' || CopyId || ':' || printf('%x', jobRetainReason) AS j "
                           "FROM \"#DA_JobCopyList\" WHERE jobRetainReason <> 0 ORDER BY JobId, CopyId");
}

TEST_F(DataAgingRules, EachRuleKeepsItsJobsWithItsReasonBit) {
    const Step manual = [](Report& r) { return r.applyManualRetentionRule(); };
    const Step days = [](Report& r) { return r.applyBasicDaysRule(); };
    const Step cycles0 = [](Report& r) { return r.applyBasicCyclesRule(0); };
    const Step cycles1 = [](Report& r) { return r.applyBasicCyclesRule(1); };
    const Step cycleDependency = [](Report& r) { return r.applyCycleDependencyRule(); };
    const Step auxCopy = [](Report& r) { return r.applyAuxCopyRule(); };
    const Step materialization = [](Report& r) { return r.applyMaterializationRule(); };
    const Step extended = [](Report& r) { return r.populateExtendedRetainedJobs(); };
    const Step ddb = [](Report& r) { return r.applyDDBBackupRetentionRule(); };
    const Step jobBased0 = [](Report& r) { return r.applyJobBasedRetentionRule(0); };
    const Step jobBased1 = [](Report& r) { return r.applyJobBasedRetentionRule(1); };
    const Step jobDependency = [](Report& r) { return r.applyJobDependencyRule(); };
    const long long kByRules = 0, kDDB = 0x4000000, kByJobs = 0x2000000;

    const struct {
        const char* name;
        long long asOfDays;
        long long kind;
        std::vector<Step> steps;
        const char* expected;
    } cases[] = {
        {"manual retention", 0, kByRules, {manual}, "9100002/901:2 9100003/901:2"},
        // As of 30 days on the retention of 9100003 has run out.
        {"manual retention, as of 30 days on", 30, kByRules, {manual}, "9100002/901:2"},
        {"manual retention, then its cycle",
         0,
         kByRules,
         {manual, cycleDependency},
         "9100001/901:100 9100002/901:2 9100003/901:2"},
        {"days, as of now",
         0,
         kByRules,
         {days},
         "9100001/902:10 9100002/902:10 9100003/902:10 9100004/902:10 9100005/902:10 9100006/901:10 "
         "9100007/901:10"},
        {"days, as of 30 days on",
         30,
         kByRules,
         {days},
         "9100001/902:10 9100002/902:10 9100003/902:10 9100004/902:10 9100005/902:10"},
        {"cycles, first pass",
         0,
         kByRules,
         {cycles0},
         "9100001/902:20 9100002/902:20 9100003/902:20 9100004/902:20 9100005/902:20 9100006/901:20 "
         "9100007/901:20"},
        {"cycles, closed cycles only",
         30,
         kByRules,
         {cycles1},
         "9100001/902:20 9100002/902:20 9100003/901:20 9100003/902:20 9100004/901:20 9100004/902:20 "
         "9100005/901:20 9100005/902:20 9100006/901:20 9100007/901:20"},
        // 9100006 waits for Secondary; 9100007 was not picked for it: not waited for.
        {"auxiliary copy pending", 0, kByRules, {auxCopy}, "9100006/901:200"},
        {"materialization pending", 30, kByRules, {materialization}, "9100004/901:400"},
        {"extended retention", 0, kByRules, {extended}, "9100003/901:80"},
        {"deduplication-database backups", 0, kDDB, {ddb}, "9200002/901:1000 9200003/901:1000"},
        {"job-based retention, first pass", 0, kByJobs, {jobBased0}, "9300002/903:2000"},
        {"job-based retention, final pass", 0, kByJobs, {jobBased1}, "9300002/903:2000 9300004/903:2000"},
        // 9300002's own 90 days end 70 days on: as of 80 days on they are
        // met; the final pass still keeps the newest job with data.
        {"job-based retention, first pass, as of 80 days on", 80, kByJobs, {jobBased0}, ""},
        {"job-based retention, final pass, as of 80 days on", 80, kByJobs, {jobBased1}, "9300004/903:2000"},
        {"days, then the jobs they need, as of now",
         0,
         kByRules,
         {days, jobDependency},
         "9100001/901:4000 9100001/902:4010 9100002/902:10 9100003/902:10 9100004/902:10 9100005/901:4000 "
         "9100005/902:10 9100006/901:10 9100007/901:10"},
        {"days, then the jobs they need, as of 30 days on",
         30,
         kByRules,
         {days, jobDependency},
         "9100001/902:4010 9100002/902:10 9100003/902:10 9100004/902:10 9100005/902:10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(retained(db(), c.asOfDays, c.kind, c.steps), c.expected);
    }
}

// A manual retention that has run out keeps nothing and is listed once; as
// of a later day, one that runs out before it is listed too.
TEST_F(DataAgingRules, ExpiredManualRetentionIsListedNotKept) {
    {
        datest::StepRun run(kFixtureJob, datest::optionsXml(30));
        Report& r = run.report();
        ASSERT_NO_FATAL_FAILURE(fillRunTables(r));
        ASSERT_EQ(r.createDaTempTbl(), 0);
        int apps = 0, jobs = 0;
        ASSERT_EQ(r.populateDaTempTbl(100, 0, apps, jobs), 0);
        EXPECT_EQ(r.applyManualRetentionRule(), 0);
        EXPECT_EQ(datest::queryOn(run.tran(), db(),
                                  "SELECT CopyId || '/' || JobId FROM \"#ExpiredManualRetainedJob\" ORDER BY JobId"),
                  "901/9100001 901/9100003");
    }
    datest::StepRun run(kFixtureJob);
    Report& r = run.report();
    ASSERT_NO_FATAL_FAILURE(fillRunTables(r));
    ASSERT_EQ(r.createDaTempTbl(), 0);
    int apps = 0, jobs = 0;
    ASSERT_EQ(r.populateDaTempTbl(100, 0, apps, jobs), 0);
    EXPECT_EQ(jobs, 12);  // seven jobs on 901, five on 902
    EXPECT_EQ(r.applyManualRetentionRule(), 0);
    EXPECT_EQ(r.applyManualRetentionRule(), 0);
    EXPECT_EQ(datest::queryOn(run.tran(), db(), "SELECT CopyId || '/' || JobId FROM \"#ExpiredManualRetainedJob\""),
              "901/9100001");
}

// The batch filler hands each subclient out once, up to the batch size, and
// answers 0 subclients once none of the kind is left.
TEST_F(DataAgingRules, BatchesHandOutEachSubclientOnce) {
    datest::StepRun run(kFixtureJob);
    Report& r = run.report();
    ASSERT_NO_FATAL_FAILURE(fillRunTables(r));
    const struct {
        long long kind;
        int batchSize;
        int apps, jobs;
    } batches[] = {
        {0x4000000, 100, 1, 3},  // 9002 on 901
        {0x4000000, 100, 0, 0},  // none left of the kind
        {0, 1, 1, 12},           // 9001 on 901 and 902
        {0, 1, 0, 0},
        {0x2000000, 5, 1, 3},  // 9003 on 903
        {0x80000000LL, 5, 0, 0},
    };
    for (const auto& b : batches) {
        SCOPED_TRACE(b.kind);
        ASSERT_EQ(r.createDaTempTbl(), 0);
        int apps = -1, jobs = -1;
        EXPECT_EQ(r.populateDaTempTbl(b.batchSize, b.kind, apps, jobs), 0);
        EXPECT_EQ(apps, b.apps);
        EXPECT_EQ(jobs, b.jobs);
        EXPECT_EQ(r.dropDaTempTbl(), 0);
    }
}

// The request is a bound input: a quote and a semicolon in it break
// nothing; such a request is no list of policy ids, so the procedure fails
// (-1) and selects nothing.  A list of ids narrows the selection.
TEST_F(DataAgingRules, RequestTextIsBoundNotSpliced) {
    const struct {
        const char* request;
        int result;
        const char* pairs;
    } cases[] = {
        {"", 0, "9001/901 9001/902 9002/901 9002/902 9003/903"},
        {"90", 0, "9001/901 9001/902 9002/901 9002/902"},
        {"91,90", 0, "9001/901 9001/902 9002/901 9002/902 9003/903"},
        {"1,2", 0, ""},
        {"x'; DELETE FROM JMBkpStats; --", -1, ""},
        {"'); DROP TABLE archGroup; SELECT ('", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        datest::StepRun run(kFixtureJob);
        Report& r = run.report();
        ASSERT_EQ(r.createRptTempTbl(), 0);
        EXPECT_EQ(r.getAppIdToAge(c.request), c.result);
        EXPECT_EQ(datest::queryOn(run.tran(), db(),
                                  "SELECT AppId || '/' || CopyId FROM \"#ArchAppCopyToBeAged\" ORDER BY AppId, CopyId"),
                  c.pairs);
    }
    EXPECT_NE(scalarSqlite(db(), "SELECT count(*) FROM JMBkpStats"), "0");
    EXPECT_EQ(scalarSqlite(db(), "SELECT count(*) FROM archGroup WHERE id = 90"), "1");
}

}  // namespace

// The bodies that frame the rules, on the fixture with a log subclient
// (9004: 9400001 d30) and an ASR subclient (9005: 9500001 d30, 9500002 d3)
// of policy 90: the two fillers hand each subclient out once, the recording
// step marks a batch processed, the to-be-aged step carries the batch's
// outcome into the run tables, the disable step takes back a job still to
// be copied, the retention-flag step counts the jobs of extended rules, and
// a spool copy's jobs age once copied.
TEST_F(DataAgingRules, BodiesAroundTheRules) {
    execSqlite(db(), R"SQL(
INSERT INTO APP_Application (id, clientId, appTypeId, instance, backupSet, subclientName, subclientStatus,
  dataArchGrpId, logArchGrpId, refTime, modified) VALUES
 (9004, 3, 33, 1, 1, 'log', 8, 90, 0, 0, 0), (9005, 3, 33, 1, 1, 'asr', 8, 90, 0, 0, 0);
INSERT INTO DaAppKind (appId, appFlags) VALUES (9004, 268435456), (9005, 1073741824);
WITH now(t) AS (SELECT t FROM RptDemoClock),
job(id, app, day, level) AS (VALUES (9400001, 9004, 30, 1), (9500001, 9005, 30, 1), (9500002, 9005, 3, 2))
INSERT INTO JMBkpStats (jobId, hiveCellId, appId, appType, status, bkpLevel, servStartDate, servEndDate, agedTime)
SELECT id, 2, app, 33, 1, level, now.t - day * 86400, now.t - day * 86400 + 3600, 0 FROM job, now;
-- 9400001 waits for the secondary copy 902 (2: a waiting state of its own,
-- which the auxiliary copy of 902 did not end).
INSERT INTO RptJcJobCopy (jobId, hiveCellId, copyId, dataState) VALUES (9400001, 2, 902, 2);
)SQL" + datest::jobsOnTheirCopies());
    {
        datest::StepRun run(kFixtureJob);
        Report& r = run.report();
        ASSERT_NO_FATAL_FAILURE(fillRunTables(r));
        auto pairs = [&] {
            return datest::queryOn(run.tran(), db(),
                                   "SELECT AppId || '/' || CopyId || ':' || processed FROM \"#ArchAppCopyToBeAged\" "
                                   "WHERE AppId IN (9004, 9005) ORDER BY AppId, CopyId");
        };
        auto jobsOf = [&](const char* app) {
            return datest::queryOn(run.tran(), db(),
                                   std::string("SELECT JobId || '/' || CopyId || ':' || pruneStatus || ':' || "
                                               "printf('%x', jobRetainReason) FROM \"#ArchJobCopy\" WHERE AppId = ") +
                                       app + " ORDER BY JobId, CopyId");
        };
        int apps = -1, jobs = -1, aged = -1;

        // The log chain's batch: taken, worked, recorded.
        ASSERT_EQ(r.createDaTempTbl(), 0);
        EXPECT_EQ(r.populateDaLogTempTbl(1, apps, jobs), 0);
        EXPECT_EQ(apps, 1);
        EXPECT_EQ(jobs, 1);  // 9400001 on 901; 902 has not copied it
        EXPECT_EQ(pairs(), "9004/901:1 9004/902:1 9005/901:0 9005/902:0");
        EXPECT_EQ(r.populateToBeAgedJobs(aged), 0);
        EXPECT_EQ(aged, 1);
        EXPECT_EQ(jobsOf("9004"), "9400001/901:1:0");
        EXPECT_EQ(r.disableToBeCopiedJobs(), 0);
        EXPECT_EQ(jobsOf("9004"), "9400001/901:0:200");
        EXPECT_EQ(r.updateProcessedAppCopyList(0), 0);
        EXPECT_EQ(pairs(), "9004/901:2 9004/902:2 9005/901:0 9005/902:0");
        ASSERT_EQ(r.createDaTempTbl(), 0);
        EXPECT_EQ(r.populateDaLogTempTbl(1, apps, jobs), 0);
        EXPECT_EQ(apps, 0);

        // The ASR chain's one pass: a filler taken once, even unrecorded.
        ASSERT_EQ(r.createDaTempTbl(), 0);
        EXPECT_EQ(r.populateASRTempTbl(apps, jobs), 0);
        EXPECT_EQ(apps, 1);
        EXPECT_EQ(jobs, 2);
        EXPECT_EQ(r.applyBasicDaysRule(), 0);  // 10 days on 901: 9500002 stays
        run.exec("UPDATE \"#DA_JobCopyList\" SET jobRetainReason = jobRetainReason | 128 WHERE JobId = 9500001;");
        EXPECT_EQ(r.recomputeRetentionFlags(), 0);
        EXPECT_EQ(datest::queryOn(run.tran(), db(),
                                  "SELECT JobId FROM \"#DA_JobCopyList\" WHERE ExtendedJob = 1 ORDER BY JobId"),
                  "9500001");
        EXPECT_EQ(r.populateToBeAgedJobs(aged), 0);
        EXPECT_EQ(aged, 0);
        EXPECT_EQ(jobsOf("9005"), "9500001/901:0:80 9500002/901:0:10");
        ASSERT_EQ(r.createDaTempTbl(), 0);
        EXPECT_EQ(r.populateASRTempTbl(apps, jobs), 0);
        EXPECT_EQ(apps, 0);

        // Copy 902 as a spool copy: its copied jobs age, its pairs not
        // handed out yet count as processed (9005's, taken by the ASR pass
        // above, stay taken).
        run.exec("UPDATE \"#CopyIdInfo\" SET RetentionDays = 0, RetentionCycles = 0 WHERE CopyId = 902;");
        EXPECT_EQ(r.ageSpoolCopies(), 0);
        EXPECT_EQ(jobsOf("9001"),
                  "9100001/901:0:0 9100001/902:1:0 9100002/901:0:0 9100002/902:1:0 9100003/901:0:0 9100003/902:1:0 "
                  "9100004/901:0:0 9100004/902:1:0 9100005/901:0:0 9100005/902:1:0 9100006/901:0:0 9100007/901:0:0");
        EXPECT_EQ(datest::queryOn(run.tran(), db(),
                                  "SELECT AppId || '/' || CopyId || ':' || processed FROM \"#ArchAppCopyToBeAged\" "
                                  "WHERE CopyId = 902 ORDER BY AppId"),
                  "9001/902:2 9002/902:2 9004/902:2 9005/902:1");
    }
    execSqlite(db(),
               "DELETE FROM JMBkpStats WHERE appId IN (9004, 9005); DELETE FROM DaAppKind WHERE appId IN (9004, 9005);"
               "DELETE FROM APP_Application WHERE id IN (9004, 9005);");
}
