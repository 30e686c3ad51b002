// The default number of backup streams with the platform's own lookups,
// which read the management database: a client's version, its NAS flags,
// an instance's cluster and cloud-apps types.
#include "LookupsFixture.h"

#include "../../report/base/utilities.h"

using namespace lookupstest;

TEST_F(DemoLookups, DefaultBackupStreamsFromTheDatabase) {
    struct Case {
        const char* what;
        int appType, clientId, instanceId;
        int expected;
    } const cases[] = {
        {"version 11 SP22 (web01)", 33, 6, 0, 0},
        {"release 11.1.0, no NAS flag (fileserver01)", 33, 3, 0, 4},
        {"a NAS client (web02)", 33, 7, 0, 0},
        {"a client that does not exist", 33, 999, 0, 4},
        {"cluster type 15 (MSSQLSERVER)", 64, 4, 2, 4},
        {"no cluster type (ORCL)", 64, 4, 3, 0},
        {"cloud-apps instance type 33 (ORCL)", 134, 4, 3, 0},
        {"no cloud-apps instance type (MSSQLSERVER)", 134, 4, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(getDefaultNumberofBackupStreams(c.appType, c.clientId, c.instanceId, nullptr), c.expected);
    }
}

TEST_F(OwnDemoLookups, AgentInfoLookupsAnswerAsThePlatformDoes) {
    exec("INSERT INTO APP_ClientProp (id, componentNameId, attrName, attrType, attrVal, created, modified) VALUES "
         "(1690, 3, 'Non NDMP Client', 0, '1', 1765000000, 0), "
         "(1691, 3, 'Version Info', 0, '10 SP3', 1765000000, 1);");  // not the current value
    dbconfig::resetThreadConnection();
    AgentInfoLookups lookups;
    std::string version;
    EXPECT_EQ(lookups.getVersionInfo(3, version, nullptr), 0);
    EXPECT_EQ(version, "11.1.0");  // the release's name
    bool flag = true;
    EXPECT_EQ(lookups.isNASClient(3, flag), 0);
    EXPECT_FALSE(flag);
    EXPECT_EQ(lookups.isNonNDMPClient(3, flag), 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(lookups.isNASClient(999, flag), DB_NO_DATA);
    int type = -7;
    EXPECT_EQ(lookups.getClusterType(5, type, nullptr), DB_NO_DATA);
    EXPECT_EQ(type, -7);  // left as it was
    EXPECT_EQ(getDefaultNumberofBackupStreams(33, 3, 0, nullptr), 0);  // non-NDMP

    // A table that cannot be read is a failure, never a "no".
    exec("ALTER TABLE APP_ClientProp RENAME TO APP_ClientProp_away;");
    dbconfig::resetThreadConnection();
    const int rc = lookups.isNASClient(3, flag);
    EXPECT_NE(rc, 0);
    EXPECT_NE(rc, DB_NO_DATA);
}
