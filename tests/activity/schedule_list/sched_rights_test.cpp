// The schedule reports (schedule list, schedule intervals) run as jsmith
// (user 2), who owns a schedule of sqlprod01 whose storage policy,
// "Database Plan", she may not see: the schedule is listed with its
// client, its policy and copy left empty.
#include <gtest/gtest.h>

#include "DemoHostFixture.h"
#include "UserRuns.h"

namespace {

struct SchedRightsTag {
    static constexpr const char* kName = "rpt-sched-rights";
};
class SchedRights : public DemoHostFixture<SchedRightsTag> {};

}  // namespace

TEST_F(SchedRights, OwnSchedulesWithoutPoliciesTheUserMayNotSee) {
    const UserRunCase cases[] = {
        {77111, 7711, 2, {"Logs every hour", "sqlprod01"}},
        {77112, 7711, 2, {"Logs every hour", "sqlprod01"}},  // one file per section
        // jsmith's one task is disabled: it has no run in the period.
        {77103, 7710, 2, {"The report holds no data for the selected criteria."}},
        // mlee owns no schedule task: the page says that rows were left out
        // for her rights, after the no-data line (HTML and text).
        {77113,
         7711,
         3,
         {"The report holds no data for the selected criteria.",
          "Rows of entities you may not see are left out of this report."}},
        {77101, 7710, 3, {"Rows of entities you may not see are left out of this report."}},
        {77102, 7710, 3, {"Rows of entities you may not see are left out of this report."}},
    };
    for (const UserRunCase& c : cases) expectOnlyWhatUserSees(s_inst->home(), c);
}
