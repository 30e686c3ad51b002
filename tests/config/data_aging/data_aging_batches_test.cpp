// The four work-table batches: their T-SQL text byte for byte (golden
// files), and that running them twice in a row changes nothing the second
// time while the two kept tables outlive the run's drop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "DataAgingTestSupport.h"
#include "Db/Cursor/DaCreateTempTbl.h"
#include "Db/Cursor/DaDropTempTbl.h"
#include "Db/Cursor/DaTSRptCreateTempTbl.h"
#include "Db/Cursor/DaTSRptDropTempTbl.h"
#include "Db/Proc/daTSRptApplyBasicCyclesRule.h"
#include "Db/Proc/daTSRptGetAppIdToAge.h"
#include "Db/Proc/daTSRptPopulateTempTbl.h"
#include "DemoInstallation.h"
#include "Golden.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "report/config/data_aging/genRptDaReasons.h"

namespace {

// The words of a text in byte order, as the tables' names sort.
std::string sorted(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words{std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
    std::sort(words.begin(), words.end());
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

TEST(DataAgingBatches, BatchTextsAreTheSystemsOwn) {
    const struct {
        const char* golden;
        const YVDBFamilyDesc& desc;
    } cases[] = {
        {"DaTSRptCreateTempTbl.sql", DaTSRptCreateTempTbl::desc()},
        {"DaCreateTempTbl.sql", DaCreateTempTbl::desc()},
        {"DaTSRptDropTempTbl.sql", DaTSRptDropTempTbl::desc()},
        {"DaDropTempTbl.sql", DaDropTempTbl::desc()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        EXPECT_EQ(c.desc.batch.find('%'), std::string::npos);
        EXPECT_TRUE(c.desc.inputs.empty());
        EXPECT_TRUE(c.desc.versionTag.empty());
        expectGoldenFile("data_aging", c.golden, c.desc.batch);
    }
}

// On the old database layer the inputs are written into the values clause:
// the request text between quotes with its quotes doubled (never spliced as
// it stands), the selector as a 64-bit number, the two-input rules in order.
TEST(DataAgingBatches, OldLayerValuesClauses) {
    TempInstallation inst("rpt-data-aging-old-layer");
    struct Restore {
        ~Restore() { DBtable::b_newDBBase = true; }
    } restore;
    DBtable::b_newDBBase = false;
    DaTSRptGetAppIdToAge appIds(nullptr);
    EXPECT_EQ(appIds.setValues(46, "x'); DROP TABLE archGroup; --"), 0);
    EXPECT_EQ(appIds.getArgumentText(), "46,'x''); DROP TABLE archGroup; --'");
    DaTSRptPopulateTempTbl batch(nullptr);
    EXPECT_EQ(batch.setValues(100, 0x80000000LL, 1), 0);
    EXPECT_EQ(batch.getArgumentText(), "100,2147483648,1");
    DaTSRptApplyBasicCyclesRule cycles(nullptr);
    EXPECT_EQ(cycles.setValues(1, 0), 0);
    EXPECT_EQ(cycles.getArgumentText(), "1,0");
}

TEST(DataAgingBatches, WorkTablesComeAndGoAsTheRunNeeds) {
    // Its own installation (made after the shared one): the platform's home
    // while the test runs.
    const std::string demo = sharedDemoInstallation("rpt-data-aging").path(kManagementDb);
    TempInstallation inst("rpt-data-aging-tables");
    installDatabaseCopy(inst, demo);
    const std::string db = inst.path(kManagementDb);
    struct ConnectionReset {
        ~ConnectionReset() { dbconfig::resetThreadConnection(); }
    } connectionReset;  // after the run, before the installation goes
    const std::string run =
        "#AppIdInfo #ArchAppCopyToBeAged #ArchJobCopy #ArchSQLJobCopyToBeRetained #CopyIdInfo #DA_RunInfo "
        "#ExpiredManualRetainedJob #JobMediaPruneInfo #VolumePruneInfo #archJobCopyExtendedRpt #tmpSelectedCopies";
    const std::string batch = "#DA_AppCopyList #DA_ExtKept #DA_JobCopyList #DA_JobDataStats #DA_ReqFullCycles";
    const char* const tables = "SELECT name FROM temp.sqlite_master WHERE type = 'table' ORDER BY name";
    datest::StepRun step(46010);
    genReportsDataAgingTroubleShooting& r = step.report();
    // A connection that still holds the tables of an earlier run makes them
    // anew.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(r.createRptTempTbl(), 0);
        EXPECT_EQ(datest::queryOn(step.tran(), db, tables), run);
    }
    ASSERT_EQ(r.createDaTempTbl(), 0);
    step.exec(
        "CREATE TEMP TABLE \"#DA_CyclesCheck\" (x INTEGER); INSERT INTO \"#DA_ReqFullCycles\" (AppId) VALUES (1);");
    EXPECT_EQ(datest::queryOn(step.tran(), db, tables), sorted("#DA_CyclesCheck " + batch + " " + run));
    // The batch drop leaves the cycle check; the next batch drops it and
    // starts the identity over.
    ASSERT_EQ(r.dropDaTempTbl(), 0);
    EXPECT_EQ(datest::queryOn(step.tran(), db, tables), sorted("#DA_CyclesCheck " + run));
    ASSERT_EQ(r.createDaTempTbl(), 0);
    step.exec("INSERT INTO \"#DA_ReqFullCycles\" (AppId) VALUES (1);");
    EXPECT_EQ(datest::queryOn(step.tran(), db, "SELECT JobCopyId FROM \"#DA_ReqFullCycles\""), "1");
    EXPECT_EQ(datest::queryOn(step.tran(), db, tables), sorted(batch + " " + run));
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(r.dropDaTempTbl(), 0);
        ASSERT_EQ(r.dropRptTempTbl(), 0);
        EXPECT_EQ(datest::queryOn(step.tran(), db, tables), "#archJobCopyExtendedRpt #tmpSelectedCopies");
    }
}

// The reason bits are defined once: the model section of the bodies'
// README lists the same bits, each with the procedure of the rule that sets
// it.
TEST(DataAgingBatches, ReadmeListsTheReasonBitsOfTheTable) {
    const std::string readme = testfiles::readFile(std::string(RPT_SOURCE_DIR) + "/db/sqlite/README.md");
    std::string listed;
    const std::regex row("\\n\\| (0x[0-9a-f]+) \\| ([^|]*) \\|");
    const size_t section = readme.find("## Data aging model");
    ASSERT_NE(section, std::string::npos);
    for (std::sregex_iterator it(readme.begin() + static_cast<long>(section), readme.end(), row), end; it != end; ++it)
        listed += (*it)[1].str() + " " + (*it)[2].str() + "\n";
    std::string table;
    for (size_t i = 0; i < dareason::kReasonBitCount; ++i) {
        const dareason::ReasonBit& r = dareason::kReasonBits[i];
        if (r.reportOnly) continue;  // the model never sets it: not in the model's list
        char bit[16];
        std::snprintf(bit, sizeof bit, "0x%x", r.bit);
        std::string rule = *r.rule ? std::string(r.rule) : "(none yet)";
        // The member's procedure: "apply..." runs "daTSRptApply...".
        if (*r.rule) rule = "`daTSRpt" + std::string(1, static_cast<char>(r.rule[0] - 'a' + 'A')) + (r.rule + 1) + "`";
        table += std::string(bit) + " " + rule + "\n";
        // A bit with a notes entry has its title and explanation texts.
        if (r.titleId != 0) {
            EXPECT_NE(r.explanationId, 0u) << bit;
        }
    }
    EXPECT_EQ(listed, table);
    EXPECT_EQ(dareason::findReasonBit(0x40), nullptr);  // 0x8000 carries its texts
}

}  // namespace
