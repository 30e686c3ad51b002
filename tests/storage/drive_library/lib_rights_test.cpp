// The library and drive report run as mlee (user 3), given the tape
// library TapeLib01 besides her rights on four clients and the media agent
// ma02: the library, its drives and ma02 among their controllers are shown,
// the controllers she may not see (ma01, mgmtsrv01) are not named.
#include <gtest/gtest.h>

#include "DemoHostFixture.h"
#include "SqliteExec.h"
#include "UserRuns.h"

namespace {

struct LibRightsTag {
    static constexpr const char* kName = "rpt-lib-rights";
};
class LibRights : public DemoHostFixture<LibRightsTag> {};

}  // namespace

TEST_F(LibRights, ControllersTheUserMayNotSeeAreNotNamed) {
    execSqlite(s_inst->home() + "/" + kManagementDb,
               "INSERT INTO UMSecurityAssociations (userId, userGroupId, entityType, entityId, capabilities) "
               "VALUES (3, 0, 4, 1, 1);");
    expectOnlyWhatUserSees(s_inst->home(), {77401, 7740, 3, {"TapeLib01", "ma02"}});
    expectOnlyWhatUserSees(s_inst->home(), {77402, 7740, 3, {"TapeLib01", "ma02"}});
}
