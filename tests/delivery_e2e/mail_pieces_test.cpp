// Subject, links, settings texts, attachment choice and failure body of the
// report mail; recipients from the options on the demo database.
#include <gtest/gtest.h>

#include "CNMessageBase.h"
#include "EvDebug.h"
#include "TempInstallation.h"
#include "DBtable.h"
#include "DemoInstallation.h"
#include "report/delivery/mailRpt.h"
#include "rptOptionFields.h"
#include "rptRecipients.h"
#include "rptReportMail.h"
#include "genReportBase.h"

#include <mutex>

// A title or schedule name must not be able to add a header line to the mail. CR and LF each turn
// into one space, so "Growth\r\nBcc" becomes "Growth  Bcc" with two spaces and stays a single
// subject line. The schedule name follows " - " when the first flag is set and the second is not,
// and its line breaks are replaced in the same way.
TEST(ReportMailTest, SubjectHasNoLineBreaks) {
    EXPECT_EQ(rptmail::subject("Growth\r\nBcc: x@evil", false, false, "Nightly"), "Growth  Bcc: x@evil");
    EXPECT_EQ(rptmail::subject("Web", true, false, "Daily\nrun"), "Web - Daily run");
    EXPECT_EQ(rptmail::subject("Web", true, true, "Daily"), "Web");
}

// A link is made in two steps with different encodings. unsubscribeBlock escapes its texts and the
// URL for HTML and leaves EMAIL_ADDRESS as a placeholder; personaliseForAddress then puts one
// recipient's address there, percent-encoded. One block can so serve many recipients.
TEST(ReportMailTest, AddressesInLinksAreEncodedAndEscaped) {
    const std::string block = rptmail::unsubscribeBlock("Stop <these>", "https://h/unsub?x=1&email=", "here");
    // Catalogue texts and the URL are escaped; the placeholder stays.
    EXPECT_NE(block.find("Stop &lt;these&gt;"), std::string::npos) << block;
    // The placeholder comes directly behind the given URL, so that URL has to end where the
    // address belongs, here at "email=". Its ampersand becomes &amp;amp; because it stands in an
    // HTML attribute.
    EXPECT_NE(block.find("href=\"https://h/unsub?x=1&amp;email=EMAIL_ADDRESS\""), std::string::npos) << block;
    struct Case {
        const char* address;
        const char* inLink;
    } cases[] = {
        {"jane@example.com", "jane%40example.com"},
        {"a\"onmouseover=\"x@e.com", "a%22onmouseover%3D%22x%40e.com"},
        {"a&b<c>@e.com", "a%26b%3Cc%3E%40e.com"},
        {"x+y@e.com", "x%2By%40e.com"},
    };
    // The encoding keeps an address inside the href value: a quote becomes %22 and cannot end the
    // attribute, and a plus becomes %2B because a bare one in a query is commonly read as a space.
    // The search includes the closing quote, so nothing may follow the encoded address.
    for (const auto& c : cases) {
        std::string body = rptmail::personaliseForAddress(block, c.address);
        EXPECT_NE(body.find(std::string("email=") + c.inLink + "\""), std::string::npos) << body;
        EXPECT_EQ(body.find("EMAIL_ADDRESS"), std::string::npos);
        EXPECT_EQ(body.find(c.address), std::string::npos) << c.address;
    }
    const std::string schedule = rptmail::scheduleBlock("Schedule:", "https://h/s?id=1", "<b>Nightly</b>");
    EXPECT_NE(schedule.find("&lt;b&gt;Nightly&lt;/b&gt;</a>"), std::string::npos) << schedule;
}

// Leading blanks are skipped, text without digits and the empty text give 0, and a long number is
// cut to seven digits instead of overflowing: "12345678" gives 1234567.
TEST(ReportMailTest, EmptyReportSettingNumbers) {
    const std::pair<const char*, int> cases[] = {{"1", 1}, {" 1", 1}, {"12345678", 1234567}, {"abc", 0}, {"", 0},
                                                 {"0", 0}, {"2", 2}};
    for (const auto& c : cases) EXPECT_EQ(rptmail::emptyReportNumber(c.first), c.second) << c.first;
}

// The columns are the mail type asked for, the multi-file and PDF flags, then the expected choice.
// A multi-file report overrides the type: 0 and 3 both become 2, and type 3 loses its extra
// attachment. For type 1 the PDF flag alone decides whether the attachment is named.
TEST(ReportMailTest, AttachmentsByMailType) {
    struct Case {
        int type;
        bool multi, pdf;
        int effective;
        bool named, body;
        size_t extra;
    } cases[] = {
        {0, false, false, 0, false, false, 0}, {1, false, false, 1, false, false, 0},
        {1, false, true, 1, true, false, 0},   {2, false, false, 2, true, true, 0},
        {3, false, false, 3, true, true, 1},   {0, true, false, 2, true, true, 0},
        {3, true, false, 2, true, true, 0},
    };
    for (const auto& c : cases) {
        auto a = rptmail::chooseAttachments(c.type, c.multi, c.pdf, "/r/R.html", "R_2026.html", "/r/R_header.html");
        EXPECT_EQ(a.emailType, c.effective) << c.type << c.multi;
        EXPECT_EQ(a.named, c.named) << c.type << c.multi << c.pdf;
        EXPECT_EQ(a.withBody, c.body) << c.type;
        EXPECT_EQ(a.extra.size(), c.extra) << c.type;
    }
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026. mktime reads
    // the fields as local time, and -1 lets it find out whether daylight saving applies.
    struct tm t {};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 12;
    t.tm_hour = 8;
    t.tm_min = 5;
    t.tm_sec = 9;
    t.tm_isdst = -1;
    time_t when = mktime(&t);
    // The name loses its blanks and its old extension, then gets the time stamp and the extension
    // passed last. In the next case the packed flag wins over ".txt" and gives ".7z".
    EXPECT_EQ(rptmail::attachmentName("Growth Report.html", 7713, false, "", when, false, ".html"),
              "GrowthReport_2026-12-12-08-05-09.html");
    EXPECT_EQ(rptmail::attachmentName("R_2.txt", 7713, false, "", when, true, ".txt"), "R_2_2026-12-12-08-05-09.7z");
    // The schedule name is joined with a hyphen after losing the characters that do not suit a
    // file name: "Day: a/b" becomes "Dayab".
    EXPECT_EQ(rptmail::attachmentName("Web", 8012, false, "Day: a/b", when, false, ".pdf"),
              "Web-Dayab_2026-12-12-08-05-09.pdf");
}

// The failure notice's body (kind 4 of the report's mail body) escapes the
// title and the schedule name.
TEST(ReportMailTest, FailureBodyIsEscaped) {
    TempInstallation inst("rpt-mailpieces");
    genReportBase rpt(7713, 1);
    // The path of the body is derived from this name, R_1.html giving R_1_email_body.html beside
    // it, so the name has to be set before the body is written. The report itself need not exist.
    rpt.setReportFileName(inst.path("Reports/R_1.html"));
    rpt.setTitle("T<script>");
    rpt.setSchedName("S&S", 3);
    rpt.setRetStatus(GEN_REP_FAILURE);
    std::string path;
    ASSERT_TRUE(rpt.setReportEmailBodyFile(genReportBase::RPT_MAIL_FAILED_SCHEDULED, path));
    EXPECT_EQ(path, inst.path("Reports/R_1_email_body.html"));
    std::string body = inst.readFile("Reports/R_1_email_body.html");
    EXPECT_NE(body.find("T&lt;script&gt;"), std::string::npos);
    EXPECT_NE(body.find("S&amp;S"), std::string::npos);
    // Finding the escaped title does not rule out a second, raw copy elsewhere in the body, so its
    // absence is checked as well.
    EXPECT_EQ(body.find("<script>"), std::string::npos);
}

namespace {

// Each test gets its own demo database and an empty options message. The helpers append one entry
// per call, so the order of calls is the order of the list that gather reads.
class RecipientOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
        // The reset comes after the database is built, so that lookups of this test do not run on
        // a connection opened for an earlier one.
        dbconfig::resetThreadConnection();
        inst.setSetting("Reports", "nDebugLevel", "10");
    }
    // TearDown runs before the fixture's members are destroyed, so the connection is given up
    // while inst still exists.
    void TearDown() override { dbconfig::resetThreadConnection(); }
    TempInstallation inst{"rpt-rcpt-opts"};
    CNMessageBase common{12, 53};
    void user(const CNFieldRef& list, int id) { common.addObject(list)->setInt64(RptUser::userId, id); }
    void group(const CNFieldRef& list, int id) { common.addObject(list)->setInt64(RptUserGroup::userGroupId, id); }
};

}  // namespace

TEST_F(RecipientOptionsTest, ListsInOptionOrderWithoutDisabledOrInvalidEntries) {
    std::mutex lock;
    std::vector<std::string> lines;
    // The observer writes to lines and lock by reference. Both are declared before the handle, so
    // they are destroyed after it.
    auto handle = EvDebug::addObserver([&](const std::string& l) {
        std::lock_guard<std::mutex> g(lock);
        lines.push_back(l);
    });
    user(RptCommon::EmailUsers, 3);
    user(RptCommon::EmailUsers, 4);  // disabled
    user(RptCommon::EmailUsers, 2);
    // External users join the same list behind the plain ones, and duplicates are kept. Entries 3,
    // 4, 2 and then 3 give {3, 2, 3} once the disabled 4 is dropped.
    user(RptCommon::EmailExternalUsers, 3);  // listed twice: kept twice
    group(RptCommon::EmailUserGroups, 2);
    group(RptCommon::EmailUserGroups, 4);  // disabled group
    // Addresses are split at semicolons and trimmed; empty pieces are skipped without counting as
    // refused. The second string yields two refusals: the piece with a line break and "noat",
    // which has no @.
    common.addString(RptCommon::EmailAddresses, "ops@example.com;;  dev@example.com ;");
    common.addString(RptCommon::EmailAddresses, "bad\r\nBcc: x@evil.com;noat;");
    rptrcpt::Lists lists;
    ASSERT_TRUE(rptrcpt::gather(&common, lists));
    EXPECT_EQ(lists.users, (std::vector<unsigned long>{3, 2, 3}));
    EXPECT_EQ(lists.userGroups, (std::vector<unsigned long>{2}));
    EXPECT_EQ(lists.addresses, (std::vector<std::string>{"ops@example.com", "dev@example.com"}));
    EXPECT_TRUE(lists.externalGroups.empty());
    size_t refused = 0;
    for (const auto& l : lines) refused += l.find("Refused invalid e-mail address") != std::string::npos;
    EXPECT_EQ(refused, 2u);
    // Only the two bad addresses count. The disabled user and the disabled group are left out
    // without raising the number.
    EXPECT_EQ(lists.refused, 2u);

    CNMessageBase none{12, 53};
    // lists still holds the recipients from above, so this also shows that gather clears the lists
    // and the count before it fills them.
    EXPECT_FALSE(rptrcpt::gather(&none, lists));
    EXPECT_TRUE(lists.empty());
    EXPECT_EQ(lists.refused, 0u);
    // Only invalid recipients: none taken, but the options did name some.
    CNMessageBase invalid{12, 53};
    invalid.addString(RptCommon::EmailAddresses, "not an address");
    EXPECT_FALSE(rptrcpt::gather(&invalid, lists));
    // Both calls return false, and the count tells them apart: 0 when the options name nobody, 1
    // when the one recipient named was refused.
    EXPECT_EQ(lists.refused, 1u);
    EXPECT_FALSE(rptrcpt::gather(nullptr, lists));
}

// Ids of the options outside the database's range (the message holds them
// as 32-bit signed: here negative ones) are refused with a log line, never
// turned into another id by an unsigned cast.
TEST_F(RecipientOptionsTest, IdsOutOfRangeAreRefusedNotNarrowed) {
    std::mutex lock;
    std::vector<std::string> lines;
    auto handle = EvDebug::addObserver([&](const std::string& l) {
        std::lock_guard<std::mutex> g(lock);
        lines.push_back(l);
    });
    // The assertions show that the message accepts negative ids, so refusing them is up to gather.
    // There is one bad id in each of the four lists.
    ASSERT_TRUE(common.addObject(RptCommon::EmailUsers)->setInt64(RptUser::userId, -2));
    ASSERT_TRUE(common.addObject(RptCommon::EmailExternalUsers)->setInt64(RptUser::userId, -1));
    ASSERT_TRUE(common.addObject(RptCommon::EmailUserGroups)->setInt64(RptUserGroup::userGroupId, -1));
    ASSERT_TRUE(common.addObject(RptCommon::EmailExternalUserGroups)->setInt64(RptUserGroup::userGroupId, INT32_MIN));
    // This valid id follows -2 in the same list: a refused entry must not end the reading of the
    // ones behind it.
    user(RptCommon::EmailUsers, 3);
    rptrcpt::Lists lists;
    ASSERT_TRUE(rptrcpt::gather(&common, lists));
    EXPECT_EQ(lists.users, (std::vector<unsigned long>{3}));
    EXPECT_TRUE(lists.userGroups.empty());
    EXPECT_TRUE(lists.externalGroups.empty());
    size_t refused = 0;
    for (const auto& l : lines) refused += l.find("is out of range") != std::string::npos;
    EXPECT_EQ(refused, 4u);
    EXPECT_EQ(lists.refused, 4u);
}

TEST_F(RecipientOptionsTest, HandOverOrderDecidesWhoFitsTheHundred) {
    rptrcpt::Lists lists;
    // One user and 99 addresses make exactly 100, the most a mail holds. The user takes index 0,
    // a0 index 1 and a98 index 99.
    for (int i = 0; i < 99; ++i) lists.addresses.push_back("a" + std::to_string(i) + "@example.com");
    lists.users = {2};
    lists.externalGroups = {1};
    // Users first, then addresses: the 100th place goes to the last address,
    // the external group does not fit.
    mailRpt mail("s");
    rptrcpt::handOver(mail, lists, [](unsigned long) { return false; });
    std::vector<std::string> held;
    mail.getAllEmails(held);
    ASSERT_EQ(held.size(), 100u);
    EXPECT_EQ(held[1], "a0@example.com");
    EXPECT_EQ(held.back(), "a98@example.com");
}

TEST_F(RecipientOptionsTest, CompanyGroupsAndNames) {
    // An id that is not in the database is no error: 999 is not a company group, and its names
    // come back empty.
    EXPECT_TRUE(rptrcpt::isCompanyGroup(6));
    EXPECT_FALSE(rptrcpt::isCompanyGroup(2));
    EXPECT_FALSE(rptrcpt::isCompanyGroup(999));
    EXPECT_EQ(rptrcpt::loginNameByUserId(2), "jsmith");
    EXPECT_EQ(rptrcpt::loginNameByUserId(999), "");
    EXPECT_EQ(rptrcpt::groupNameById(2), "Report Viewers");
    EXPECT_EQ(rptrcpt::groupNameById(999), "");
}
