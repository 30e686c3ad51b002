// Recipient checks and mail recipients read from the demo management
// database (users, groups, directory groups and providers of the seed).
#include <gtest/gtest.h>

#include "DeliveryTestSupport.h"

#include "report/delivery/RecipientChecks.h"
#include "report/delivery/mailRpt.h"

#include "DBtable.h"
#include "DemoInstallation.h"
#include "EvEvent.h"

using namespace deliverytest;

namespace {

class DemoRecipientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
        dbconfig::resetThreadConnection();
        EvEventJournal::clear();
    }
    void TearDown() override { dbconfig::resetThreadConnection(); }
    std::vector<std::string> recipients(const std::vector<unsigned long>& ids, int kind) {
        mailRpt mail("s");
        mail.setUsers(ids, kind);
        std::vector<std::string> held;
        mail.getAllEmails(held);
        return held;
    }
    TempInstallation inst{"rpt-demo-rcpt"};
};

}  // namespace

TEST_F(DemoRecipientTest, ChecksFollowTheSeed) {
    struct Case {
        const char* what;
        bool (*check)(unsigned int);
        unsigned id;
        bool expected;
    } cases[] = {
        {"administrator", isUserDisabled, 1, false},
        {"disabled user", isUserDisabled, 4, true},
        {"directory user of an enabled provider", isUserDisabled, 7, false},
        {"no such user", isUserDisabled, 999, false},
        {"enabled group", isGroupDisabled, 1, false},
        {"group with flags 0", isGroupDisabled, 4, true},
        {"group marked deleted still has flags", isGroupDisabled, 5, false},
        {"no such group", isGroupDisabled, 999, true},
        {"directory group", isExtGroupDisabled, 1, false},
        {"no such directory group", isExtGroupDisabled, 999, true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.check(c.id), c.expected) << c.what;
}

TEST_F(DemoRecipientTest, MailRecipientsComeFromUsersGroupsAndDirectoryGroups) {
    EXPECT_EQ(recipients({1, 2, 4, 5, 7}, 0),
              (std::vector<std::string>{"admin@corp.example.net", "john.smith@corp.example.net"}));
    // "master": its mapped directory group's own address first, then its members.
    EXPECT_EQ(recipients({1}, 1),
              (std::vector<std::string>{"backup-admins@corp.example.net", "admin@corp.example.net"}));
    // "Report Viewers": members, without the disabled and the hidden one; the
    // directory user of the address-less mapped group has no address.
    EXPECT_EQ(recipients({2}, 1),
              (std::vector<std::string>{"john.smith@corp.example.net", "maria.lee@corp.example.net"}));
    EXPECT_TRUE(recipients({5}, 1).empty());  // deleted group refused
    EXPECT_EQ(recipients({1, 2}, 2), std::vector<std::string>{"backup-admins@corp.example.net"});
}

// An id beyond the 32 bits of the database names nobody: it is refused, not
// narrowed into the id of another user or group (2^32 + 2 would be user 2,
// 2^32 + 1 the group "master").
TEST_F(DemoRecipientTest, IdsBeyond32BitsAreRefusedNotNarrowed) {
    LogCapture log;
    const unsigned long wide = 1UL << 32;
    for (int kind : {0, 1, 2}) {
        EXPECT_TRUE(recipients({wide + 1, wide + 2}, kind).empty()) << "kind " << kind;
        mailRpt mail("s");
        EXPECT_FALSE(mail.getEmailAddress(-1, kind)) << "kind " << kind;
    }
    EXPECT_EQ(log.count("it is out of range"), 9u) << log.all();
    // The ids themselves still work.
    EXPECT_EQ(recipients({2}, 0), std::vector<std::string>{"john.smith@corp.example.net"});
}
