// The data aging troubleshooting report run as restricted users of the
// demo: mlee (user 3) may see four clients and no storage policy; jsmith
// (user 2) the client sqlprod01 and the storage policy "Server Plan" with
// the library DiskLib01.  The simulation takes only the copies of the
// policies and the subclients of the clients the user may see, and the
// media tables leave out the names of the libraries the user may not see.
#include <gtest/gtest.h>

#include "DemoHostFixture.h"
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
