// The rule-step pattern and the driver's own steps through test bodies: the
// results they hand back, the lines they log, the inputs they bind, and the
// batch size the driver reads.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BodyOverride.h"
#include "DataAgingTestSupport.h"
#include "DemoInstallation.h"
#include "EvRptMgrGet.h"
#include "LogCapture.h"
#include "SqliteExec.h"
#include "TempInstallation.h"

namespace {

using Report = genReportsDataAgingTroubleShooting;

// The suite shares one database copy across its tests. Those that watch a step replace the body of
// a stored procedure in it, call the step through a report and check what comes back, so they need
// neither the real rules nor fixture jobs.
class DataAgingSteps : public ::testing::Test {
protected:
    // An installation of the suite's own, the platform's home while the
    // suite runs (other suites of the program make and drop theirs).
    static void SetUpTestSuite() {
        // The demo database is only the source of the copy: the da_calls table and the replaced
        // procedure bodies go into the suite's own file.
        const std::string demo = sharedDemoInstallation("rpt-data-aging").path(kManagementDb);
        s_inst = new TempInstallation("rpt-data-aging-steps");
        installDatabaseCopy(*s_inst, demo);
        s_db = s_inst->path(kManagementDb);
        // Opened once through the database layer: its bodies are loaded.
        DBtran open(false);
        // da_calls records what a procedure was given: the replacement bodies in
        // StepsBindTheirInputs insert their parameters here. Columns a body does not name stay
        // NULL.
        execSqlite(s_db, "CREATE TABLE IF NOT EXISTS da_calls (a INTEGER, b INTEGER, c INTEGER);");
    }
    static void TearDownTestSuite() {
        // The order matters: the thread's connection is given up first, then the installation it
        // may still refer to is deleted.
        dbconfig::resetThreadConnection();
        delete s_inst;
        s_inst = nullptr;
    }
    // Owned by the suite through a plain pointer: made in SetUpTestSuite, deleted and set back to
    // null in TearDownTestSuite.
    static TempInstallation* s_inst;
    static std::string s_db;
};
TempInstallation* DataAgingSteps::s_inst = nullptr;
std::string DataAgingSteps::s_db;

// What a step hands back and logs, for what its procedure answered.
TEST_F(DataAgingSteps, StepResultsAndLogLines) {
    // Each body is a fixed SELECT, so the shape of the answer decides the result: no row gives
    // 100, more than one row 1004, and a single row with a nonzero o_retVal gives that value back.
    // A negative found count gives -1 instead of the count itself: the -2 below does not come
    // through.
    const struct {
        const char* name;
        const char* procedure;
        const char* body;
        std::function<int(Report&)> step;
        int result;
        // Only the start of a line need be given. For 100 and 1004 the text stops after the
        // opening bracket, which leaves the database's own message unchecked.
        const char* line;  // the line the step logs ("" none)
    } cases[] = {
        {"no row", "daTSRptApplyBasicDaysRule", "SELECT 0 WHERE 0;", [](Report& r) { return r.applyBasicDaysRule(); },
         100, "genReportsDataAgingTroubleShooting::applyBasicDaysRule() - Failed with Error [100]: ["},
        {"two rows", "daTSRptApplyJobDependencyRule", "SELECT 0 UNION ALL SELECT 0;",
         [](Report& r) { return r.applyJobDependencyRule(); }, 1004,
         "genReportsDataAgingTroubleShooting::applyJobDependencyRule() - Failed with Error [1004]: ["},
        {"o_retVal -1", "daTSRptApplyBasicDaysRule", "SELECT -1;", [](Report& r) { return r.applyBasicDaysRule(); }, -1,
         "genReportsDataAgingTroubleShooting::applyBasicDaysRule() - DaTSRptApplyBasicDaysRule failed with Error [-1]"},
        {"o_retVal 5", "daTSRptApplyManualRetentionRule", "SELECT 5;",
         [](Report& r) { return r.applyManualRetentionRule(); }, 5,
         "genReportsDataAgingTroubleShooting::applyManualRetentionRule() - DaTSRptApplyManualRetentionRule failed with "
         "Error [5]"},
        {"success", "daTSRptApplyAuxCopyRule", "SELECT 0;", [](Report& r) { return r.applyAuxCopyRule(); }, 0, ""},
        {"negative found count", "daTSRptGetAppIdToAge", "SELECT -2, 0, 0, 0, 0;",
         [](Report& r) { return r.getAppIdToAge(""); }, -1,
         "genReportsDataAgingTroubleShooting::getAppIdToAge() - DaTSRptGetAppIdToAge failed with unknown error!"},
        {"run work tables not filled", "daTSRptPopulateRptTempTbl", "SELECT 9;",
         [](Report& r) { return r.populateRptTempTbl(); }, 9,
         "genReportsDataAgingTroubleShooting::populateRptTempTbl() - DaTSRptPopulateRptTempTbl failed with Error [9]"},
        {"batch filler failed", "daTSRptPopulateTempTbl", "SELECT 7, 3, 11;",
         [](Report& r) {
             // Both counts start at -1, so the 3 and 11 expected below can only come from the
             // answer, although the step itself fails with 7.
             int apps = -1, jobs = -1;
             const int rc = r.populateDaTempTbl(100, 0, apps, jobs);
             // The counts are handed back whenever the procedure answered.
             EXPECT_EQ(apps, 3);
             EXPECT_EQ(jobs, 11);
             return rc;
         },
         7, "genReportsDataAgingTroubleShooting::populateTempTbl() - DaTSRptPopulateTempTbl failed with Error [7]"},
        {"batch filler without answer", "daTSRptPopulateTempTbl", "SELECT 0, 3, 11 WHERE 0;",
         [](Report& r) {
             // The body names the values 0, 3 and 11, but WHERE 0 yields no row. The step must
             // then leave the caller's counts alone, so both are still -1.
             int apps = -1, jobs = -1;
             const int rc = r.populateDaTempTbl(100, 0, apps, jobs);
             EXPECT_EQ(apps, -1);
             EXPECT_EQ(jobs, -1);
             return rc;
         },
         100, "genReportsDataAgingTroubleShooting::populateTempTbl() - Failed with Error [100]: ["},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Locals are destroyed in reverse order: the run ends first, then the log capture, and the
        // body override last, so the replaced body outlives the run that calls it.
        BodyOverride body(s_db, c.procedure, c.body);
        LogCapture logs;
        datest::StepRun run(46001);
        EXPECT_EQ(c.step(run.report()), c.result);
        if (*c.line) {
            // The two counts work together: the expected text appears once, and the class logs no
            // second DEBUG line beside it. A step that reported the same failure twice would fail
            // here.
            EXPECT_EQ(logs.count(c.line), 1u) << logs.all();
            EXPECT_EQ(logs.count("DEBUG genReportsDataAgingTroubleShooting::"), 1u) << logs.all();
        } else {
            // The prefix is searched without a level, so a successful step may not log a line of
            // the class at any level.
            EXPECT_EQ(logs.count("genReportsDataAgingTroubleShooting::"), 0u) << logs.all();
        }
    }
}

// The inputs each step binds, in order, as its procedure receives them.
TEST_F(DataAgingSteps, StepsBindTheirInputs) {
    // The expected text is the recorded row as a|b|c with NULL shown as nothing: "1|0|" means a =
    // 1, b = 0 and c not recorded. Bodies reach a parameter by position (:p1) or by name
    // (:agingAsOfDays); the two cases for the days rule use one each for the same input.
    const struct {
        const char* name;
        const char* procedure;
        const char* body;
        long long asOfDays;
        std::function<int(Report&)> step;
        const char* bound;
    } cases[] = {
        {"cycles, final pass", "daTSRptApplyBasicCyclesRule",
         "INSERT INTO da_calls (a, b) VALUES (:p1, :p2); SELECT 0;", 0,
         [](Report& r) { return r.applyBasicCyclesRule(1); }, "1|0|"},
        {"job-based, final pass", "daTSRptApplyJobBasedRetentionRule",
         "INSERT INTO da_calls (a, b) VALUES (:p1, :p2); SELECT 0;", 0,
         [](Report& r) { return r.applyJobBasedRetentionRule(1); }, "1|0|"},
        {"days, as of 30 days", "daTSRptApplyBasicDaysRule",
         "INSERT INTO da_calls (a) VALUES (:agingAsOfDays); SELECT 0;", 30,
         [](Report& r) {
             // This reads the option into the report, and the step binds the value held there, so
             // it has to come first. The materialization case sets 7 days, makes no such call and
             // expects 0.
             r.getAgingAsofDays();
             return r.applyBasicDaysRule();
         },
         "30||"},
        {"days, as of now", "daTSRptApplyBasicDaysRule", "INSERT INTO da_calls (a) VALUES (:p1); SELECT 0;", 0,
         [](Report& r) {
             r.getAgingAsofDays();
             return r.applyBasicDaysRule();
         },
         "0||"},
        {"materialization", "daTSRptApplyMaterializationRule", "INSERT INTO da_calls (a) VALUES (:p1); SELECT 0;", 7,
         [](Report& r) { return r.applyMaterializationRule(); }, "0||"},
        {"virtual server V2 batch", "daTSRptPopulateTempTbl",
         "INSERT INTO da_calls (a, b, c) VALUES (:batchSize, :kindSelector, :flag); SELECT 0, 0, 0;", 0,
         [](Report& r) {
             // 0x80000000 is 2147483648, one more than a signed 32-bit integer can hold. The
             // selector must stay 64 bits wide all the way to the procedure, or it could arrive as
             // a negative number.
             int apps = 0, jobs = 0;
             return r.populateDaTempTbl(100, 0x80000000LL, apps, jobs);
         },
         "100|2147483648|1"},
        {"run work tables", "daTSRptPopulateRptTempTbl", "INSERT INTO da_calls (a) VALUES (:p1); SELECT 0;", 45,
         [](Report& r) {
             r.getAgingAsofDays();
             return r.populateRptTempTbl();
         },
         "45||"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BodyOverride body(s_db, c.procedure, c.body);
        datest::StepRun run(46002, datest::optionsXml(c.asOfDays));
        // Clears rows an earlier case may have left, so what is read below comes from this step
        // alone.
        run.exec("DELETE FROM da_calls;");
        EXPECT_EQ(c.step(run.report()), 0);
        // The read uses the run's own transaction, which sees the inserted row even before a
        // commit. A procedure called twice would leave two rows and fail the comparison.
        EXPECT_EQ(datest::queryOn(run.tran(), s_db,
                                  "SELECT coalesce(a, '') || '|' || coalesce(b, '') || '|' || coalesce(c, '') "
                                  "FROM da_calls"),
                  c.bound);
    }
}

// The aging-as-of days are the low 32 bits of the option's 64-bit value.
TEST_F(DataAgingSteps, AgingAsOfDaysAreTheLow32Bits) {
    // 4294967326 is 2^32 + 30, so cutting it to 32 bits leaves 30. In -1 every bit is set, so its
    // low half is still -1.
    const struct {
        long long option;
        int days;
    } cases[] = {{0, 0}, {30, 30}, {-1, -1}, {4294967326LL, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        auto report = datest::makeReport(46003, datest::optionsXml(c.option));
        // The return value is a status, not the number of days: it is 0 even when the days are -1.
        // The days are read from the report afterwards.
        EXPECT_EQ(report->getAgingAsofDays(), 0);
        EXPECT_EQ(report->agingAsOfDays(), c.days);
    }
}

// The batch size: the configured value when it is above 0, else 100; an
// unreadable value also gives 100 and makes the report a database error.
TEST_F(DataAgingSteps, BatchSize) {
    const struct {
        const char* name;
        const char* setup;
        int size;
        // Tells a failed lookup from a value that is merely out of range: both give 100, but only
        // the renamed table, which cannot be read, sets the error.
        bool lookupError;
    } cases[] = {
        {"configured", "INSERT INTO MMConfigs VALUES ('DA_CONFIG_NUMBER_OF_APPID_TO_LOOP', 7);", 7, false},
        {"missing", "", 100, false},
        {"zero", "INSERT INTO MMConfigs VALUES ('DA_CONFIG_NUMBER_OF_APPID_TO_LOOP', 0);", 100, false},
        {"negative", "INSERT INTO MMConfigs VALUES ('DA_CONFIG_NUMBER_OF_APPID_TO_LOOP', -5);", 100, false},
        {"unreadable", "ALTER TABLE MMConfigs RENAME TO MMConfigsGone;", 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own installation, because one of them renames MMConfigs away and
        // would spoil the table for later tests.
        TempInstallation inst("rpt-data-aging-batch");
        installDatabaseCopy(inst, s_db);
        // The table is emptied first, so a value brought along from the copied database cannot
        // decide the result.
        execSqlite(inst.path(kManagementDb), std::string("DELETE FROM MMConfigs;") + c.setup);
        auto report = datest::makeReport(46004);
        EXPECT_EQ(report->readBatchSize(), c.size);
        EXPECT_EQ(report->hasLookupError(), c.lookupError);
        // Done while inst still exists, since it is destroyed at the end of this turn of the loop.
        dbconfig::resetThreadConnection();
    }
    // The shared installation is the focused one again.
    dbconfig::resetThreadConnection();
}

// The storage policies and copies of the report job's selection (kinds 4
// and 5), and the copies the simulation then works on.
TEST_F(DataAgingSteps, SelectedPoliciesAndCopies) {
    // Policy 9 has copies 1 and 2, policy 3 has 5 and 6. Naming copy 2 narrows policy 9 to that
    // copy but leaves policy 3 whole, hence "2 5 6". The stored pairs are sorted by kind and id,
    // so 4:3 precedes 4:9 although it is listed later.
    const struct {
        const char* name;
        const char* list;  // storagePolicyCopyList entries
        const char* stored;
        const char* copies;
    } cases[] = {
        {"every policy", "<storagePolicyCopyList allStoragePolicies=\"1\"/>", "", "1 2 3 4 5 6 7 10"},
        {"nothing listed", "", "", "1 2 3 4 5 6 7 10"},
        {"one policy", "<storagePolicyCopyList storagePolicyId=\"9\"/>", "4:9", "1 2"},
        {"one copy", "<storagePolicyCopyList storagePolicyId=\"9\" copyId=\"2\"/>", "4:9 5:2", "2"},
        {"a copy and a policy",
         "<storagePolicyCopyList storagePolicyId=\"9\" copyId=\"2\"/><storagePolicyCopyList storagePolicyId=\"3\"/>",
         "4:3 4:9 5:2", "2 5 6"},
    };
    // The query below spells this number out as 46006, so the two must be changed together.
    const unsigned long long job = 46006;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string options =
            "<TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType=\"7739\" userId=\"1\">"
            "<outputOptions format=\"1\"/></commonOpt>" +
            std::string(c.list) + "</reportOption></reportJobOption></TMMsg_JobOption>";
        datest::StepRun run(job, options);
        ASSERT_EQ(run.report().storeJobSelection(), 0);
        // Read by path and not through the run's transaction, so the selection must already be
        // visible outside that transaction. Without rows group_concat gives NULL, which coalesce
        // turns into empty text.
        EXPECT_EQ(
            scalarSqlite(s_db,
                         "SELECT coalesce(group_concat(kind || ':' || id, ' '), '') FROM (SELECT kind, id "
                         "FROM RptJobSelectionIds WHERE reportJobId = 46006 AND kind IN (4, 5) ORDER BY kind, id)"),
            c.stored);
        ASSERT_EQ(run.report().createRptTempTbl(), 0);
        // Works from the stored selection and fills the run's work tables, so it must follow both
        // storeJobSelection and createRptTempTbl.
        ASSERT_EQ(run.report().getAppIdToAge(""), 0);
        EXPECT_EQ(datest::queryOn(run.tran(), s_db, "SELECT copyId FROM \"#tmpSelectedCopies\" ORDER BY copyId"),
                  c.copies);
        // All cases use the same job id, so the stored rows are removed before the next one
        // begins.
        Report::removeJobSelection(static_cast<long long>(job));
    }
}

// The layout takes the documentation address whole, however long, and
// links every reason bit to the one help article.
TEST_F(DataAgingSteps, LayoutKeepsTheWholeDocumentationAddress) {
    // The 3000 letters make the address far longer than a typical fixed-size buffer, so a
    // shortened copy would show in the comparison below.
    const std::string address = "https://docs.example.test/" + std::string(3000, 'd') + "/article";
    BodyOverride body(s_db, "GetOnlineHelpLink", "SELECT " + sqlText(address) + ";");
    // The layout reads the run tables (empty here: no job table).
    datest::StepRun run(46005);
    genReportsDataAgingTroubleShooting* report = &run.report();
    ASSERT_EQ(report->createRptTempTbl(), 0);
    EXPECT_EQ(report->generateLayout(), 0);
    // The address is split after its last slash: this part becomes the site address, and the
    // remaining "article" begins each link checked below.
    EXPECT_EQ(report->docWebSiteURL(), "https://docs.example.test/" + std::string(3000, 'd') + "/");
    EXPECT_EQ(report->docWebSiteURL(), getDocWebSiteURL());
    // One entry for each reason bit with a link, so adding or removing a bit in either list
    // changes the count expected here.
    EXPECT_EQ(report->unprunableReasonLinks().size(), 27u);
    EXPECT_EQ(report->extendedReasonLinks().size(), 13u);
    for (const auto* links : {&report->unprunableReasonLinks(), &report->extendedReasonLinks()})
        for (const auto& link : *links)
            EXPECT_EQ(link.second, "article?p=features/data_aging/data_aging_troubleshoot.htm") << link.first;
}

}  // namespace
