// The data aging troubleshooting report run as restricted users of the
// demo: mlee (user 3) may see four clients and no storage policy; jsmith
// (user 2) the client sqlprod01 and the storage policy "Server Plan" with
// the library DiskLib01.  The simulation takes only the copies of the
// policies and the subclients of the clients the user may see, and the
// media tables leave out the names of the libraries the user may not see.
// A user who sees no job gets the no-data page.
#include <gtest/gtest.h>

#include "DemoHostFixture.h"
#include "DemoInstallation.h"
#include "HostRuns.h"
#include "TestFiles.h"
#include "UserRuns.h"

namespace {

struct DataAgingRightsTag {
    static constexpr const char* kName = "rpt-data-aging-rights";
};
class DataAgingRights : public DemoHostFixture<DataAgingRightsTag> {};

}  // namespace

TEST_F(DataAgingRights, RestrictedUsersSeeOnlyTheirJobsAndMedia) {
    const UserRunCase cases[] = {
        {77391, 7739, 2, {"SQL Production 01", "Server Plan", "Offsite Tape", "DiskLib01"}},
        {77381, 7738, 2, {"SQL Production 01", "Server Plan"}},
        {77392, 7739, 2, {"SQL Production 01", "Server Plan"}},  // text, one file per section
        {77393, 7739, 3, {}},
    };
    for (const UserRunCase& c : cases) expectOnlyWhatUserSees(s_inst->home(), c);
}

TEST_F(DataAgingRights, MediaByTheMediaRule) {
    // jsmith may see Server Plan's jobs, not library 1 of its tapes: the
    // media tables and the jobs' media read hidden.
    const std::vector<std::string> tapes = {"TP0001L6", "TP0002L6", "TP0003L6"};
    for (const HiddenMediaCase& c : std::initializer_list<HiddenMediaCase>{
             {77391, 7739, 2, tapes},
             {77392, 7739, 2, tapes},  // text, one file per section
             {77381, 7738, 2, tapes},
         })
        expectMediaHiddenFromUser(s_inst->home(), c);
}

// A user who may see no storage policy (mlee) has no job to see: the page
// is the no-data line with its status (2; the job completes with 0 and the
// cause), not an empty media table and notes that read as a success.
TEST_F(DataAgingRights, NothingToSeeIsTheNoDataPage) {
    const std::string db = s_inst->home() + "/" + kManagementDb;
    runTaskAsUser(db, 77393, 3);
    const ProgramResult r = runHostJob(s_inst->home(), 77393, 77393, 7739);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Report status: 2 (no data"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(hostCauseLine(GEN_REP_NO_DATA)), std::string::npos) << r.out;
    const std::vector<std::string> files = hostReportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;
    const std::string html = testfiles::readFile(files[0]);
    EXPECT_NE(html.find("The report holds no data for the selected criteria."), std::string::npos) << html;
    EXPECT_EQ(html.find("Recyclable media"), std::string::npos) << html;
    EXPECT_EQ(html.find("Notes:"), std::string::npos) << html;
    EXPECT_NE(html.find("</HTML>"), std::string::npos) << html;  // the page is closed
}
