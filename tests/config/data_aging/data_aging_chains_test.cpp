// The aging chains and the simulation steps around them, through test
// bodies that record each call with its inputs in a permanent table (seen
// once the test commits its transaction): the procedure calls of each chain
// and of the whole simulation, the chains' edge cases, and what the further
// steps hand back and log.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BodyOverride.h"
#include "DataAgingTestSupport.h"
#include "DemoInstallation.h"
#include "LogCapture.h"
#include "SqliteExec.h"
#include "TempInstallation.h"

namespace {

using Report = genReportsDataAgingTroubleShooting;
using dachain::Chain;
using dachain::Step;

// Every procedure and batch a chain or the driver's own steps 4 to 17 can
// call, with the number of its inputs and of its result columns.
const struct Recorded {
    // Each entry's name is used as the SQL literal written to da_chain_calls and as the procedure
    // whose body SetUp replaces, so it must be spelt as the code under test calls it.
    const char* name;
    // The inputs are bound as :p1 to :p3. recordSql has room for three, so an entry with more
    // inputs would need a wider calls table as well.
    int inputs;
    // A body has to answer as many columns as its caller fetches. The count is not used for the
    // fillers, whose three columns recordingBody spells out itself.
    int columns;
} kRecorded[] = {
    {"DaCreateTempTbl", 0, 1},
    {"DaDropTempTbl", 0, 1},
    {"daTSRptPopulateTempTbl", 3, 3},
    {"daTSRptPopulateLogTempTbl", 2, 3},
    {"daTSRptPopulateASRTempTbl", 1, 3},
    {"daTSRptUpdateProcessedAppCopyList", 2, 1},
    {"daTSRptApplyManualRetentionRule", 1, 1},
    {"daTSRptApplyBasicDaysRule", 1, 1},
    {"daTSRptApplyCycleDependencyRule", 1, 1},
    {"daTSRptApplyBasicCyclesRule", 2, 1},
    {"daTSRptApplyAuxCopyRule", 1, 1},
    {"daTSRptApplyMaterializationRule", 1, 1},
    {"daTSRptPopulateExtendedRetainedJobs", 1, 1},
    {"daTSRptApplyDDBBackupRetentionRule", 1, 1},
    {"daTSRptApplyJobBasedRetentionRule", 2, 1},
    {"daTSRptApplyJobDependencyRule", 1, 1},
    {"daTSRptApplyExtendedAllFullRule", 2, 1},
    {"daTSRptApplyExtendedHourlyFullRule", 2, 1},
    {"daTSRptApplyExtendedDailyFullRule", 2, 1},
    {"daTSRptApplyExtendedWeeklyFullRule", 2, 1},
    {"daTSRptApplyExtendedMonthlyFullRule", 2, 1},
    {"daTSRptApplyExtendedQuarterlyFullRule", 2, 1},
    {"daTSRptApplyExtendedHalfYearlyFullRule", 2, 1},
    {"daTSRptApplyExtendedYearlyFullRule", 2, 1},
    {"daTSRptApplyGraceExtendedWeeklyFullRule", 2, 1},
    {"daTSRptApplyGraceExtendedMonthlyFullRule", 2, 1},
    {"daTSRptApplyGraceExtendedQuarterlyFullRule", 2, 1},
    {"daTSRptApplyGraceExtendedHalfYearlyFullRule", 2, 1},
    {"daTSRptApplyGraceExtendedYearlyFullRule", 2, 1},
    {"daTSRptRecomputeRetentionFlags", 1, 1},
    {"daTSRptPopulateToBeAgedJobs", 1, 2},
    {"daTSRptDisableToBeCopiedJobs", 1, 1},
    {"daTSRptApplyASRBasicCyclesRule", 2, 1},
    {"daTSRptApplySQLChainRule", 1, 1},
    {"daTSRptApplyDocumentumDataRule", 2, 1},
    {"daTSRptApplyLogLinkRule", 1, 1},
    {"daTSRptApplyLogRetentionRule", 1, 1},
    {"daTSRptApplyDataLinkRule", 1, 1},
    {"daTSRptApplyVSAJobLinkRule", 1, 1},
    {"daTSRptApplyRetainLatestBackupCopiedJobRule", 1, 1},
    {"daTSRptApplyCompliancePolicyRule", 1, 1},
    {"daTSRptApplyReferenceCopyRule", 1, 1},
    {"daTSRptApplyTrueUpJobRule", 1, 1},
    {"daTSRptApplyIndexCopyJobRule", 1, 1},
    {"daTSRptApplySubclientDaysRule", 2, 1},
    {"daTsRptAgeSpoolCopies", 1, 1},
    {"daTSRptGetSqlChainData", 1, 1},
    {"daTSRptCalculateLogPruneTime", 2, 2},
    {"daTSRptGetSqlChainLogs", 1, 1},
    {"daTSRptEstAgingDate", 1, 1},
};

// Holds for daTSRptPopulateTempTbl, daTSRptPopulateLogTempTbl and daTSRptPopulateASRTempTbl, and
// not for daTSRptPopulateToBeAgedJobs or daTSRptPopulateExtendedRetainedJobs, which lack TempTbl.
// It must select the same names as the LIKE pattern in recordingBody, or the numbering of the
// answers would go wrong.
bool isFiller(const std::string& name) {
    return name.rfind("daTSRptPopulate", 0) == 0 && name.find("TempTbl") != std::string::npos;
}

// The statement that records a call of `name`.
std::string recordSql(const Recorded& r) {
    // The name goes into the SQL unescaped, which works because no name in kRecorded holds a
    // quote.
    std::string values = "'" + std::string(r.name) + "'";
    // Inputs the procedure does not have are stored as NULL, which calls() leaves out later. With
    // two inputs the list becomes the name, :p1, :p2, NULL.
    for (int i = 1; i <= 3; ++i) values += i <= r.inputs ? ", :p" + std::to_string(i) : ", NULL";
    // The statement ends with a semicolon and a blank so that a caller can append the SELECT that
    // gives the answer; EdgeCases does so with its own bodies.
    return "INSERT INTO da_chain_calls (name, a, b, c) VALUES (" + values + "); ";
}

// The recording body: the call, then 0 in every column; a filler answers
// the row of da_filler_answers numbered by its calls so far (0, 0, 0 when
// there is none).
std::string recordingBody(const Recorded& r) {
    // The INSERT runs before the SELECT, so the count already includes the present call and the
    // first filler call reads row 1. Calls of all three fillers share one numbering. The max()
    // aggregates give a row even when no answer matches, so a filler past its last answer hands
    // back 0, 0, 0 and not an empty result.
    if (isFiller(r.name))
        return recordSql(r) +
               "SELECT coalesce(max(retVal), 0), coalesce(max(apps), 0), coalesce(max(jobs), 0) FROM da_filler_answers "
               "WHERE n = (SELECT count(*) FROM da_chain_calls WHERE name LIKE 'daTSRptPopulate%TempTbl');";
    // One 0 is written up front and one more for each further column: two columns give SELECT 0,
    // 0. A 0 in the first column is what the steps take for success.
    std::string select = "SELECT 0";
    for (int i = 1; i < r.columns; ++i) select += ", 0";
    return recordSql(r) + select + ";";
}

// Looks up a table entry for cases that put their own answer behind the usual recording. An
// unknown name throws, so a misspelling ends the test with the name in the message.
const Recorded& recorded(const std::string& name) {
    for (const auto& r : kRecorded)
        if (name == r.name) return r;
    throw std::runtime_error("not recorded: " + name);
}

// The calls a step of a chain makes, as the calls table shows them, for
// aging-as-of days `d`.
std::string callsOf(Step step, int d) {
    // Steps that depend on the aging date carry this number in their expected inputs; the others
    // show fixed zeros or a pass number.
    const std::string D = std::to_string(d);
    // The order of this list is the order in which the extended rules are expected. The grace
    // rules reuse its tail, so moving an entry changes both expectations.
    static const char* const kExtended[] = {"AllFull",     "HourlyFull",    "DailyFull",      "WeeklyFull",
                                            "MonthlyFull", "QuarterlyFull", "HalfYearlyFull", "YearlyFull"};
    std::string out;
    switch (step) {
        // One step of the chain stands for eight procedure calls here, each with the days first
        // and then 0.
        case Step::ExtendedRules:
            for (const char* k : kExtended) out += std::string("daTSRptApplyExtended") + k + "Rule(" + D + ",0) ";
            return out;
        // Grace variants exist from WeeklyFull on, which is index 3, so the loop gives five calls
        // for indexes 3 to 7.
        case Step::GraceExtendedRules:
            for (int i = 3; i < 8; ++i)
                out += std::string("daTSRptApplyGraceExtended") + kExtended[i] + "Rule(" + D + ",0) ";
            return out;
        case Step::BasicDays: return "daTSRptApplyBasicDaysRule(" + D + ") ";
        // For the two-pass rules the first input is the pass, 0 before the jobs to be aged are
        // collected and 1 after, and the second input is 0.
        case Step::BasicCycles0: return "daTSRptApplyBasicCyclesRule(0,0) ";
        case Step::BasicCycles1: return "daTSRptApplyBasicCyclesRule(1,0) ";
        case Step::JobBasedRetention0: return "daTSRptApplyJobBasedRetentionRule(0,0) ";
        case Step::JobBasedRetention1: return "daTSRptApplyJobBasedRetentionRule(1,0) ";
        case Step::ASRBasicCycles0: return "daTSRptApplyASRBasicCyclesRule(0,0) ";
        case Step::ASRBasicCycles1: return "daTSRptApplyASRBasicCyclesRule(1,0) ";
        // This rule takes 0 first and the days second, the reverse of the subclient days rule
        // below: for 30 days it is (0,30) here and (30,0) there.
        case Step::DocumentumData: return "daTSRptApplyDocumentumDataRule(0," + D + ") ";
        case Step::SubclientDays: return "daTSRptApplySubclientDaysRule(" + D + ",0) ";
        // The remaining steps take a single input of 0, and their procedure name comes from the
        // step table. A new step with other inputs needs a case of its own above.
        default: return std::string(dachain::stepInfo(step).procedure) + "(0) ";
    }
}

// The filler call a chain is expected to make. The general filler gets the batch size, the chain's
// kind selector and 1; the log filler gets the batch size and 0; the ASR filler gets just 0, so
// the batch size plays no part there.
std::string fillerCall(Chain chain, int batchSize) {
    const auto& info = dachain::chainInfo(chain);
    switch (info.filler) {
        case dachain::Filler::LogTempTbl: return "daTSRptPopulateLogTempTbl(" + std::to_string(batchSize) + ",0) ";
        case dachain::Filler::ASRTempTbl: return "daTSRptPopulateASRTempTbl(0) ";
        default:
            return "daTSRptPopulateTempTbl(" + std::to_string(batchSize) + "," + std::to_string(info.kindSelector) +
                   ",1) ";
    }
}

// The calls of a chain whose filler answers the given (subclients, job
// copies) per batch and then nothing, its rules being those of `steps`.
std::string expectedChainCalls(Chain chain, const std::vector<std::pair<int, int>>& batches, int d, int batchSize,
                               const std::vector<Step>& steps) {
    // A chain that loops asks its filler again after each batch until nothing is handed out. One
    // that does not loop fills a single time, which shapes the drops and the closing fill below.
    const bool loops = dachain::chainInfo(chain).loops;
    std::string out;
    for (const auto& b : batches) {
        // Each batch starts with fresh work tables, created before the filler is called.
        out += "DaCreateTempTbl() " + fillerCall(chain, batchSize);
        // The job-copy count decides what a batch does. With 1 or more the rules run; with 0 they
        // are skipped but the subclients are still marked as processed; with a negative count
        // neither happens. So (2,3) gives rules and update, (2,0) the update alone and (2,-1)
        // nothing between fill and drop.
        if (b.second >= 1)
            for (Step s : steps) out += callsOf(s, d);
        if (b.second >= 0) out += "daTSRptUpdateProcessedAppCopyList(0,0) ";
        // A looping chain drops its tables at the end of each batch. Without a loop the one drop
        // is the final one added at the end.
        if (loops) out += "DaDropTempTbl() ";
    }
    // The last round of a loop creates the tables and fills them, finds no subclient and goes
    // straight to the closing drop.
    if (loops) out += "DaCreateTempTbl() " + fillerCall(chain, batchSize);
    // No blank follows the last call, as in the text calls() gives; a caller that compares with a
    // trailing blank has to add it on both sides.
    return out + "DaDropTempTbl()";
}

class DataAgingChains : public ::testing::Test {
protected:
    // An installation of the suite's own (made after the shared one): the
    // platform's home while the suite runs.
    static void SetUpTestSuite() {
        // The path of the shared demo database is fetched before the suite's installation is
        // constructed, because it is the source of the copy made below.
        const std::string demo = sharedDemoInstallation("rpt-data-aging").path(kManagementDb);
        s_inst = new TempInstallation("rpt-data-aging-chains");
        installDatabaseCopy(*s_inst, demo);
        // The tests reach the copied database by this path for their own statements, beside the
        // connection the report works on.
        s_db = s_inst->path(kManagementDb);
        DBtran open(false);
        // The seq column is SQLite's row number, so it grows with each insert and gives the order
        // of the calls. The columns a, b and c have no declared type, so an input is kept as it
        // was bound and large selectors such as 2147483648 come back digit for digit.
        execSqlite(s_db,
                   "CREATE TABLE IF NOT EXISTS da_chain_calls (seq INTEGER PRIMARY KEY, name TEXT, a, b, c);"
                   "CREATE TABLE IF NOT EXISTS da_filler_answers (n INTEGER PRIMARY KEY, retVal, apps, jobs);"
                   "CREATE TABLE IF NOT EXISTS da_found (n INTEGER);");
    }
    // Raises the report's debug level to 7 for the test, because log lines are part of what the
    // tests check, and TearDown sets it to 1 again. The replaced bodies are made anew for each
    // test.
    void SetUp() override {
        s_inst->setSetting("Reports", "nDebugLevel", "7");
        // Each override is held by pointer in m_bodies, so it stays in force until TearDown clears
        // the vector. A test may put a further override on top for a single case.
        for (const auto& r : kRecorded) m_bodies.emplace_back(new BodyOverride(s_db, r.name, recordingBody(r)));
        // The subclients on copy found: set by stepRun.
        m_bodies.emplace_back(
            new BodyOverride(s_db, "daTSRptGetAppIdToAge", "SELECT coalesce(max(n), 0), 0, 0, 0, 0 FROM da_found;"));
    }
    void TearDown() override {
        // The overrides go first, while the suite's database still exists. The deleted switch row
        // would otherwise carry over from the V2 test into later ones, whose expected steps assume
        // that it is missing.
        m_bodies.clear();
        s_inst->setSetting("Reports", "nDebugLevel", "1");
        execSqlite(s_db, "DELETE FROM MMConfigs WHERE name = 'DA_CONFIG_HONOR_DAYS_ONLY_RET_FOR_VSA_V2_PARENT';");
    }

    // Clears the calls and sets the filler's answers, one per call.
    static void answers(const std::vector<std::vector<int>>& rows) {
        // Both tables are emptied together because the fillers number their answers by the calls
        // recorded so far. Leftover calls would make the first fill read a later row.
        std::string sql = "DELETE FROM da_chain_calls; DELETE FROM da_filler_answers;";
        int n = 0;
        // A row is the return value, the subclient count and the job-copy count. Numbering starts
        // at 1 to match the count after recording: {{0, 2, 3}} makes the first fill answer 0, 2, 3
        // and the second 0, 0, 0.
        for (const auto& r : rows)
            sql += "INSERT INTO da_filler_answers VALUES (" + std::to_string(++n) + ", " + std::to_string(r[0]) + ", " +
                   std::to_string(r[1]) + ", " + std::to_string(r[2]) + ");";
        execSqlite(s_db, sql);
    }
    // The calls recorded, as "name(a,b,c)" separated by blanks.
    static std::string calls() {
        // Joining a comma with NULL gives NULL in SQL, so coalesce makes an unused input vanish
        // together with its comma: a call with 5, 0 and NULL reads name(5,0), and one without
        // inputs reads name(). With no calls at all the text is empty. Call this after the run's
        // commit, since it reads from outside the run's transaction.
        return scalarSqlite(
            s_db,
            "SELECT coalesce(group_concat(call, ' '), '') FROM (SELECT name || '(' || coalesce(a, '') || "
            "coalesce(',' || b, '') || coalesce(',' || c, '') || ')' AS call FROM da_chain_calls "
            "ORDER BY seq)",
            "", "");
    }
    // A report on a transaction of the test whose chains see `found`
    // subclients on copy, aging as of `asOfDays`.
    // (The database is written before the transaction begins: a transaction
    // whose snapshot is older than another connection's commit cannot write.)
    static std::unique_ptr<datest::StepRun> stepRun(int found, long long asOfDays = 0) {
        // The row is replaced, not added to, so that the max() in the body of daTSRptGetAppIdToAge
        // sees the count of this test alone.
        execSqlite(s_db, "DELETE FROM da_found; INSERT INTO da_found VALUES (" + std::to_string(found) + ");");
        std::unique_ptr<datest::StepRun> run(new datest::StepRun(47001, datest::optionsXml(asOfDays)));
        // The chains are called directly here, without generateData, so the two steps that prepare
        // the report have to be made by hand: first the aging date is read from the options, then
        // the count of subclients is fetched. That count is the limit on batches which the
        // repeating-filler case of EdgeCases runs into.
        run->report().getAgingAsofDays();
        // The check does not end the helper, so the caller gets its run even when this fails, and
        // the failure shows in the test's result.
        EXPECT_EQ(run->report().getAppIdToAge(""), 0);
        return run;
    }
    // Calls the report method that belongs to a chain, so that tests can go through kAllChains or
    // a case table. The ASR chain takes no batch size and the argument is dropped for it.
    static int runChain(Report& r, Chain chain, int batchSize) {
        switch (chain) {
            case Chain::DDBBackup: return r.ageAppIdDDBBackup(batchSize);
            case Chain::ByJobs: return r.ageAppIdByJobs(batchSize);
            case Chain::ByRules: return r.ageAppIdByRules(batchSize);
            case Chain::ASR: return r.ageAppIdASR();
            case Chain::SqlData: return r.ageAppIdSqlData(batchSize);
            case Chain::DocumentumData: return r.ageAppIdDocumentumData(batchSize);
            case Chain::Log: return r.ageAppIdLog(batchSize);
            case Chain::VSAData: return r.ageAppIdVSAData(batchSize);
            case Chain::VSAV2PsuedoJobs: return r.ageAppIdVSAV2PsuedoJobs(batchSize);
        }
        // Reached when the value is none of the listed chains. No test expects -99, so such a
        // chain shows up as a failed comparison.
        return -99;
    }

    static void TearDownTestSuite() {
        // The thread's connection is given up before the installation that holds its database is
        // deleted; the reverse order would leave a connection to files that are going away.
        dbconfig::resetThreadConnection();
        delete s_inst;
        s_inst = nullptr;
    }
    // Owned by the suite: made in SetUpTestSuite, deleted in TearDownTestSuite and shared by the
    // tests between, so whatever a test changes in its database it must undo or clear.
    static TempInstallation* s_inst;
    static std::string s_db;
    // The overrides in force for the running test. Destroying an element ends its override.
    std::vector<std::unique_ptr<BodyOverride>> m_bodies;
};
TempInstallation* DataAgingChains::s_inst = nullptr;
std::string DataAgingChains::s_db;

// The step order of the chains, against the order written out here for the
// longest chain and the rules the chains share.
TEST_F(DataAgingChains, StepOrderTable) {
    // Writes a chain's steps as text from the step table, given the aging days and the value of
    // the V2 switch. Steps with a pass number show it in brackets, which tells the two calls of a
    // cycles rule apart; a negative pass means that the step has none.
    auto members = [](Chain chain, int d, int v2) {
        std::string out;
        for (Step s : dachain::stepsToRun(chain, d, v2)) {
            const auto& info = dachain::stepInfo(s);
            out += std::string(info.member) + (info.pass >= 0 ? "(" + std::to_string(info.pass) + ")" : "") + " ";
        }
        return out;
    };
    // Aging as of now (0 days) keeps the auxiliary-copy group in. The cycles rule appears twice,
    // as pass 0 among the rules and as pass 1 after the jobs to be aged are collected.
    EXPECT_EQ(members(Chain::ByRules, 0, 0),
              "applyManualRetentionRule applyBasicDaysRule applyCycleDependencyRule applyBasicCyclesRule(0) "
              "applyAuxCopyRule applyMaterializationRule applyRetainLatestBackupCopiedJobRule "
              "populateExtendedRetainedJobs applyExtendedRetentionRules applyGraceExtendedRetentionRules "
              "recomputeRetentionFlags applyReferenceCopyRule applyCompliancePolicyRule applyTrueUpJobRule "
              "applySubclientDaysRule applyDataLinkRule applyIndexCopyJobRule populateToBeAgedJobs "
              "applyBasicCyclesRule(1) disableToBeCopiedJobs ");
    EXPECT_EQ(members(Chain::ASR, 30, 0),
              "applyManualRetentionRule applyBasicDaysRule applyASRBasicCyclesRule(0) populateToBeAgedJobs "
              "applyASRBasicCyclesRule(1) disableToBeCopiedJobs ");
    // With the switch at 1 the basic days rule takes the second place, and 0 days keeps the
    // auxiliary-copy and materialization rules.
    EXPECT_EQ(members(Chain::VSAV2PsuedoJobs, 0, 1),
              "applyManualRetentionRule applyBasicDaysRule applyAuxCopyRule applyMaterializationRule "
              "populateToBeAgedJobs disableToBeCopiedJobs ");
    // Two things differ from the case before: the switch value 2 puts the data link rule in second
    // place, and 30 days removes the auxiliary-copy group, so four steps are left.
    EXPECT_EQ(members(Chain::VSAV2PsuedoJobs, 30, 2),
              "applyManualRetentionRule applyDataLinkRule populateToBeAgedJobs disableToBeCopiedJobs ");
    // The steps that drop out once the aging date lies ahead. A chain need not have all three: the
    // V2 chain above has two of them.
    const std::set<Step> auxGroup = {Step::AuxCopy, Step::Materialization, Step::RetainLatestBackupCopiedJob};
    for (Chain chain : dachain::kAllChains) {
        SCOPED_TRACE(dachain::chainInfo(chain).member);
        // The indexes counted back from the end below would wrap around on a chain that is too
        // short, which is why the size check ends the test and does not merely report.
        const std::vector<Step> now = dachain::stepsToRun(chain, 0, 0);
        // Every chain opens with manual retention and ends with the jobs to
        // be aged, a second pass where there is one, and the disable step.
        ASSERT_GE(now.size(), 4u);
        EXPECT_EQ(now.front(), Step::ManualRetention);
        EXPECT_EQ(now.back(), Step::DisableToBeCopied);
        // The place before the last is either the second pass of a two-pass rule or the collecting
        // step itself, so it has to be known before the collecting step can be looked for.
        const Step beforeLast = now[now.size() - 2];
        const bool secondPass = beforeLast == Step::BasicCycles1 || beforeLast == Step::JobBasedRetention1 ||
                                beforeLast == Step::ASRBasicCycles1;
        // With a second pass the collecting step is third from the end, as in ByRules:
        // populateToBeAgedJobs, applyBasicCyclesRule(1), disableToBeCopiedJobs. Without one it is
        // second from the end.
        EXPECT_EQ(now[now.size() - (secondPass ? 3 : 2)], Step::ToBeAgedJobs);
        // Aging as of a later day leaves out the auxiliary-copy group and
        // nothing else.
        std::vector<Step> withoutGroup;
        // Filtering keeps the remaining steps in order, so comparing whole vectors proves both
        // that nothing else went missing and that nothing moved.
        for (Step s : now)
            if (!auxGroup.count(s)) withoutGroup.push_back(s);
        EXPECT_EQ(dachain::stepsToRun(chain, 30, 0), withoutGroup);
    }
}

// One batch of every chain and then none, with aging as of now and as of
// 30 days: the exact calls, inputs included.
TEST_F(DataAgingChains, EachChainCallsItsStepsInOrder) {
    for (int d : {0, 30}) {
        for (Chain chain : dachain::kAllChains) {
            SCOPED_TRACE(std::string(dachain::chainInfo(chain).member) + " as of " + std::to_string(d));
            // One batch of 2 subclients with 3 job copies. The answer after it is 0, 0, 0, which
            // ends the chains that loop.
            answers({{0, 2, 3}});
            // The count of 10 subclients found is well above the number of batches, so the limit
            // on batches does not come into play.
            auto run = stepRun(10, d);
            EXPECT_EQ(runChain(run->report(), chain, 5), 0);
            // The recorded calls belong to the run's transaction, so they have to be committed
            // before calls() can see them.
            run->commit();
            // The switch value 0 passed to stepsToRun fits a database without the switch row,
            // where the V2 chain takes the data link rule.
            EXPECT_EQ(calls() + " ", expectedChainCalls(chain, {{2, 3}}, d, 5, dachain::stepsToRun(chain, d, 0)) + " ");
        }
    }
}

// Two batches of the rules chain, spelt out; the ASR chain fills once
// whatever the filler would still hand out.
TEST_F(DataAgingChains, TwoBatchesAndTheSinglePassOfTheASRChain) {
    // Both job-copy counts are at least 1, so both batches go through the rules, and the third
    // fill finds nothing.
    answers({{0, 2, 1}, {0, 1, 4}});
    auto run = stepRun(10);
    EXPECT_EQ(run->report().ageAppIdDDBBackup(3), 0);
    run->commit();
    const std::string batch =
        "DaCreateTempTbl() daTSRptPopulateTempTbl(3,67108864,1) daTSRptApplyManualRetentionRule(0) "
        "daTSRptApplyDDBBackupRetentionRule(0) daTSRptApplyAuxCopyRule(0) daTSRptApplyMaterializationRule(0) "
        "daTSRptPopulateToBeAgedJobs(0) daTSRptDisableToBeCopiedJobs(0) daTSRptUpdateProcessedAppCopyList(0,0) "
        "DaDropTempTbl() ";
    // The expectation is written out by hand and does not use expectedChainCalls, so an error in
    // that helper cannot hide here. The counts do not appear in the calls, which is why the two
    // batches look alike.
    EXPECT_EQ(calls(), batch + batch + "DaCreateTempTbl() daTSRptPopulateTempTbl(3,67108864,1) DaDropTempTbl()");

    // The second answer is there to be left alone: a chain that looped would take it for another
    // batch and record a second round of calls.
    answers({{0, 7, 2}, {0, 5, 5}});
    auto asr = stepRun(10);
    EXPECT_EQ(asr->report().ageAppIdASR(), 0);
    asr->commit();
    EXPECT_EQ(calls(),
              "DaCreateTempTbl() daTSRptPopulateASRTempTbl(0) daTSRptApplyManualRetentionRule(0) "
              "daTSRptApplyBasicDaysRule(0) daTSRptApplyASRBasicCyclesRule(0,0) daTSRptPopulateToBeAgedJobs(0) "
              "daTSRptApplyASRBasicCyclesRule(1,0) daTSRptDisableToBeCopiedJobs(0) "
              "daTSRptUpdateProcessedAppCopyList(0,0) DaDropTempTbl()");
}

// The whole simulation with no subclient of any kind: the driver's steps 4
// to 17 in order, with their inputs (aging as of 30 days, batch size 5 of
// the demo).
TEST_F(DataAgingChains, DriverRunsStepsFourToSeventeenInOrder) {
    // Without answers each chain finds nothing on its first fill, so the record shrinks to the
    // driver's own steps and one empty round for each chain.
    answers({});
    datest::StepRun run(47002, datest::optionsXml(30));
    // The work tables must exist before generateData uses them, so a failure here ends the test at
    // once.
    ASSERT_EQ(run.report().createRptTempTbl(), 0);
    EXPECT_EQ(run.report().generateData(""), 0);
    run.commit();
    // An empty round looks the same for a looping chain, which stops at its first fill, and for
    // the ASR chain, which fills once anyway.
    auto chain = [](const char* filler) { return std::string("DaCreateTempTbl() ") + filler + " DaDropTempTbl() "; };
    // The general filler is shared, so the second input tells the chains apart, and the first
    // input of 5 is the demo's batch size. The last selector, 2147483648, is one more than a
    // signed 32-bit integer can hold, so it shows that the selector is passed on in a wider type.
    EXPECT_EQ(calls() + " ",
              "daTsRptAgeSpoolCopies(0) " + chain("daTSRptPopulateTempTbl(5,67108864,1)") +
                  chain("daTSRptPopulateTempTbl(5,33554432,1)") + chain("daTSRptPopulateTempTbl(5,0,1)") +
                  chain("daTSRptPopulateASRTempTbl(0)") + "daTSRptGetSqlChainData(30) " +
                  chain("daTSRptPopulateTempTbl(5,32,1)") + chain("daTSRptPopulateTempTbl(5,4194304,1)") +
                  "daTSRptCalculateLogPruneTime(0,30) daTSRptGetSqlChainLogs(30) " +
                  chain("daTSRptPopulateLogTempTbl(5,0)") + chain("daTSRptPopulateTempTbl(5,134217728,1)") +
                  chain("daTSRptPopulateTempTbl(5,2147483648,1)") + "daTSRptEstAgingDate(0) ");
}

// The V2 switch chooses place 2 of the VSA V2 chain: only 1 selects the
// basic days rule; a failed read selects the data link rule and is noted
// as a database error.
TEST_F(DataAgingChains, V2SwitchChoosesDaysOrDataLink) {
    // The quotes are part of the text, so it can be put into the SQL of the cases as it stands.
    const std::string name = "'DA_CONFIG_HONOR_DAYS_ONLY_RET_FOR_VSA_V2_PARENT'";
    // The value 4294967297 is 2 to the power 32 plus 1: cut to 32 bits it would read as 1 and
    // choose the wrong rule, so it has to count as a failed read. In the last case a view takes
    // the table's place and computes abs() of the smallest 64-bit integer, which SQLite answers
    // with an overflow error for this one name.
    const struct {
        const char* name;
        // Run after the switch row is deleted and before the report's transaction begins.
        std::string setupSql;
        // Undoes changes to the schema. A plain row needs no entry, as the next case or TearDown
        // deletes it.
        std::string cleanupSql;
        // The call expected in the second place of the chain, inputs included; the test also
        // derives from it which rule must stay away.
        const char* place2;
        const char* line;  // "" none
    } cases[] = {
        {"1", "INSERT INTO MMConfigs VALUES (" + name + ", 1);", "", "daTSRptApplyBasicDaysRule(0)", ""},
        {"2", "INSERT INTO MMConfigs VALUES (" + name + ", 2);", "", "daTSRptApplyDataLinkRule(0)", ""},
        {"missing", "", "", "daTSRptApplyDataLinkRule(0)", ""},
        {"outside 32 bits", "INSERT INTO MMConfigs VALUES (" + name + ", 4294967297);", "",
         "daTSRptApplyDataLinkRule(0)", "Failed to read [DA_CONFIG_HONOR_DAYS_ONLY_RET_FOR_VSA_V2_PARENT], error ["},
        // The value 1 is there, but reading it fails (integer overflow).
        {"database error",
         "ALTER TABLE MMConfigs RENAME TO MMConfigsKept; INSERT INTO MMConfigsKept VALUES (" + name +
             ", 1); CREATE VIEW MMConfigs AS SELECT name, CASE WHEN name = " + name +
             " THEN abs(-9223372036854775807 - 1) ELSE value END AS value FROM MMConfigsKept;",
         "DROP VIEW MMConfigs; ALTER TABLE MMConfigsKept RENAME TO MMConfigs;", "daTSRptApplyDataLinkRule(0)",
         "Failed to read [DA_CONFIG_HONOR_DAYS_ONLY_RET_FOR_VSA_V2_PARENT], error ["},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old row is deleted first so that the case starts from a missing switch and its
        // INSERT is the one value there.
        execSqlite(s_db, "DELETE FROM MMConfigs WHERE name = " + name + ";" + c.setupSql);
        // Two batches with jobs, so that a switch read once can be told from one read for each
        // batch.
        answers({{0, 1, 1}, {0, 1, 1}});
        LogCapture logs;
        auto run = stepRun(10);
        EXPECT_EQ(run->report().ageAppIdVSAV2PsuedoJobs(5), 0);
        run->commit();
        const std::string all = calls();
        // The rule that was not chosen. The V2 chain has no other place for either of the two, so
        // its name must not occur in the calls at all.
        const std::string other = std::string(c.place2).find("Days") != std::string::npos ? "daTSRptApplyDataLinkRule"
                                                                                          : "daTSRptApplyBasicDaysRule";
        // Read once, held for both batches.
        size_t n = 0;
        // Searching on from one character past each find counts the occurrences, one for each of
        // the two batches.
        for (size_t at = all.find(c.place2); at != std::string::npos; at = all.find(c.place2, at + 1)) ++n;
        EXPECT_EQ(n, 2u) << all;
        EXPECT_EQ(all.find(other), std::string::npos) << all;
        if (*c.line) {
            // Two batches but a single line: a read repeated for each batch would log the failure
            // twice.
            EXPECT_EQ(logs.count(c.line), 1u) << logs.all();
        } else {
            EXPECT_EQ(logs.count("Failed to read"), 0u) << logs.all();
        }
        // The run is over before the cleanup changes the schema under it; the view and the renamed
        // table are what its reads went through.
        run.reset();
        if (!c.cleanupSql.empty()) execSqlite(s_db, c.cleanupSql);
    }
}

// Chain edge cases: what the chain returns, logs and calls.
TEST_F(DataAgingChains, EdgeCases) {
    // The log lines of the report start with its class name and the method, so each expected line
    // is this prefix, the method and the text.
    const char* const fn = "genReportsDataAgingTroubleShooting::";
    // Each case sets the fillers' answers, may replace one procedure, and states the chain's
    // result with its traces in the log and the calls. Three outcomes are told apart: a fill
    // without subclients ends the chain with 0, a count of -3 ends it with -1, and an error code
    // from a step comes back unchanged.
    const struct {
        const char* name;
        Chain chain;
        // One row per fill, in the form answers() takes: return value, subclients, job copies. In
        // {4, 1, 1} the return value fails the fill although the counts look usable.
        std::vector<std::vector<int>> answers;
        const char* procedure;  // a body in place of the recording one ("" none)
        // Starts with recordSql in each case that has one, so the replaced procedure still shows
        // up in the calls. The CREATE case counts its own calls, the present one included, and
        // therefore fails on the third batch exactly.
        std::string body;
        int result;
        std::vector<std::string> lines;   // each logged exactly once
        std::vector<std::string> absent;  // lines not logged
        std::string calls;                // the exact calls ("" not checked)
        // Used where the full list would be long: the steps that come after the failing one. The
        // names are searched as parts of the text, so daTSRptApplyGraceExtended covers the whole
        // grace group.
        std::vector<std::string> notCalled;
    } cases[] = {
        {"filler finds nothing at once",
         Chain::ByRules,
         {},
         "",
         "",
         0,
         {},
         {"subclients on copy are", "Failed at"},
         "DaCreateTempTbl() daTSRptPopulateTempTbl(5,0,1) DaDropTempTbl()",
         {}},
        {"job-copy count 0",
         Chain::DDBBackup,
         {{0, 2, 0}},
         "",
         "",
         0,
         {std::string(fn) + "ageAppIdDDBBackup() - [2] subclients on copy are processed.",
          std::string(fn) + "ageAppIdDDBBackup() - [0] jobs are prunable."},
         {"Failed at"},
         "DaCreateTempTbl() daTSRptPopulateTempTbl(5,67108864,1) daTSRptUpdateProcessedAppCopyList(0,0) "
         "DaDropTempTbl() DaCreateTempTbl() daTSRptPopulateTempTbl(5,67108864,1) DaDropTempTbl()",
         {}},
        {"negative job-copy count",
         Chain::VSAData,
         {{0, 2, -1}},
         "",
         "",
         0,
         {std::string(fn) + "ageAppIdVSAData() - [2] subclients on copy are processed."},
         {"Failed at"},
         "DaCreateTempTbl() daTSRptPopulateTempTbl(5,134217728,1) DaDropTempTbl() DaCreateTempTbl() "
         "daTSRptPopulateTempTbl(5,134217728,1) DaDropTempTbl()",
         {}},
        {"V2 batches are aged",
         Chain::VSAV2PsuedoJobs,
         {{0, 3, 0}},
         "",
         "",
         0,
         {std::string(fn) + "ageAppIdVSAV2PsuedoJobs() - [3] subclients on copy are aged.",
          std::string(fn) + "ageAppIdVSAV2PsuedoJobs() - [0] jobs are aged."},
         {},
         "",
         {}},
        {"subclient count -3, data chains",
         Chain::SqlData,
         {{0, -3, 4}},
         "",
         "",
         -1,
         {std::string(fn) + "ageAppIdSqlData() - populateDaTempTbl failed with unknown error!"},
         {"subclients on copy are"},
         "DaCreateTempTbl() daTSRptPopulateTempTbl(5,32,1) DaDropTempTbl()",
         {}},
        {"subclient count -3, rule chains",
         Chain::ByJobs,
         {{0, -3, 4}},
         "",
         "",
         -1,
         {std::string(fn) + "ageAppIdByJobs() - PopulateDaTempTbl Failed with unknown error!"},
         {},
         "",
         {}},
        {"subclient count -3, log chain",
         Chain::Log,
         {{0, -3, 4}},
         "",
         "",
         -1,
         {std::string(fn) + "ageAppIdLog() - PopulateDaLogTempTbl failed with unknown error!"},
         {},
         "",
         {}},
        {"subclient count -3, ASR chain",
         Chain::ASR,
         {{0, -3, 4}},
         "",
         "",
         -1,
         {std::string(fn) + "ageAppIdASR() - populateASRTempTbl failed with unknown error!"},
         {},
         "DaCreateTempTbl() daTSRptPopulateASRTempTbl(0) DaDropTempTbl()",
         {}},
        {"create fails on the third batch",
         Chain::DDBBackup,
         {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}},
         "DaCreateTempTbl",
         recordSql(recorded("DaCreateTempTbl")) +
             "SELECT CASE (SELECT count(*) FROM da_chain_calls WHERE name = 'DaCreateTempTbl') WHEN 3 THEN 2714 ELSE 0 "
             "END;",
         2714,
         {std::string(fn) + "ageAppIdDDBBackup() - Failed at createDaTempTbl()"},
         {},
         "DaCreateTempTbl() daTSRptPopulateTempTbl(5,67108864,1) daTSRptUpdateProcessedAppCopyList(0,0) "
         "DaDropTempTbl() DaCreateTempTbl() daTSRptPopulateTempTbl(5,67108864,1) "
         "daTSRptUpdateProcessedAppCopyList(0,0) DaDropTempTbl() DaCreateTempTbl() DaDropTempTbl()",
         {}},
        {"filler fails",
         Chain::Log,
         {{4, 1, 1}},
         "",
         "",
         4,
         {std::string(fn) + "ageAppIdLog() - Failed at populateDaLogTempTbl()",
          std::string(fn) + "populateDaLogTempTbl() - DaTSRptPopulateLogTempTbl failed with Error [4]"},
         {},
         "DaCreateTempTbl() daTSRptPopulateLogTempTbl(5,0) DaDropTempTbl()",
         {}},
        {"second cycles pass fails",
         Chain::ByRules,
         {{0, 1, 3}},
         "daTSRptApplyBasicCyclesRule",
         recordSql(recorded("daTSRptApplyBasicCyclesRule")) + "SELECT CASE WHEN :p1 = 1 THEN 6 ELSE 0 END;",
         6,
         {std::string(fn) + "ageAppIdByRules() - Failed at applyBasicCyclesRule()",
          std::string(fn) + "applyBasicCyclesRule() - DaTSRptApplyBasicCyclesRule failed with Error [6]"},
         {"subclients on copy are"},
         "",
         {"daTSRptDisableToBeCopiedJobs", "daTSRptUpdateProcessedAppCopyList"}},
        {"first cycles pass fails",
         Chain::VSAData,
         {{0, 1, 3}},
         "daTSRptApplyBasicCyclesRule",
         recordSql(recorded("daTSRptApplyBasicCyclesRule")) + "SELECT CASE WHEN :p1 = 0 THEN 6 ELSE 0 END;",
         6,
         {std::string(fn) + "ageAppIdVSAData() - Failed at applyBasicCyclesRule()"},
         {},
         "",
         {"daTSRptApplyAuxCopyRule", "daTSRptPopulateToBeAgedJobs", "daTSRptUpdateProcessedAppCopyList"}},
        {"extended sequence fails",
         Chain::ByJobs,
         {{0, 1, 3}},
         "daTSRptApplyExtendedAllFullRule",
         recordSql(recorded("daTSRptApplyExtendedAllFullRule")) + "SELECT 5;",
         5,
         {std::string(fn) + "applyExtendedAllFullRule() - DaTSRptApplyExtendedAllFullRule failed with Error [5]",
          std::string(fn) + "applyExtendedRetentionRules() - Failed at applyExtendedAllFullRule()",
          std::string(fn) + "ageAppIdByJobs() - Failed at applyExtendedRetentionRules()"},
         {},
         "",
         {"daTSRptApplyExtendedHourlyFullRule", "daTSRptApplyGraceExtended"}},
        // A filler that hands out the same subclient again and again (here
        // ten times, so that the test ends even without the guard): the
        // chain stops once its batches outnumber the subclients found (3).
        {"filler repeats its subclient",
         Chain::ByRules,
         {},
         "daTSRptPopulateTempTbl",
         recordSql(recorded("daTSRptPopulateTempTbl")) +
             "SELECT 0, CASE WHEN (SELECT count(*) FROM da_chain_calls WHERE name = 'daTSRptPopulateTempTbl') "
             "> 10 THEN 0 ELSE 1 END, -1;",
         -1,
         {std::string(fn) + "ageAppIdByRules() - Batch [4] is more than the [3] subclients on copy found; the chain "
                            "stops."},
         {},
         "",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers(c.answers);
        std::unique_ptr<BodyOverride> body;
        // Laid over the recording body of the same procedure for this case. It is set before
        // stepRun because it writes to the database, and as it is declared before the run it
        // outlives it, so the run does not see the body change back.
        if (*c.procedure) body.reset(new BodyOverride(s_db, c.procedure, c.body));
        // The count of 3 is chosen for the repeating filler, whose fourth batch is the first one
        // above it. The other cases stay within three batches, among them the one that fails on
        // its third create.
        auto run = stepRun(3);
        // Capturing starts after the run is prepared, so the lines counted below come from the
        // chain and not from fetching the count of subclients.
        LogCapture logs;
        EXPECT_EQ(runChain(run->report(), c.chain, 5), c.result);
        // Committed after a failed chain too, because the calls made up to the failure are what
        // the case checks.
        run->commit();
        // The closing check takes the last 15 characters, the length of DaDropTempTbl(), and
        // guards against a shorter text, for which the subtraction would wrap around.
        const std::string all = calls();
        // Exactly one match is asked for, so a failure reported twice on its way up counts as an
        // error just as a missing line does.
        for (const auto& line : c.lines) EXPECT_EQ(logs.count(line), 1u) << line << "\n" << logs.all();
        for (const auto& line : c.absent) EXPECT_EQ(logs.count(line), 0u) << line << "\n" << logs.all();
        if (!c.calls.empty()) {
            EXPECT_EQ(all, c.calls);
        }
        for (const auto& name : c.notCalled) EXPECT_EQ(all.find(name), std::string::npos) << name << "\n" << all;
        // The tables of the last batch are dropped on leaving, whatever the end.
        EXPECT_EQ(all.substr(all.size() < 15 ? 0 : all.size() - 15), "DaDropTempTbl()") << all;
    }
}

// What the further steps hand back and log, for what their procedures answer.
TEST_F(DataAgingChains, StepVariations) {
    // Here single steps are called without a chain around them. Each case fixes what one procedure
    // answers, including no row at all, and checks the step's result, its outputs and its log
    // lines.
    const struct {
        const char* name;
        const char* procedure;
        // A condition of WHERE 0 makes a SELECT that yields columns but no row, which the steps
        // report as error 100. These bodies do not record, as the calls are not looked at in this
        // test.
        const char* body;
        // A function and not a member pointer, because some steps have output arguments that are
        // checked on the spot.
        std::function<int(Report&)> step;
        int result;
        std::vector<const char*> lines;  // each logged once, and nothing else of the report
    } cases[] = {
        {"spool copies fail",
         "daTsRptAgeSpoolCopies",
         "SELECT 3;",
         [](Report& r) { return r.ageSpoolCopies(); },
         3,
         {"genReportsDataAgingTroubleShooting::ageSpoolCopies() - Failed to process spool copy jobs. Error [3]."}},
        {"spool copies without answer",
         "daTsRptAgeSpoolCopies",
         "SELECT 0 WHERE 0;",
         [](Report& r) { return r.ageSpoolCopies(); },
         100,
         {"genReportsDataAgingTroubleShooting::ageSpoolCopies() - Failed with error [100]: ["}},
        {"retained count -2",
         "daTSRptRecomputeRetentionFlags",
         "SELECT -2;",
         [](Report& r) { return r.recomputeRetentionFlags(); },
         -1,
         {"genReportsDataAgingTroubleShooting::recomputeRetentionFlags() - DaTSRptRecomputeRetentionFlags failed with "
          "unknown error!"}},
        {"retained count 0",
         "daTSRptRecomputeRetentionFlags",
         "SELECT 0;",
         [](Report& r) { return r.recomputeRetentionFlags(); },
         0,
         {"genReportsDataAgingTroubleShooting::recomputeRetentionFlags() - Total [0] jobs are retained by extended "
          "retention rules!"}},
        {"to-be-aged 7 with 12 aged",
         "daTSRptPopulateToBeAgedJobs",
         "SELECT 7, 12;",
         [](Report& r) {
             // The start value of -5 is one the procedure does not answer, so it shows whether the
             // step wrote the output. Here 12 comes back together with error 7: the count is
             // handed over even though the step fails.
             int aged = -5;
             const int rc = r.populateToBeAgedJobs(aged);
             EXPECT_EQ(aged, 12);
             return rc;
         },
         7,
         {"genReportsDataAgingTroubleShooting::populateToBeAgedJobs() - DaTSRptPopulateToBeAgedJobs failed with Error "
          "[7]"}},
        {"to-be-aged without answer",
         "daTSRptPopulateToBeAgedJobs",
         "SELECT 0, 12 WHERE 0;",
         [](Report& r) {
             // With no row there is nothing to hand over, so the caller's -5 has to survive.
             int aged = -5;
             const int rc = r.populateToBeAgedJobs(aged);
             EXPECT_EQ(aged, -5);
             return rc;
         },
         100,
         {"genReportsDataAgingTroubleShooting::populateToBeAgedJobs() - Failed with Error [100]: ["}},
        {"ASR filler 5 with 7 and 9",
         "daTSRptPopulateASRTempTbl",
         "SELECT 5, 7, 9;",
         [](Report& r) {
             // Both counts are handed back beside the error code 5. The chains therefore have to
             // look at the return value before they use the counts.
             int apps = 0, jobs = 0;
             const int rc = r.populateASRTempTbl(apps, jobs);
             EXPECT_EQ(apps, 7);
             EXPECT_EQ(jobs, 9);
             return rc;
         },
         5,
         {"genReportsDataAgingTroubleShooting::populateASRTempTbl() - DaTSRptPopulateASRTempTbl failed with Error "
          "[5]"}},
        {"log filler 5 with 7 and 9",
         "daTSRptPopulateLogTempTbl",
         "SELECT 5, 7, 9;",
         [](Report& r) {
             int apps = 0, jobs = 0;
             // The 100 is the batch size and has no bearing on the answer, which the body fixes.
             const int rc = r.populateDaLogTempTbl(100, apps, jobs);
             EXPECT_EQ(apps, 7);
             EXPECT_EQ(jobs, 9);
             return rc;
         },
         5,
         {"genReportsDataAgingTroubleShooting::populateDaLogTempTbl() - DaTSRptPopulateLogTempTbl failed with Error "
          "[5]"}},
        {"log filler without answer",
         "daTSRptPopulateLogTempTbl",
         "SELECT 0, 7, 9 WHERE 0;",
         [](Report& r) {
             // The counts start at 0 and must still be 0 when no row comes, although the body
             // names 7 and 9 in its SELECT.
             int apps = 0, jobs = 0;
             const int rc = r.populateDaLogTempTbl(100, apps, jobs);
             EXPECT_EQ(apps, 0);
             EXPECT_EQ(jobs, 0);
             return rc;
         },
         100,
         {"genReportsDataAgingTroubleShooting::populateDaLogTempTbl() - Failed with Error [100]: ["}},
        {"grace yearly fails last",
         "daTSRptApplyGraceExtendedYearlyFullRule",
         "SELECT -1;",
         [](Report& r) { return r.applyGraceExtendedRetentionRules(); },
         -1,
         {"genReportsDataAgingTroubleShooting::applyGraceExtendedYearlyFullRule() - "
          "DaTSRptApplyGraceExtendedYearlyFullRule failed with Error [-1]",
          "genReportsDataAgingTroubleShooting::applyGraceExtendedRetentionRules() - Failed at "
          "applyGraceExtendedYearlyFullRule()"}},
        {"SQL chain check",
         "daTSRptGetSqlChainData",
         "SELECT 0;",
         [](Report& r) { return r.getSqlChainData(); },
         0,
         {"DEBUG genReportsDataAgingTroubleShooting::getSqlChainData() - SQL Chain Check completed."}},
        {"SQL chain check fails",
         "daTSRptGetSqlChainData",
         "SELECT 2;",
         [](Report& r) { return r.getSqlChainData(); },
         2,
         {"genReportsDataAgingTroubleShooting::getSqlChainData() - DaTSRptGetSqlChainData failed with Error [2]"}},
        {"SQL log chain check",
         "daTSRptGetSqlChainLogs",
         "SELECT 0;",
         [](Report& r) { return r.getSqlChainLogs(); },
         0,
         {"genReportsDataAgingTroubleShooting::getSqlChainLogs() - SQL Logs Chain Check completed."}},
        {"log prune time",
         "daTSRptCalculateLogPruneTime",
         "SELECT 0, -4;",
         [](Report& r) { return r.calculateLogPruneTime(); },
         0,
         {"genReportsDataAgingTroubleShooting::calculateLogPruneTime() - [-4] LOG subclients on copy are TO-BE-AGED."}},
        {"estimated aging date fails",
         "daTSRptEstAgingDate",
         "SELECT -1;",
         [](Report& r) { return r.calculateEstAgingDate(); },
         -1,
         {"genReportsDataAgingTroubleShooting::calculateEstAgingDate() - DaTSRptEstAgingDate failed with Error [-1]"}},
        {"further rule fails",
         "daTSRptApplySubclientDaysRule",
         "SELECT 8;",
         [](Report& r) { return r.applySubclientDaysRule(); },
         8,
         {"genReportsDataAgingTroubleShooting::applySubclientDaysRule() - DaTSRptApplySubclientDaysRule failed with "
          "Error [8]"}},
        {"successful steps write nothing",
         "daTSRptDisableToBeCopiedJobs",
         "SELECT 0;",
         [](Report& r) {
             // The steps not named in the case run on the recording bodies from SetUp, which
             // answer 0.
             int aged = 0;
             // Adding the results gives 0 when each step succeeds. Two failures could cancel out
             // in the sum, but the empty list of lines covers that: a step that failed would have
             // logged it.
             return r.disableToBeCopiedJobs() + r.updateProcessedAppCopyList(0) + r.populateToBeAgedJobs(aged) +
                    r.ageSpoolCopies() + r.applyExtendedRetentionRules() + r.calculateEstAgingDate();
         },
         0,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the calls and answers of the case before, so that a filler left on its recording
        // body has nothing to hand out.
        answers({});
        // As in the chain tests, the body is written before the run opens its transaction. Being
        // declared first, it also goes last.
        BodyOverride body(s_db, c.procedure, c.body);
        LogCapture logs;
        // No commit follows, because this test reads neither the calls nor any other table
        // afterwards.
        datest::StepRun run(47003);
        EXPECT_EQ(c.step(run.report()), c.result);
        for (const char* line : c.lines) EXPECT_EQ(logs.count(line), 1u) << line << "\n" << logs.all();
        // The class name stands in front of each line of the report, so the total must equal the
        // number of expected lines; an extra message fails the case even when the expected ones
        // are present.
        EXPECT_EQ(logs.count("genReportsDataAgingTroubleShooting::"), c.lines.size()) << logs.all();
    }
}

// Two simulations at once, on two connections, leave the same results in
// their work tables as one simulation alone.
TEST(DataAgingRuns, TwoRunsAtOnceAgeAsOneRunAlone) {
    const std::string demo = sharedDemoInstallation("rpt-data-aging").path(kManagementDb);  // made first
    // An installation apart from the chain suite's, without replaced procedures: the runs here go
    // through the real bodies, since their results are compared.
    TempInstallation inst("rpt-data-aging-runs");
    installDatabaseCopy(inst, demo);
    // A destructor does this so that it also happens when the test is left early. Locals are
    // destroyed in reverse order, so it has to stay declared after the installation.
    struct ConnectionReset {
        ~ConnectionReset() { dbconfig::resetThreadConnection(); }
    } connectionReset;  // after the runs, before the installation goes
    const std::string db = inst.path(kManagementDb);
    // The mutex guards the ready count, which the simulating threads share with the condition
    // variable; together they form the meeting point inside simulate.
    std::mutex lock;
    std::condition_variable cv;
    int ready = 0;
    // Runs one whole simulation for a job and copies its outcome to a permanent table named after
    // it. The second argument is how many runs have to arrive before any goes on: 1 passes
    // straight through, 2 waits for the partner. Each call has a thread of its own and with it a
    // connection of its own.
    auto simulate = [&](unsigned long long job, int together) {
        datest::StepRun run(job);
        EXPECT_EQ(run.report().createRptTempTbl(), 0);
        {
            // The runs meet after creating their work tables and before generating data, so that
            // the long part of both overlaps. The one that comes second raises the count to 2 and
            // wakes the first.
            std::unique_lock<std::mutex> l(lock);
            ++ready;
            cv.notify_all();
            // The predicate covers a wake-up without cause and a partner that arrived earlier.
            // After 60 seconds the run goes on alone, so a partner that fails cannot hang the
            // test.
            cv.wait_for(l, std::chrono::seconds(60), [&] { return ready >= together; });
        }
        // Outside the block that holds the lock, as the two runs would otherwise take turns.
        EXPECT_EQ(run.report().generateData(""), 0);
        // The work tables stay on the connection after the commit; the copy
        // is written outside the run's transaction, whose snapshot the other
        // run's commit may have made stale.
        run.commit();
        // The prefix main puts the copy into the database file, where result() can read it, while
        // the work table itself is visible on its own connection alone. The name of the work table
        // needs its quotes because of the # in it. The job number keeps the tables of the two runs
        // apart.
        run.exec("DROP TABLE IF EXISTS main.da_result_" + std::to_string(job) + "; CREATE TABLE main.da_result_" +
                 std::to_string(job) +
                 " AS SELECT AppId, CopyId, JobId, pruneStatus, jobRetainReason, RetainForAuxCopy, ExtendedJob "
                 "FROM \"#ArchJobCopy\";");
    };
    // Turns a result table into one comparable text: the number of rows, then each row as ids and
    // flags. Sorting by the ids makes the order of insertion irrelevant. A NULL in a column makes
    // the whole row's text NULL and group_concat leaves it out, but the count in front still
    // includes it.
    auto result = [&](unsigned long long job) {
        return scalarSqlite(db,
                            "SELECT count(*) || ' ' || coalesce(group_concat(r, ' '), '') FROM (SELECT AppId || '/' || "
                            "CopyId || '/' || JobId || ':' || pruneStatus || ':' || jobRetainReason || ':' || "
                            "RetainForAuxCopy || ':' || ExtendedJob AS r FROM da_result_" +
                                std::to_string(job) + " ORDER BY AppId, CopyId, JobId)");
    };
    // The reference run also gets a thread of its own, so it differs from the other two in nothing
    // but being alone.
    std::thread alone([&] { simulate(47010, 1); });
    alone.join();
    // The count still stands at 1 from the reference run, and left so it would let the first of
    // the pair through without waiting. No lock is needed, as no other thread is running here.
    ready = 0;
    std::thread first([&] { simulate(47011, 2); });
    std::thread second([&] { simulate(47012, 2); });
    // Both threads are joined before any result is read, so both copies are complete, and the
    // locals they refer to outlive them.
    first.join();
    second.join();
    const std::string expected = result(47010);
    // Something was aged and something kept.
    EXPECT_NE(expected.find(":1:0:"), std::string::npos);
    EXPECT_NE(expected.find(":0:2:"), std::string::npos);
    // Both runs are compared with the lone one and not just with each other, as two runs
    // disturbing each other alike would still agree.
    EXPECT_EQ(result(47011), expected);
    EXPECT_EQ(result(47012), expected);
    execSqlite(db, "DROP TABLE da_result_47010; DROP TABLE da_result_47011; DROP TABLE da_result_47012;");
    dbconfig::resetThreadConnection();
}

}  // namespace
