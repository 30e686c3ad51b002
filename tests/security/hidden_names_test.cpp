// Names the report's user may not see, in a row the user may see: they read
// "Hidden from this user" in every format, never the name and never an
// empty cell that would read as "none".  atorres (user 6) may see the
// client laptop_01 and the policy Laptop Plan but no media agent and no
// library; mlee (user 3) may see four clients but no storage policy and no
// library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoHostFixture.h"
#include "DemoInstallation.h"
#include "HostRuns.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "UserRuns.h"

namespace {

struct HiddenNamesTag {
    static constexpr const char* kName = "rpt-hidden-names";
};
class HiddenNames : public DemoHostFixture<HiddenNamesTag> {};
// The tasks as stored (the administrator's), on an installation of their own.
struct NamesShownTag {
    static constexpr const char* kName = "rpt-names-shown";
};
class NamesShown : public DemoHostFixture<NamesShownTag> {};

}  // namespace

TEST_F(HiddenNames, ReadHiddenFromThisUserInRowsTheUserMaySee) {
    const UserRunCase cases[] = {
        // The restore media agent of Laptop Plan's silo (ma02).
        {77502, 7750, 6, {"Laptop Plan,Primary,GDSP Cloud,", "Silo Copy 7,2,On,Hidden from this user,/restore/silo,"}},
        // A copy's data path: its media agent and library.
        {77501, 7750, 6, {"<LI>Media Agent: Hidden from this user<LI>Library: Hidden from this user"}},
        // The same section inside the configuration summary.
        {77310, 7731, 6, {"<LI>Media Agent: Hidden from this user<LI>Library: Hidden from this user"}},
        // The media agent column of her backup jobs.
        {77151, 7715, 6, {"Laptop 01", "<font size=2>Hidden from this user</font>"}},
        // Status tracking: policy, copy and library of a subclient she may
        // see; the copy still says which it is, so the rows stay apart.
        {77142, 7714, 3, {"fileserver01,Windows File System,N/A,Daily Set,default,Hidden from this user,"
                          "Hidden from this user (primary copy),Hidden from this user,",
                          "fileserver01,Windows File System,N/A,Daily Set,default,Hidden from this user,"
                          "Hidden from this user (secondary copy 2),Hidden from this user,"}},
        {77141, 7714, 3, {"fileserver01", "<font size=2>Hidden from this user</font>"}},
        // Media for recovery: a medium of her subclient, its library, policy
        // and copy, none of which she may see (the medium by the media rule).
        {77611, 7761, 3, {"File Server 01", "<font size=2>Hidden from this user</font>"}},
    };
    for (const UserRunCase& c : cases) expectOnlyWhatUserSees(s_inst->home(), c);
}

namespace {

// The report files of the task run as `user` (owner, user and options' user;
// 1 the task as stored), all in one text; a failed test when the run fails.
std::string runAs(const std::string& home, long long task, int type, int user) {
    if (user != 1) runTaskAsUser(home + "/" + kManagementDb, task, user);
    const ProgramResult r = runHostJob(home, static_cast<unsigned long long>(task),
                                       static_cast<unsigned long long>(task), static_cast<unsigned long long>(type));
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    std::string all;
    for (const std::string& f : hostReportFiles(r.out)) all += testfiles::readFile(f) + "\n";
    EXPECT_FALSE(all.empty()) << r.out;
    return all;
}

}  // namespace

// Every part of a page names only what its reader may see: the rows, the
// job options and the criteria, and names of every kind (deduplication
// stores, storage policies, libraries), also where they are not the
// domain's entity table's names (the readiness rows' policies).  mlee may
// see no storage policy and no library.
TEST_F(HiddenNames, NoPartOfThePageNamesWhatTheUserMayNotSee) {
    struct Case {
        long long task;
        int type;
        std::vector<std::string> shows;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        // The capability report: jsmith's grant on the store of Server Plan.
        {77992, 7799, {"mlee,Yes,"}, {"SP1_Primary_Store", "Deduplication Store"}},
        // The options of job 3000301 name its storage policy, as its row.
        {77584, 7758, {"Storage policy name: Hidden from this user"}, {"Server Plan"}},
        {77951, 7795, {"Storage policy name: Hidden from this user"}, {"Server Plan"}},
        {77883, 7788, {"Storage policy name: Hidden from this user"}, {"Server Plan"}},
        // The criteria's libraries and storage policies (with a copy), where
        // the policies read "None selected".
        {77664, 7766, {"<LI>Libraries: Hidden from this user\n"}, {"Tape Library 01", "TapeLib01"}},
        {77964, 7796, {"<LI>Storage policies: Hidden from this user\n"}, {"Server Plan", "Offsite Tape"}},
        // Readiness: the data policies of her subclients' rows.
        {77911, 7791, {"fileserver01", "Hidden from this user"}, {"File Archive", "Database Plan"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("task " + std::to_string(c.task) + " as mlee");
        const std::string all = runAs(s_inst->home(), c.task, c.type, 3);
        for (const std::string& name : c.absent) EXPECT_EQ(all.find(name), std::string::npos) << name << "\nin:\n" << all;
        for (const std::string& shown : c.shows) EXPECT_NE(all.find(shown), std::string::npos) << shown << "\nin:\n" << all;
    }
}

// A selected client group is named by the one client-group rule: to mlee,
// who may see fileserver01 and sqlprod01 in it, the criteria read "Servers
// (client group)" as the rows' group column does; to atorres, who may see
// none of its clients, the criteria hide it and nothing names it.
TEST_F(HiddenNames, SelectedClientGroupByTheClientsTheUserMaySee) {
    for (const char* task : {"9977151", "9977152"})
        execSqlite(s_inst->path(kManagementDb),
                   std::string("INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, "
                               "deleted) SELECT ") +
                       task +
                       ", taskName, reportType, ownerId, userId, runMode, replace(xmlOptions, "
                       "'</commonOpt><jobSelectionOptions', '</commonOpt><entitySelection><clientGroupList "
                       "clientGroupId=\"1\"/></entitySelection><jobSelectionOptions'), deleted FROM TM_Task WHERE "
                       "taskId = 77151;");
    const UserRunCase cases[] = {
        {9977151, 7715, 3, {"<LI>Clients: Servers (client group)", "File Server 01"}},
        {9977152, 7715, 6, {"<LI>Clients: Hidden from this user"}},
    };
    for (const UserRunCase& c : cases) expectOnlyWhatUserSees(s_inst->home(), c);
}

// A software download's row of a machine without a client id names no
// client of the domain: the administrator reads it, a user who may not see
// the whole domain does not, in the administrative history (7724) and in
// the job history's update status (7795 as XML), though both show him the
// job by the client he may see (fileserver01).
TEST_F(HiddenNames, UpdateRowsWithoutAClientOnlyForTheWholeDomain) {
    execSqlite(s_inst->path(kManagementDb),
               "INSERT INTO JMMorvaneUpdateStatus (jobId, hiveCellId, clientId, clientName, status, category, ostype, "
               "discoverPhaseStatus, foreignHiveCellName, statusMessage, transferStatus) VALUES "
               "(33077241, 2, 0, 'gone-host-77241', 1, 1, 1, 0, '', '', 0), "
               "(3200004, 2, -1, 'gone-host-3200004', 1, 1, 1, 0, '', '', 0);");
    struct Case {
        long long task;
        int type;
        const char* job;
        const char* machine;
    };
    for (const Case& c : {Case{77241, 7724, "33077241", "gone-host-77241"},
                          Case{77958, 7795, "3200004", "gone-host-3200004"}}) {
        SCOPED_TRACE("task " + std::to_string(c.task));
        EXPECT_NE(runAs(s_inst->home(), c.task, c.type, 1).find(c.machine), std::string::npos) << "the administrator";
        const std::string mlee = runAs(s_inst->home(), c.task, c.type, 3);
        EXPECT_NE(mlee.find(c.job), std::string::npos) << mlee;
        EXPECT_NE(mlee.find("fileserver01"), std::string::npos) << mlee;
        EXPECT_EQ(mlee.find(c.machine), std::string::npos) << mlee;
    }
}

// The administrator sees every name: nothing reads hidden, the names are
// there.
TEST_F(NamesShown, NothingReadsHiddenForTheAdministrator) {
    struct Case {
        long long task;
        std::vector<std::string> shows;
    };
    const Case cases[] = {{77141, {"Server Plan", "Laptop Plan", "Primary"}},
                          {77611, {"Server Plan", "Primary", "DiskLib01", "TapeLib01"}}};
    for (const Case& c : cases) {
        const ProgramResult r = runHostJob(s_inst->home(), static_cast<unsigned long long>(c.task),
                                           static_cast<unsigned long long>(c.task),
                                           static_cast<unsigned long long>(c.task / 10));
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        const auto files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        const std::string page = testfiles::readFile(files[0]);
        EXPECT_EQ(page.find("Hidden from this user"), std::string::npos) << c.task;
        for (const auto& name : c.shows) EXPECT_NE(page.find(name), std::string::npos) << c.task << ": " << name;
    }
}
