// The storage reports (storage policies, jobs in storage policy copies) run
// as restricted users of the demo: jsmith (user 2) may see the storage
// policy "Server Plan", the client sqlprod01, the library DiskLib01 and the
// media agent ma02; mlee (user 3) four clients and no policy.  A policy the
// user may see keeps its rows, but not the subclients of clients, nor the
// names of media agents, libraries and content-indexing servers, that the
// user may not see; a policy the user may not see is named nowhere, the
// report's criteria included.
#include <gtest/gtest.h>

#include "DemoHostFixture.h"
#include "UserRuns.h"

namespace {

struct StorageRightsTag {
    static constexpr const char* kName = "rpt-storage-rights";
};
class StorageRights : public DemoHostFixture<StorageRightsTag> {};

}  // namespace

TEST_F(StorageRights, RestrictedUsersSeeOnlyTheirPoliciesAndWhatTheyHold) {
    const UserRunCase cases[] = {
        // Every section, applications and media included (HTML), and one
        // file per section (text).
        {77501, 7750, 2, {"Server Plan", "Offsite Tape", "sqlprod01", "Media Agent 02", "DiskLib01", "ma02"}},
        {77502, 7750, 2, {"Server Plan", "sqlprod01", "SP1_Primary_Store", "TP0001L6"}},
        {77961, 7796, 2, {"Server Plan", "Offsite Tape"}},
        {77962, 7796, 2, {"Server Plan"}},
        // A task that selects one policy and one copy the user may not see.
        {77964, 7796, 3, {}},
    };
    for (const UserRunCase& c : cases) expectOnlyWhatUserSees(s_inst->home(), c);
}
