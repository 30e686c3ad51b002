// Clients, domains, agent types, installed packages, libraries, storage
// policies and copies against the demo database.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DBtable.h"
#include "DemoDatabaseFixture.h"
#include "EvRptMgrGet.h"
#include "rptConfigRecords.h"
#include "rptCriteriaLookups.h"

namespace {

class ClientRecords : public ::testing::Test {
protected:
    void SetUp() override { DemoDatabase::get(); }
};

TEST_F(ClientRecords, ClientByNameIsAnExactMatch) {
    // "_" and "%" in a name are characters, not patterns: laptop_01 does not
    // find laptopx01, ora%db does not find ora-prod-db.
    struct Case {
        const char* name;
        int rc;
        int id;
    } cases[] = {
        {"laptop_01", 0, 10},       {"laptopx01", 0, 11},
        {"ora%db", 0, 12},          {"ora-prod-db", 0, 13},
        {"laptop%", DB_NO_DATA, 0}, {"ora_prod_db", DB_NO_DATA, 0},
        {"%", DB_NO_DATA, 0},       {"x' OR '1'='1", DB_NO_DATA, 0},
    };
    for (const auto& c : cases) {
        int id = -1;
        EXPECT_EQ(rptcfg::getClientIdByName(c.name, id), c.rc) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
}

TEST_F(ClientRecords, ClientColumns) {
    std::string text;
    EXPECT_EQ(rptcfg::getClientDisplayName(3, text), 0);
    EXPECT_EQ(text, "File Server 01");
    EXPECT_EQ(rptcfg::getClientName(12, text), 0);
    EXPECT_EQ(text, "ora%db");
    EXPECT_EQ(rptcfg::getClientDisplayName(404, text), DB_NO_DATA);
    EXPECT_EQ(text, "");

    // A barred client gives its display name for the event that says so;
    // an id beyond 32 bits names no client, not the one of its low half.
    struct Barred {
        long long id;
        bool barred;
        const char* display;
    } barred[] = {{3, false, ""},    {14, true, "NAS 01"}, {16, true, "Lab Client 01"},
                  {404, false, ""},  {(1LL << 32) + 14, false, ""}, {(1LL << 32) + 16, false, ""}};
    for (const auto& c : barred) {
        bool value = !c.barred;
        std::string display;
        EXPECT_EQ(rptcfg::isClientBarredFromCopies(c.id, value, &display), 0) << c.id;
        EXPECT_EQ(value, c.barred) << c.id;
        EXPECT_EQ(display, c.display) << c.id;
    }

    bool ma = false;
    EXPECT_EQ(rptcfg::isMediaAgentInstalled(ma), 0);
    EXPECT_TRUE(ma);

    int tz = -1;
    EXPECT_EQ(rptcfg::getClientTimeZoneId(3, tz), 0);  // the current row, not the old one
    EXPECT_EQ(tz, 35);
    EXPECT_EQ(rptcfg::getClientTimeZoneId(5, tz), DB_NO_DATA);

    std::vector<std::string> values;
    EXPECT_EQ(rptcfg::getClientPropValues(2, "MongoDB Check Readiness", values), 0);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NE(values[0].find("not reachable"), std::string::npos);
    EXPECT_EQ(rptcfg::getClientPropValues(3, "MongoDB Check Readiness", values), 0);
    EXPECT_TRUE(values.empty());

    bool found = false;
    EXPECT_EQ(rptcfg::hasNetworkResourceEntry(6, found), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(rptcfg::hasNetworkResourceEntry(4, found), 0);
    EXPECT_FALSE(found);
}

TEST_F(ClientRecords, ExternalDomainTests) {
    // Domain 5 belongs to another management server (type 100); domain 3 is
    // a sub-domain of this one; domain 2 is this server's own.
    struct Case {
        const char* what;
        int (*test)(int, bool&);
        int id;
        bool external;
    } cases[] = {
        {"client of domain 5", rptcfg::isExternalHivecellByClientId, 15, true},
        {"client of domain 3", rptcfg::isExternalHivecellByClientId, 16, false},
        {"local client", rptcfg::isExternalHivecellByClientId, 3, false},
        {"domain 5", rptcfg::isExternalHivecellByHivecellId, 5, true},
        {"domain 3", rptcfg::isExternalHivecellByHivecellId, 3, false},
        {"domain 2", rptcfg::isExternalHivecellByHivecellId, 2, false},
        {"unknown domain", rptcfg::isExternalHivecellByHivecellId, 77, false},
        {"library of domain 5", rptcfg::isExternalHivecellByLibraryId, 4, true},
        {"local library", rptcfg::isExternalHivecellByLibraryId, 1, false},
        {"policy of domain 5", rptcfg::isExternalHivecellBySPId, 6, true},
        {"local policy", rptcfg::isExternalHivecellBySPId, 1, false},
        {"copy of domain 5", rptcfg::isExternalHivecellBySPCopyId, 8, true},
        {"copy of domain 3", rptcfg::isExternalHivecellBySPCopyId, 11, false},
        {"local copy", rptcfg::isExternalHivecellBySPCopyId, 1, false},
    };
    for (const auto& c : cases) {
        bool external = !c.external;
        EXPECT_EQ(c.test(c.id, external), 0) << c.what;
        EXPECT_EQ(external, c.external) << c.what;
    }
    std::string name;
    EXPECT_EQ(rptcfg::getHSName(name), 0);
    EXPECT_EQ(name, "mgmtsrv01");
}

TEST_F(ClientRecords, ClientGroups) {
    // The members of one group come from the report service's lookup.
    std::set<uint64_t> clients;
    std::vector<uint64_t> members;
    EXPECT_TRUE(getClientsListInClientGroup(3, members));
    clients.insert(members.begin(), members.end());
    EXPECT_TRUE(getClientsListInClientGroup(2, members));
    clients.insert(members.begin(), members.end());
    EXPECT_EQ(clients, (std::set<uint64_t>{4, 10, 11, 12, 13}));

    std::vector<int> list;
    EXPECT_EQ(rptcfg::getClientsInClientGroups({4, 5}, list), 0);
    EXPECT_EQ(std::set<int>(list.begin(), list.end()), (std::set<int>{8, 9, 15}));
    EXPECT_EQ(rptcfg::getClientsInClientGroups({}, list), 0);
    EXPECT_TRUE(list.empty());
    // A group id beyond 32 bits names no group, not the one of its low half.
    const std::vector<long long> wide{(1LL << 32) + 4};
    EXPECT_EQ(rptcfg::getClientsInClientGroups(wide, list), 0);
    EXPECT_TRUE(list.empty());
}

TEST_F(ClientRecords, AgentTypesAndPackages) {
    // (The names of agent types and their groups: the schedule reports'
    // genReportBase::getAppTypeList, in the lookups tests.)
    // The web servers the criteria name (all web servers): web02
    // uninstalled the package.
    std::vector<int> ids;
    EXPECT_EQ(rptcrit_db::webServerClients(ids, nullptr), 0);
    EXPECT_EQ(ids, (std::vector<int>{2, 6}));
    EXPECT_EQ(rptcfg::getOffBaselineClientList(ids), 0);
    EXPECT_EQ(ids, (std::vector<int>{2, 2, 4, 6, 6, 8, 9}));

}

TEST_F(ClientRecords, LibrariesPoliciesAndCopies) {
    std::string text;
    EXPECT_EQ(rptcfg::getLibraryAliasName(2, text), 0);
    EXPECT_EQ(text, "Disk Library 01");
    EXPECT_EQ(rptcfg::getPolicyName(3, text), 0);
    EXPECT_EQ(text, "Database Plan");
    EXPECT_EQ(rptcfg::getPolicyName(99, text), DB_NO_DATA);
    EXPECT_EQ(text, "");
    EXPECT_EQ(rptcfg::getCopyName(2, text), 0);
    EXPECT_EQ(text, "Offsite Tape");

    bool er = false;
    EXPECT_EQ(rptcfg::isERPolicy(4, er), 0);
    EXPECT_TRUE(er);
    EXPECT_EQ(rptcfg::isERPolicy(9, er), 0);
    EXPECT_FALSE(er);

    std::vector<int> ids;
    EXPECT_EQ(rptcfg::getHiddenPolicyIds(ids), 0);
    EXPECT_EQ(ids, (std::vector<int>{7}));
    EXPECT_EQ(rptcfg::getAGList(ids), 0);  // 5 has no default copy, 8 is of type 4
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 4, 6, 7, 9}));

    struct Silo {
        int copy;
        bool silo;
    } silos[] = {{4, true}, {7, true}, {1, false}};
    for (const auto& c : silos) {
        bool silo = !c.silo;
        EXPECT_EQ(rptcfg::isSiloCopy(c.copy, silo), 0) << c.copy;
        EXPECT_EQ(silo, c.silo) << c.copy;
    }

    std::vector<rptcfg::PolicyCopy> copies;
    EXPECT_EQ(rptcfg::getAGCListByAG(3, copies), 0);  // the snap copy (type 5) is left out
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].id, 5);
    EXPECT_EQ(copies[0].dedupeFlags, 1);
    EXPECT_EQ(rptcfg::getAGCListByAG(9, copies), 0);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[1].name, "Offsite Tape");
}

}  // namespace
