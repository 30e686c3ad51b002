// Recipient addresses and names of the mail body members, the users of
// user groups (RptGetExpandedUserGroup), the deleted-or-disabled note, and
// the embedded report's archive, on the demo database.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "C7zip.h"
#include "DBtable.h"
#include "DemoInstallation.h"
#include "EvEvent.h"
#include "LogCapture.h"
#include "SqliteExec.h"
#include "genReportBase.h"

namespace {

// Each test builds an installation of its own, so rows that one test inserts, updates or overrides
// do not reach the next.
class MailRecipients : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
        inst.setSetting("Reports", "nDebugLevel", "10");
        // The connection kept by the thread may belong to an earlier test's database, so it is
        // dropped once the new one is built.
        dbconfig::resetThreadConnection();
        EvEventJournal::clear();
    }
    void TearDown() override { dbconfig::resetThreadConnection(); }
    std::string db() const { return inst.path(kManagementDb); }
    TempInstallation inst{"rpt-mailrcpt"};
};

std::vector<std::string> eventTexts(uint32_t id) {
    std::vector<std::string> out;
    for (const auto& e : EvEventJournal::entries())
        if (e.eventId == id) out.push_back(e.text);
    return out;
}

TEST_F(MailRecipients, AddressesOfUsersAndExternalGroups) {
    execSqlite(db(),
               "INSERT INTO UMDSgroups (id, name, email, enabled, umdsProviderId) VALUES "
               "(30, 'Switched Off', 'off@corp.example.net', 0, 2)");
    // kind picks where id is looked up: id 2 is the good user with kind 0, an external group
    // without address with kind 1 and nothing with kind 2. Group 30 is the row inserted above.
    struct Case {
        const char* name;
        int id, kind;
        bool found;
        const char* address;
        const char* logLine;
        uint32_t event;  // 0: none
    } cases[] = {
        {"hidden user", 5, 0, false, "", "User [5/hidden.svc] is hidden.", 0x2300017B},
        {"disabled user", 4, 0, false, "", "User [4/disabled.user] is disabled.", 0x2300017B},
        {"user without address", 7, 0, false, "", "User [7] doesn't have email address.", 0},
        {"good user", 2, 0, true, "john.smith@corp.example.net", nullptr, 0},
        {"unknown user", 999, 0, false, "", nullptr, 0},
        {"disabled external group", 30, 1, false, "", "External Group [30/Switched Off] is disabled.", 0x230004C7},
        {"external group without address", 2, 1, false, "", "External Group [2] doesn't have email address.", 0},
        {"good external group", 1, 1, true, "backup-admins@corp.example.net", nullptr, 0},
        {"unknown kind", 2, 2, false, "", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EvEventJournal::clear();
        LogCapture logs;
        genReportBase rpt(8012, 1);
        // A refused recipient must leave the caller's string alone, so it starts with a value that
        // no case expects from a lookup.
        std::string address = "unchanged";
        EXPECT_EQ(rpt.getEmailAddress(c.id, address, c.kind), c.found);
        EXPECT_EQ(address, c.found ? std::string(c.address) : "unchanged");
        if (c.logLine) {
            EXPECT_TRUE(logs.contains(c.logLine)) << logs.all();
        }
        const auto users = eventTexts(0x2300017B), groups = eventTexts(0x230004C7);
        EXPECT_EQ(users.size() + groups.size(), c.event ? 1u : 0u);
        if (c.event) {
            const auto texts = eventTexts(c.event);
            ASSERT_EQ(texts.size(), 1u);
            // The case name chooses the word: "hidden user" needs "hidden" in the text; the other
            // cases with an event, "disabled user" and "disabled external group", need "disabled".
            EXPECT_NE(texts[0].find(std::string(c.name).find("hidden") != std::string::npos ? "hidden" : "disabled"),
                      std::string::npos)
                << texts[0];
        }
        EXPECT_FALSE(rpt.hasDatabaseError());
    }
}

TEST_F(MailRecipients, UsersOfUserGroups) {
    using Ids = std::vector<unsigned long>;
    struct Case {
        const char* name;
        Ids groups;
        Ids users;
    } cases[] = {
        {"local members and the users of a mapped directory group without address", {2}, {2, 3, 4, 5, 7}},
        {"a mapped directory group with an address is mailed as a group", {1}, {1}},
        {"a group of two members", {20}, {3, 6}},
        {"an unknown group", {999}, {}},
        {"two groups sharing a user: listed twice, group by group", {20, 21}, {3, 6, 6, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        genReportBase rpt(8012, 1);
        Ids users{42};  // appended to
        // True also for the unknown group 999, which adds nobody: an empty result is not a
        // failure.
        EXPECT_TRUE(rpt.getUserIdForUserGroup(c.groups, users));
        Ids expected{42};
        expected.insert(expected.end(), c.users.begin(), c.users.end());
        // Compares order as well as content: for groups 20 and 21 the list must be 42, 3, 6, 6,
        // 10.
        EXPECT_EQ(users, expected);
        EXPECT_FALSE(rpt.hasDatabaseError());
    }
}

// One group whose procedure call fails after its first rows: it contributes
// no user, it is logged, the other groups are still read, the answer is
// false and the report knows of the database error.
TEST_F(MailRecipients, GroupWhoseUsersCannotBeReadIsLoggedAndTheOthersAreRead) {
    {
        genReportBase warm(8012, 1);
        std::vector<unsigned long> none;
        warm.getUserIdForUserGroup({3}, none);
    }
    // For group 20 the second half of the UNION ALL asks for the absolute value of the smallest
    // 64-bit integer, which SQLite reports as an integer overflow once the member rows have been
    // returned. For other groups its WHERE is false, so they read normally.
    BodyOverride body(db(), "RptGetExpandedUserGroup",
                      "SELECT userId FROM UMUserGroup WHERE groupId = :userGroupId "
                      "UNION ALL SELECT abs(-9223372036854775807 - 1) WHERE :userGroupId = 20;");
    dbconfig::resetThreadConnection();
    LogCapture logs;
    genReportBase rpt(8012, 1);
    std::vector<unsigned long> users;
    EXPECT_FALSE(rpt.getUserIdForUserGroup({3, 20, 21}, users));
    // User 3 belongs to group 20 and is missing here, so the rows read before the error are
    // discarded and not handed over in part.
    EXPECT_EQ(users, (std::vector<unsigned long>{6, 6}));
    EXPECT_TRUE(logs.contains("Error fetching recipient name for UserGroup [20]. Error[")) << logs.all();
    EXPECT_TRUE(rpt.hasDatabaseError());
}

TEST_F(MailRecipients, NamesAndTheDeletedOrDisabledNote) {
    genReportBase rpt(7713, 1);
    EXPECT_EQ(rpt.getUserOrGroupName(4, true), "disabled.user");
    EXPECT_EQ(rpt.getUserOrGroupName(2, false), "Report Viewers");
    EXPECT_EQ(rpt.getUserOrGroupName(999, true), "");
    EXPECT_EQ(rpt.getDeletedNote(), "");
    rpt.userOrGroupDeletedMessage(999, true);  // no name: no note
    EXPECT_EQ(rpt.getDeletedNote(), "");
    // User 4 was looked up above as "disabled.user". The note must show the new login, so the name
    // has to be read again and not remembered.
    execSqlite(db(), "UPDATE UMUsers SET login = '<b>x</b>' WHERE id = 4");
    rpt.userOrGroupDeletedMessage(4, true);
    EXPECT_NE(rpt.getDeletedNote().find("<b>x</b>"), std::string::npos);  // text; escaped where it enters HTML
    // The failure notice shows it after the failure reason, escaped.
    rpt.setReportFileName(inst.path("Reports/R_9.html"));
    rpt.setRetStatus(GEN_REP_USER_DISABLED);
    const std::string body = rpt.emailBodyText(genReportBase::RPT_MAIL_FAILED_SCHEDULED);
    const size_t reason = body.find("style=\"color:#fc0000;\" >");
    const size_t note = body.find(
        "style=\"color:#FF3366;\" >The report was not generated: user or user group "
        "[&lt;b&gt;x&lt;/b&gt;] is deleted or disabled.</font><br>");
    ASSERT_NE(note, std::string::npos) << body;
    // npos is the largest size_t, so a body without the failure reason fails here as well.
    EXPECT_LT(reason, note);
    EXPECT_EQ(body.find("<b>x"), std::string::npos);
    EXPECT_FALSE(rpt.hasDatabaseError());
}

TEST_F(MailRecipients, Base64AndFolderLists) {
    genReportBase rpt(8012, 1);
    // The three lengths end in two, one and no padding characters. The single byte of "f",
    // 01100110, splits into 011001 (25, Z) and 10, filled up to 100000 (32, g), followed by two
    // equals signs.
    const std::pair<std::string, std::string> vectors[] = {{"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}};
    for (const auto& v : vectors) {
        std::string out = "old";
        EXPECT_TRUE(rpt.base64_encode(reinterpret_cast<const unsigned char*>(v.first.data()), v.first.size(), out));
        EXPECT_EQ(out, v.second);
    }
    std::vector<std::string> files{"kept"};
    EXPECT_FALSE(rpt.ListOfFilesInFolder("", files));
    EXPECT_FALSE(rpt.ListOfFilesInFolder(inst.path("no-such-folder"), files));
    inst.writeFile("list/a.html", "a");
    inst.writeFile("list/b.png", "b");
    inst.writeFile("list/noext", "c");
    inst.writeFile("list/sub/c.png", "d");
    // The link has a listed extension and an existing target, so its absence from the result shows
    // that links themselves are skipped, as are names without an extension and what lies in
    // subfolders.
    ASSERT_EQ(::symlink("/etc/passwd", inst.path("list/link.png").c_str()), 0);
    EXPECT_TRUE(rpt.ListOfFilesInFolder(inst.path("list"), files));
    // Directory order is not fixed, so the new names are sorted; the first element stays put to
    // show that earlier entries are kept in front.
    std::sort(files.begin() + 1, files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"kept", inst.path("list/a.html"), inst.path("list/b.png")}));
}

}  // namespace
