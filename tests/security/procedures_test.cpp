// The procedures of end-user security and the client owners report on the
// demo database: the permission sort, storing and reading a job's options,
// and the clients of a job with their owners.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "Db/Proc/RptGetClientIDs4User.h"
#include "Db/Proc/RptGetXMLJobOptions.h"
#include "Db/Proc/RptSetXMLJobOptions.h"
#include "Db/Proc/RptgetClientNameList.h"
#include "Db/Proc/sec_sortUsersOrGroupsByPermissions.h"
#include "SecurityTestSupport.h"
#include "rptOptionFields.h"
#include "rptSecurityGroups.h"

namespace {

// The request the report manager sends: the common options with the given
// recipient lists.
std::string request(const std::vector<int>& users, const std::vector<int>& groups,
                    const std::vector<int>& externalUsers = {}, const std::vector<int>& externalGroups = {}) {
    CNMessageBase common(12, 53);
    for (int u : users) common.addObject(RptCommon::EmailUsers)->setInt64(RptUser::userId, u);
    for (int u : externalUsers) common.addObject(RptCommon::EmailExternalUsers)->setInt64(RptUser::userId, u);
    for (int g : groups) common.addObject(RptCommon::EmailUserGroups)->setInt64(RptUserGroup::userGroupId, g);
    for (int g : externalGroups)
        common.addObject(RptCommon::EmailExternalUserGroups)->setInt64(RptUserGroup::userGroupId, g);
    std::string xml;
    EXPECT_EQ(common.serialize(xml), 0);
    return xml;
}

struct SortResult {
    int rc = -1;
    bool isNull = true;
    // One text per entry: "u6>6 g2>2" = user 6 runs as 6, group 2 runs as 2.
    std::vector<std::string> entries;
};

SortResult sortRecipients(const std::string& requestXml) {
    sectest::installation();
    SortResult out;
    Sec_sortUsersOrGroupsByPermissions rec(nullptr);
    out.rc = rec.setValues(requestXml.c_str());
    if (out.rc == 0) out.rc = rec.getOneRow(rec.getDataPtr(), false, -1, 0);
    // A NULL result reads as an empty text.
    if (out.rc != 0 || !rec.getDataPtr()->display_result || !*rec.getDataPtr()->display_result) return out;
    out.isNull = false;
    std::vector<CNMessageBase> entries;
    EXPECT_TRUE(rptsec::readEntries(rec.getDataPtr()->display_result, entries)) << rec.getDataPtr()->display_result;
    for (const CNMessageBase& e : entries) {
        std::string text;
        for (const CNMessageBase& m : e.getList(rptsec::Field::members)) {
            if (!text.empty()) text += " ";
            text += (m.getInt64(rptsec::Field::kind) == rptsec::kKindUser ? "u" : "g") +
                    std::to_string(m.getInt64(rptsec::Field::memberId)) + ">" +
                    std::to_string(m.getInt64(rptsec::Field::runAsUserId));
        }
        out.entries.push_back(text);
    }
    return out;
}

TEST(PermissionSort, MembersWhoSeeTheSameClientsShareOneEntry) {
    struct Case {
        const char* what;
        std::vector<int> users, groups, externalUsers, externalGroups;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // atorres sees laptop_01; admin and the master group see everything;
        // Report Viewers run as jsmith, its least privileged member (the SQL
        // server only; mlee sees more).
        {"the demo task with its owner", {6, 1}, {1, 2}, {}, {}, {"u6>6", "u1>1 g1>1", "g2>2"}},
        {"order of first appearance", {}, {2, 1}, {6}, {}, {"u6>6", "g2>2", "g1>1"}},
        {"a user listed twice counts once", {3, 3}, {}, {}, {}, {"u3>3"}},
        {"disabled user, disabled and deleted groups are left out", {4, 2}, {4, 5}, {}, {}, {"u2>2"}},
        {"a group of a disabled directory provider and its user are left out", {9}, {7}, {}, {}, {}},
        {"a group without an enabled member is left out", {}, {6, 3}, {}, {}, {"g6>8", "g3>6"}},
        {"external groups sort like groups", {}, {}, {}, {2, 1}, {"g2>2", "g1>1"}},
        // CORP\duser also holds the client group Data Movers (ma01, ma02),
        // which hidden.svc does not see: they are entries of their own.
        {"a directory user with a client group of his own", {7, 5}, {}, {}, {}, {"u7>7", "u5>5"}},
        {"nobody", {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SortResult r = sortRecipients(request(c.users, c.groups, c.externalUsers, c.externalGroups));
        ASSERT_EQ(r.rc, 0) << c.what;
        ASSERT_FALSE(r.isNull) << c.what;
        EXPECT_EQ(r.entries, c.expected) << c.what;
    }
}

// The sets the sort compares: a directory user sees what the group mapped
// from his directory group sees (Report Viewers, as its direct member
// hidden.svc does), and the clients of his own client group besides.
TEST(PermissionSort, ADirectoryUserSeesThroughItsMappedGroup) {
    sectest::installation();
    const auto clientsOf = [](int user) {
        RptGetClientIDs4User rec(nullptr);
        std::set<int> ids;
        int rc = rec.setValues(user);
        if (rc == 0) rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { ids.insert(rec.getDataPtr()->clientId); });
        EXPECT_EQ(rc, 0) << user;
        return ids;
    };
    // 4: the SQL server, Report Viewers' client; 8 and 9: ma01 and ma02.
    EXPECT_EQ(clientsOf(5), (std::set<int>{4}));
    EXPECT_EQ(clientsOf(7), (std::set<int>{4, 8, 9}));
}

TEST(PermissionSort, ARequestThatIsNotAMessageIsNotAnswered) {
    for (const std::string& bad : {std::string("not xml"), std::string("<unknown/>"), std::string()}) {
        SortResult r = sortRecipients(bad);
        EXPECT_TRUE(r.rc != 0 || r.isNull) << bad;
    }
}

TEST(JobOptionsStore, TheTextComesBackByteForByteAndIsNeverSpliced) {
    sectest::installation();
    const std::string texts[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption/>",
        "it's'); DELETE FROM TM_Task; --",
        "line\nbreak \xC3\xA9 tab\t end ",
    };
    for (const std::string& text : texts) {
        RptSetXMLJobOptions set(nullptr);
        ASSERT_EQ(set.setValues(9150, text.c_str(), 1), 0);
        ASSERT_EQ(set.getOneRow(set.getDataPtr(), true, -1, 0), 0) << set.getErrorStr(0);

        RptGetXMLJobOptions get(nullptr);
        ASSERT_EQ(get.setValues(9150LL, 2LL), 0);
        ASSERT_EQ(get.getOneRow(get.getDataPtr(), false, -1, 0), 0);
        ASSERT_NE(get.getDataPtr()->xmlValue, nullptr);
        EXPECT_EQ(std::string(get.getDataPtr()->xmlValue), text);
    }
    EXPECT_NE(sectest::scalar("SELECT count(*) FROM TM_Task"), "0");
    sectest::exec("DELETE FROM TM_JobOptionsXML WHERE jobId = 9150");
}

struct OwnerRow {
    int clientId;
    std::string client, owner, emails;
    bool operator==(const OwnerRow& o) const {
        return clientId == o.clientId && client == o.client && owner == o.owner && emails == o.emails;
    }
};
std::ostream& operator<<(std::ostream& os, const OwnerRow& r) {
    return os << r.clientId << "/" << r.client << "/" << r.owner << "/" << r.emails;
}

std::vector<OwnerRow> ownerRows(int jobId, int* code = nullptr) {
    sectest::installation();
    std::vector<OwnerRow> rows;
    RptgetClientNameList rec(nullptr);
    int rc = rec.setValues(jobId);
    int count = 0;
    if (rc == 0)
        while ((rc = rec.getNextRow(rec.getDataPtr(), &count)) == 0) {
            const RptgetClientNameList_t* r = rec.getDataPtr();
            rows.push_back({r->r_clientId, r->r_clientName, r->r_ownerName, r->r_emails});
        }
    if (code) *code = rc;
    return rows;
}

TEST(ClientNameList, TheSelectedClientsWithTheirOwnersGroupedByOwner) {
    int code = 0;
    const std::vector<OwnerRow> expected = {
        {10, "laptop_01", "atorres", "ana.torres@corp.example.net"},
        {11, "laptopx01", "atorres", "ana.torres@corp.example.net"},
        {4, "sqlprod01", "jsmith", "john.smith@corp.example.net"},
        {3, "fileserver01", "mlee", "maria.lee@corp.example.net"},
    };
    EXPECT_EQ(ownerRows(1502, &code), expected);
    EXPECT_EQ(code, 100);
}

TEST(ClientNameList, SelectionByGroupAllClientsAndNoSelection) {
    auto jobWith = [](int jobId, const std::string& selection) {
        const std::string xml = "<TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType=\"7713\"/>" +
                                selection + "</reportOption></reportJobOption></TMMsg_JobOption>";
        sectest::exec("INSERT OR REPLACE INTO TM_JobOptionsXML (jobId, hiveCellId, xmlValue) VALUES (" +
                      std::to_string(jobId) + ", 2, " + sectest::sqlText(xml) + ")");
    };
    auto owners = [](const std::vector<OwnerRow>& rows) {
        std::string s;
        for (const OwnerRow& r : rows) s += r.owner + ":" + r.client + " ";
        return s;
    };
    // The Laptops group.
    jobWith(9151, "<entitySelection><clientGroupList clientGroupId=\"2\"/></entitySelection>");
    EXPECT_EQ(owners(ownerRows(9151)), "atorres:laptop_01 atorres:laptopx01 ");
    // No selection: every owned client; the disabled owner of ora-prod-db
    // receives nothing.
    jobWith(9152, "");
    EXPECT_EQ(owners(ownerRows(9152)),
              "atorres:laptop_01 atorres:laptopx01 jsmith:mail01 jsmith:sqlprod01 mlee:fileserver01 ");
    // All clients wins over a list.
    jobWith(9153, "<entitySelection allClients=\"1\"><clientList clientId=\"3\"/></entitySelection>");
    EXPECT_EQ(ownerRows(9153).size(), 5u);
    // A job without options or task: no rows, no error.
    int code = 0;
    EXPECT_TRUE(ownerRows(9999, &code).empty());
    EXPECT_EQ(code, 100);
    sectest::exec("DELETE FROM TM_JobOptionsXML WHERE jobId IN (9151, 9152, 9153)");
}

}  // namespace
