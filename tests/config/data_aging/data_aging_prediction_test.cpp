// The data-freed-up prediction: its document from small seeded run tables
// (golden) and from the demo domain through the exported function of the
// built library (dlopen, golden), the request rules, what the procedures
// make of their inputs, every way the call ends (one table: result, output,
// log lines, how often the drop batch ran, committed or rolled back) and two
// calls at once.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BodyOverride.h"
#include "DBdialect.h"
#include "DataAgingTestSupport.h"
#include "DemoInstallation.h"
#include "Db/Proc/DaTSRptGetMediaInfo.h"
#include "Db/Proc/MMRptGetSPDataFreedUpPrediction.h"
#include "Db/RecordFamily.h"
#include "Golden.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "XmlParse.h"
#include "report/config/data_aging/genRptDaPrediction.h"

namespace {

using Report = genReportsDataAgingTroubleShooting;
using PredictionEntry = int (*)(std::string, std::string&);

// The exported function as another module finds it: by its C++ symbol in
// the built library.
PredictionEntry predictionEntry() {
    void* handle = ::dlopen(RPT_LIBRARY_PATH, RTLD_NOW);
    if (!handle) return nullptr;
    return reinterpret_cast<PredictionEntry>(
        ::dlsym(handle, "_Z32generateDataFreedupPredictionRptNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERS4_"));
}

struct HookScope {
    explicit HookScope(Report::SimulationHook hook) { Report::setSimulationTestHook(std::move(hook)); }
    ~HookScope() { Report::setSimulationTestHook(nullptr); }
};

// Policies 9 and 2 of the demo domain with names that need escaping (a
// control character XML cannot carry among them); job copies of copies 1
// (policy 9), 3 and 4 (policy 2) on volumes 9701 to 9703:
//   9701, 3 GiB: three job copies of copy 1, two to be aged -> 2 GiB
//   9702, 1 GiB: one job copy of copy 1 (aged) and one of copy 3 (kept):
//                 copy 1 frees its half, copy 3 nothing (the volume's
//                 space is shared once among the job copies of both)
//   9703, 7 bytes: three job copies of copy 4, one aged -> 2 bytes (down)
// Job 970007 of copy 4 is on no volume: counted, frees nothing.  Copy 2 is
// selected and has no job copy.
const char* const kSeededDomain =
    "UPDATE archGroup SET name = 'Plan <A&B>' WHERE id = 9;"
    "UPDATE archGroupCopy SET name = 'Primary \"q\" ''s' || char(1) WHERE id = 1;"
    "INSERT INTO DaJobVolume (jobId, hiveCellId, copyId, volumeId) VALUES "
    "(970001, 2, 1, 9701), (970002, 2, 1, 9701), (970003, 2, 1, 9701), (970004, 2, 1, 9702), (970004, 2, 3, 9702),"
    "(970005, 2, 4, 9703), (970006, 2, 4, 9703), (970008, 2, 4, 9703);"
    "INSERT OR REPLACE INTO DaVolumeMedia (volumeId, mediaId, dataSize) VALUES "
    "(9701, 9701, 3221225472), (9702, 9702, 1073741824), (9703, 9703, 7);";
const char* const kSeededRunTables =
    "INSERT INTO \"#tmpSelectedCopies\" (copyId) VALUES (1), (2), (3), (4);"
    "INSERT INTO \"#ArchJobCopy\" (pruneStatus, AppId, CopyId, JobId, HiveCellId) VALUES "
    "(1, 1, 1, 970001, 2), (1, 1, 1, 970002, 2), (0, 1, 1, 970003, 2), (1, 1, 1, 970004, 2), (0, 1, 3, 970004, 2),"
    "(1, 2, 4, 970005, 2), (0, 2, 4, 970006, 2), (0, 2, 4, 970007, 2), (0, 2, 4, 970008, 2);";

// The bytesFreed of each copy element of a document, by copy id.
std::map<int, long long> bytesPerCopy(const std::string& xml) {
    std::map<int, long long> out;
    for (size_t at = xml.find("<Copy id=\""); at != std::string::npos; at = xml.find("<Copy id=\"", at + 1)) {
        const int id = std::stoi(xml.substr(at + 10));
        const size_t bytes = xml.find("bytesFreed=\"", at);
        out[id] = std::stoll(xml.substr(bytes + 12));
    }
    return out;
}

TEST(DataAgingPrediction, DocumentFromSeededRunTables) {
    auto inst = datest::fixtureInstallation("rpt-da-prediction-seeded", kSeededDomain);
    {
        datest::StepRun run(0);
        ASSERT_EQ(run.report().createRptTempTbl(), 0);
        run.exec(kSeededRunTables);
        std::string out = "left from before";
        ASSERT_EQ(run.report().createDataFreedUpPredictionXml("", out), 0);
        expectGoldenFile("data_aging", "prediction_seeded.xml", out);
        const XmlParsed parsed = parseXml(out);
        EXPECT_EQ(parsed.errors, 0u) << out;
        EXPECT_EQ(parsed.root, "DataFreedUpPrediction");
        EXPECT_EQ(parsed.childCount("StoragePolicy"), 2u);
        EXPECT_EQ(bytesPerCopy(out),
                  (std::map<int, long long>{{1, 2684354560LL}, {2, 0}, {3, 0}, {4, 2}}));

        // The request lists the policies of the document.
        const struct {
            const char* request;
            const char* policies;  // the StoragePolicy ids in order
        } narrowed[] = {{"2", "2"}, {"9,2", "29"}, {"2,9,2", "29"}, {"99", ""}};
        for (const auto& n : narrowed) {
            SCOPED_TRACE(n.request);
            ASSERT_EQ(run.report().createDataFreedUpPredictionXml(n.request, out), 0);
            std::string ids;
            for (size_t at = out.find("<StoragePolicy id=\""); at != std::string::npos;
                 at = out.find("<StoragePolicy id=\"", at + 1))
                ids += out.substr(at + 19, 1);
            EXPECT_EQ(ids, n.policies) << out;
            EXPECT_EQ(parseXml(out).errors, 0u) << out;
        }
        EXPECT_EQ(out, "<DataFreedUpPrediction bytesFreed=\"0\">\n</DataFreedUpPrediction>\n");
    }
    datest::closeFixture(inst);
}

// The rules of the request, checked before anything runs.
TEST(DataAgingPrediction, RequestRules) {
    // The longest request taken: 1,000 ids of ten digits.
    std::string thousand, thousandAndOne;
    for (int i = 1; i <= 1000; ++i) thousand += (i > 1 ? "," : "") + std::to_string(2147483647 - i);
    ASSERT_EQ(thousand.size(), daprediction::kMaxRequestChars);
    for (int i = 1; i <= 1001; ++i) thousandAndOne += (i > 1 ? "," : "") + std::to_string(i);
    const struct {
        std::string request;
        const char* problem;  // "" taken
    } cases[] = {
        {"", ""},
        {"7", ""},
        {"1,5,12", ""},
        {"2147483647", ""},
        {thousand, ""},
        {"1, 5", "its piece 2 is not a storage-policy id (1 to 2147483647)"},
        {" 1", "its piece 1 is not a storage-policy id (1 to 2147483647)"},
        {"1;DROP TABLE archGroup", "its piece 1 is not a storage-policy id (1 to 2147483647)"},
        {"1'", "its piece 1 is not a storage-policy id (1 to 2147483647)"},
        {"x", "its piece 1 is not a storage-policy id (1 to 2147483647)"},
        {"1,,2", "its piece 2 is not a storage-policy id (1 to 2147483647)"},
        {",1", "its piece 1 is not a storage-policy id (1 to 2147483647)"},
        {"1,", "its piece 2 is not a storage-policy id (1 to 2147483647)"},
        {"0", "its piece 1 is not a storage-policy id (1 to 2147483647)"},
        {"-1", "its piece 1 is not a storage-policy id (1 to 2147483647)"},
        {"+1", "its piece 1 is not a storage-policy id (1 to 2147483647)"},
        {"2147483648", "its piece 1 is not a storage-policy id (1 to 2147483647)"},
        {"1\n2", "its piece 1 is not a storage-policy id (1 to 2147483647)"},
        {thousandAndOne, "it lists more than 1000 storage policies"},
        {std::string(11000, '1'), "it is longer than 10999 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.substr(0, 40));
        EXPECT_EQ(daprediction::requestProblem(c.request), c.problem);
    }
}

// What the two procedures make of their inputs: daTSRptGetAppIdToAge selects
// the copies of the listed policies only and fails (-1) on a request of
// another form; the prediction procedure refuses such a request (1) and a
// reserved input other than 0 (2), without a document.
TEST(DataAgingPrediction, ProceduresHonourTheirInputs) {
    auto inst = datest::fixtureInstallation("rpt-da-prediction-inputs", "");
    {
        datest::StepRun run(0);
        Report& report = run.report();
        ASSERT_EQ(report.createRptTempTbl(), 0);
        const struct {
            const char* request;
            int result;
            const char* copies;  // "#tmpSelectedCopies" afterwards
        } selections[] = {
            {"", 0, "1 2 3 4 5 6 7 10"},
            {"2", 0, "3 4"},
            {"4,9", 0, "1 2 7"},
            {"1,x", -1, ""},
            {"1,,2", -1, ""},
        };
        for (const auto& s : selections) {
            SCOPED_TRACE(s.request);
            EXPECT_EQ(report.getAppIdToAge(s.request), s.result);
            EXPECT_EQ(datest::queryOn(run.tran(), inst->path(kManagementDb),
                                      "SELECT copyId FROM \"#tmpSelectedCopies\" ORDER BY copyId"),
                      s.copies);
        }

        const struct {
            const char* request;
            int reserved;
            int retCode;
            const char* errStr;
        } answers[] = {
            {"1;2", 0, 1, "The request is not a comma-separated list of storage-policy ids."},
            {"1,", 0, 1, "The request is not a comma-separated list of storage-policy ids."},
            {"1", 7, 2, "The reserved input must be 0."},
            {"1", 0, 0, ""},
        };
        for (const auto& a : answers) {
            SCOPED_TRACE(a.request);
            MMRptGetSPDataFreedUpPrediction rec(report.transaction());
            ASSERT_EQ(rec.setValues(a.request, a.reserved), 0);
            ASSERT_EQ(rec.getOneRow(rec.getDataPtr(), false, -1, 0), 0) << rec.getErrorStr(rec.getLastError());
            EXPECT_EQ(rec.getDataPtr()->o_retCode, a.retCode);
            EXPECT_STREQ(rec.getDataPtr()->o_errStr, a.errStr);
            EXPECT_EQ(std::string(rec.getDataPtr()->o_outputXml).empty(), a.retCode != 0);
        }
        // Through the member: the code, the output untouched.
        LogCapture logs;
        std::string out = "before";
        EXPECT_EQ(report.createDataFreedUpPredictionXml("1;2", out), 1);
        EXPECT_EQ(out, "before");
        EXPECT_TRUE(logs.contains("genReportsDataAgingTroubleShooting::createDataFreedUpPredictionXml() - "
                                  "MMRptGetSPDataFreedUpPrediction failed with Error [1] : [The request is not a "
                                  "comma-separated list of storage-policy ids.]"))
            << logs.all();
    }
    datest::closeFixture(inst);
}

// The whole road on the demo domain through the built library: 0, the
// document (replacing what the output held) and the same bytes per copy as
// the media tables of the report show as the space to free.
TEST(DataAgingPrediction, DemoDomainThroughTheLibrary) {
    const PredictionEntry entry = predictionEntry();
    ASSERT_NE(entry, nullptr) << ::dlerror();
    ReportJobRunner runner("rpt-da-prediction-demo");
    std::string out = "left from before";
    ASSERT_EQ(entry("", out), 0) << runner.logs().all();
    expectGoldenFile("data_aging", "prediction_demo.xml", out);
    EXPECT_EQ(parseXml(out).errors, 0u) << out;

    // The media rows of the same simulation, summed per copy.
    std::map<int, long long> media;
    {
        datest::StepRun run(0);
        Report& report = run.report();
        ASSERT_EQ(report.createRptTempTbl(), 0);
        ASSERT_EQ(report.generateData(""), 0);
        ASSERT_EQ(report.daTSRptJobCopyVol(), 0);
        for (int mode : {0, 1}) {
            DaTSRptGetMediaInfo rec(report.transaction());
            ASSERT_EQ(rec.setValues(mode), 0);
            const DaTSRptGetMediaInfo_t& row = *rec.getDataPtr();
            ASSERT_EQ(yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { media[row.o_CopyId] += row.o_MagSizeToFree; }),
                      0);
        }
    }
    long long total = 0;
    for (const auto& copy : bytesPerCopy(out)) {
        SCOPED_TRACE(copy.first);
        EXPECT_EQ(copy.second, media[copy.first]);
        total += copy.second;
    }
    EXPECT_GT(total, 0);
    dbconfig::resetThreadConnection();
}

// Counts the runs of the drop batch outside any transaction: the drop
// body of the failure table calls it.
std::atomic<int> g_dropRuns{0};
struct DropProbe {
    DropProbe() {
        dbdialect::registerFunction("DaTestDropProbe", 0, [](const std::vector<DBBindValue>&) {
            return DBBindValue::ofInt(++g_dropRuns);
        });
    }
};
const DropProbe g_dropProbe;

// The drop batch with the probe in front: a row in da_probe per run, which
// stays only when the transaction is committed.
std::string probedDrop(const std::string& rest) {
    return "INSERT INTO da_probe (n) VALUES (DaTestDropProbe()); " + rest;
}

// Every way the exported call ends, through the built library on its own
// copy of the demo database each: the result, the output (untouched, or the
// document), the log lines, how often the drop batch ran, whether its
// writes were committed (two rows) or rolled back (none), and the work
// tables left on the caller's connection.
TEST(DataAgingPrediction, EveryWayTheCallEnds) {
    const PredictionEntry entry = predictionEntry();
    ASSERT_NE(entry, nullptr) << ::dlerror();
    const std::string drop =
        testfiles::readFile(std::string(RPT_SOURCE_DIR) + "/db/sqlite/cursors/DaTSRptDropTempTbl.sql");
    const char* const refused = "genReportsDataAgingTroubleShooting::generateDataFreedupPredictionRpt() - Refused the request [";
    const char* const kept = "#archJobCopyExtendedRpt #tmpSelectedCopies";
    const struct {
        const char* name;
        std::string request;
        const char* setupSql;   // on the database copy first
        const char* procedure;  // a body stood in ("" none)
        std::string body;
        Report::SimulationHook hook;
        int result;
        bool document;  // the output holds the document, else it is untouched
        std::vector<std::string> lines;
        int dropRuns;
        int committedRows;
        const char* tablesLeft;
    } cases[] = {
        {"success", "", "", "", "", {}, 0, true, {}, 2, 2, kept},
        {"success for one policy", "9", "", "", "", {}, 0, true, {}, 2, 2, kept},
        // Refused before anything runs: no transaction, no drop.
        {"a quote", "1'", "", "", "", {}, -1, false,
         {std::string(refused) + "1']: its piece 1 is not a storage-policy id (1 to 2147483647)."}, 0, 0, ""},
        {"a semicolon", "1;DELETE FROM archGroup", "", "", "", {}, -1, false,
         {std::string(refused) + "1;DELETE FROM archGroup]: its piece 1 is not a storage-policy id"}, 0, 0, ""},
        {"a blank", "1, 2", "", "", "", {}, -1, false,
         {std::string(refused) + "1, 2]: its piece 2 is not a storage-policy id"}, 0, 0, ""},
        {"a non-numeric id", "1,two", "", "", "", {}, -1, false,
         {std::string(refused) + "1,two]: its piece 2 is not a storage-policy id"}, 0, 0, ""},
        {"a line break", "1\n2", "", "", "", {}, -1, false, {std::string(refused) + "1\\n2]"}, 0, 0, ""},
        // The transaction is opened first, so it is closed with one drop.
        {"no media agent", "", "DELETE FROM APP_platform WHERE platformType = 2;", "", "", {}, -1, false,
         {"genReportsDataAgingTroubleShooting::generateDataFreedupPredictionRpt() - Zuded Ezaze is not installed."},
         1, 0, ""},
        {"media agent test fails", "", "ALTER TABLE APP_platform RENAME TO APP_platform_gone;", "", "", {}, -1, false,
         {"generateDataFreedupPredictionRpt() - Could not find out whether Zuded Ezaze is installed."}, 1, 0, ""},
        {"work tables not made", "", "", "DaTSRptCreateTempTbl", "SELECT 2714;", {}, 2714, false,
         {"FAILED TO CREATE TEMP TABLES IN DaTSRptCreateTempTbl -- Error [2714]"}, 1, 0, ""},
        {"a simulation step answers 5", "", "", "daTSRptApplyBasicDaysRule", "SELECT 5;",
         [](Report& r) { return r.applyBasicDaysRule(); }, 5, false,
         {"DaTSRptApplyBasicDaysRule failed with Error [5]", "generateDataFreedupPredictionRpt() - Failed at generateData()"},
         1, 0, ""},
        {"a configuration value unreadable", "",
         "ALTER TABLE MMConfigs RENAME TO MMConfigsKept; CREATE VIEW MMConfigs AS SELECT name, CASE WHEN name = "
         "'DA_CONFIG_HONOR_DAYS_ONLY_RET_FOR_VSA_V2_PARENT' THEN abs(-9223372036854775807 - 1) ELSE value END AS "
         "value FROM MMConfigsKept UNION ALL SELECT 'DA_CONFIG_HONOR_DAYS_ONLY_RET_FOR_VSA_V2_PARENT', "
         "abs(-9223372036854775807 - 1) WHERE NOT EXISTS (SELECT 1 FROM MMConfigsKept WHERE name = "
         "'DA_CONFIG_HONOR_DAYS_ONLY_RET_FOR_VSA_V2_PARENT');",
         "", "", {}, -1, false,
         {"Failed to read [DA_CONFIG_HONOR_DAYS_ONLY_RET_FOR_VSA_V2_PARENT], error [",
          "generateDataFreedupPredictionRpt() - Failed at generateData(): a configuration value could not be read."},
         1, 0, ""},
        {"an exception in the simulation", "", "", "", "",
         [](Report&) -> int { throw std::runtime_error("simulated failure"); }, -1, false,
         {"generateDataFreedupPredictionRpt() - Exception during the prediction: simulated failure"}, 1, 0, ""},
        {"the procedure answers 5", "", "", "MMRptGetSPDataFreedUpPrediction", "SELECT 5, 'disk <full>', NULL;", {},
         5, false,
         {"createDataFreedUpPredictionXml() - MMRptGetSPDataFreedUpPrediction failed with Error [5] : [disk <full>]",
          "generateDataFreedupPredictionRpt() - Failed at createDataFreedUpPredictionXml"},
         1, 0, ""},
        {"the procedure fails on the database", "", "", "MMRptGetSPDataFreedUpPrediction",
         "SELECT 1 FROM missingTable;", {}, 1002, false,
         {"createDataFreedUpPredictionXml() - Failed with Error [1002]: [",
          "generateDataFreedupPredictionRpt() - Failed at createDataFreedUpPredictionXml"},
         1, 0, ""},
        {"success without a document", "", "", "MMRptGetSPDataFreedUpPrediction", "SELECT 0, '', NULL;", {}, -1,
         false,
         {"createDataFreedUpPredictionXml() - MMRptGetSPDataFreedUpPrediction answered success without a document."},
         1, 0, ""},
        {"the final drop fails", "", "", "DaTSRptDropTempTbl", probedDrop("SELECT 3701;"), {}, 3701, true,
         {"dropRptTempTbl() - FAILED TO DROP TEMP TABLES -- Error [3701]"},
         2, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportJobRunner runner("rpt-da-prediction-end");
        const std::string db = runner.databasePath();
        execSqlite(db, "CREATE TABLE da_probe (n INTEGER);");
        if (*c.setupSql) execSqlite(db, c.setupSql);
        BodyOverride dropBody(db, "DaTSRptDropTempTbl", probedDrop(drop));
        std::unique_ptr<BodyOverride> body;
        if (*c.procedure) body.reset(new BodyOverride(db, c.procedure, c.body));
        HookScope hook(c.hook);
        dbconfig::resetThreadConnection();
        g_dropRuns = 0;

        std::string out = "before";
        const unsigned long long queries = dbconfig::threadQueryCount();
        EXPECT_EQ(entry(c.request, out), c.result);
        if (c.document) {
            EXPECT_EQ(out.rfind("<DataFreedUpPrediction bytesFreed=\"", 0), 0u) << out;
            EXPECT_EQ(parseXml(out).errors, 0u) << out;
        } else {
            EXPECT_EQ(out, "before");
        }
        for (const std::string& line : c.lines)
            EXPECT_TRUE(runner.logs().contains(line)) << line << "\n" << runner.logs().all();
        EXPECT_EQ(g_dropRuns.load(), c.dropRuns);
        if (c.dropRuns == 0) {
            EXPECT_EQ(dbconfig::threadQueryCount(), queries);
        }
        EXPECT_EQ(scalarSqlite(db, "SELECT count(*) FROM da_probe"), std::to_string(c.committedRows));
        EXPECT_EQ(datest::tempTablesOfThreadConnection(db), c.tablesLeft);
        EXPECT_EQ(scalarSqlite(db, "SELECT count(*) FROM archGroup WHERE id = 9"), "1");
        dbconfig::resetThreadConnection();
    }
}

// Two calls at once, each on its own thread, both inside the simulation at
// the same moment: each ends with 0 and the document of a single call.
TEST(DataAgingPrediction, TwoCallsAtOnce) {
    const PredictionEntry entry = predictionEntry();
    ASSERT_NE(entry, nullptr) << ::dlerror();
    ReportJobRunner runner("rpt-da-prediction-two");
    std::mutex lock;
    std::condition_variable cv;
    int inside = 0;
    HookScope hook([&](Report&) -> int {
        std::unique_lock<std::mutex> l(lock);
        ++inside;
        cv.notify_all();
        return cv.wait_for(l, std::chrono::seconds(60), [&] { return inside >= 2; }) ? 0 : 1;
    });
    std::string out[2];
    int result[2] = {-2, -2};
    std::thread first([&] { result[0] = entry("", out[0]); });
    std::thread second([&] { result[1] = entry("", out[1]); });
    first.join();
    second.join();
    EXPECT_EQ(inside, 2);
    const std::string expected = readGoldenFile("data_aging", "prediction_demo.xml");
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result[i], 0) << runner.logs().all();
        EXPECT_EQ(out[i], expected);
    }
}

}  // namespace
