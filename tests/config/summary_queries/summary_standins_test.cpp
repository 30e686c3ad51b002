// Platform stand-ins of the configuration summary over the demo database:
// the operating system of a client, the installed updates of a node, job
// priorities, the audit-trail retention and the domain capability check.

#include <gtest/gtest.h>

#include <string>

#include "CYVPatchesUpdateDBServer.h"
#include "DBtable.h"
#include "DemoInstallation.h"
#include "EvSecurityMgr.h"
#include "JMAppMgr.h"
#include "SqliteExec.h"
#include "YVSimDb.h"
#include "YvAuditTrail.h"
#include "report/config/summary_parts/summaryServerTexts.h"

namespace {

TempInstallation& demo() { return sharedDemoInstallation("rpt-summary-standins"); }

TEST(SummaryStandIns, OperatingSystemFromClientProperties) {
    demo();
    YVSimDb sim;
    std::string name = "x", version = "x", type = "x", platform = "x";
    ASSERT_EQ(sim.getOSInfoInClientProp(2, name, version, type, platform), 0);
    EXPECT_EQ(name, "Windows Server 2022 Datacenter");
    EXPECT_EQ(version, "10.0.20348");
    EXPECT_EQ(type, "");  // no such property: empty
    EXPECT_EQ(platform, "x64");
    // A client without the name property: 100, the texts left alone.
    std::string n2 = "keep", v2 = "keep", t2 = "keep", p2 = "keep";
    EXPECT_EQ(sim.getOSInfoInClientProp(3, n2, v2, t2, p2), DB_NO_DATA);
    EXPECT_EQ(n2 + v2 + t2 + p2, "keepkeepkeepkeep");
}

TEST(SummaryStandIns, InstalledUpdatesOfANode) {
    demo();
    struct Case {
        int client, kind;
        int rc;
        const char* text;
    } cases[] = {
        {2, 0, 0, "5.1, 5.2, 5.3"},  // the server, every package of its release
        {3, 107, 0, "5.2, 5.3"},     // only the agent type's packages, current release
        {3, 33, 0, ""},              // its file system package is on release 16 only
        {3, 0, 0, "5.1, 5.2, 5.3"},  // packages naming one update twice: each once, release 16 left out
        {4, 0, 0, ""},               // a package without an update text
        {5, 0, 0, ""},               // no package at all
        {999, 0, DB_NO_DATA, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client);
        CYVPatchesUpdateDBServer reader;
        std::string text = "before";
        EXPECT_EQ(reader.GetUpdateInfo(c.client, text, c.kind, false), c.rc);
        EXPECT_EQ(text, c.text);
    }
}

TEST(SummaryStandIns, JobPrioritiesAndRetention) {
    demo();
    JMAppMgr mgr;
    int priority = -1;
    EXPECT_EQ(mgr.getAppPriority(33, &priority), 1);
    EXPECT_EQ(priority, 5);
    priority = -1;
    EXPECT_EQ(mgr.getAppPriority(22, &priority), 0);  // none of its own
    EXPECT_EQ(priority, -1);
    EXPECT_EQ(mgr.lastError(), 0);
    EXPECT_EQ(mgr.getDefaultPriority(), 6);
    int days = -1;
    EXPECT_EQ(getAuditTrailRetention(1, days), 0);
    EXPECT_EQ(days, 365);
    days = -1;
    EXPECT_EQ(getAuditTrailRetention(2, days), DB_NO_DATA);
    EXPECT_EQ(days, -1);
}

TEST(SummaryStandIns, DomainCapabilityByTheRightsRule) {
    // jsmith holds capability 1 on the whole domain, mlee capability 25 on
    // domain 2 only, the disabled user capability 1 everywhere.
    const std::string source = demo().path(kManagementDb);
    TempInstallation inst("rpt-summary-standins-rights");
    installDatabaseCopy(inst, source);
    execSqlite(inst.path(kManagementDb),
               "INSERT INTO UMSecurityAssociations (id, userId, userGroupId, entityType, entityId, capabilities) "
               "VALUES (21101, 2, 0, 0, 0, 1), (21102, 3, 0, 0, 2, 16777216), (21103, 4, 0, 0, 0, 1);");
    struct Case {
        long user;
        int capability;
        long long entity;
        bool allowed;
    } cases[] = {
        {1, 1, 0, true},  // admin: master group with all associations
        {1, 25, 2, true},
        {2, 1, 0, true},    // a grant on the whole domain
        {2, 2, 0, false},   // another capability
        {3, 25, 2, true},   // a grant on this domain
        {3, 25, 5, false},  // not on another one
        {3, 1, 0, false},
        {4, 1, 0, false},   // a disabled user
        {99, 1, 0, false},  // no such user
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.user) + "/" + std::to_string(c.capability) + "/" + std::to_string(c.entity));
        EvVisibilityCheck check(0);
        EXPECT_EQ(check.hasEV(c.user, c.capability, c.entity), c.allowed);
        EXPECT_EQ(check.lastError(), 0);
    }
    EvVisibilityCheck check(0);
    EXPECT_FALSE(check.hasEV(1, 0, 0));
    EXPECT_EQ(check.lastError(), DB_ERR_INPUT);
    dbconfig::resetThreadConnection();
}

// Every global parameter of the report's table of names has a current row
// in the demo database.
TEST(SummaryStandIns, GlobalParameterNamesHaveDemoRows) {
    const std::string db = demo().path(kManagementDb);
    for (const summarytexts::GlobalParamName& n : summarytexts::globalParamNames()) {
        EXPECT_NE(scalarSqlite(db, std::string("SELECT value FROM QZGlobalParam WHERE modified = 0 AND name = ") +
                                       sqlText(n.name)),
                  "")
            << n.constant;
    }
}

// A question the database cannot answer denies (or gives the default) and
// keeps its code.
TEST(SummaryStandIns, DatabaseErrorsDenyAndKeepTheirCode) {
    const std::string source = demo().path(kManagementDb);
    TempInstallation inst("rpt-summary-standins-broken");
    installDatabaseCopy(inst, source);
    execSqlite(inst.path(kManagementDb),
               "DROP VIEW rpt_user_domain_caps; ALTER TABLE RptCsAppPriority RENAME TO gone1;"
               "ALTER TABLE RptCsRetention RENAME TO gone2; ALTER TABLE RptCsServicePack RENAME TO gone3;"
               "ALTER TABLE APP_ClientProp RENAME TO gone4;");
    EvVisibilityCheck check(0);
    EXPECT_FALSE(check.hasEV(1, 1, 0));
    EXPECT_NE(check.lastError(), 0);
    EXPECT_NE(check.lastError(), DB_NO_DATA);

    JMAppMgr mgr;
    int priority = -1;
    EXPECT_EQ(mgr.getAppPriority(33, &priority), 0);
    EXPECT_NE(mgr.lastError(), 0);
    EXPECT_EQ(mgr.getDefaultPriority(), 5);
    EXPECT_NE(mgr.lastError(), 0);

    int days = -1;
    const int rc = getAuditTrailRetention(1, days);
    EXPECT_NE(rc, 0);
    EXPECT_NE(rc, DB_NO_DATA);
    EXPECT_EQ(days, -1);

    CYVPatchesUpdateDBServer reader;
    std::string text = "before";
    const int urc = reader.GetUpdateInfo(2, text, 0, false);
    EXPECT_NE(urc, 0);
    EXPECT_NE(urc, DB_NO_DATA);
    EXPECT_EQ(text, "before");

    YVSimDb sim;
    std::string a, b, c, d;
    const int src = sim.getOSInfoInClientProp(2, a, b, c, d);
    EXPECT_NE(src, 0);
    EXPECT_NE(src, DB_NO_DATA);
    dbconfig::resetThreadConnection();
}

}  // namespace
