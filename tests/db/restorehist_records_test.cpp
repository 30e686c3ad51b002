// The record families that only the restore history report reads: the
// replicated machines of a job and the GUID replacement in a job-options
// text, on the demo database through both back ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Db/Proc/ReplaceGUIDWithVMName.h"
#include "Db/Proc/RptReplicationVMsForJob.h"
#include "DbTestSupport.h"
#include "DemoInstallation.h"
#include "SprocWrapper.h"
#include "SqliteExec.h"

using dbtest::Backend;

namespace {

// Runs each test once per back end on the same demo database file. The parameter changes only the
// settings, so one set of expected values has to hold for both.
class RestoreHistoryRecords : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        TempInstallation& demo = sharedDemoInstallation("rpt-db-demo");
        m_db = demo.path(kManagementDb);
        if (GetParam() == Backend::Odbc) {
            demo.setSetting("Database", "sBackend", "odbc");
            demo.setSetting("Database", "sOdbcConnectString", dbtest::odbcConnectString(m_db));
        } else {
            // The Sqlite case relies on the default used when no back end is set. The installation
            // is shared, so a value written for an Odbc run has to be taken out here.
            demo.removeSetting("Database", "sBackend");
        }
        // Must follow the settings: a connection opened under the previous parameter would
        // otherwise carry over into this test.
        dbconfig::resetThreadConnection();
    }
    void TearDown() override { dbconfig::resetThreadConnection(); }
    std::string m_db;
};

}  // namespace

TEST_P(RestoreHistoryRecords, ReplicatedMachinesOfAJobInOrder) {
    const struct {
        int job;
        // Compared as a vector, so the order of the rows counts as well as their content. The last
        // job has no machines and must still end with 0, not an error.
        std::vector<std::string> sources;
    } cases[] = {{3100102, {"app-vm01", "db-vm02"}}, {3100106, {"web-vm03"}}, {3100101, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        RptReplicationVMsForJob rec(nullptr);
        // One row buffer serves the whole loop, so the callback has to copy out what it wants to
        // keep before the next row arrives.
        RptReplicationVMsForJob_t* row = rec.getDataPtr();
        rec.setValues(c.job);
        std::vector<std::string> sources;
        std::vector<long long> sizes;
        ASSERT_EQ(yvdbrow::forEachRow(rec, row,
                                      [&] {
                                          sources.push_back(row->o_vmSourceVM);
                                          sizes.push_back(row->o_vmRestoredSize);
                                      }),
                  0);
        EXPECT_EQ(sources, c.sources);
        if (c.job == 3100102) {
            // The value is 5 * 2^32, so cutting it to 32 bits would give 0.
            EXPECT_EQ(sizes[0], 21474836480LL);  // 64-bit sizes whole
        }
    }
}

TEST_P(RestoreHistoryRecords, GuidsReplacedInTheBoundText) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"<vm guid=\"5f2b6c1e-0a11-4c3e-9b55-000000000101\"/>", "<vm guid=\"app-vm01\"/>"},
        // Upper-case GUIDs, and a text with quotes, "%" and SQL words stays
        // as it was apart from the GUID.
        {"<o a=\"x' OR '1'='1 %s; DROP TABLE RptRhReplicatedVm;--\" g=\"5F2B6C1E-0A11-4C3E-9B55-000000000203\"/>",
         "<o a=\"x' OR '1'='1 %s; DROP TABLE RptRhReplicatedVm;--\" g=\"web-vm03_DR\"/>"},
        {"<none/>", "<none/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        SprocWrapper<ReplaceGUIDWithVMName, ReplaceGUIDWithVMName_t> w("test", nullptr);
        w.getCursor()->setValues(c.in.c_str());
        std::string xml;
        ASSERT_EQ(w.getXMLFromCursor(xml, nullptr, false, false), 0);
        EXPECT_EQ(xml, c.out);
    }
    // The DROP TABLE text above must have been handled as data: the table still exists with its
    // four rows. The helper returns text, hence the quoted number.
    EXPECT_EQ(scalarSqlite(m_db, "SELECT count(*) FROM RptRhReplicatedVm"), "4");

    // An empty result leaves the caller's text as it was.
    SprocWrapper<ReplaceGUIDWithVMName, ReplaceGUIDWithVMName_t> w("test", nullptr);
    w.getCursor()->setValues("");
    // Filled beforehand so that an untouched string can be told from one that was cleared.
    std::string xml = "kept";
    EXPECT_EQ(w.getXMLFromCursor(xml, nullptr, false, true), 0);
    EXPECT_EQ(xml, "kept");
}

INSTANTIATE_TEST_SUITE_P(Backends, RestoreHistoryRecords, ::testing::Values(Backend::Sqlite, Backend::Odbc),
                         [](const ::testing::TestParamInfo<Backend>& p) { return dbtest::backendName(p.param); });
