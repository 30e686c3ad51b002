#include <gtest/gtest.h>

#include "DeliveryTestSupport.h"

#include "report/delivery/RecipientChecks.h"
#include "report/delivery/RecipientDirectory.h"
#include "report/delivery/mailRpt.h"

#include "EvEvent.h"

#include <map>

using namespace deliverytest;

namespace {

// A directory in memory; a value of errorCode for a key answers with a
// database error instead of the row.
class FakeDirectory : public RecipientDirectory {
public:
    static const int kError = -7;
    std::map<uint32_t, RcpUserRow> users;
    std::map<uint32_t, RcpGroupRow> groups;
    std::map<uint32_t, RcpExtGroupRow> extGroups;
    std::map<uint32_t, RcpProviderRow> userProviders, groupProviders;
    std::map<uint32_t, std::vector<RcpUserRow>> groupMembers;
    std::map<uint32_t, std::vector<RcpExtGroupRow>> mapped;
    std::map<std::string, int> failures;  // "user:5" -> error
    int providerReads = 0;

    int failed(const std::string& key, std::string& error) const {
        auto it = failures.find(key);
        if (it == failures.end()) return 0;
        error = "simulated database error";
        return it->second;
    }
    template <class M, class R>
    int one(const M& m, uint32_t id, R& row, const std::string& key, std::string& error) const {
        if (int rc = failed(key + std::to_string(id), error)) return rc;
        auto it = m.find(id);
        if (it == m.end()) return NO_ROW;
        row = it->second;
        return ROW;
    }
    int userById(uint32_t id, RcpUserRow& r, std::string& e) override { return one(users, id, r, "user:", e); }
    int usersById(uint32_t id, std::vector<RcpUserRow>& rows, std::string& e) override {
        RcpUserRow r;
        int rc = one(users, id, r, "user:", e);
        if (rc == ROW) rows.push_back(r);
        return rc;
    }
    int usersOfGroup(uint32_t id, std::vector<RcpUserRow>& rows, std::string& e) override {
        rows = groupMembers[id];
        if (int rc = failed("members:" + std::to_string(id), e)) return rc;
        return rows.empty() ? NO_ROW : ROW;
    }
    int mailableGroup(uint32_t id, bool& mailable, std::string& name, std::string& e) override {
        RcpGroupRow r;
        const int rc = one(groups, id, r, "group:", e);
        mailable = rc == ROW && (r.groupFlags & 1) && !(r.groupFlags & 2);
        name = r.name;
        return rc;
    }
    int groupById(uint32_t id, RcpGroupRow& r, std::string& e) override { return one(groups, id, r, "group:", e); }
    int extGroupById(uint32_t id, RcpExtGroupRow& r, std::string& e) override {
        return one(extGroups, id, r, "ext:", e);
    }
    int mappedExtGroups(uint32_t id, std::vector<RcpExtGroupRow>& rows, std::string& e) override {
        rows = mapped[id];
        if (int rc = failed("mapped:" + std::to_string(id), e)) return rc;
        return rows.empty() ? NO_ROW : ROW;
    }
    int providerOfUser(uint32_t id, RcpProviderRow& r, std::string& e) override {
        ++providerReads;
        return one(userProviders, id, r, "uprov:", e);
    }
    int providerOfGroup(uint32_t id, RcpProviderRow& r, std::string& e) override {
        ++providerReads;
        return one(groupProviders, id, r, "gprov:", e);
    }
};

RcpUserRow user(int id, const std::string& login, const std::string& email, int enabled = 1, int flags = 0) {
    RcpUserRow u;
    u.id = id;
    u.login = login;
    u.email = email;
    u.enabled = enabled;
    u.flags = flags;
    return u;
}

class RecipientTest : public ::testing::Test {
protected:
    void SetUp() override {
        inst.setSetting("Reports", "nDebugLevel", "10");
        RecipientDirectory::install(&dir);
        EvEventJournal::clear();
    }
    void TearDown() override { RecipientDirectory::install(nullptr); }
    size_t events(uint32_t id) {
        size_t n = 0;
        for (const auto& e : EvEventJournal::entries()) n += e.eventId == id ? 1 : 0;
        return n;
    }
    TempInstallation inst{"rpt-rcpt"};
    FakeDirectory dir;
};

}  // namespace

TEST_F(RecipientTest, UserCheckAnswersByRowsAndSafeSideOnErrors) {
    struct Case {
        const char* what;
        bool userRow;
        int userEnabled;
        const char* userFailure;  // non-null: the user read fails
        int provider;             // -1 no row, -2 database error, else enabled value
        bool expected;
    } cases[] = {
        {"no user row: not disabled (callers rely on it)", false, 1, nullptr, 1, false},
        {"user read fails: disabled, skipped", true, 1, "user:", 1, true},
        {"enabled user, enabled provider", true, 1, nullptr, 1, false},
        {"enabled user, provider disabled", true, 1, nullptr, 0, true},
        {"enabled user, no provider row", true, 1, nullptr, -1, false},
        {"enabled user, provider read fails", true, 1, nullptr, -2, true},
        {"disabled user, enabled provider", true, 0, nullptr, 1, true},
        {"disabled user, no provider row", true, 0, nullptr, -1, true},
        {"disabled user, provider read fails", true, 0, nullptr, -2, true},
    };
    for (const auto& c : cases) {
        dir = FakeDirectory();
        if (c.userRow) dir.users[5] = user(5, "jo", "jo@example.test", c.userEnabled);
        if (c.userFailure) dir.failures[std::string(c.userFailure) + "5"] = FakeDirectory::kError;
        if (c.provider >= 0) dir.userProviders[5] = RcpProviderRow{1, c.provider};
        if (c.provider == -2) dir.failures["uprov:5"] = FakeDirectory::kError;
        EXPECT_EQ(isUserDisabled(5), c.expected) << c.what;
    }
}

TEST_F(RecipientTest, DisabledUserLogsItsMarkInOrder) {
    dir.users[5] = user(5, "jo", "jo@example.test", 0);
    dir.userProviders[5] = RcpProviderRow{1, 1};
    LogCapture log;
    EXPECT_TRUE(isUserDisabled(5));
    std::string all = log.all();
    size_t a = all.find("User [5] Disabled"), b = all.find("User [5] returns data [1]");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_LT(a, b);
}

TEST_F(RecipientTest, GroupAndExternalGroupChecks) {
    struct Case {
        const char* what;
        int flags;     // -1: no group row
        int provider;  // -1 no row, -2 error, else enabled
        bool expected;
        int providerReads;
    } cases[] = {
        {"no group row", -1, 1, true, 0},
        {"flags 0: disabled, provider not read", 0, 1, true, 0},
        {"flags 2 with an enabled provider", 2, 1, false, 1},
        {"flags 1 with a disabled provider", 1, 0, true, 1},
        {"no provider row", 1, -1, true, 1},
        {"provider read fails", 1, -2, true, 1},
    };
    for (const auto& c : cases) {
        dir = FakeDirectory();
        if (c.flags >= 0) dir.groups[3] = RcpGroupRow{3, "ops", c.flags};
        if (c.provider >= 0) dir.groupProviders[3] = RcpProviderRow{1, c.provider};
        if (c.provider == -2) dir.failures["gprov:3"] = FakeDirectory::kError;
        EXPECT_EQ(isGroupDisabled(3), c.expected) << c.what;
        EXPECT_EQ(dir.providerReads, c.providerReads) << c.what;
    }

    dir = FakeDirectory();
    dir.extGroups[8] = RcpExtGroupRow{8, "dir-ops", "ops@example.test", 0};
    dir.extGroups[9] = RcpExtGroupRow{9, "dir-dev", "dev@example.test", 1};
    dir.failures["ext:10"] = FakeDirectory::kError;
    LogCapture log;
    EXPECT_TRUE(isExtGroupDisabled(8));
    EXPECT_TRUE(isExtGroupDisabled(7));
    EXPECT_TRUE(isExtGroupDisabled(10));
    EXPECT_EQ(log.count("group ["), 0u);
    EXPECT_FALSE(isExtGroupDisabled(9));
    EXPECT_EQ(log.count("group [9] is enabled"), 1u);
}

TEST_F(RecipientTest, UserRecipientsSkipHiddenDisabledAndAddressless) {
    dir.users[1] = user(1, "hid", "hid@example.test", 1, 4);
    dir.users[2] = user(2, "off", "off@example.test", 0);
    dir.users[3] = user(3, "none", "");
    dir.users[4] = user(4, "ok", "ok@example.test");
    mailRpt mail("s");
    mail.setUsers(std::vector<unsigned long>{1, 2, 3, 4, 99}, 0);
    std::vector<std::string> held;
    mail.getAllEmails(held);
    EXPECT_EQ(held, std::vector<std::string>{"ok@example.test"});
    // The hidden user in an event of his own; the disabled one with the
    // recipients that name nobody, in the job's one event of those.
    EXPECT_EQ(events(0x2300017B), 1u);
    EXPECT_EQ(mail.takeRecipientsLeftOut(), (std::vector<std::string>{"user [off]", "user id [99]"}));
    dir.failures["user:6"] = FakeDirectory::kError;
    EXPECT_FALSE(mail.getEmailAddress(6, 0));
}

TEST_F(RecipientTest, GroupRecipientsComeFromMappedGroupsThenMembers) {
    dir.groups[3] = RcpGroupRow{3, "ops", 1};
    dir.groups[4] = RcpGroupRow{4, "retired", 3};  // bit 2 set: refused
    dir.mapped[3] = {RcpExtGroupRow{20, "dir", "dir-ops@example.test", 1}};
    dir.groupMembers[3] = {user(1, "a", "a@example.test"), user(2, "b", "b@example.test", 0)};
    mailRpt mail("s");
    EXPECT_TRUE(mail.getEmailAddress(3, 1));
    std::vector<std::string> held;
    mail.getAllEmails(held);
    EXPECT_EQ(held, (std::vector<std::string>{"dir-ops@example.test", "a@example.test"}));

    EXPECT_FALSE(mail.getEmailAddress(4, 1));
    EXPECT_EQ(events(0x230002B2), 1u);
    EXPECT_FALSE(mail.getEmailAddress(44, 1));  // no such group: refused, no event
    EXPECT_EQ(events(0x230002B2), 1u);
    EXPECT_EQ(mail.takeRecipientsLeftOut(), (std::vector<std::string>{"user [b]", "user group id [44]"}));

    // A group that cannot be read is an error: neither said to be disabled
    // nor left out as missing.
    dir.failures["group:3"] = FakeDirectory::kError;
    LogCapture log;
    EXPECT_FALSE(mail.getEmailAddress(3, 1));
    EXPECT_EQ(log.count("Error fetching recipient name for Group [3]. Error[simulated database error]"), 1u);
    EXPECT_EQ(log.count("is deleted/disabled"), 0u);
    EXPECT_EQ(events(0x230002B2), 1u);
    EXPECT_TRUE(mail.takeRecipientsLeftOut().empty());
}

TEST_F(RecipientTest, LostMappedGroupsAreLoggedAndCountAsAFailure) {
    dir.groups[3] = RcpGroupRow{3, "ops", 1};
    dir.failures["mapped:3"] = FakeDirectory::kError;
    dir.groupMembers[3] = {user(1, "a", "a@example.test")};
    LogCapture log;
    mailRpt mail("s");
    EXPECT_FALSE(mail.getEmailAddress(3, 1));
    EXPECT_EQ(log.count("Error fetching the external groups of UserGroup [3]"), 1u);
    std::vector<std::string> held;
    EXPECT_EQ(mail.getAllEmails(held), 1);  // the members still go
}

TEST_F(RecipientTest, MappedGroupsFillingTheTableLeaveNoRoomForMembers) {
    dir.groups[3] = RcpGroupRow{3, "big", 1};
    for (int i = 0; i < 120; ++i)
        dir.mapped[3].push_back(RcpExtGroupRow{i, "g", "g" + std::to_string(i) + "@example.test", 1});
    dir.groupMembers[3] = {user(1, "a", "a@example.test")};
    mailRpt mail("s");
    mail.getEmailAddress(3, 1);
    std::vector<std::string> held;
    EXPECT_EQ(mail.getAllEmails(held), 100);
    EXPECT_EQ(std::count(held.begin(), held.end(), "a@example.test"), 0);
}

TEST_F(RecipientTest, ExternalGroupRecipients) {
    dir.extGroups[8] = RcpExtGroupRow{8, "dir-off", "off@example.test", 0};
    dir.extGroups[9] = RcpExtGroupRow{9, "dir-noaddr", "", 1};
    dir.extGroups[10] = RcpExtGroupRow{10, "dir-ok", "ok@example.test", 1};
    dir.failures["ext:11"] = FakeDirectory::kError;
    mailRpt mail("s");
    EXPECT_TRUE(mail.getEmailAddress(8, 2));
    EXPECT_TRUE(mail.getEmailAddress(9, 2));
    EXPECT_TRUE(mail.getEmailAddress(10, 2));
    EXPECT_TRUE(mail.getEmailAddress(12, 2));
    EXPECT_FALSE(mail.getEmailAddress(11, 2));
    std::vector<std::string> held;
    mail.getAllEmails(held);
    EXPECT_EQ(held, std::vector<std::string>{"ok@example.test"});
    EXPECT_EQ(events(0x230004C7), 1u);
}
