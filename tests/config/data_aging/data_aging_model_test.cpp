// The retention model of the whole data aging simulation on a small
// fixture: what a full run leaves in the run tables (prunable or retained,
// reason bits, extended retention bits, estimated aging date), and what
// each of the further rules keeps on a batch of its own.
//
// Fixture (days counted back from now; a job ends an hour after it starts):
//   policy 94, copy 941 primary (30 days, 1 cycle), copy 942 secondary fed
//   by 941 (60 days, 2 cycles, monthly extended retention of a year).
//   9401 file system: F96 I90 F64 I58 F32 I26 I3 (three cycles); I90 is
//     retained by hand on 941; F64 is pointed to by a reference copy on
//     941; the subclient's index was last copied 5 days ago.
//   9402 file system: F95 F63 F31 I2 (three cycles); I2 is not yet copied
//     to 942; F63 is a true-up job; the subclient keeps its jobs 70 days.
//   9403 SQL data: F77 F45 F13 I8; 9404 its logs: L44 L40 (continuing
//     F45), L12 L10 (F13), L7 (I8).
//   Job ids: 94 + subclient's last digit + 00 + day (9410096 is F96 of 9401).
//   Every job but I2 is copied to 942.  Fulls lie more than a month apart,
//   so each is the first full of its month.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DaShellScript.h"
#include "DataAgingTestSupport.h"
#include "DemoInstallation.h"
#include "LogCapture.h"
#include "RunProgram.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"

namespace {

constexpr unsigned long long kModelJob = 4800001;

const char* const kFixture = R"SQL(
INSERT INTO archGroup (id, defaultCopy, name, description, maxStreams, type, incrSP, origHChiveCellID,
  origHCarchGroupId, flags, mediaPassword, TimeZoneType, TimeZone, logSP) VALUES
 (94, 941, 'Model Plan', '', 1, 1, 0, 2, 0, 0, '', 0, '', 0),
 (95, 951, 'Rule Plan', '', 1, 1, 0, 2, 0, 0, '', 0, '', 0);
INSERT INTO archGroupCopy (id, archGroupId, copy, name, flags, isActive, type, startTime, origHChiveCellID,
  origHCarchCopyId, sourceCopyId, description, dedupeFlags, extendedFlags, endTime) VALUES
 (941, 94, 1, 'Primary', 0, 1, 1, 0, 2, 0, 0, '', 0, 0, 0),
 (942, 94, 2, 'Secondary', 0, 1, 2, 0, 2, 0, 941, '', 0, 0, 0),
 (951, 95, 1, 'Primary', 0, 1, 1, 0, 2, 0, 0, '', 0, 0, 0);
INSERT INTO RptCopyRule (copyId, archGroupId, copyName, retentionDays, retentionCycles) VALUES
 (941, 94, 'Primary', 30, 1), (942, 94, 'Secondary', 60, 2), (951, 95, 'Primary', 10, 1);
INSERT INTO RptCopyExtRule (copyId, seq, extRuleId, extDays, graceDays, monthStart) VALUES
 (942, 1, 8, 365, 0, 1), (951, 1, 8, 365, 3, 1);
INSERT INTO APP_Application (id, clientId, appTypeId, instance, backupSet, subclientName, subclientStatus,
  dataArchGrpId, logArchGrpId, refTime, modified) VALUES
 (9401, 3, 33, 1, 1, 'model-fs1', 8, 94, 0, 0, 0),
 (9402, 3, 33, 1, 1, 'model-fs2', 8, 94, 0, 0, 0),
 (9403, 4, 81, 2, 1, 'model-sql', 8, 94, 0, 0, 0),
 (9404, 4, 81, 2, 1, 'model-sql-log', 8, 94, 0, 0, 0);
INSERT INTO DaAppKind (appId, appFlags) VALUES (9403, 32), (9404, 268435456);
WITH now(t) AS (SELECT t FROM RptDemoClock),
job(app, day, level) AS (VALUES
 (9401, 96, 1), (9401, 90, 2), (9401, 64, 1), (9401, 58, 2), (9401, 32, 1), (9401, 26, 2), (9401, 3, 2),
 (9402, 95, 1), (9402, 63, 1), (9402, 31, 1), (9402, 2, 2),
 (9403, 77, 1), (9403, 45, 1), (9403, 13, 1), (9403, 8, 2),
 (9404, 44, 2), (9404, 40, 2), (9404, 12, 2), (9404, 10, 2), (9404, 7, 2))
INSERT INTO JMBkpStats (jobId, hiveCellId, appId, appType, status, bkpLevel, servStartDate, servEndDate, agedTime)
SELECT 9400000 + (app - 9400) * 10000 + day, 2, app, 33, 1, level, now.t - day * 86400,
       now.t - day * 86400 + 3600, 0
  FROM job, now;
INSERT INTO RptJcJobCopy (jobId, hiveCellId, copyId, dataState)
SELECT jobId, 2, 942, 1 FROM JMBkpStats WHERE appId BETWEEN 9401 AND 9404;
INSERT INTO RptJhAdminJob (jobId, hiveCellId, opType, status, startTime, endTime, agId, agcId)
SELECT 9490001, 2, 31, 1, t - 2 * 86400 - 1800, t - 2 * 86400, 94, 942 FROM RptDemoClock;
INSERT INTO DaManualRetention (jobId, hiveCellId, copyId, retainUntil) VALUES (9410090, 2, 941, 0);
INSERT INTO DaReferenceCopy (jobId, hiveCellId, copyId, referencedUntil) VALUES (9410064, 2, 941, 0);
INSERT INTO DaIndexCopy (appId, lastCopyTime) SELECT 9401, (SELECT t FROM RptDemoClock) - 5 * 86400;
INSERT INTO DaTrueUpJob (jobId, hiveCellId) VALUES (9420063, 2);
INSERT INTO DaSubclientRetention (appId, retentionDays) VALUES (9402, 70);
INSERT INTO DaLogChain (logJobId, hiveCellId, dataJobId) VALUES
 (9440044, 2, 9430045), (9440040, 2, 9430045), (9440012, 2, 9430013), (9440010, 2, 9430013), (9440007, 2, 9430008);
INSERT INTO RptJobSelectionIds (reportJobId, kind, id) VALUES (4800001, 4, 94);
INSERT INTO RptJobSelection (reportJobId, userId) VALUES (4800001, 1);
)SQL";

// The further rules, on policy 95 (copy 951, primary, 10 days, 1 cycle;
// report job 4800002; its policy and copy are made with policy 94), each subclient of a kind of its own where the rule
// needs one:
//   9501 grace: a full 10 days into the month three months back and one a
//     day into last month (the month between has none); monthly extended
//     retention of a year with 3 grace days on 951
//   9502 ASR (0x40000000): F40 F20 I5;  9503 Documentum (0x400000): F40 F20 I5
//   9504 log (0x10000000): L30 L20 L3, one chain;  9505 SQL data: F31
//   9506: F40 refers to the demo job 3000101, F38 to a job that does not exist
//   9507 virtual server (0x8000000) parents P40 P30 of 9508's children C40
//     (retained by hand) and C30
//   9509: F40 F20 I5 for the days, compliance (25 days on 951), reference
//     copy (I5 until yesterday, F20 for ever), true-up (F40, F20), index
//     (copied 10 days ago) and subclient days (34) rules.
//   9511: jobs of every ending, by status: F50 completed (1), F45 failed
//     (2), I40 completed, F35 completed with errors (3), F30 suspended (5),
//     F25 completed with warnings (14), I20 completed with errors, F15
//     killed (4), I10 completed.
// Job ids: 95 + subclient's last digit + 00 + day; 9501's two fulls are
// 9510001 and 9510002.
const char* const kRuleFixture = R"SQL(
INSERT INTO APP_Application (id, clientId, appTypeId, instance, backupSet, subclientName, subclientStatus,
  dataArchGrpId, logArchGrpId, refTime, modified)
SELECT id, 3, 33, 1, 1, 'rule-' || id, 8, 95, 0, 0, 0
  FROM (SELECT 9501 AS id UNION ALL SELECT 9502 UNION ALL SELECT 9503 UNION ALL SELECT 9504 UNION ALL SELECT 9505
        UNION ALL SELECT 9506 UNION ALL SELECT 9507 UNION ALL SELECT 9508 UNION ALL SELECT 9509);
INSERT INTO DaAppKind (appId, appFlags) VALUES
 (9502, 1073741824), (9503, 4194304), (9504, 268435456), (9507, 134217728), (9508, 134217728);
WITH now(t) AS (SELECT t FROM RptDemoClock),
job(app, day, level) AS (VALUES
 (9502, 40, 1), (9502, 20, 1), (9502, 5, 2), (9503, 40, 1), (9503, 20, 1), (9503, 5, 2),
 (9504, 30, 2), (9504, 20, 2), (9504, 3, 2), (9505, 31, 1), (9506, 40, 1), (9506, 38, 1),
 (9507, 40, 1), (9507, 30, 1), (9508, 40, 1), (9508, 30, 1), (9509, 40, 1), (9509, 20, 1), (9509, 5, 2))
INSERT INTO JMBkpStats (jobId, hiveCellId, appId, appType, status, bkpLevel, servStartDate, servEndDate, agedTime)
SELECT 9500000 + (app - 9500) * 10000 + day, 2, app, 33, 1, level, now.t - day * 86400,
       now.t - day * 86400 + 3600, 0
  FROM job, now;
INSERT INTO JMBkpStats (jobId, hiveCellId, appId, appType, status, bkpLevel, servStartDate, servEndDate, agedTime)
SELECT 9510000 + n, 2, 9501, 33, 1, 1, s, s + 3600, 0
  FROM (SELECT 1 AS n, CAST(strftime('%s', (SELECT t FROM RptDemoClock), 'unixepoch', 'start of month', '-3 months') AS INTEGER) + 10 * 86400 AS s
        UNION ALL
        SELECT 2, CAST(strftime('%s', (SELECT t FROM RptDemoClock), 'unixepoch', 'start of month', '-1 months') AS INTEGER) + 86400);
INSERT INTO DaLogChain (logJobId, hiveCellId, dataJobId) VALUES (9540030, 2, 9550031), (9540020, 2, 9550031),
 (9540003, 2, 9550031);
INSERT INTO DaDataLink (jobId, hiveCellId, linkedJobId) VALUES (9560040, 2, 3000101), (9560038, 2, 9599999);
INSERT INTO DaVSAJobLink (parentJobId, hiveCellId, childJobId) VALUES (9570040, 2, 9580040), (9570030, 2, 9580030);
INSERT INTO DaManualRetention (jobId, hiveCellId, copyId, retainUntil) VALUES (9580040, 2, 951, 0);
INSERT INTO DaComplianceLock (copyId, lockDays) VALUES (951, 25);
INSERT INTO DaReferenceCopy (jobId, hiveCellId, copyId, referencedUntil)
SELECT 9590005, 2, 951, (SELECT t FROM RptDemoClock) - 86400 UNION ALL SELECT 9590020, 2, 951, 0;
INSERT INTO DaTrueUpJob (jobId, hiveCellId) VALUES (9590040, 2), (9590020, 2);
INSERT INTO DaIndexCopy (appId, lastCopyTime) SELECT 9509, (SELECT t FROM RptDemoClock) - 10 * 86400;
INSERT INTO DaSubclientRetention (appId, retentionDays) VALUES (9509, 34);
INSERT INTO APP_Application (id, clientId, appTypeId, instance, backupSet, subclientName, subclientStatus,
  dataArchGrpId, logArchGrpId, refTime, modified) VALUES (9511, 3, 33, 1, 1, 'rule-9511', 8, 95, 0, 0, 0);
WITH now(t) AS (SELECT t FROM RptDemoClock),
job(day, level, status) AS (VALUES
 (50, 1, 1), (45, 1, 2), (40, 2, 1), (35, 1, 3), (30, 1, 5), (25, 1, 14), (20, 2, 3), (15, 1, 4), (10, 2, 1))
INSERT INTO JMBkpStats (jobId, hiveCellId, appId, appType, status, bkpLevel, servStartDate, servEndDate, agedTime)
SELECT 9511000 + day, 2, 9511, 33, status, level, now.t - day * 86400, now.t - day * 86400 + 3600, 0
  FROM job, now;
INSERT INTO RptJobSelectionIds (reportJobId, kind, id) VALUES (4800002, 4, 95);
INSERT INTO RptJobSelection (reportJobId, userId) VALUES (4800002, 1);
)SQL";

class DataAgingModel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_inst = datest::fixtureInstallation("rpt-data-aging-model", std::string(kFixture) + kRuleFixture);
        s_inst->setSetting("Reports", "nDebugLevel", "7");  // the log prune count
    }
    static void TearDownTestSuite() { datest::closeFixture(s_inst); }
    static std::string db() { return s_inst->path(kManagementDb); }
    static std::unique_ptr<TempInstallation> s_inst;
};
std::unique_ptr<TempInstallation> DataAgingModel::s_inst;

// One line per job copy of the run tables: "job/copy prune bits ext est",
// bits and ext in hexadecimal, est the estimated aging date as 0, -1 or
// "+N" days after the job ended.
const char* const kRunRows =
    "SELECT JobId || '/' || CopyId || ' ' || pruneStatus || ' ' || printf('%x', jobRetainReason) || ' ' || "
    "printf('%x', extRetentionFlags) || ' ' || CASE WHEN estimatedAgingDate IN (0, -1) THEN estimatedAgingDate "
    "ELSE '+' || ((estimatedAgingDate - EndTime) / 86400) END FROM \"#ArchJobCopy\" ORDER BY JobId, CopyId";

std::string wholeRun(const std::string& db, long long asOfDays) {
    datest::StepRun run(kModelJob, datest::optionsXml(asOfDays));
    EXPECT_EQ(run.report().createRptTempTbl(), 0);
    EXPECT_EQ(run.report().generateData(""), 0);
    std::string rows = datest::queryOn(run.tran(), db, kRunRows);
    for (size_t at = 0; (at = rows.find(" 94", at)) != std::string::npos; ++at) rows[at] = '\n';
    return rows;
}

TEST_F(DataAgingModel, WholeRunLeavesThePrunableSetReasonsAndDates) {
    LogCapture logs;
    // job/copy prune bits ext est.  Bits: 0x2 manual, 0x10 days, 0x20
    // cycles, 0x80 extended (ext 0x8 monthly), 0x100 cycle dependency, 0x200
    // not yet copied, 0x800 SQL chain, 0x40000 latest copied backup,
    // 0x200000 reference copy, 0x800000 log link, 0x1000000 true-up,
    // 0x2000000 index not copied, 0x8000000 subclient days.
    EXPECT_EQ(wholeRun(db(), 0),
              "9410003/941 0 2040030 0 -1\n"  // index, latest copied, days, cycles
              "9410003/942 0 2000030 0 -1\n"
              "9410026/941 0 30 0 -1\n"
              "9410026/942 0 30 0 -1\n"
              "9410032/941 0 120 0 -1\n"  // I26 and I3 need it
              "9410032/942 0 b0 8 -1\n"
              "9410058/941 0 20 0 -1\n"  // the closed cycles of the final pass
              "9410058/942 0 30 0 -1\n"
              "9410064/941 0 200000 0 -1\n"
              "9410064/942 0 1a0 8 -1\n"
              "9410090/941 0 2 0 -1\n"
              "9410090/942 0 20 0 -1\n"
              "9410096/941 0 100 0 -1\n"  // I90 retained by hand needs it
              "9410096/942 0 80 8 +365\n"
              "9420002/941 0 8000230 0 -1\n"  // waits for 942
              "9420031/941 0 8040120 0 -1\n"
              "9420031/942 0 80000b0 8 -1\n"
              "9420063/941 0 9000000 0 -1\n"
              "9420063/942 0 90000a0 8 -1\n"
              "9420095/941 1 0 0 0\n"
              "9420095/942 0 80 8 +365\n"
              "9430008/941 0 830 0 -1\n"  // L7 needs it
              "9430008/942 0 830 0 -1\n"
              "9430013/941 0 830 0 -1\n"
              "9430013/942 0 8b0 8 -1\n"
              "9430045/941 0 20 0 -1\n"  // L44 and L40 ran out on 941
              "9430045/942 0 8b0 8 -1\n"
              "9430077/941 1 0 0 0\n"
              "9430077/942 0 80 8 +365\n"
              "9440007/941 0 800010 0 -1\n"
              "9440007/942 0 800010 0 -1\n"
              "9440010/941 0 800010 0 -1\n"
              "9440010/942 0 800010 0 -1\n"
              "9440012/941 0 800010 0 -1\n"
              "9440012/942 0 800010 0 -1\n"
              "9440040/941 0 800000 0 -1\n"  // F45 is retained
              "9440040/942 0 800010 0 -1\n"
              "9440044/941 0 800000 0 -1\n"
              "9440044/942 0 800010 0 -1");
    // L44 and L40 ran out on 941; 942 keeps them.
    EXPECT_TRUE(logs.contains("[1] LOG subclients on copy are TO-BE-AGED.")) << logs.all();
}

// Aging as of 30 days on: every rule that compares dates compares with that
// day, and the auxiliary-copy group (not yet copied, latest copied backup)
// does not run.
TEST_F(DataAgingModel, AgingAsOfThirtyDaysMovesTheCutOff) {
    LogCapture logs;
    EXPECT_EQ(wholeRun(db(), 30),
              "9410003/941 0 2000020 0 -1\n"  // no days on 941 any more, no latest copied backup
              "9410003/942 0 2000030 0 -1\n"
              "9410026/941 0 20 0 -1\n"
              "9410026/942 0 30 0 -1\n"
              "9410032/941 0 20 0 -1\n"  // no later job of its cycle kept by days
              "9410032/942 0 1a0 8 -1\n"
              "9410058/941 0 20 0 -1\n"
              "9410058/942 0 20 0 -1\n"  // 58 days: out of 942's 60 days
              "9410064/941 0 200000 0 -1\n"
              "9410064/942 0 a0 8 -1\n"
              "9410090/941 0 2 0 -1\n"
              "9410090/942 0 20 0 -1\n"
              "9410096/941 0 100 0 -1\n"
              "9410096/942 0 80 8 +365\n"
              "9420002/941 0 8000020 0 -1\n"  // not waiting for 942: the group does not run
              "9420031/941 0 8000020 0 -1\n"
              "9420031/942 0 80000a0 8 -1\n"
              "9420063/941 0 1000000 0 -1\n"  // 63 days: out of the subclient's 70
              "9420063/942 0 10000a0 8 -1\n"
              "9420095/941 1 0 0 0\n"
              "9420095/942 0 80 8 +365\n"
              "9430008/941 0 20 0 -1\n"  // no log stays on 941
              "9430008/942 0 830 0 -1\n"
              "9430013/941 0 20 0 -1\n"
              "9430013/942 0 8b0 8 -1\n"
              "9430045/941 0 20 0 -1\n"
              "9430045/942 0 a0 8 -1\n"  // L44 and L40 run out on 942 too
              "9430077/941 1 0 0 0\n"
              "9430077/942 0 80 8 +365\n"
              "9440007/941 0 800000 0 -1\n"
              "9440007/942 0 800010 0 -1\n"
              "9440010/941 0 800000 0 -1\n"
              "9440010/942 0 800010 0 -1\n"
              "9440012/941 0 800000 0 -1\n"
              "9440012/942 0 800010 0 -1\n"
              "9440040/941 0 800000 0 -1\n"
              "9440040/942 0 800000 0 -1\n"
              "9440044/941 0 800000 0 -1\n"
              "9440044/942 0 800000 0 -1");
    EXPECT_TRUE(logs.contains("[2] LOG subclients on copy are TO-BE-AGED.")) << logs.all();
}

// The bodies need nothing of the report server: the sqlite3 shell reading
// them in the order of the simulation, with their parameters set, leaves
// the same run tables as the report (the demo's batch size 5 puts each
// chain's subclients of the fixture in one batch).
TEST_F(DataAgingModel, TheSqliteShellRunningTheBodiesAgesAsTheReport) {
    using dachain::Chain;
    for (int asOfDays : {0, 30}) {
        SCOPED_TRACE(asOfDays);
        const std::string script = s_inst->path("simulation.sql");
        // The bodies run as of the demo database's clock, as in the library.
        const std::string now =
            "'" + scalarSqlite(db(), "SELECT datetime(t, 'unixepoch') FROM RptDemoClock", "", "") + "'";
        testfiles::writeFile(script, dashell::simulationScript(RPT_SOURCE_DIR, kModelJob, asOfDays, 5,
                                                               {{Chain::ByRules, 1}, {Chain::SqlData, 1}, {Chain::Log, 1}},
                                                               true, now) +
                                         kRunRows + ";\n");
        const ProgramResult shell = runProgram({"/usr/bin/sqlite3", "-bail", db(), ".read " + script}, 120);
        EXPECT_EQ(shell.exitCode, 0);
        EXPECT_EQ(shell.err, "");
        std::string rows = wholeRun(db(), asOfDays) + "\n";
        EXPECT_EQ(shell.out, rows);
        EXPECT_NE(rows.find("9420095/941 1 0 0 0"), std::string::npos);  // not an empty run
    }
}

// The extended rule a copy's retention prints is the one its jobs age by.
// Copy 942 prints "Monthly Fulls for 365 days": as of today the rule alone
// keeps the full of 96 days ago until a year after it ended; as of 300 days
// on it still keeps the full of 64 days ago (364 days old then: reason 0x80,
// monthly bit 8) and no longer the one of 96 days ago (396 days: only its
// cycles keep it).  With the rule's days 0 the copy prints "for ever" and
// the rule keeps both fulls with no aging date.
TEST_F(DataAgingModel, CopyKeepsItsFullsByTheExtendedRuleItPrints) {
    struct Restore {
        std::string db;
        ~Restore() { execSqlite(db, "UPDATE RptCopyExtRule SET extDays = 365 WHERE copyId = 942;"); }
    } restore{db()};
    const struct {
        int extDays;
        long long asOfDays;
        const char* printed;
        std::vector<std::string> rows;
    } cases[] = {
        {365, 0, "Monthly Fulls for 365 days", {"9410096/942 0 80 8 +365\n"}},
        {365, 300, "Monthly Fulls for 365 days", {"9410064/942 0 a0 8 -1\n", "9410096/942 0 20 0 -1\n"}},
        {0, 0, "Monthly Fulls for ever", {"9410096/942 0 80 8 -1\n"}},
        {0, 300, "Monthly Fulls for ever", {"9410064/942 0 a0 8 -1\n", "9410096/942 0 80 8 -1\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.extDays) + " days, as of " + std::to_string(c.asOfDays));
        execSqlite(db(), "UPDATE RptCopyExtRule SET extDays = " + std::to_string(c.extDays) + " WHERE copyId = 942;");
        std::string printed;
        {
            datest::StepRun run(kModelJob, datest::optionsXml(0));
            EXPECT_EQ(run.report().getCopyRetention(printed, 0, 0, 0, 0, 0, 942), 0);
        }
        EXPECT_NE(printed.find(std::string("<LI>60 days and 2 cycles<LI>") + c.printed), std::string::npos)
            << printed;
        const std::string rows = wholeRun(db(), c.asOfDays) + "\n";
        for (const std::string& row : c.rows) EXPECT_NE(rows.find(row), std::string::npos) << row << rows;
    }
}

using Report = genReportsDataAgingTroubleShooting;
using Step = std::function<int(Report&)>;

// Fills the run tables of report job 4800002 and one batch of the kind, runs
// the steps and gives the jobs of the subclients `apps` that a rule kept:
// "job:bits" (hexadecimal), and the extended retention word where there is
// one ("job:80/ext").
std::string kept(const std::string& db, long long asOfDays, long long kind, const char* apps,
                 const std::vector<Step>& steps) {
    datest::StepRun run(4800002, datest::optionsXml(asOfDays));
    Report& r = run.report();
    EXPECT_EQ(r.createRptTempTbl(), 0);
    EXPECT_EQ(r.getAgingAsofDays(), 0);
    EXPECT_EQ(r.getAppIdToAge(""), 0);
    EXPECT_EQ(r.populateRptTempTbl(), 0);
    EXPECT_EQ(r.createDaTempTbl(), 0);
    int found = -1, jobs = -1;
    if (kind == 0x10000000)
        EXPECT_EQ(r.populateDaLogTempTbl(100, found, jobs), 0);
    else if (kind == 0x40000000)
        EXPECT_EQ(r.populateASRTempTbl(found, jobs), 0);
    else
        EXPECT_EQ(r.populateDaTempTbl(100, kind, found, jobs), 0);
    for (const Step& step : steps) EXPECT_EQ(step(r), 0);
    return datest::queryOn(
        run.tran(), db,
        std::string("SELECT j.JobId || ':' || printf('%x', j.jobRetainReason) || coalesce('/' || (SELECT "
                    "printf('%x', x.extRetentionFlags) FROM \"#archJobCopyExtendedRpt\" x WHERE x.jobId = j.JobId), '') "
                    "FROM \"#DA_JobCopyList\" j WHERE j.jobRetainReason <> 0 AND j.AppId IN (") +
            apps + ") ORDER BY j.JobId");
}

TEST_F(DataAgingModel, EachFurtherRuleKeepsItsJobsWithItsReasonBit) {
    const Step manual = [](Report& r) { return r.applyManualRetentionRule(); };
    const Step days = [](Report& r) { return r.applyBasicDaysRule(); };
    const Step extended = [](Report& r) { return r.applyExtendedRetentionRules(); };
    const Step grace = [](Report& r) { return r.applyGraceExtendedRetentionRules(); };
    const Step recompute = [](Report& r) { return r.recomputeRetentionFlags(); };
    const Step asr0 = [](Report& r) { return r.applyASRBasicCyclesRule(0); };
    const Step asr1 = [](Report& r) { return r.applyASRBasicCyclesRule(1); };
    const Step documentum = [](Report& r) { return r.applyDocumentumDataRule(); };
    const Step logRetention = [](Report& r) { return r.applyLogRetentionRule(); };
    const Step dataLink = [](Report& r) { return r.applyDataLinkRule(); };
    const Step vsa = [](Report& r) { return r.applyVSAJobLinkRule(); };
    const Step compliance = [](Report& r) { return r.applyCompliancePolicyRule(); };
    const Step reference = [](Report& r) { return r.applyReferenceCopyRule(); };
    const Step trueUp = [](Report& r) { return r.applyTrueUpJobRule(); };
    const Step index = [](Report& r) { return r.applyIndexCopyJobRule(); };
    const Step subclientDays = [](Report& r) { return r.applySubclientDaysRule(); };
    const long long kPlain = 0, kASR = 0x40000000, kDocumentum = 0x400000, kLog = 0x10000000, kVSA = 0x8000000;

    const struct {
        const char* name;
        long long asOfDays;
        long long kind;
        const char* apps;
        std::vector<Step> steps;
        const char* expected;
    } cases[] = {
        {"extended monthly: the first full of each month", 0, kPlain, "9501", {extended, recompute},
         "9510001:80/8 9510002:80/8"},
        {"grace monthly: the month without a full takes the next one", 0, kPlain, "9501", {grace, recompute},
         "9510002:80/2000088"},
        {"extended and grace", 0, kPlain, "9501", {extended, grace, recompute}, "9510001:80/8 9510002:80/2000088"},
        {"ASR cycles, first pass", 0, kASR, "9502", {asr0}, "9520005:4 9520020:4"},
        {"ASR cycles, final pass", 0, kASR, "9502", {asr1}, "9520005:4 9520020:4 9520040:4"},
        {"Documentum: the newest cycle", 0, kDocumentum, "9503", {documentum}, "9530005:4000000 9530020:4000000"},
        {"log retention: earlier logs of a kept log", 0, kLog, "9504", {days, logRetention},
         "9540003:10 9540020:400000 9540030:400000"},
        {"log retention: nothing kept, nothing held", 30, kLog, "9504", {days, logRetention}, ""},
        {"data link: the linked job lives", 0, kPlain, "9506", {dataLink}, "9560040:10000"},
        {"VSA: the parent of a retained child", 0, kVSA, "9507, 9508", {manual, vsa}, "9570040:20000 9580040:2"},
        {"compliance lock", 0, kPlain, "9509", {compliance}, "9590005:100000 9590020:100000"},
        {"compliance lock, as of 30 days on", 30, kPlain, "9509", {compliance}, ""},
        {"reference copy", 0, kPlain, "9509", {reference}, "9590020:200000"},
        {"true-up: the newest", 0, kPlain, "9509", {trueUp}, "9590020:1000000"},
        {"index not yet copied", 0, kPlain, "9509", {index}, "9590005:2000000"},
        {"subclient days", 0, kPlain, "9509", {subclientDays}, "9590005:8000000 9590020:8000000"},
        {"subclient days, as of 30 days on", 30, kPlain, "9509", {subclientDays}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kept(db(), c.asOfDays, c.kind, c.apps, c.steps), c.expected);
    }
}

// The run tables of report job 4800002 (policy 95) up to its first batch
// of plain subclients.
bool firstBatchOfPolicy95(Report& r) {
    int found = 0, jobs = 0;
    return r.createRptTempTbl() == 0 && r.getAppIdToAge("") == 0 && r.populateRptTempTbl() == 0 &&
           r.createDaTempTbl() == 0 && r.populateDaTempTbl(100, 0, found, jobs) == 0;
}

// A cycle is opened by a full backup that completed: completed (1), with
// errors (3) or with warnings (14); a failed (2), suspended (5) or killed
// (4) full opens none and is no full of the cycles the rules count.  Those
// kept no data and are on no copy: the run lists the completed jobs alone.
TEST_F(DataAgingModel, OnlyACompletedFullOpensACycle) {
    datest::StepRun run(4800002);
    Report& r = run.report();
    ASSERT_TRUE(firstBatchOfPolicy95(r));
    EXPECT_EQ(datest::queryOn(run.tran(), db(),
                              "SELECT JobId || ':' || CycleId FROM \"#DA_JobCopyList\" WHERE AppId = 9511 "
                              "ORDER BY JobId DESC"),
              "9511050:1 9511040:1 9511035:2 9511025:3 9511020:3 9511010:3");
    EXPECT_EQ(datest::queryOn(run.tran(), db(),
                              "SELECT JobId FROM \"#DA_ReqFullCycles\" WHERE AppId = 9511 ORDER BY JobId DESC"),
              "9511050 9511035 9511025");
}

// The estimated aging date: the latest date at which a dated reason lapses,
// -1 while a reason without a date holds, 0 for a job to be aged.
TEST_F(DataAgingModel, EstimatedAgingDateIsTheLastDatedReason) {
    datest::StepRun run(4800002);
    Report& r = run.report();
    ASSERT_TRUE(firstBatchOfPolicy95(r));
    int aged = 0;
    for (const Step& step : std::vector<Step>{
             [](Report& x) { return x.applyBasicDaysRule(); }, [](Report& x) { return x.applyCompliancePolicyRule(); },
             [](Report& x) { return x.applySubclientDaysRule(); }, [](Report& x) { return x.applyTrueUpJobRule(); }})
        ASSERT_EQ(step(r), 0);
    ASSERT_EQ(r.populateToBeAgedJobs(aged), 0);
    ASSERT_EQ(r.calculateEstAgingDate(), 0);
    EXPECT_EQ(datest::queryOn(run.tran(), db(),
                              "SELECT JobId || ':' || printf('%x', jobRetainReason) || ':' || CASE WHEN "
                              "estimatedAgingDate IN (0, -1) THEN estimatedAgingDate ELSE '+' || ((estimatedAgingDate "
                              "- EndTime) / 86400) END FROM \"#ArchJobCopy\" WHERE AppId = 9509 ORDER BY JobId"),
              "9590005:8100010:+34 "     // days (10), compliance (25), subclient days (34)
              "9590020:9100000:-1 "      // the true-up job holds it without a date
              "9590040:0:0");           // no reason: to be aged
}

}  // namespace
