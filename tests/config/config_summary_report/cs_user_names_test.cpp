// The configuration summary run as restricted users of the demo names only
// the user groups and users its reader may see, in every section that names
// them: the users section (owners and group members), the agents' user
// groups, the alerts' creators and recipients and the compliance owners and
// creators.  A reader sees himself, his groups, an owner without any
// association and one with an association on something he may see; a named
// owner he may not see reads "Hidden from this user", a member or recipient
// he may not see is left out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DemoHostFixture.h"
#include "HostRuns.h"
#include "Sweep.h"
#include "TestFiles.h"
#include "UserRuns.h"

namespace {

struct UserNamesHostTag {
    static constexpr const char* kName = "rpt-config-summary-user-names";
};
class ConfigSummaryUserNames : public DemoHostFixture<UserNamesHostTag> {};

}  // namespace

TEST_F(ConfigSummaryUserNames, EachUserIsShownTheUsersAndGroupsHeMaySee) {
    const std::string db = s_inst->home() + "/" + kManagementDb;
    const struct {
        long long task;
        int user;
        std::vector<std::string> hidden;  // users and groups the user may not see, as the demo grants
        std::vector<std::string> shows;
    } cases[] = {
        // jsmith: sqlprod01, ma02, Server Plan, Disk Library 01.
        {77316, 2, {"Laptop Users", "Maria Lee", "mlee", "atorres"}, {"jsmith", "Report Viewers"}},
        // mlee: fileserver01, sqlprod01 and the laptops; "John Smith" owns
        // a compliance policy and created a tag.
        {77310, 3, {"Laptop Users", "John Smith", "jsmith", "disabled.user"}, {"Hidden from this user", "mlee"}},
        // atorres: laptop_01 and Laptop Plan (text).
        {77319, 6, {"John Smith", "jsmith", "disabled.user", "Report Viewers"}, {"Hidden from this user", "Laptop Users"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("task " + std::to_string(c.task) + " as user " + std::to_string(c.user));
        runTaskAsUser(db, c.task, c.user);
        const ProgramResult r = runHostJob(s_inst->home(), static_cast<unsigned long long>(c.task),
                                           static_cast<unsigned long long>(c.task), 7731);
        ASSERT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        const std::string output = testfiles::readFile(files[0]);
        // The demo's rights give the names looked for.
        const sweep::DomainNames names = sweep::domainNames(db, c.user);
        std::set<std::string> owners;
        for (const auto& n : names.hidden)
            if (n.second == "user" || n.second == "user group") owners.insert(n.first);
        for (const std::string& name : c.hidden) EXPECT_EQ(owners.count(name), 1u) << name;
        EXPECT_EQ(sweep::hiddenNamesIn(output, owners, names.visible), std::vector<std::string>{});
        for (const std::string& shown : c.shows) EXPECT_NE(output.find(shown), std::string::npos) << shown;
    }
}
