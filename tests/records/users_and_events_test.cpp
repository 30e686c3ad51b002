// Users, groups, credentials and job events against the demo database, and
// what the record queries may write to the log.

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "DBQueryCount.h"
#include "DBtable.h"
#include "Db/Proc/RptGetAlerts.h"
#include "DemoDatabaseFixture.h"
#include "DetailRows.h"
#include "DemoInstallation.h"
#include "EvDebug.h"
#include "report/delivery/RecipientChecks.h"
#include "rptConfigRecords.h"

namespace {

// The events of job 5 and of job 2^32 + 5 are the tests' own (no job of the
// demo's history has them).
class UserRecords : public ::testing::Test {
protected:
    void SetUp() override { DemoDatabase::get().exec(detailrows::kJobFiveEvents); }
};

TEST_F(UserRecords, NamesAndAddresses) {
    std::string text;
    EXPECT_EQ(rptcfg::loadLoginNameByUserId(2, text), 0);
    EXPECT_EQ(text, "jsmith");
    EXPECT_EQ(rptcfg::loadLoginNameByUserId(99, text), DB_NO_DATA);
    EXPECT_EQ(text, "");
    EXPECT_EQ(rptcfg::loadLoginNameByGroupId(2, text), 0);
    EXPECT_EQ(text, "Report Viewers");
    EXPECT_EQ(rptcfg::getUserOrGroupName(6, true, text), 0);
    EXPECT_EQ(text, "atorres");
    EXPECT_EQ(rptcfg::getUserOrGroupName(3, false, text), 0);
    EXPECT_EQ(text, "Laptop Users");

    // Hidden (5), disabled (4) and address-less (7) users give no address.
    struct Case {
        int user;
        int rc;
        const char* email;
    } cases[] = {
        {3, 0, "maria.lee@corp.example.net"},
        {4, DB_NO_DATA, ""},
        {5, DB_NO_DATA, ""},
        {7, DB_NO_DATA, ""},
        {99, DB_NO_DATA, ""},
    };
    for (const auto& c : cases) {
        std::string email = "preset";
        EXPECT_EQ(rptcfg::getUserEmailAddress(c.user, email), c.rc) << c.user;
        EXPECT_EQ(email, c.email) << c.user;
    }
}

// The disabled checks are the recipients' own (userState, groupState), read
// here through the database directory.
TEST_F(UserRecords, DisabledUsersAndGroups) {
    struct User {
        int user;
        bool disabled;
    } users[] = {
        {2, false}, {4, true},
        {9, true},                // 9: its directory provider is disabled
        {7, false}, {99, false},  // a user that cannot be read is not disabled
    };
    for (const auto& c : users)
        EXPECT_EQ(userState(c.user), c.disabled ? RcpState::Disabled : RcpState::Enabled) << c.user;

    struct Case {
        int group;
        int rc;
        bool disabled;
        bool mailable;
        const char* name;
    } cases[] = {
        {1, 0, false, true, "master"},
        {4, 0, true, false, "Disabled Group"},
        {5, 0, false, false, "Deleted Group"},      // deleted: no mail, yet not "disabled"
        {7, 0, true, true, "Old Directory Group"},  // its directory provider is disabled
        {99, DB_NO_DATA, true, false, ""},          // a group that cannot be read counts as disabled
    };
    for (const auto& c : cases) {
        EXPECT_EQ(groupState(c.group), c.disabled ? RcpState::Disabled : RcpState::Enabled) << c.group;
        bool mailable = !c.mailable;
        std::string name = "preset";
        EXPECT_EQ(rptcfg::isGroupMailable(c.group, mailable, name), c.rc) << c.group;
        EXPECT_EQ(mailable, c.mailable) << c.group;
        EXPECT_EQ(name, c.name) << c.group;
    }
    // An id beyond 32 bits names no group, not the one of its low half.
    bool mailable = true;
    std::string name = "preset";
    EXPECT_EQ(rptcfg::isGroupMailable((1LL << 32) + 1, mailable, name), DB_NO_DATA);
    EXPECT_FALSE(mailable);
    EXPECT_EQ(name, "");

    bool company = false;
    EXPECT_EQ(rptcfg::isCompanyGroup(6, company), 0);
    EXPECT_TRUE(company);
    EXPECT_EQ(rptcfg::isCompanyGroup(2, company), 0);
    EXPECT_FALSE(company);
    // An id beyond 32 bits names no group, not the one of its low half.
    EXPECT_EQ(rptcfg::isCompanyGroup((1LL << 32) + 6, company), 0);
    EXPECT_FALSE(company);
}

TEST_F(UserRecords, AlertRecipientsAndGuids) {
    std::string text;
    EXPECT_EQ(rptcfg::getAlertUser(11, 1, text), 0);
    EXPECT_EQ(text, "jsmith, mlee");
    EXPECT_EQ(rptcfg::getAlertUser(11, 2, text), 0);
    EXPECT_EQ(text, "admin");
    EXPECT_EQ(rptcfg::getAlertUserGroup(11, 1, text), 0);
    EXPECT_EQ(text, "Report Viewers");
    EXPECT_EQ(rptcfg::getAlertUserGroup(13, 1, text), 0);
    EXPECT_EQ(text, "");
    // With a reader, only the recipients that reader may see are named.
    const struct {
        int reader;
        const char* users;
        const char* groups;
    } readers[] = {{0, "jsmith, mlee", "Report Viewers"}, {2, "jsmith", "Report Viewers"}, {6, "mlee", ""}};
    for (const auto& c : readers) {
        SCOPED_TRACE(c.reader);
        EXPECT_EQ(rptcfg::getAlertUser(11, 1, text, c.reader), 0);
        EXPECT_EQ(text, c.users);
        EXPECT_EQ(rptcfg::getAlertUserGroup(11, 1, text, c.reader), 0);
        EXPECT_EQ(text, c.groups);
    }

    EXPECT_EQ(rptcfg::getUserNameByGuid("6A0F1D5C-3333-4000-8000-000000000003", text), 0);
    EXPECT_EQ(text, "Maria Lee");
    EXPECT_EQ(rptcfg::getLoginByGuid("6A0F1D5C-3333-4000-8000-000000000006", text), 0);
    EXPECT_EQ(text, "atorres");
    // A GUID is a value, not SQL.
    EXPECT_EQ(rptcfg::getUserNameByGuid("x' OR '1'='1", text), DB_NO_DATA);
    EXPECT_EQ(rptcfg::getLoginByGuid("' OR userGuid <> '", text), DB_NO_DATA);

    long count = 0;
    EXPECT_EQ(rptcfg::countReviewSetUsers(21, count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(rptcfg::getReviewSetOwner(21, text), 0);
    EXPECT_EQ(text, "mlee");
    EXPECT_EQ(rptcfg::getReviewSetUsers(21, text), 0);
    EXPECT_EQ(text, "jsmith, mlee");
    EXPECT_EQ(rptcfg::getReviewSetUsers(99, text), DB_NO_DATA);
}

std::vector<int> column(const std::vector<rptcfg::UserCredential>& rows, int rptcfg::UserCredential::*field) {
    std::vector<int> out;
    for (const auto& r : rows) out.push_back(r.*field);
    return out;
}

TEST_F(UserRecords, CredentialsByType) {
    using C = rptcfg::UserCredential;
    struct Case {
        const char* what;
        int user;
        int type;
        int C::*field;
        std::vector<int> ids;
    } cases[] = {
        {"no user", 0, 1, &C::clientId, {}},
        {"no user, media agents", 0, 3, &C::mediaAgentId, {}},
        {"master group: every client", 1, 1, &C::clientId, {0}},
        {"master group: every media agent", 1, 3, &C::mediaAgentId, {0}},
        {"own rights and a client group", 3, 1, &C::clientId, {3, 4, 10, 11}},
        {"group right on a media agent", 3, 3, &C::mediaAgentId, {9}},
        // A media agent is a client: a right on a client group of media
        // agents grants them as media agents too (ma01 only so).
        {"client group of media agents", 7, 3, &C::mediaAgentId, {8, 9}},
        {"backup sets", 3, 7, &C::backupsetId, {4}},
        {"one laptop", 6, 1, &C::clientId, {10}},
        {"disabled user", 4, 1, &C::clientId, {}},
        {"an enabled group grants, a disabled one not", 2, 1, &C::clientId, {4}},
    };
    for (const auto& c : cases) {
        std::vector<rptcfg::UserCredential> rows;
        EXPECT_EQ(rptcfg::getUserCredsByType(c.user, c.type, rows), 0) << c.what;
        EXPECT_EQ(column(rows, c.field), c.ids) << c.what;
    }

    std::vector<rptcfg::UserCredential> rows;
    ASSERT_EQ(rptcfg::getUserCredsByType(6, 1, rows), 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].capabilities, 7);
    EXPECT_EQ(rows[0].mediaAgentId, 0);

    bool all = true;
    std::set<int> visible;
    EXPECT_EQ(rptcfg::getVisibleClients(1, all, visible), 0);
    EXPECT_TRUE(all);
    EXPECT_EQ(rptcfg::getVisibleClients(3, all, visible), 0);
    EXPECT_FALSE(all);
    EXPECT_EQ(visible, (std::set<int>{3, 4, 10, 11}));
    EXPECT_EQ(rptcfg::getVisibleClients(0, all, visible), 0);
    EXPECT_FALSE(all);
    EXPECT_TRUE(visible.empty());
}

// The alerts a user may see: every one through a live group with all
// associations, else those he created or receives, himself or through a
// live recipient group (also one mapped from a directory group); a disabled
// user none.
TEST_F(UserRecords, AlertsCreatedOrReceived) {
    struct Case {
        const char* what;
        int user;
        std::set<int> alerts;
    } cases[] = {
        {"all associations", 1, {11, 12, 13, 14, 15}},
        {"creator of 12, recipient of 11", 2, {11, 12}},
        {"recipient user", 3, {11}},
        {"member of the recipient group Report Viewers", 5, {11}},
        {"Report Viewers through a mapped directory group", 7, {11}},
        {"recipient user and group", 6, {12}},
        {"disabled user, a member of a recipient group", 4, {}},
        {"no such user", 99, {}},
    };
    for (const Case& c : cases) {
        RptGetAlerts rec(nullptr);
        std::set<int> ids;
        int rc = rec.setValues(c.user);
        if (rc == 0) rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { ids.insert(rec.getDataPtr()->alertId); });
        EXPECT_EQ(rc, 0) << c.what;
        EXPECT_EQ(ids, c.alerts) << c.what;
    }
}

TEST_F(UserRecords, JobEventsWithTheirTexts) {
    std::vector<rptcfg::JobEvent> events;
    ASSERT_EQ(rptcfg::getJobEvents(5, 1033, events), 0);
    ASSERT_EQ(events.size(), 4u);
    // Job 5's events came eight days before the demo's clock.
    const long long now = demoClock();
    struct Expect {
        int id;
        const char* client;
        const char* subsystem;
        long long time;
        const char* text;
    } expect[] = {
        {101, "fileserver01", "JobManager", now - 703600,
         "Job started on client [fileserver01] for subclient [default]."},
        {102, "ma01", "MediaManager", now - 703300,
         "Failed to connect to media agent [ma01]. Network timeout after 120 seconds."},
        {103, "fileserver01", "JobManager", 0, "Job completed. [15234] files were backed up."},
        {106, "fileserver01", "JobManager", now - 673600, "Unlisted message."},  // no catalogue text
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(events[i].id, expect[i].id);
        EXPECT_EQ(events[i].client, expect[i].client);
        EXPECT_EQ(events[i].subsystem, expect[i].subsystem);
        EXPECT_EQ(events[i].timeSource, expect[i].time);
        EXPECT_TRUE(events[i].hasText);
        EXPECT_EQ(events[i].text, expect[i].text);
    }

    // Another locale, with English where it has no text.
    ASSERT_EQ(rptcfg::getJobEvents(5, 1031, events), 0);
    EXPECT_EQ(events[0].text, "Auftrag auf Client [fileserver01] f\xC3\xBCr Subclient [default] gestartet.");
    EXPECT_EQ(events[1].text, "Failed to connect to media agent [ma01]. Network timeout after 120 seconds.");

    // The high half of a 64-bit job id.
    ASSERT_EQ(rptcfg::getJobEvents(4294967301LL, 1033, events), 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, 104);

    ASSERT_EQ(rptcfg::getJobEvents(6, 1033, events), 0);
    EXPECT_TRUE(events.empty());

    int high = -1, low = -1;
    rptcfg::splitJobId(4294967301LL, high, low);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 5);
}

// The events of job after job: the job goes to the statements as bound
// values, so what reading the first job compiled serves every later one
// (a statement whose text carried the job was compiled for each).
TEST_F(UserRecords, JobEventsOfManyJobsCompileNothingAfterTheFirst) {
    std::vector<rptcfg::JobEvent> events;
    ASSERT_EQ(rptcfg::getJobEvents(5, 1033, events), 0);
    const dbconfig::StatementCounts before = dbconfig::threadStatementCounts();
    size_t found = 0;
    for (long long job : {5LL, 6LL, 4294967301LL, 7LL, 8LL, 9LL, 10LL, 11LL, 12LL, 13LL}) {
        ASSERT_EQ(rptcfg::getJobEvents(job, 1033, events), 0) << job;
        found += events.size();
    }
    const dbconfig::StatementCounts after = dbconfig::threadStatementCounts();
    EXPECT_EQ(found, 5u);  // job 5's four and the 64-bit job's one
    EXPECT_GE(after.run - before.run, 10u + 5u);  // each job's list and each event's text
    EXPECT_EQ(after.compiled - before.compiled, 0u);
}

TEST_F(UserRecords, EventArgumentsAreFilledInOnce) {
    auto& db = DemoDatabase::get();
    db.exec("INSERT INTO EvLocaleMsg (messageId, localeId, msgText) VALUES (5, 1033, '100% of %1 went to %2; %9%x')");
    db.exec("INSERT INTO evMsg (id, jobId_h, jobId_l, hiveCellID, messageId, msgEnglish) VALUES (900, 0, 7, 2, 5, '')");
    db.exec(
        "INSERT INTO EvMsgParam (evMsgId, hiveCellId, paramIdx, value) VALUES (900, 2, 1, 'C:\\%2dir'), "
        "(900, 2, 2, 'tape')");
    std::vector<rptcfg::JobEvent> events;
    int rc = rptcfg::getJobEvents(7, 1033, events);
    db.exec(
        "DELETE FROM EvMsgParam WHERE evMsgId = 900; DELETE FROM evMsg WHERE id = 900; "
        "DELETE FROM EvLocaleMsg WHERE messageId = 5");
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(events.size(), 1u);
    // An argument's own "%2" stays; a missing argument is empty; other "%" stay.
    EXPECT_EQ(events[0].text, "100% of C:\\%2dir went to tape; %x");
}

TEST_F(UserRecords, EventsWithoutReadableTextStayInTheList) {
    auto& db = DemoDatabase::get();
    // The text procedure fails for every event: the list goes on without texts.
    db.exec("ALTER TABLE EvLocaleMsg RENAME TO EvLocaleMsg_away");
    std::vector<rptcfg::JobEvent> events;
    int rc = rptcfg::getJobEvents(5, 1033, events);
    db.exec("ALTER TABLE EvLocaleMsg_away RENAME TO EvLocaleMsg");
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(events.size(), 4u);
    for (const auto& e : events) {
        EXPECT_FALSE(e.hasText) << e.id;
        EXPECT_EQ(e.text, "") << e.id;
    }
    EXPECT_EQ(events[1].client, "ma01");
}

TEST_F(UserRecords, DatabaseErrorIsNotNoData) {
    auto& db = DemoDatabase::get();
    db.exec("ALTER TABLE UMUsers RENAME TO UMUsers_away");
    std::string login;
    int rc = rptcfg::loadLoginNameByUserId(2, login);
    std::vector<rptcfg::UserCredential> rows;
    int credsRc = rptcfg::getUserCredsByType(3, 1, rows);
    db.exec("ALTER TABLE UMUsers_away RENAME TO UMUsers");
    EXPECT_NE(rc, 0);
    EXPECT_NE(rc, DB_NO_DATA);
    EXPECT_NE(credsRc, 0);
    EXPECT_NE(credsRc, DB_NO_DATA);
}

TEST_F(UserRecords, CredentialsNeverReachTheLog) {
    std::mutex lock;
    std::vector<std::string> lines;
    auto handle = EvDebug::addObserver([&](const std::string& line) {
        std::lock_guard<std::mutex> guard(lock);
        lines.push_back(line);
    });
    DemoDatabase::get().installation().setSetting("Reports", "nDebugLevel", "10");

    std::string text;
    std::wstring wide;
    bool flag = false;
    std::vector<rptcfg::UserCredential> creds;
    std::vector<rptcfg::JobEvent> events;
    for (int user = 0; user < 9; ++user) {
        rptcfg::loadLoginNameByUserId(user, text);
        rptcfg::getUserEmailAddress(user, text);
        userState(user);
        rptcfg::getUserCredsByType(user, 1, creds);
    }
    for (int client = 1; client < 17; ++client) {
        rptcfg::getClientDisplayName(client, text);
        rptcfg::isExternalHivecellByClientId(client, flag);
    }
    rptcfg::getHSName(text);
    rptcfg::getPolicyName(1, text);
    rptcfg::getJobEvents(5, 1033, events);
    getAdvanceSettingValue(L"bAppendJobIdtoFileName", L"Reports", L"BOOLEAN", 3, 2, wide);
    getAdvanceSettingValue(L"NoSuchSetting", L"Reports", L"BOOLEAN", 3, 2, wide);
    rptcfg::convertEntityIdsToNames("test", "<e clientId=\"3\" password=\"enc:secret\"/>", text);
    DemoDatabase::get().installation().setSetting("Reports", "nDebugLevel", "1");
    handle.reset();

    bool sawSetting = false;
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("enc:"), std::string::npos) << line;
        EXPECT_EQ(line.find("salt:"), std::string::npos) << line;
        EXPECT_EQ(line.find("3f9a0c1e7b2d"), std::string::npos) << line;
        sawSetting =
            sawSetting || line.find("Registry setting for [bAppendJobIdtoFileName] set to [true]") != std::string::npos;
    }
    EXPECT_TRUE(sawSetting);
}

}  // namespace
