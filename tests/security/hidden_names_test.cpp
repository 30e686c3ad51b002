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
#include "HostRuns.h"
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
        // Media for recovery: library, policy and copy of a medium of hers.
        {77611, 7761, 3, {"File Server 01", "DISK_V01", "<font size=2>Hidden from this user</font>"}},
    };
    for (const UserRunCase& c : cases) expectOnlyWhatUserSees(s_inst->home(), c);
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
