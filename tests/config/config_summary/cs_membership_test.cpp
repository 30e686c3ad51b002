// The master-group membership test of the management server's general
// information: only a fetched row grants; a database error in either query
// denies, is logged and is a lookup error of the report (status 3).
#include <gtest/gtest.h>

#include <string>

#include "CsTestSupport.h"
#include "DBtable.h"
#include "DemoInstallation.h"
#include "LogCapture.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

TEST(ConfigSummaryMembership, OnlyAFetchedRowGrants) {
    const std::string demo = cstest::databasePath();
    const struct {
        const char* name;
        long userId;
        const char* change;  // on a private copy of the demo database
        bool member;
        rptLookupOutcome outcome;
        const char* logged;
    } cases[] = {
        {"a user of group 1", 1, "", true, RPT_LOOKUP_FOUND, nullptr},
        // User 9 through the directory group "CORP\Backup Admins", mapped to group 1.
        {"a directory user mapped to group 1", 9,
         "INSERT INTO UMDSUserGroup (userId, groupId, flag, umdsUserGroupId) VALUES (9, 1, 0, 901);", true,
         RPT_LOOKUP_FOUND, nullptr},
        {"another user", 3, "", false, RPT_LOOKUP_NO_ROW, nullptr},
        {"an error in the first query", 1, "ALTER TABLE UMUserGroup RENAME TO UMUserGroup_gone;", false,
         RPT_LOOKUP_DB_ERROR, "Could not read the user groups of user [1]"},
        {"an error in the second query", 3, "ALTER TABLE UMDSUserGroup RENAME TO UMDSUserGroup_gone;", false,
         RPT_LOOKUP_DB_ERROR, "Could not read the directory groups of user [3]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempInstallation inst("rpt-cs-membership");
        installDatabaseCopy(inst, demo);
        if (*c.change) execSqlite(inst.path(kManagementDb), c.change);
        LogCapture logs;
        genReportsStorageAssociation report(7731001);
        report.setUserId(c.userId);
        rptLookupOutcome outcome = RPT_LOOKUP_FOUND;
        EXPECT_EQ(report.isUserInMasterGroup(&outcome), c.member);
        EXPECT_EQ(outcome, c.outcome);
        // A failed question is the report's lookup error: the driver ends
        // the report with 3.
        EXPECT_EQ(report.hasDatabaseError(), c.logged != nullptr);
        if (c.logged) {
            EXPECT_TRUE(logs.contains(c.logged)) << logs.all();
        }
        // The next case (and test) opens its own database.
        dbconfig::resetThreadConnection();
    }
}
