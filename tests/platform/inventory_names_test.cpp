// The platform's entity names, enumeration names and locale times that the
// reference-copy sections of the backup job summary show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "ApplicationId.h"
#include "CNMessageBase.h"
#include "DemoInstallation.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "YVClient.h"
#include "YvTime.h"

namespace {

// What the three getters give for one application id: the result of each
// and, on success, the name.
struct Resolved {
    // 0 means found and 100 means no such entry; the tests below treat a value that is neither as
    // a database error.
    int clientRc, backupSetRc, subclientRc;
    std::string client, backupSet, subclient;
};

// The objects and strings start with marker values (-7, "unchanged"), so a getter that fails but
// still writes its output shows up in the comparison.
Resolved resolve(int type, long long id) {
    ApplicationId app(type, id);
    Resolved r;
    YVClient client(-7);
    YVBackupSet backupSet(-7, "unchanged");
    YVSubclient subclient(-7, "unchanged");
    r.clientRc = app.getClient(client);
    r.client = "unchanged";
    if (r.clientRc == 0) {
        // Getting the client and reading its display name are separate steps, and the second can
        // fail after the first succeeded. The placeholder records that case, because clientRc
        // stays 0.
        if (client.getDisplayName(r.client) != 0) r.client = "<no display name>";
    } else {
        // A failed getClient must leave the caller's object alone, so the id is still the -7 set
        // above.
        EXPECT_EQ(client.clientId(), -7) << id;
    }
    r.backupSetRc = app.getBackupSet(backupSet);
    r.backupSet = backupSet.getName();
    r.subclientRc = app.getSubclient(subclient);
    r.subclient = subclient.getName();
    return r;
}

TEST(ApplicationIds, SubclientsResolveToTheirClientBackupSetAndNameAndUnknownIdsToNone) {
    sharedDemoInstallation("rpt-inventory");
    struct Case {
        int type;
        long long id;
        // Filled in declaration order: the three result codes, then client, backup set and
        // subclient name.
        Resolved want;
    } cases[] = {
        {2, 4, {0, 0, 0, "File Server 01", "Daily Set", "Projects"}},
        {2, 7, {0, 0, 0, "Mail 01", "defaultBackupSet", "User Mailboxes"}},
        // No such subclient, and a type other than a subclient's.
        {2, 999999, {100, 100, 100, "unchanged", "unchanged", "unchanged"}},
        {3, 4, {100, 100, 100, "unchanged", "unchanged", "unchanged"}},
    };
    for (const auto& c : cases) {
        const Resolved got = resolve(c.type, c.id);
        EXPECT_EQ(got.clientRc, c.want.clientRc) << c.id;
        EXPECT_EQ(got.backupSetRc, c.want.backupSetRc) << c.id;
        EXPECT_EQ(got.subclientRc, c.want.subclientRc) << c.id;
        EXPECT_EQ(got.client, c.want.client) << c.id;
        EXPECT_EQ(got.backupSet, c.want.backupSet) << c.id;
        EXPECT_EQ(got.subclient, c.want.subclient) << c.id;
    }
    std::string name = "unchanged";
    // An unknown id can be put into a client object without complaint; only the name lookup
    // reports 100, and it leaves the string as it was.
    EXPECT_EQ(YVClient(999999).getDisplayName(name), 100);
    EXPECT_EQ(name, "unchanged");
}

TEST(ApplicationIds, DatabaseErrorsAreNeitherANameNorNone) {
    // The tables are dropped in a copy inside a separate installation, since the shared demo
    // database also serves the test above.
    const std::string demo = sharedDemoInstallation("rpt-inventory").path(kManagementDb);
    TempInstallation inst("rpt-inventory-broken");
    installDatabaseCopy(inst, demo);
    // APP_Application stays for now, so the first resolve fails partway: getClient and
    // getSubclient return 0, while the backup set and the display name fail.
    execSqlite(inst.path(kManagementDb), "DROP TABLE APP_BackupSetName; DROP TABLE APP_Client;");
    // The subclient row reads; its backup set and client name do not.
    const Resolved got = resolve(2, 4);
    EXPECT_EQ(got.clientRc, 0);
    EXPECT_EQ(got.client, "<no display name>");
    EXPECT_EQ(got.subclientRc, 0);
    EXPECT_EQ(got.subclient, "Projects");
    EXPECT_NE(got.backupSetRc, 0);
    EXPECT_NE(got.backupSetRc, 100);
    EXPECT_EQ(got.backupSet, "unchanged");
    std::string name = "unchanged";
    // Asked directly because resolve() replaces a failed name lookup with its placeholder and
    // loses the code.
    const int rc = YVClient(3).getDisplayName(name);
    EXPECT_TRUE(rc != 0 && rc != 100) << rc;
    EXPECT_EQ(name, "unchanged");
    // With this table gone too, getClient and getSubclient fail as well, both with the same code.
    execSqlite(inst.path(kManagementDb), "DROP TABLE APP_Application;");
    const Resolved none = resolve(2, 4);
    EXPECT_TRUE(none.clientRc != 0 && none.clientRc != 100) << none.clientRc;
    EXPECT_EQ(none.subclientRc, none.clientRc);
    EXPECT_EQ(none.subclient, "unchanged");
}

// Group, name and value must all match, otherwise the result is an empty string. Names are not
// unique: 3 and 8 both give "Skipped", so a name cannot be mapped back to one value.
TEST(EnumNames, ReferenceCopyStatusesHaveTheirNamesAndNothingElseHasOne) {
    const struct {
        int group;
        const char* name;
        long long value;
        const char* want;
    } cases[] = {
        {21, "RefCopyStatusFlags", 0, "None"},
        {21, "RefCopyStatusFlags", 1, "Processing"},
        {21, "RefCopyStatusFlags", 2, "Failed"},
        {21, "RefCopyStatusFlags", 3, "Skipped"},
        {21, "RefCopyStatusFlags", 4, "Success"},
        {21, "RefCopyStatusFlags", 5, "Completed with warning"},
        {21, "RefCopyStatusFlags", 6, "Completed with errors"},
        {21, "RefCopyStatusFlags", 7, "Nothing matched"},
        {21, "RefCopyStatusFlags", 8, "Skipped"},
        {21, "RefCopyStatusFlags", 9, "Suspended"},
        {21, "RefCopyStatusFlags", 10, ""},
        {21, "RefCopyStatusFlags", -1, ""},
        {20, "RefCopyStatusFlags", 2, ""},
        {21, "NoSuchEnumeration", 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CNMessageBase::getEnumString(c.group, c.name, c.value), c.want) << c.group << c.name << c.value;
}

// Expected texts are local times, so the zone is fixed for each test. TZ belongs to the whole
// process, and tzset() makes the C library take up the change.
class LocaleTimes : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
    }
    // Without this, later tests in the same process would run on Berlin time.
    void TearDown() override {
        ::unsetenv("TZ");
        ::tzset();
    }
};

TEST_F(LocaleTimes, LocalTimeInTheLocalesPattern) {
    // 14:05:09 UTC plus one hour. The summer value is 22:30 UTC on 3 July plus two hours, so it
    // also crosses midnight into the next day.
    const long long winter = 1706709909;  // 2024-01-31 15:05:09 CET
    const long long summer = 1720045800;  // 2024-07-04 00:30:00 CEST
    const long long noon = 1703415600;    // 2023-12-24 12:00:00 CET
    // Locales 0 and 9999 give the same text as 1033. The summer and noon rows check the
    // twelve-hour clock, where hour 0 becomes 12 AM and hour 12 stays 12 PM, and whether the hour
    // gets a leading zero (0:30 for 3082, 00:30 for 1043).
    const struct {
        long long time;
        long lcid;
        const char* want;
    } cases[] = {
        {winter, 1033, "1/31/2024 3:05:09 PM"}, {winter, 0, "1/31/2024 3:05:09 PM"},
        {winter, 9999, "1/31/2024 3:05:09 PM"}, {winter, 2057, "31/01/2024 15:05:09"},
        {winter, 1031, "31.01.2024 15:05:09"},  {winter, 1041, "2024/01/31 15:05:09"},
        {winter, 2052, "2024/1/31 15:05:09"},   {summer, 1033, "7/4/2024 12:30:00 AM"},
        {summer, 3082, "04/07/2024 0:30:00"},   {summer, 1043, "4-7-2024 00:30:00"},
        {noon, 1033, "12/24/2023 12:00:00 PM"},
    };
    for (const auto& c : cases) {
        char buffer[YVTIME_BUFFER_SIZE];
        // The result is the caller's own buffer, so the call can be used directly as an argument.
        EXPECT_EQ(YvTime(c.time, buffer, c.lcid), buffer);
        EXPECT_STREQ(buffer, c.want) << c.time << " " << c.lcid;
        EXPECT_EQ(YvTimeText(c.time, c.lcid), c.want);
    }
}

}  // namespace
