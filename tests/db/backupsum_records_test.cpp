// The record families that the backup job summary's detail sections read
// (job information items, Oracle content, entity names, attempts, virtual
// machines), on the demo database through both back ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Db/Proc/PopulateEntityNamesForAppId.h"
#include "Db/Proc/RptGetJobAttemps.h"
#include "Db/Proc/RptGetOraContent.h"
#include "Db/Proc/rptGetBackupVms.h"
#include "Db/Tbl/JMMisc.h"
#include "DbTestSupport.h"
#include "DemoInstallation.h"
#include "SprocWrapper.h"
#include "SqliteExec.h"

using dbtest::Backend;

namespace {

// The demo installation is shared between tests, so each test adds its own rows under job numbers
// from 928800 to 928899 and takes them out again. A new test that needs rows should stay in that
// range or extend both deletes.
class BackupSummaryRecords : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        TempInstallation& demo = sharedDemoInstallation("rpt-db-demo");
        m_db = demo.path(kManagementDb);
        if (GetParam() == Backend::Odbc) {
            demo.setSetting("Database", "sBackend", "odbc");
            demo.setSetting("Database", "sOdbcConnectString", dbtest::odbcConnectString(m_db));
        } else {
            // The settings outlive a test. Without this removal a SQLite run after an ODBC run
            // would still go through ODBC.
            demo.removeSetting("Database", "sBackend");
        }
        // Comes after the settings, so the next connection is opened with the back end just
        // chosen.
        dbconfig::resetThreadConnection();
        // Deleting first clears what an interrupted run may have left; otherwise job 928801 could
        // have two rows and give another return code. The second Oracle row carries names of 256
        // characters and a path of 2048, the slash plus 2047 letters, to show that nothing is cut
        // off.
        execSqlite(m_db,
                   "DELETE FROM JMMisc WHERE jobId BETWEEN 928800 AND 928899;"
                   "INSERT INTO JMMisc (jobId, selfRefId, itemType, attribute, intData, data, hivecellId) VALUES "
                   "(928801, 0, 28, 0, 0, '<JobInfo a=\"1\"/>', 2), (928802, 0, 28, 0, 0, 'one', 2), "
                   "(928802, 0, 28, 0, 0, 'two', 2), (928803, 0, 27, 0, 0, 'other', 2);"
                   "DELETE FROM RptBsOraContent WHERE jobId = 928810;"
                   "INSERT INTO RptBsOraContent (jobId, hiveCellId, seq, pdbName, tblSpaceName, datafileName) VALUES "
                   "(928810, 2, 1, '', 'SYSTEM', '/u01/system01.dbf'), "
                   "(928810, 2, 2, '" +
                       std::string(256, 'P') + "', '" + std::string(256, 'T') + "', '/" + std::string(2047, 'f') +
                       "');");
    }
    void TearDown() override {
        execSqlite(m_db,
                   "DELETE FROM JMMisc WHERE jobId BETWEEN 928800 AND 928899;"
                   "DELETE FROM RptBsOraContent WHERE jobId = 928810;");
        dbconfig::resetThreadConnection();
    }
    std::string m_db;
};

}  // namespace

TEST_P(BackupSummaryRecords, JobInformationItemsOfType28) {
    // One row per outcome of getOneRow(): 0 for exactly one match, 1004 when two rows match
    // (928802), and 100 when none does. Job 928803 has a row, but of type 27, so the itemType
    // condition is what excludes it; 928899 has no row at all.
    struct Case {
        int job;
        int rc;
        const char* data;
    } const cases[] = {
        {928801, 0, "<JobInfo a=\"1\"/>"}, {928802, 1004, nullptr}, {928803, 100, nullptr}, {928899, 100, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        JMMisc rec(nullptr);
        rec.setWhere("itemType = %d AND jobId = %d", 28, c.job);
        EXPECT_EQ(rec.getOneRow(rec.getDataPtr(), false, -1, 0), c.rc);
        if (c.data) {
            ASSERT_NE(rec.getDataPtr()->data, nullptr);
            EXPECT_STREQ(rec.getDataPtr()->data, c.data);
        }
    }
}

TEST_P(BackupSummaryRecords, OracleContentInOrderWithFullWidthNames) {
    RptGetOraContent rec(nullptr);
    rec.setValues(928810, 2);
    std::vector<RptGetOraContent_t> rows;
    // The loop fills the same row record each time, so the callback has to store a copy.
    ASSERT_EQ(yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { rows.push_back(*rec.getDataPtr()); }), 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_STREQ(rows[0].o_pdbName, "");
    EXPECT_STREQ(rows[0].o_tblSpaceName, "SYSTEM");
    EXPECT_EQ(std::string(rows[1].o_pdbName), std::string(256, 'P'));
    EXPECT_EQ(std::string(rows[1].o_tblSpaceName), std::string(256, 'T'));
    EXPECT_EQ(std::string(rows[1].o_datafileName), "/" + std::string(2047, 'f'));

    RptGetOraContent none(nullptr);
    none.setValues(928811, 2);
    int count = 0;
    // With no content for the job, the very first fetch already reports 100, the end of the rows.
    EXPECT_EQ(none.getNextRow(none.getDataPtr(), &count, -1, 0), 100);
}

TEST_P(BackupSummaryRecords, EntityNamesTakeTheDocumentAsABoundText) {
    // Each document would change if it were pasted into SQL or a format string: a single quote, a
    // percent sign, a doubled quote that a literal would fold into one, and a statement after a
    // semicolon.
    const std::string documents[] = {
        "<PstList><Pst path=\"C:\\O'Brien\\100% mail.pst\" size=\"5\"/></PstList>",
        "<PstList note=\"it''s; DROP TABLE JMMisc; --\"/>",
    };
    for (const std::string& doc : documents) {
        SCOPED_TRACE(doc);
        SprocWrapper<PopulateEntityNamesForAppId, PopulateEntityNamesForAppId_t> w(
            "genReportsBackupHistory::getArchivedPSTListXml", nullptr);
        w.getCursor()->setValues(doc.c_str());
        std::string xml;
        ASSERT_EQ(w.getXMLFromCursor(xml, nullptr, false, true), 0);
        EXPECT_EQ(xml, "<?xml version='1.0' encoding='utf-8' ?>" + doc);
    }
    // The second document contains a DROP TABLE; the table still being there shows the text was
    // never run as SQL.
    EXPECT_EQ(scalarSqlite(m_db, "SELECT count(*) > 0 FROM sqlite_master WHERE name = 'JMMisc'"), "1");

    // An empty result leaves the caller's text as it was.
    SprocWrapper<PopulateEntityNamesForAppId, PopulateEntityNamesForAppId_t> w("test", nullptr);
    w.getCursor()->setValues("");
    std::string xml = "kept";
    EXPECT_EQ(w.getXMLFromCursor(xml, nullptr, false, true), 0);
    EXPECT_EQ(xml, "kept");
}

TEST_P(BackupSummaryRecords, AttemptPhasesOfADemoJob) {
    // Collects the phase names for one value of the last argument. The check inside is an EXPECT
    // because the lambda returns a value, and a gtest ASSERT can only be used where the function
    // returns void.
    auto phases = [](int allPhases) {
        RptGetJobAttemps rec(nullptr);
        rec.setValues(0, 2, 3000301, 0, allPhases);
        std::vector<std::string> names;
        EXPECT_EQ(yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { names.push_back(rec.getDataPtr()->o_phaseName); }),
                  0);
        return names;
    };
    // With 0 only the Backup phase comes back; with 1 the Scan phase comes too, ahead of it.
    EXPECT_EQ(phases(0), std::vector<std::string>({"Backup"}));
    EXPECT_EQ(phases(1), std::vector<std::string>({"Scan", "Backup"}));

    // A job without machines gives no row.
    RptGetBackupVms vms(nullptr);
    vms.setValues(1, 3000301, 2);
    int count = 0;
    EXPECT_EQ(vms.getNextRow(vms.getDataPtr(), &count, -1, 0), 100);
}

// The last argument names the instances, so a test ends in /sqlite or /odbc instead of /0 or /1.
INSTANTIATE_TEST_SUITE_P(Backends, BackupSummaryRecords, ::testing::Values(Backend::Sqlite, Backend::Odbc),
                         [](const ::testing::TestParamInfo<Backend>& p) { return dbtest::backendName(p.param); });
