// The library and drive report run as mlee (user 3), given the tape
// library TapeLib01 besides her rights on four clients and the media agent
// ma02: the library, its drives and ma02 among their controllers are shown,
// the controllers she may not see (ma01, mgmtsrv01) are not named.
#include <gtest/gtest.h>

#include <algorithm>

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
    const std::string db = s_inst->home() + "/" + kManagementDb;
    // Tape1 holds TP0001L6, a medium of Server Plan, which mlee may not see
    // (as Tape0 holds TP0003L6, the tape its last job wrote); a drive shows
    // the medium it holds to whoever may see its library, as the drive list
    // gives it.
    execSqlite(db,
               "INSERT INTO UMSecurityAssociations (userId, userGroupId, entityType, entityId, capabilities) "
               "VALUES (3, 0, 4, 1, 1);"
               "UPDATE RptLbDriveState SET mediaId = 1 WHERE driveId = 2;");
    std::vector<std::string> hidden = namesHiddenFrom(db, 3);
    for (const char* held : {"TP0001L6", "TP0003L6"}) {
        ASSERT_NE(std::find(hidden.begin(), hidden.end(), held), hidden.end()) << held;
        hidden.erase(std::remove(hidden.begin(), hidden.end(), held), hidden.end());
    }
    const std::string server = scalarSqlite(db, "SELECT name FROM APP_Client WHERE id = 2");
    for (const long long task : {77401, 77402}) {
        SCOPED_TRACE(task);
        const std::string text = reportTextAsUser(s_inst->home(), task, 7740, 3);
        EXPECT_EQ(wholeWordsIn(withoutServerName(text, server), hidden), std::vector<std::string>{});
        for (const char* shown : {"TapeLib01", "ma02", "TP0001L6", "TP0003L6"})
            EXPECT_NE(text.find(shown), std::string::npos) << shown;
    }
}
