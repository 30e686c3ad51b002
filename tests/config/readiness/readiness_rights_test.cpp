// The readiness and library reports run as restricted users of the demo:
// jsmith (user 2) may see the client sqlprod01, the library DiskLib01 and
// the media agent ma02; mlee (user 3) four clients and the media agent ma02.
// A data path through a media agent the user may not see keeps its row,
// and the agent, its library, drive pool and the agent's interface read
// "Hidden from this user" (in HTML the master pool, absent, before the drive
// pool), while the client's interface, the path's end on her own client,
// is shown; the deduplication stores of a storage policy the user may not
// see read hidden with the policy; a replication set's destination the user
// may not see is not named; a disk library's mount path names no media agent
// the user may not see, and its cell says it is hidden, never empty or N/A;
// the library's job counts, which take in every client's jobs, say so.  The
// readiness words of a data path speak of its library and mount paths: where
// the library is hidden they are too.  A mount path's name counts among the
// hidden names of a library the user may not see.
#include <gtest/gtest.h>

#include "DemoHostFixture.h"
#include "UserRuns.h"

namespace {

struct ConfigRightsTag {
    static constexpr const char* kName = "rpt-config-rights";
};
class ConfigRights : public DemoHostFixture<ConfigRightsTag> {};

}  // namespace

TEST_F(ConfigRights, RestrictedUsersSeeOnlyTheirDataPathsAndLibraries) {
    const UserRunCase cases[] = {
        {77911, 7791, 2, {"sqlprod01", "ma02", "Disk Library 01", "/mnt/disk01/vol1"}},
        {77913,
         7791,
         3,
         {"fileserver01", "sqlprod01", "Finance set", "ma02",
          "default,Hidden from this user,Synchronous,Hidden from this user,On,Hidden from this user,Hidden from "
          "this user,N/A,"
          "Hidden from this user,Hidden from this user,10.0.1.3,Hidden from this user,",
          ",On,Hidden from this user,Hidden from this user,N/A,Hidden from this user,Hidden from this user,"
          "sqlprod01.corp.example.net,Hidden from this user,",
          // Her own media agent ma02, the library hidden: the readiness
          // words, which name the library's mount path, are hidden with it.
          ",Off,ma02,Hidden from this user,N/A,DrivePool(ma02),ma02.corp.example.net,fileserver01.corp.example.net,"
          "Hidden from this user,"}},
        {77917,  // HTML
         7791,
         3,
         {"<strong>Hidden from this user</strong></font></td>", "<strong>N/A/<BR>Hidden from this user</strong>",
          "<strong>Hidden from this user/<BR>10.0.1.3</strong>"}},
        {77912, 7791, 2, {"sqlprod01"}},  // one file per section
        // jsmith may see Disk Library 01 but not ma01, through which
        // sqlprod01's Database Plan writes: the library stays beside the
        // hidden media agent, drive pool and its interface.
        {77913,
         7791,
         2,
         {"db_b,Hidden from this user(*),Synchronous,Hidden from this user,On,Hidden from this user,Disk Library 01,"
          "N/A,Hidden from this user,Hidden from this user,sqlprod01.corp.example.net,Data path is ready.,"}},
        {77402,
         7740,
         2,
         {"DiskLib01", "/mnt/disk03/vol1", "N/A,Hidden from this user,20480,",
          "The job counts and sizes of a library take in every job written to it, those of clients you may not see "
          "as well."}},
        {77401, 7740, 3, {"Rows of entities you may not see are left out of this report."}},
    };
    for (const UserRunCase& c : cases) expectOnlyWhatUserSees(s_inst->home(), c);
}
