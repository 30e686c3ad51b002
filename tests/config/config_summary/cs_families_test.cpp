// The record families of the configuration summary's management-server
// section and of the user capability report: their constants and schemas,
// the cursor batches with their holes filled, and what the SQLite bodies
// answer over the demo database.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "Db/Cursor/distinctAppType.h"
#include "Db/Cursor/rptGetHSTimeZoneInfo.h"
#include "Db/Cursor/rptGetMAClientIDACountInfo.h"
#include "Db/Proc/RptGetCapabilities.h"
#include "Db/Proc/RptGetInterfacePairs.h"
#include "Db/Proc/rptGetFirewallInfo.h"
#include "Db/Tbl/UMDSUserGroup.h"
#include "Db/Tbl/UMUserGroup.h"
#include "Golden.h"
#include "SqliteExec.h"
#include "YVDBRowBase.h"

namespace {

YVDBFamilySchema* schemaOf(YVDBRecord& rec) { return dynamic_cast<YVDBFamilySchema*>(rec.getSchema()); }

}  // namespace

TEST(ConfigSummaryFamilies, ConstantsOfEachFamily) {
    cstest::installation();
    UMUserGroup memberships(nullptr);
    UMDSUserGroup directory(nullptr);
    RptGetMAClientIDACountInfo counts(nullptr);
    RptGetHSTimeZoneInfo zone(nullptr);
    DistinctAppType types(nullptr);
    RptGetFirewallInfo firewall(nullptr);
    RptGetInterfacePairs pairs(nullptr);
    RptGetCapabilities capabilities(nullptr);
    const struct {
        YVDBRecord* rec;
        const char* object;
        const char* label;
        int kind;
        const char* version;
        const char* table;  // the schema's table name
    } cases[] = {
        {&memberships, "UMUserGroup", "Table UMUserGroup", 1, "", "UMUserGroup"},
        {&directory, "UMDSUserGroup", "Table UMDSUserGroup", 1, "", "UMDSUserGroup"},
        {&counts, "rptGetMAClientIDACountInfo", "Cursor RptGetMAClientIDACountInfo", 3, "",
         "RptGetMAClientIDACountInfo"},
        {&zone, "rptGetHSTimeZoneInfo", "Cursor RptGetHSTimeZoneInfo", 3, "", "RptGetHSTimeZoneInfo"},
        {&types, "distinctAppType", "Cursor DistinctAppType", 3, "", "DistinctAppType"},
        {&firewall, "rptGetFirewallInfo", "Procedure RptGetFirewallInfo", 2, "00010001000600060000",
         "RptGetFirewallInfo"},
        {&pairs, "RptGetInterfacePairs", "Procedure RptGetInterfacePairs", 2, "00010001000200050000",
         "RptGetInterfacePairs"},
        {&capabilities, "RptGetCapabilities", "Procedure RptGetCapabilities", 2, "00010001000400050000",
         "RptGetCapabilities"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        EXPECT_STREQ(c.rec->getTableName(), c.object);
        EXPECT_EQ(c.rec->getLabel(), c.label);
        EXPECT_EQ(c.rec->getKind(), c.kind);
        EXPECT_STREQ(c.rec->getVersionTag(), c.version);
        YVDBFamilySchema* schema = schemaOf(*c.rec);
        ASSERT_NE(schema, nullptr);
        EXPECT_EQ(schema->getTableName(), c.table);
        EXPECT_EQ(schema->getHeaderType(), c.kind);
        if (c.kind != 1) {
            // Procedures and cursors: no key, no serial column, no foreign key.
            EXPECT_EQ(schema->getPrimaryWhere(), "");
            EXPECT_TRUE(schema->getPrimaryData().empty());
            EXPECT_TRUE(schema->getForeignKeyMap().empty());
            EXPECT_EQ(schema->getSerialColNum(), -1);
        }
    }
    EXPECT_EQ(memberships.getColumnList(), "userId, groupId, flag, umUserGroupId");
    EXPECT_EQ(memberships.getOrderBy(), "umUserGroupId");
    EXPECT_EQ(memberships.getRevision(), "1.8.48.5");
    EXPECT_EQ(directory.getRevision(), "1.4.48.5");
    EXPECT_EQ(capabilities.getColumnList(),
              "o_rowType, o_userOrGroupName, o_userOrGroupEnabled, o_entityType, o_entityName, o_roleOrPermission, "
              "o_member, o_memberEnabled, o_rowsPerUserOrUserGroup, o_rowsPerEntityType, o_rowsPerEntityName, "
              "o_rowsPerRolesOrPermissions");
    EXPECT_EQ(schemaOf(capabilities)->getStructDef(), "i|s511|s511|s511|s|s|s|s511|i|i|i|i|");
    EXPECT_EQ(schemaOf(firewall)->getStructDef(), "i|s511|i|i|i|i|i|i|i|i|s511|i|i|s511|s511|i|s|");
    EXPECT_EQ(schemaOf(pairs)->getStructDef(), "s511|s256|s511|s256|i|s511|s511|");

    // The membership tables: serial column and key umUserGroupId, the two
    // referenced tables (the directory table's second spelt "Umgroups").
    for (YVDBRecord* rec : {static_cast<YVDBRecord*>(&memberships), static_cast<YVDBRecord*>(&directory)}) {
        YVDBFamilySchema* schema = schemaOf(*rec);
        const std::string key = rec == &memberships ? "umUserGroupId" : "umdsUserGroupId";
        EXPECT_EQ(schema->getSerialColNum(), 3);
        EXPECT_EQ(schema->getPrimaryWhere(), key + " = ?");
        ASSERT_EQ(schema->getPrimaryData().size(), 1u);
        EXPECT_EQ(schema->getStructDef(), "i|i|i|i|");
        const YVDBForeignKeyMap keys = schema->getForeignKeyMap();
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_EQ(keys.at("UMUsers").at("userId"), "id");
        EXPECT_EQ(keys.at(rec == &memberships ? "UMGroups" : "Umgroups").at("groupId"), "id");
    }
    // A row with an unbounded text starts with it null.
    RptGetFirewallInfo_t row;
    EXPECT_EQ(row.extendedProp, nullptr);
    RptGetCapabilities_t capabilityRow;
    EXPECT_EQ(capabilityRow.o_entityName, nullptr);
    EXPECT_EQ(capabilityRow.o_member, nullptr);
}

// The three batches as the database receives them: byte for byte the
// stated text with the holes filled, no other "%", and twice the batch
// length with 12 per number hole reserved.
TEST(ConfigSummaryFamilies, BatchesWithTheirHolesFilled) {
    cstest::installation();
    RptGetMAClientIDACountInfo counts(nullptr);
    ASSERT_EQ(counts.setValues(2, 7), 0);
    RptGetHSTimeZoneInfo zone(nullptr);
    ASSERT_EQ(zone.setValues(), 0);
    DistinctAppType types(nullptr);
    ASSERT_EQ(types.setValues(1), 0);
    const struct {
        YVDBRecord* rec;
        const char* golden;
        size_t reserved;
    } cases[] = {
        {&counts, "batch_rptGetMAClientIDACountInfo.sql", 2 * (1733 + 24)},
        {&zone, "batch_rptGetHSTimeZoneInfo.sql", 2 * 285},
        {&types, "batch_distinctAppType.sql", 2 * (641 + 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        expectGoldenFile("config_summary", c.golden, c.rec->getArgumentText());
        EXPECT_EQ(c.rec->getArgumentText().find('%'), std::string::npos);
        EXPECT_EQ(c.rec->lastReservedSize(), c.reserved);
    }
}

TEST(ConfigSummaryFamilies, BodiesOverTheDemo) {
    cstest::installation();
    // Counts of the whole database, whatever domain and user are given.
    std::vector<int> first;
    for (int domain : {2, 5}) {
        RptGetMAClientIDACountInfo counts(nullptr);
        ASSERT_EQ(counts.setValues(domain, domain == 2 ? 1 : 3), 0);
        std::vector<int> got;
        ASSERT_EQ(yvdbrow::readOneRow(
                      counts, counts.getDataPtr(),
                      [&] {
                          const auto* r = counts.getDataPtr();
                          got = {r->maCount, r->clientCount, r->idaCount, r->subClientCount, r->updCachesCount};
                      }),
                  0);
        if (first.empty()) first = got;
        EXPECT_EQ(got, first);
    }
    // The media agents in use (ma01, ma02, ma03 and ma-props: not the
    // deleted one nor the remote domain's); every one of the 27 clients of
    // the client table; the 23 agents with subclients (each client's agent
    // of every subclient's type below 1000, the remote domain's branch-fs01
    // without one); 33 subclients; two update caches (a third is deleted).
    EXPECT_EQ(first, (std::vector<int>{4, 27, 23, 33, 2}));

    RptGetHSTimeZoneInfo zone(nullptr);
    ASSERT_EQ(zone.setValues(), 0);
    std::string zoneText;
    EXPECT_EQ(yvdbrow::readOneRow(zone, zone.getDataPtr(), [&] { zoneText = zone.getDataPtr()->timeZone; }), 0);
    EXPECT_EQ(zoneText, "Time Zone Name : (UTC) Coordinated Universal Time");

    // Firewall lines: the settings on the first, a line without a client,
    // an empty extended property.
    RptGetFirewallInfo firewall(nullptr);
    ASSERT_EQ(firewall.setValues(1), 0);
    std::vector<int> clients;
    int port = 0;
    bool emptyProperty = false;
    ASSERT_EQ(yvdbrow::forEachRow(firewall, firewall.getDataPtr(),
                                  [&] {
                                      const auto* r = firewall.getDataPtr();
                                      if (clients.empty()) port = r->tunnelconnectionPort;
                                      clients.push_back(r->clientId);
                                      emptyProperty = r->extendedProp == nullptr || r->extendedProp[0] == '\0';
                                  }),
              0);
    EXPECT_EQ(clients, (std::vector<int>{3, 15, -1}));
    EXPECT_EQ(port, 8403);
    EXPECT_TRUE(emptyProperty);

    // Interface pairs: a pair is the row of both its ends, shown where the
    // user may see either, an end he may not see left out of it (its name
    // and interface empty).  The administrator sees both pairs whole; mlee
    // fileserver01's without its media agent ma01 and sqlprod01's to ma02,
    // which she may see; CORP\duser (ma01, ma02 and sqlprod01) fileserver01's
    // without fileserver01; atorres (laptop_01 alone) neither.
    const struct {
        int user;
        std::vector<std::string> pairs;
    } pairCases[] = {
        {1, {"fileserver01/10.0.1.3 ma01/10.0.9.8", "sqlprod01/N/A ma02/10.0.9.9"}},
        {3, {"fileserver01/10.0.1.3 /", "sqlprod01/N/A ma02/10.0.9.9"}},
        {7, {"/ ma01/10.0.9.8", "sqlprod01/N/A ma02/10.0.9.9"}},
        {6, {}},
    };
    for (const auto& c : pairCases) {
        RptGetInterfacePairs pairs(nullptr);
        ASSERT_EQ(pairs.setValues(1, c.user), 0);
        std::vector<std::string> seen;
        ASSERT_EQ(yvdbrow::forEachRow(pairs, pairs.getDataPtr(),
                                      [&] {
                                          const auto* r = pairs.getDataPtr();
                                          seen.push_back(std::string(r->srcClient) + "/" + r->srcInterface + " " +
                                                         r->destClient + "/" + r->destInterface);
                                      }),
                  0);
        EXPECT_EQ(seen, c.pairs) << "user " << c.user;
    }
}

// An agent type all of whose subclients carry status bit 2 is listed only
// when deleted ones are included.
TEST(ConfigSummaryFamilies, DistinctAgentTypesWithAndWithoutDeleted) {
    const std::string typesWithLive = cstest::scalar(
        "SELECT group_concat(t) FROM (SELECT DISTINCT appTypeId t FROM APP_Application WHERE appTypeId < 1000 "
        "AND (subclientStatus & 2) <> 2 ORDER BY t)");
    const std::string allTypes = cstest::scalar(
        "SELECT group_concat(t) FROM (SELECT DISTINCT appTypeId t FROM APP_Application WHERE appTypeId < 1000 "
        "ORDER BY t)");
    for (int includeDeleted : {0, 1}) {
        DistinctAppType types(nullptr);
        ASSERT_EQ(types.setValues(includeDeleted), 0);
        std::string got;
        ASSERT_EQ(
            yvdbrow::forEachRow(types, types.getDataPtr(),
                                [&] { got += (got.empty() ? "" : ",") + std::to_string(types.getDataPtr()->appType); }),
            0);
        EXPECT_EQ(got, includeDeleted ? allTypes : typesWithLive);
    }
}

// The capability rows as the report relies on them: all group rows before
// the user rows, and on the first row of every run of a merged value the
// count equal to the run's length.
TEST(ConfigSummaryFamilies, CapabilityRowsComeInRuns) {
    cstest::installation();
    struct Row {
        int kind;
        std::string owner, type, names, roles;
        int perOwner, perType, perName, perRoles;
    };
    std::vector<Row> rows;
    cstest::storeSelection(1, 1);
    RptGetCapabilities rec(nullptr);
    ASSERT_EQ(rec.setValues(1), 0);
    ASSERT_EQ(yvdbrow::forEachRow(rec, rec.getDataPtr(),
                                  [&] {
                                      const auto* r = rec.getDataPtr();
                                      rows.push_back({r->o_rowType, r->o_userOrGroupName, r->o_entityType,
                                                      r->o_entityName ? r->o_entityName : "",
                                                      r->o_roleOrPermission ? r->o_roleOrPermission : "",
                                                      r->o_rowsPerUserOrUserGroup, r->o_rowsPerEntityType,
                                                      r->o_rowsPerEntityName, r->o_rowsPerRolesOrPermissions});
                                  }),
              0);
    ASSERT_GT(rows.size(), 10u);
    bool userSeen = false;
    for (const Row& r : rows) {
        if (r.kind != 1) userSeen = true;
        EXPECT_FALSE(userSeen && r.kind == 1) << r.owner;
    }
    // Run lengths, counted from the rows themselves.
    auto runLength = [&](size_t i, auto same) {
        size_t n = 1;
        while (i + n < rows.size() && same(rows[i], rows[i + n])) ++n;
        return static_cast<int>(n);
    };
    auto sameOwner = [](const Row& a, const Row& b) { return a.kind == b.kind && a.owner == b.owner; };
    auto sameType = [&](const Row& a, const Row& b) { return sameOwner(a, b) && a.type == b.type; };
    auto sameName = [&](const Row& a, const Row& b) { return sameType(a, b) && a.names == b.names; };
    auto sameRoles = [&](const Row& a, const Row& b) { return sameName(a, b) && a.roles == b.roles; };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].owner + " " + rows[i].type);
        if (i == 0 || !sameOwner(rows[i - 1], rows[i])) {
            EXPECT_EQ(rows[i].perOwner, runLength(i, sameOwner));
        }
        if (i == 0 || !sameType(rows[i - 1], rows[i])) {
            EXPECT_EQ(rows[i].perType, runLength(i, sameType));
        }
        if (i == 0 || !sameName(rows[i - 1], rows[i])) {
            EXPECT_EQ(rows[i].perName, runLength(i, sameName));
        }
        if (i == 0 || !sameRoles(rows[i - 1], rows[i])) {
            EXPECT_EQ(rows[i].perRoles, runLength(i, sameRoles));
        }
    }
    // The help desk group: a list of three clients and two roles.
    bool listed = false;
    for (const Row& r : rows)
        listed = listed || (r.owner == "Help Desk, First Line" && r.names == "mail01;sqlprod01;web01" &&
                            r.roles == "View;Restore" && r.perOwner == 2);
    EXPECT_TRUE(listed);
}

// The capability rows of a job follow its selection and its user: an
// association with a client, client group, media agent, library or storage
// policy outside either falls out (an owner left without any keeps its row
// without associations); "All" stays; a job without a stored selection has
// no rows.
TEST(ConfigSummaryFamilies, CapabilityRowsFollowTheJobsSelectionAndUser) {
    cstest::installation();
    // "owner: entity type: names" per row, of the owners asked for.
    const auto rowsOf = [](long long job, const std::vector<std::string>& owners) {
        std::vector<std::string> rows;
        RptGetCapabilities rec(nullptr);
        EXPECT_EQ(rec.setValues(static_cast<int>(job)), 0);
        EXPECT_EQ(yvdbrow::forEachRow(rec, rec.getDataPtr(),
                                      [&] {
                                          const auto* r = rec.getDataPtr();
                                          if (std::find(owners.begin(), owners.end(), r->o_userOrGroupName) ==
                                              owners.end())
                                              return;
                                          rows.push_back(std::string(r->o_userOrGroupName) + ": " + r->o_entityType +
                                                         ": " + (r->o_entityName ? r->o_entityName : ""));
                                      }),
                  0);
        return rows;
    };
    const std::vector<std::string> owners = {"Help Desk, First Line", "Disabled Group", "Laptop Users", "jsmith",
                                             "master"};
    const struct {
        const char* name;
        long long user;
        std::vector<std::pair<int, long long>> ids;
        std::vector<std::string> rows;
    } cases[] = {
        {"the administrator, nothing selected", 1, {},
         {"Disabled Group: Client: ora-prod-db", "Help Desk, First Line: Client: mail01;sqlprod01;web01",
          "Help Desk, First Line: Client Group: Servers", "Laptop Users: Storage Policy: Laptop Plan",
          "master: Client: All", "master: Media Agent: All", "jsmith: Deduplication Store: SP1_Primary_Store",
          "jsmith: Library: Disk Library 01", "jsmith: Storage Policy: Server Plan"}},
        // A group whose grants all fall out is not listed (as holding
        // nothing): the disabled group's and the laptop users'.
        {"two clients and a storage policy selected", 1, {{1, 4}, {1, 6}, {4, 9}},
         {"Help Desk, First Line: Client: sqlprod01;web01", "Help Desk, First Line: Client Group: Servers",
          "master: Client: All",
          "master: Media Agent: All", "jsmith: Deduplication Store: SP1_Primary_Store", "jsmith: Library: Disk Library 01",
          "jsmith: Storage Policy: Server Plan"}},
        // jsmith may see sqlprod01 (through Report Viewers), the media agent
        // ma02, Disk Library 01 and Server Plan.
        {"jsmith", 2, {},
         {"Help Desk, First Line: Client: sqlprod01", "Help Desk, First Line: Client Group: Servers",
          "master: Client: All",
          "master: Media Agent: All", "jsmith: Deduplication Store: SP1_Primary_Store", "jsmith: Library: Disk Library 01",
          "jsmith: Storage Policy: Server Plan"}},
    };
    long long job = 977991;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cstest::storeSelection(++job, c.user, c.ids);
        EXPECT_EQ(rowsOf(job, owners), c.rows);
    }
    execSqlite(cstest::databasePath(), "DELETE FROM RptJobSelection WHERE reportJobId = 977999;");
    RptGetCapabilities none(nullptr);
    ASSERT_EQ(none.setValues(977999), 0);
    int count = 0;
    EXPECT_EQ(none.getNextRow(none.getDataPtr(), &count), 100);
}

// The groups and users a job's user is shown: himself, the groups he
// belongs to, owners without any association, and owners with one on
// something he may see; a member he may not see is left out of a group's
// members and of their enabled count.  jsmith (2) sees sqlprod01, ma02,
// Server Plan and Disk Library 01; mlee (3) fileserver01, sqlprod01 and the
// laptops; atorres (6) laptop_01 and Laptop Plan.
TEST(ConfigSummaryFamilies, CapabilityOwnersAndMembersFollowTheUser) {
    cstest::installation();
    // "group name [members / enabled]" or "user name", once per owner.
    const auto ownersOf = [](long long job) {
        std::vector<std::string> owners;
        RptGetCapabilities rec(nullptr);
        EXPECT_EQ(rec.setValues(static_cast<int>(job)), 0);
        EXPECT_EQ(yvdbrow::forEachRow(rec, rec.getDataPtr(),
                                      [&] {
                                          const auto* r = rec.getDataPtr();
                                          const std::string owner =
                                              r->o_rowType == 1
                                                  ? std::string("group ") + r->o_userOrGroupName + " [" +
                                                        (r->o_member ? r->o_member : "") + " / " +
                                                        r->o_memberEnabled + "]"
                                                  : std::string("user ") + r->o_userOrGroupName;
                                          if (owners.empty() || owners.back() != owner) owners.push_back(owner);
                                      }),
                  0);
        return owners;
    };
    const struct {
        long long user;
        std::vector<std::string> owners;
    } cases[] = {
        // CORP\duser holds a right on the client group Data Movers, which
        // none of these users may see: he is another owner's.  jsmith sees
        // Disk Library 01, and so the groups with rights on it.
        {2,
         {"group Backup Admins [ / ]", "group Disk & <Cloud> Storage [ / ]", "group Help Desk, First Line [ / ]", "group Mail Digest [ / ]", "group Night Shift [CORP\\nightop / Yes]",
          "group Old Directory Group [ / ]", "group Report Viewers [jsmith / Yes]",
          "group Tenant Users [tenant.admin / Yes]", "group master [admin / Yes]",
          "user CORP\\nightop", "user OLDCORP\\olduser", "user admin", "user jsmith", "user tenant.admin"}},
        {3,
         {"group Help Desk, First Line [ / ]", "group Mail Digest [atorres;mlee / Yes]",
          "group Night Shift [CORP\\nightop;atorres / Yes]", "group Old Directory Group [ / ]",
          "group Report Viewers [mlee / Yes]", "group Tenant Users [tenant.admin / Yes]",
          "group master [admin / Yes]", "user CORP\\nightop", "user OLDCORP\\olduser",
          "user admin", "user atorres", "user mlee", "user tenant.admin"}},
        {6,
         {"group Laptop Users [atorres / Yes]", "group Mail Digest [atorres;mlee / Yes]",
          "group Night Shift [CORP\\nightop;atorres / Yes]", "group Old Directory Group [ / ]",
          "group Tenant Users [tenant.admin / Yes]", "group master [admin / Yes]",
          "user CORP\\nightop", "user OLDCORP\\olduser", "user admin", "user atorres", "user mlee",
          "user tenant.admin"}},
        // The disabled user 4 may see nothing: his own grant and his
        // group's fall out, so only owners without associations are named.
        {4,
         {"group Mail Digest [ / ]", "group Night Shift [CORP\\nightop / Yes]", "group Old Directory Group [ / ]",
          "group Tenant Users [tenant.admin / Yes]", "user CORP\\nightop",
          "user OLDCORP\\olduser", "user admin", "user tenant.admin"}},
        // An id of no user is shown nobody.
        {99, {}},
    };
    long long job = 977981;
    for (const auto& c : cases) {
        SCOPED_TRACE("user " + std::to_string(c.user));
        cstest::storeSelection(++job, c.user);
        EXPECT_EQ(ownersOf(job), c.owners);
    }
}

// Two records of these families read at once on one thread, each keeping
// its own rows.
TEST(ConfigSummaryFamilies, TwoRecordsReadAtOnce) {
    cstest::installation();
    cstest::storeSelection(1, 1);
    RptGetCapabilities capabilities(nullptr);
    ASSERT_EQ(capabilities.setValues(1), 0);
    RptGetFirewallInfo firewall(nullptr);
    ASSERT_EQ(firewall.setValues(1), 0);
    int capabilityCount = 0, firewallCount = 0;
    std::vector<int> kinds, clients;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(capabilities.getNextRow(capabilities.getDataPtr(), &capabilityCount), 0);
        kinds.push_back(capabilities.getDataPtr()->o_rowType);
        ASSERT_EQ(firewall.getNextRow(firewall.getDataPtr(), &firewallCount), 0);
        clients.push_back(firewall.getDataPtr()->clientId);
    }
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(clients, (std::vector<int>{3, 15, -1}));
    EXPECT_EQ(firewall.getNextRow(firewall.getDataPtr(), &firewallCount), 100);
    EXPECT_EQ(capabilities.getNextRow(capabilities.getDataPtr(), &capabilityCount), 0);
}
