// The backup job summaries run as restricted users of the demo: a storage
// policy or a snapshot destination that the user may not see is never
// named, and its cell says that it is hidden instead of reading empty.
// mlee (user 3) may see four clients and no storage policy; jsmith (user
// 2) may see sqlprod01, whose jobs use "Server Plan" (his) and "Database
// Plan" (not his).  The destination clients of sqlprod01's snapshot job
// (ma01, ma02) are clients neither may see.
#include <gtest/gtest.h>

#include <string>

#include "DemoHostFixture.h"
#include "HostRuns.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "UserRuns.h"

namespace {

struct BackupSummaryHiddenTag {
    static constexpr const char* kName = "rpt-backupsum-hidden";
};
class BackupSummaryHidden : public DemoHostFixture<BackupSummaryHiddenTag> {};

// The start of a summary row, up to the text of its group cell.
const std::string kGroupCellStart =
    "<tr bgcolor=\"#FFFFFF\" ><td COLSPAN=1 bgcolor=\"#FFFFFF\" valign=\"top\" align=\"LEFT\" border=0 "
    "style=\"line-height: 20px;\"><font size=2>";

}  // namespace

TEST_F(BackupSummaryHidden, CellsOfWhatTheUserMayNotSeeSaySo) {
    const UserRunCase cases[] = {
        // Storage policy column, HTML.
        {77150, 7715, 3, {"File Server 01", "Hidden from this user"}},
        // The same column beside a policy the user may see.
        {77151, 7715, 2, {"SQL Production 01", "Server Plan", "Hidden from this user"}},
        // Grouped by storage policy: the group cell that starts a row of the
        // summary table too, numbered so that her four hidden policies'
        // rows stay apart.
        {77157, 7715, 3, {kGroupCellStart + "Hidden from this user (1)</font>"}},
        // Text, one file per section.
        {77152, 7715, 3, {"File Server 01", "Hidden from this user"}},
        // Snapshot storage policy and the destination of a snapshot job.
        {77161, 7716, 3, {"Hidden from this user"}},
        {77163, 7716, 3, {"Hidden from this user"}},
        // Online content indexing.
        {77882, 7788, 3, {"Hidden from this user"}},
    };
    for (const UserRunCase& c : cases) expectOnlyWhatUserSees(s_inst->home(), c);
}

// Replication statistics: a pair to the media agent ma02 is shown to a user
// who may see its source client and ma02 as a media agent (mlee, jsmith),
// under the replication jobs of her clients; a user who may see none of
// the jobs' clients nor ma02 reads that no job of a client she may see was
// found, in the job table's own words, and that no pair matched.
TEST_F(BackupSummaryHidden, ReplicationPairsToAMediaAgentTheUserMaySee) {
    const UserRunCase cases[] = {
        {77923, 7792, 3, {"4100001", "4100002", "Finance set", "D:\\Shares\\Finance", "D:\\Ledger", "ma02"}},
        {77924, 7792, 2, {"D:\\Ledger", "ma02"}},
        {77923,
         7792,
         6,
         {"No replication jobs of a client you may see were found for the selected criteria.",
          "No replication pairs matched the selection."}},
    };
    for (const UserRunCase& c : cases) expectOnlyWhatUserSees(s_inst->home(), c);
}

TEST_F(BackupSummaryHidden, XmlStoragePolicyOfAHiddenPolicySaysSo) {
    // The XML document names the job's share in its options, which the case
    // table above would count as a hidden name: the attribute alone here.
    const std::string db = s_inst->home() + "/" + kManagementDb;
    runTaskAsUser(db, 771510, 3);
    const ProgramResult r = runHostJob(s_inst->home(), 771510, 771510, 7715);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<std::string> files = hostReportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;
    const std::string xml = testfiles::readFile(files[0]);
    EXPECT_NE(xml.find("storagePolicy=\"Hidden from this user\""), std::string::npos);
    // An empty policy is a subclient's that has none (the replication
    // subclients), never a hidden one.
    auto attribute = [](const std::string& tag, const std::string& name) {
        const size_t at = tag.find(" " + name + "=\"");
        if (at == std::string::npos) return std::string();
        const size_t from = at + name.size() + 3;
        return tag.substr(from, tag.find('"', from) - from);
    };
    int empty = 0;
    for (size_t at = xml.find("storagePolicy=\"\""); at != std::string::npos;
         at = xml.find("storagePolicy=\"\"", at + 1), ++empty) {
        const size_t open = xml.rfind('<', at);
        const std::string tag = xml.substr(open, xml.find('>', at) - open);
        EXPECT_EQ(scalarSqlite(db, "SELECT a.dataArchGrpId FROM APP_Application a JOIN APP_Client c ON c.id = a.clientId"
                                   " WHERE (c.name = '" + attribute(tag, "client") + "' OR c.displayName = '" +
                                   attribute(tag, "client") + "') AND a.subclientName = '" +
                                   attribute(tag, "subclient") + "'"),
                  "0")
            << tag;
    }
    EXPECT_GT(empty, 0) << "the replication subclients have no storage policy";
    for (const char* name : {"Server Plan", "Database Plan", "Laptop Plan", "File Archive"})
        EXPECT_EQ(xml.find(name), std::string::npos) << name;
}
