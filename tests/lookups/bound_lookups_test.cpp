// Record lookups by id bind the id: a lookup run for row after row compiles
// its statement once per connection, where a statement with the id in its
// text was compiled for every id.
#include "LookupsFixture.h"

#include <functional>
#include <vector>

#include "DBQueryCount.h"
#include "EvRptMgrGet.h"
#include "rptConfigRecords.h"
#include "rptRecipients.h"
#include "rptValueLookups.h"
#include "report/delivery/RecipientDirectory.h"

using lookupstest::DemoLookups;

TEST_F(DemoLookups, LookupsOfManyIdsCompileTheirStatementOnce) {
    genReportBase rpt(7713, 1);
    struct Lookup {
        const char* name;
        std::vector<long long> ids;  // the first warms the connection
        std::function<bool(long long)> found;
    };
    const std::vector<Lookup> lookups = {
        {"installed package",
         {2, 3, 6, 7, 10, 4},
         [&](long long client) {
             bool installed = false;
             return rpt.isPackageInstalled(static_cast<int>(client), 252, installed) == 0 && installed;
         }},
        {"recipient address",
         {1, 2, 3, 6, 8, 10},
         [&](long long user) {
             std::string address;
             return rpt.getEmailAddress(static_cast<int>(user), address, 0) && !address.empty();
         }},
        {"clients of a group",
         {1, 2, 3, 4, 5, 6},
         [](long long group) {
             std::vector<uint64_t> clients;
             return getClientsListInClientGroup(static_cast<int>(group), clients) && !clients.empty();
         }},
        {"time zone",
         {0, 4, 20, 35, 85, 95},
         [](long long zone) {
             std::string name;
             return rptvt_db::timeZoneRow(static_cast<int>(zone), false, name) == 0 && !name.empty();
         }},
        {"calendar",
         {1, 2, 3, 7, 9, 11},
         [](long long calendar) {
             std::string name;
             return rptvt_db::calendarById(static_cast<unsigned long long>(calendar), name) == 0;
         }},
        {"snapshot destinations",
         {3000501, 3000502, 3000541, 3000542, 3000543, 3000544},
         [&](long long job) {
             std::vector<std::string> texts;
             std::string error;
             return rpt.readSnapDestinations(static_cast<int>(job), 2, texts, error) == 0 && !texts.empty();
         }},
        {"user login",
         {1, 2, 3, 6, 8, 10},
         [](long long user) { return !rptrcpt::loginNameByUserId(static_cast<int>(user)).empty(); }},
        {"directory user",
         {1, 2, 3, 6, 8, 10},
         [](long long user) {
             RcpUserRow row;
             std::string error;
             return databaseRecipientDirectory().userById(static_cast<uint32_t>(user), row, error) ==
                    RecipientDirectory::ROW;
         }},
        {"members of a user group",
         {1, 2, 3, 4, 5, 6},
         [](long long group) {
             std::vector<RcpUserRow> rows;
             std::string error;
             return databaseRecipientDirectory().usersOfGroup(static_cast<uint32_t>(group), rows, error) ==
                        RecipientDirectory::ROW &&
                    !rows.empty();
         }},
        {"client of another domain",
         {2, 3, 6, 7, 10, 4},
         [](long long client) {
             bool external = true;
             return rptcfg::isExternalHivecellByClientId(static_cast<int>(client), external) == 0 && !external;
         }},
        {"client name",
         {2, 3, 6, 7, 10, 4},
         [](long long client) {
             std::string name;
             return rptcfg::getClientName(static_cast<int>(client), name) == 0 && !name.empty();
         }},
        {"storage policy copy",
         {1, 2, 3, 4, 5, 6},
         [](long long copy) {
             rptcfg::PolicyCopy row;
             return rptcfg::getCopy(static_cast<int>(copy), row) == 0;
         }},
    };
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.name);
        EXPECT_TRUE(lookup.found(lookup.ids.front()));
        const dbconfig::StatementCounts before = dbconfig::threadStatementCounts();
        int found = 0;
        for (long long id : lookup.ids) found += lookup.found(id) ? 1 : 0;
        const dbconfig::StatementCounts after = dbconfig::threadStatementCounts();
        EXPECT_GE(found, 3);
        EXPECT_GE(after.run - before.run, lookup.ids.size());
        EXPECT_EQ(after.compiled - before.compiled, 0u);
    }
    EXPECT_FALSE(rpt.hasLookupError());
}
