// How a data aging run ends when something fails, each case through the
// service on its own copy of the demo database and once more on the test
// thread: the status, the log line that says where, the permanent tables as
// they were before the run (the failing steps write into one first), and no
// work table left on the run's connection but the two kept by design.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BodyOverride.h"
#include "DataAgingTestSupport.h"
#include "DemoInstallation.h"
#include "EvAdmTask.h"
#include "DelimitedText.h"
#include "HtmlCheck.h"
#include "TestFiles.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "ServiceHarness.h"
#include "SqliteExec.h"
#include "TempInstallation.h"

namespace {

using Report = genReportsDataAgingTroubleShooting;

// What a run may have changed: the permanent tables the simulation's bodies
// and the failing test bodies could write.
std::string dump(const std::string& db) {
    std::string out;
    for (const char* table : {"ArchAppCopyToBeAged", "archJobCopyExtended", "ArchSQLJobCopyToBeRetained", "MMConfigs",
                              "DaManualRetention", "APP_platform"}) {
        out += std::string(table) + ": " +
               scalarSqlite(db,
                            std::string("SELECT count(*) || ' ' || coalesce(sum(length(quote(t.rowid))), 0) FROM ") +
                                table + " t",
                            "<none>") +
               "\n";
    }
    return out;
}

const char* const kWrite = "INSERT INTO ArchAppCopyToBeAged (AppId, CopyId) VALUES (99, 99); ";

struct HookScope {
    explicit HookScope(Report::SimulationHook hook) { Report::setSimulationTestHook(std::move(hook)); }
    ~HookScope() { Report::setSimulationTestHook(nullptr); }
};

TEST(DataAgingFailures, EachFailureEndsTheRunAndUndoesIt) {
    const struct {
        const char* name;
        const char* setupSql;   // run on the database copy first
        const char* procedure;  // overridden body ("" none)
        std::string body;
        Report::SimulationHook hook;  // one more simulation step ({} none)
        int status;
        std::vector<const char*> lines;  // logged
        std::vector<const char*> notLogged;
        const char* tablesLeft;  // on the run's connection afterwards
    } cases[] = {
        // Step 9 of the seventeen writes its line unlevelled.
        {"success",
         "",
         "",
         "",
         {},
         GEN_REP_SUCCESS,
         {"genReportsDataAgingTroubleShooting::getSqlChainData() - SQL Chain Check completed."},
         {"Failed at"},
         "#archJobCopyExtendedRpt #tmpSelectedCopies"},
        // The run completes with the default batch size, but is not reported
        // as a success.
        {"batch size unreadable",
         "ALTER TABLE MMConfigs RENAME TO MMConfigsGone;",
         "",
         "",
         {},
         GEN_REP_DB_ERROR,
         {"Failed to read [DA_CONFIG_NUMBER_OF_APPID_TO_LOOP], error ["},
         {"Failed at"},
         "#archJobCopyExtendedRpt #tmpSelectedCopies"},
        // The create batch would log its failure if it ran.
        {"no media agent",
         "DELETE FROM APP_platform WHERE platformType = 2;",
         "DaTSRptCreateTempTbl",
         std::string(kWrite) + "SELECT 1 FROM missingTable;",
         {},
         GEN_REP_NO_MEDIA_AGENT,
         {"genReportsDataAgingTroubleShooting::generateReport() - Zuded Ezaze is not installed."},
         {"FAILED TO CREATE TEMP TABLES"},
         ""},
        {"media-agent test fails",
         "ALTER TABLE APP_platform RENAME TO APP_platform_gone;",
         "DaTSRptCreateTempTbl",
         std::string(kWrite) + "SELECT 1 FROM missingTable;",
         {},
         GEN_REP_DB_ERROR,
         {"failed to get MA ["},
         {"FAILED TO CREATE TEMP TABLES", "Zuded Ezaze is not installed."},
         ""},
        {"create batch answers its error",
         "",
         "DaTSRptCreateTempTbl",
         std::string(kWrite) + "SELECT 2714;",
         {},
         GEN_REP_FAILURE,
         {"genReportsDataAgingTroubleShooting::createRptTempTbl() - FAILED TO CREATE TEMP TABLES IN "
          "DaTSRptCreateTempTbl -- Error [2714]"},
         {},
         ""},
        {"basic rule answers 5",
         "",
         "daTSRptApplyBasicDaysRule",
         std::string(kWrite) + "SELECT 5;",
         [](Report& r) { return r.applyBasicDaysRule(); },
         GEN_REP_FAILURE,
         {"DaTSRptApplyBasicDaysRule failed with Error [5]", "Failed at generateData()"},
         {},
         ""},
        // The V2 switch of the last chain cannot be read: every step still
        // runs, but the run is not a success.
        {"V2 switch unreadable",
         "ALTER TABLE MMConfigs RENAME TO MMConfigsKept; INSERT INTO MMConfigsKept VALUES "
         "('DA_CONFIG_HONOR_DAYS_ONLY_RET_FOR_VSA_V2_PARENT', 1); CREATE VIEW MMConfigs AS SELECT name, CASE WHEN "
         "name = 'DA_CONFIG_HONOR_DAYS_ONLY_RET_FOR_VSA_V2_PARENT' THEN abs(-9223372036854775807 - 1) ELSE value END "
         "AS value FROM MMConfigsKept;",
         "",
         "",
         {},
         GEN_REP_DB_ERROR,
         {"genReportsDataAgingTroubleShooting::ageAppIdVSAV2PsuedoJobs() - Failed to read "
          "[DA_CONFIG_HONOR_DAYS_ONLY_RET_FOR_VSA_V2_PARENT], error ["},
         {"Failed at", "Failed to read [DA_CONFIG_NUMBER_OF_APPID_TO_LOOP]"},
         "#archJobCopyExtendedRpt #tmpSelectedCopies"},
        // A rule step whose table is gone: the database failed, not the
        // simulation.
        {"a rule's table is gone",
         "DROP TABLE DaSubclientRetention;",
         "",
         "",
         {},
         GEN_REP_DB_ERROR,
         {"genReportsDataAgingTroubleShooting::applySubclientDaysRule() - Failed with Error [",
          "Failed at generateData()"},
         {},
         ""},
        // No chain runs after the spool copies failed.
        {"spool copies fail",
         "",
         "daTsRptAgeSpoolCopies",
         std::string(kWrite) + "SELECT 3;",
         {},
         GEN_REP_FAILURE,
         {"genReportsDataAgingTroubleShooting::ageSpoolCopies() - Failed to process spool copy jobs. Error [3].",
          "Failed at generateData()"},
         {"SQL Chain Check completed."},
         ""},
        {"a chain's rule fails",
         "",
         "daTSRptApplyExtendedAllFullRule",
         std::string(kWrite) + "SELECT 5;",
         {},
         GEN_REP_FAILURE,
         {"DaTSRptApplyExtendedAllFullRule failed with Error [5]", "Failed at applyExtendedAllFullRule()",
          "genReportsDataAgingTroubleShooting::ageAppIdByJobs() - Failed at applyExtendedRetentionRules()",
          "Failed at generateData()"},
         {"SQL Chain Check completed."},
         ""},
        {"final drop fails",
         "",
         "DaTSRptDropTempTbl",
         std::string(kWrite) + "SELECT 3701;",
         {},
         GEN_REP_FAILURE,
         {"genReportsDataAgingTroubleShooting::dropRptTempTbl() - FAILED TO DROP TEMP TABLES -- Error [3701]"},
         {},
         ""},
        {"exception in the simulation",
         "",
         "",
         "",
         [](Report& r) -> int {
             r.transaction()->execNative(std::string(kWrite));
             throw std::runtime_error("simulated failure");
         },
         GEN_REP_FAILURE,
         {"Exception during the run: simulated failure"},
         {},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportJobRunner runner("rpt-data-aging-fail");
        const std::string db = runner.databasePath();
        if (*c.setupSql) execSqlite(db, c.setupSql);
        std::unique_ptr<BodyOverride> body;
        if (*c.procedure) body.reset(new BodyOverride(db, c.procedure, c.body));
        HookScope hook(c.hook);
        const std::string before = dump(db);

        // Through the service.
        const ReportJobResult r = runner.run(77391, 7739, 77391);
        EXPECT_EQ(r.status, c.status);
        for (const char* line : c.lines)
            EXPECT_TRUE(runner.logs().contains(line)) << line << "\n" << runner.logs().all();
        for (const char* line : c.notLogged) EXPECT_FALSE(runner.logs().contains(line)) << line;
        EXPECT_EQ(dump(db), before);

        // On the test thread, whose connection can be looked at afterwards.
        {
            LogCapture logs;
            auto report = datest::makeReport(46020);
            EXPECT_EQ(report->generateReport(), c.status);
            EXPECT_EQ(report->transaction(), nullptr);
            for (const char* line : c.lines) EXPECT_TRUE(logs.contains(line)) << line;
        }
        EXPECT_EQ(dump(db), before);
        EXPECT_EQ(datest::tempTablesOfThreadConnection(db), c.tablesLeft);
        dbconfig::resetThreadConnection();
    }
}

// The job table's and media tables' reads failing: what was read stays, the table is closed
// and says it is incomplete, and the report ends with 3; the preparing step
// answering its error fails the run before anything is written; the notes
// without their words are written without reason entries, and the report
// ends with 3.
TEST(DataAgingFailures, JobTableAndNotesReadErrors) {
    // A row that fails when it is read (not when the statement starts).
    const std::string failingRow = "abs(-9223372036854775807 - 1 + 0 * CopyId)";
    // The job rows of the real body, then a row that fails.
    std::string jobRows = testfiles::readFile(std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/DaTSRptGetJobInfo.sql");
    jobRows = jobRows.substr(0, jobRows.rfind(';'));
    std::string failingJobRow = "SELECT 0";
    for (int i = 1; i < 61; ++i) failingJobRow += ", 0";
    failingJobRow += ", " + failingRow + " FROM \"#CopyIdInfo\" WHERE CopyId = :copyId";
    // One disk medium of 1 GB (disk table only), then a row that fails.
    std::string mediaRows =
        "SELECT 1, 'CLD9', 0, 9, 10001, 3, 1, 1, 1, 1, 0, 0, 'P', 'C', 0, 1073741824, 0, 3, 'L', 0, 0, '', 0, '', 0, "
        "2, 0, '', 0, 0, 0, 0, '', 1, 1, 1, 1, 0, '' WHERE :mode = 0 UNION ALL SELECT 0";
    for (int i = 1; i < 38; ++i) mediaRows += ", 0";
    mediaRows += ", abs(-9223372036854775807 - 1 + 0 * :mode);";
    const struct {
        const char* name;
        const char* procedure;
        std::string body;
        int status;
        std::vector<const char*> inReport;
        std::vector<const char*> notInReport;
        std::vector<const char*> lines;
    } cases[] = {
        {"the copy list ends with a read error",
         "daTSRptOptGetSPCopy",
         "SELECT PolicyId, CopyId, PolicyName, CopyName FROM \"#CopyIdInfo\" UNION ALL "
         "SELECT 0, " + failingRow + ", '', '' FROM \"#CopyIdInfo\";",
         GEN_REP_DB_ERROR,
         {},
         {"Notes:"},
         {"Failed at DaTSRptOptGetSPCopy [", "Failed at generateLayout()"}},
        {"the job rows end with a read error",
         "DaTSRptGetJobInfo",
         "SELECT * FROM (" + jobRows + "\n) UNION ALL " + failingJobRow + ";",
         GEN_REP_DB_ERROR,
         {"The job table is incomplete: the database could not be read to its end."},
         {"Notes:"},
         {"outputJobInfo() - Failed to read the job rows. Error [", "Failed at generateLayout()"}},
        {"the preparing step answers 4",
         "daTSRptJobCopyVol",
         "SELECT 4;",
         GEN_REP_FAILURE,
         {},
         {"Data Aging Troubleshooting"},
         {"DaTSRptJobCopyVol failed with unknown error!", "Failed at generateLayout()"}},
        {"a notes procedure fails",
         "DaTSRptGetApplicableUnprunableReason",
         "SELECT 1 FROM missingTable;",
         GEN_REP_DB_ERROR,
         {"Notes:", "Row colours show whether the data can be aged:"},
         {"<LI>Retained manually: "},
         {"genReportsDataAgingTroubleShooting::getNotesPrunableReason() - Failed with Error ["}},
        // A media table cut short: closed, said to be incomplete where its
        // totals would be; the later table and the notes still follow.
        {"the media rows end with a read error",
         "DaTSRptGetMediaInfo",
         mediaRows,
         GEN_REP_DB_ERROR,
         {"The media table is incomplete: the database could not be read to its end.", "CLD9", "Notes:"},
         {"Space that aging would free:", "Recyclable media: "},
         {"outputMediaInfo() - Failed to read the media rows. Error ["}},
        // The pruning failure step failing: both media tables are written.
        {"the pruning failure step answers an error",
         "DaTSRptSetMMErrorCodesForPruningFailures",
         "SELECT 5;",
         GEN_REP_DB_ERROR,
         {"Disk media", "Recyclable media", "Notes:"},
         {},
         {"DaTSRptSetMMErrorCodesForPruningFailures failed with unknown error!",
          "setMMErrorCodesForPruningFailures() - Failed to record the pruning failures. Error [5]"}},
        {"the pruning failure step fails on the database",
         "DaTSRptSetMMErrorCodesForPruningFailures",
         "SELECT 1 FROM missingTable;",
         GEN_REP_DB_ERROR,
         {"Disk media", "Recyclable media", "Notes:"},
         {},
         {"setMMErrorCodesForPruningFailures() - Failed with Error [1002]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportJobRunner runner("rpt-data-aging-jobtable-fail");
        const std::string db = runner.databasePath();
        BodyOverride body(db, c.procedure, c.body);
        const ReportJobResult r = runner.run(77391, 7739, 77391);
        EXPECT_EQ(r.status, c.status);
        for (const char* line : c.lines)
            EXPECT_TRUE(runner.logs().contains(line)) << line << "\n" << runner.logs().all();
        std::string report;
        for (const std::string& f : r.files)
            if (f.size() > 5 && f.compare(f.size() - 5, 5, ".html") == 0) report = testfiles::readFile(f);
        for (const char* text : c.inReport) EXPECT_NE(report.find(text), std::string::npos) << text << "\n" << report;
        for (const char* text : c.notInReport) EXPECT_EQ(report.find(text), std::string::npos) << text;
        EXPECT_EQ(htmlcheck::balanceProblem(report), "") << report.substr(report.size() > 2000 ? report.size() - 2000 : 0);
        for (const auto& table : htmlcheck::tableRowWidths(report))
            for (int width : table) EXPECT_EQ(width, table[0]);
        dbconfig::resetThreadConnection();
    }
}

// Clean text with the time-zone pair: every line of the job table has 24
// fields; the client's time zone that cannot be read is not available, and
// the report ends with 3.
TEST(DataAgingFailures, TimeZoneFieldsAndAFailedZoneLookup) {
    for (bool lookupFails : {false, true}) {
        SCOPED_TRACE(lookupFails);
        ReportJobRunner runner("rpt-data-aging-zones");
        runner.installation().setSetting("Reports", "bIncludeTimeZnInTxt", "1");
        // The client property table gone: the preparing step then leaves
        // the jobs' zones alone (its own read of it taken out), the zone
        // field's lookup fails.
        std::unique_ptr<BodyOverride> body;
        if (lookupFails) {
            std::string prepare =
                testfiles::readFile(std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/daTSRptJobCopyVol.sql");
            const size_t from = prepare.find("UPDATE \"#ArchJobCopy\"\n   SET TimeZoneToHonor");
            ASSERT_NE(from, std::string::npos);
            prepare = prepare.substr(0, from) + "SELECT 0;";
            body.reset(new BodyOverride(runner.databasePath(), "daTSRptJobCopyVol", prepare));
            execSqlite(runner.databasePath(), "ALTER TABLE APP_ClientProp RENAME TO APP_ClientProp_gone;");
        }
        const ReportJobResult r = runner.run(77392, 7739, 77392);
        EXPECT_EQ(r.status, lookupFails ? GEN_REP_DB_ERROR : GEN_REP_SUCCESS) << runner.logs().all();
        std::string table;
        for (const std::string& f : r.files)
            if (f.find("RetentionInfo") != std::string::npos) table = testfiles::readFile(f);
        ASSERT_GT(table.size(), 3u);
        const delimited::Records parsed = delimited::parse(table.substr(3), ',');
        EXPECT_EQ(parsed.error, "");
        size_t lines = 0;
        std::set<std::string> zones;
        for (const auto& rec : parsed.records) {
            if (rec.size() == 1 && rec[0].empty()) continue;
            EXPECT_EQ(rec.size(), 24u);
            if (lines++ == 0) {
                EXPECT_EQ(rec[0], "Management server");
                EXPECT_EQ(rec[1], "Time Zone");
            } else {
                EXPECT_EQ(rec[0], "mgmtsrv01");
                zones.insert(rec[1]);
            }
        }
        EXPECT_GT(lines, 10u);
        if (lookupFails)
            EXPECT_EQ(zones, std::set<std::string>{"N/A"});
        else
            EXPECT_NE(zones, std::set<std::string>{"N/A"});
        dbconfig::resetThreadConnection();
    }
}

// Multi-file text output whose second section file cannot be opened: the
// first section file is written, the run fails and is rolled back.
TEST(DataAgingFailures, SectionFileThatCannotBeOpenedFailsTheRun) {
    ReportJobRunner runner("rpt-data-aging-section");
    const std::string reports = runner.installation().reportsDir();
    const unsigned long long job = 46040;
    const long long reportTime = 1797046040;
    auto report = datest::makeReport(job);
    report->setFormat(2);
    report->setTextDelim(",");
    report->setReportTime(static_cast<time_t>(reportTime));
    ASSERT_TRUE(report->setReportFile((reports + "/data-aging-46040.csv").c_str()));
    const std::string stem = reports + "/DataAgingTroubleshooting_" + std::to_string(job) + "_" +
                             std::to_string(::getpid()) + "_" + std::to_string(reportTime) + "_";
    ASSERT_EQ(::mkdir((stem + "DiskMedia.csv").c_str(), 0700), 0);
    LogCapture logs;
    EXPECT_EQ(report->generateReport(), GEN_REP_FAILURE);
    EXPECT_TRUE(logs.contains("Failed at generateLayout()")) << logs.all();
    struct stat st;
    EXPECT_EQ(::stat((stem + "RetentionInfo.csv").c_str(), &st), 0);
    EXPECT_NE(::stat((stem + "NonDiskMedia.csv").c_str(), &st), 0);
    EXPECT_EQ(datest::tempTablesOfThreadConnection(runner.databasePath()), "");
    ::rmdir((stem + "DiskMedia.csv").c_str());
    report.reset();
    dbconfig::resetThreadConnection();
}

// A job id the procedures' 32-bit input cannot carry is refused before the
// run, never cut to another job's id.
TEST(DataAgingFailures, JobIdAbove32BitsIsRefused) {
    ReportJobRunner runner("rpt-data-aging-big-job");
    const ReportJobResult r = runner.run(4294967297LL, 7739, 77391);
    EXPECT_EQ(r.status, GEN_REP_FAILURE);
    EXPECT_TRUE(runner.logs().contains("Job id [4294967297] does not fit the 32-bit input of")) << runner.logs().all();
    // In the object itself the same check guards the procedure's input.
    LogCapture logs;
    auto report = datest::makeReport(2147483648ULL);
    report->setTransaction(std::unique_ptr<DBtran>(new DBtran(true)));
    EXPECT_EQ(report->getAppIdToAge(""), GEN_REP_FAILURE);
    EXPECT_TRUE(logs.contains("Job id [2147483648] does not fit the 32-bit input of DaTSRptGetAppIdToAge."))
        << logs.all();
    report->releaseTransaction()->rollbackTran();
    dbconfig::resetThreadConnection();
}

// Two runs at once each see only their own work tables: each marks its own
// "#ArchAppCopyToBeAged", waits until the other has marked its own, and
// counts the marks it sees.
TEST(DataAgingFailures, ConcurrentRunsSeeOnlyTheirOwnWorkTables) {
    const std::string demo = sharedDemoInstallation("rpt-data-aging").path(kManagementDb);  // made first
    TempInstallation inst("rpt-data-aging-two");
    installDatabaseCopy(inst, demo);
    std::mutex lock;
    std::condition_variable cv;
    int marked = 0;
    std::atomic<int> seen{0}, runs{0};
    HookScope hook([&](Report& r) -> int {
        const std::string job = std::to_string(r.getJobId());
        if (r.transaction()->execNative("INSERT INTO \"#ArchAppCopyToBeAged\" (AppId, CopyId, AppFlags) VALUES (-1, " +
                                        job + ", 0);") != 0)
            return 1;
        {
            std::unique_lock<std::mutex> l(lock);
            ++marked;
            cv.notify_all();
            if (!cv.wait_for(l, std::chrono::seconds(60), [&] { return marked >= 2; })) return 2;
        }
        seen += static_cast<int>(datest::countOn(*r.transaction(), "\"#ArchAppCopyToBeAged\"", "AppId = -1"));
        ++runs;
        // The marks must not reach the report: the run rolls back.
        return 3;
    });
    {
        LogCapture logs;
        ServiceHarness h;
        for (long long job : {46031LL, 46032LL}) {
            std::string error;
            ASSERT_EQ(EvAdmTask::startJobForTask(static_cast<uint64_t>(job), 77391, -1, 0, &error), 0) << error;
            h.submit(job, "-t 7739 -a 77391 -j " + std::to_string(job));
        }
        for (long long job : {46031LL, 46032LL}) {
            int status = -1;
            ASSERT_TRUE(h.jobManager().waitForCompletion(static_cast<uint64_t>(job), 120000, &status));
            EXPECT_EQ(status, GEN_REP_FAILURE);
        }
    }
    EXPECT_EQ(runs.load(), 2);
    EXPECT_EQ(seen.load(), 2);  // each saw its own mark only
    dbconfig::resetThreadConnection();
}

}  // namespace
