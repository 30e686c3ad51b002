// The configuration summary's global filters and operation windows: the
// formatters of a rule, the rules of the domain and of one agent, and the
// nine filter lists read once per report.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "SqliteExec.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

namespace {

genReportsStorageAssociation& report(long format) {
    static unsigned long long job = 620200;
    static std::vector<std::unique_ptr<genReportsStorageAssociation>> made;
    made.push_back(std::make_unique<genReportsStorageAssociation>(++job));
    cstest::RunSetup setup;
    setup.format = format;
    cstest::setUp(*made.back(), 7731, setup);
    return *made.back();
}

// The rules of a text as rows of four fields joined by "|".
std::vector<std::string> rules(const std::string& text) {
    std::vector<std::string> out;
    genReportsStorageAssociation::forEachOperationWindow(
        text, [&](const std::string& name, const std::string& ops, const std::string& days,
                  const std::string& intervals) { out.push_back(name + "|" + ops + "|" + days + "|" + intervals); });
    return out;
}

}  // namespace

TEST(ConfigSummaryOperationWindows, Formatters) {
    cstest::installation();
    genReportsStorageAssociation& r = report(1);
    const struct {
        int start, end;
        const char* expected;
    } intervals[] = {
        {13 * 3600 + 30 * 60, 14 * 3600, "01:30 PM - 02:00 PM"},
        {12 * 3600, 12 * 3600 + 59 * 60, "12:00 PM - 12:59 PM"},  // noon is 12 PM, never 00 PM
        {0, 86400, "00:00 AM - 12:00 AM"},
        {11 * 3600 + 59 * 60, 23 * 3600 + 59 * 60 + 59, "11:59 AM - 11:59 PM"},
        {-60, 3600, "N/A - 01:00 AM"},
    };
    for (const auto& c : intervals) EXPECT_EQ(r.getInterval(c.start, c.end), c.expected) << c.start;

    const struct {
        int bits;
        bool separated;
        const char* expected;
    } days[] = {
        {127, false, "All"},
        {0x41, false, "Sunday, Saturday"},
        {0x3E, true, "Monday, Tuesday, Wednesday, Thursday, Friday\x12"},
        {0, false, ""},
    };
    for (const auto& c : days) EXPECT_EQ(r.getDaysOfWeek(c.separated, c.bits), c.expected) << c.bits;

    const struct {
        int bits;
        bool separated;
        const char* expected;
    } operations[] = {
        {0x3, false, "Full backup, Non-full backup"},
        // 0x4000 is listed before 0x800; bits without a name name nothing.
        {0x4800 | 0x1000, true, "Information management, Storage resource management\x12"},
        {0x7FF, false,
         "Full backup, Non-full backup, Restore, Auxiliary copy, Disaster recovery backup, Data verification, "
         "Erase media, Shelf management, Delete data by browsing, Offline content indexing, Online content "
         "indexing"},
    };
    for (const auto& c : operations) EXPECT_EQ(r.getOpType(c.separated, c.bits), c.expected) << c.bits;
}

// The domain's rules from the demo: consecutive rows of a rule are one
// rule with its intervals joined; one agent's rules include the client's
// and its groups'; none gives the "no operation window" text and 0.
TEST(ConfigSummaryOperationWindows, Rules) {
    cstest::installation();
    genReportsStorageAssociation& r = report(1);
    std::string text = "previous";
    EXPECT_EQ(r.getOperationWindow(text, 0, 0), 2);
    EXPECT_EQ(text,
              "Business hours <no jobs>\x12"
              "Full backup, Non-full backup\x12"
              "All\x12"
              "08:00 AM - 12:00 PM, 01:00 PM - 06:00 PM\x13"
              "Weekend maintenance\x12"
              "Shelf management, Information management\x12"
              "Sunday, Saturday\x12"
              "00:00 AM - 01:00 AM, 12:00 PM - 12:30 PM, 11:00 PM - 12:00 AM\x13");
    EXPECT_EQ(rules(text), (std::vector<std::string>{
                               "Business hours <no jobs>|Full backup, Non-full backup|All|08:00 AM - 12:00 PM, "
                               "01:00 PM - 06:00 PM",
                               "Weekend maintenance|Shelf management, Information management|Sunday, Saturday|00:00 "
                               "AM - 01:00 AM, 12:00 PM - 12:30 PM, 11:00 PM - 12:00 AM"}));

    // sqlprod01 (4) with SQL Server (81): its own rule and the rule of its
    // group Servers.
    EXPECT_EQ(r.getOperationWindow(text, 4, 81), 2);
    EXPECT_NE(text.find("SQL maintenance; Restore, Auxiliary copy"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x12'), std::string::npos);

    EXPECT_EQ(r.getOperationWindow(text, 999, 33), 0);
    EXPECT_EQ(text, "No operation window");
    EXPECT_FALSE(r.hasDatabaseError());
}

// The nine lists: entries in order under their headings, ZNet entries
// after their label, empty families as empty lists; data escaped in HTML,
// "#" items in delimited text.
TEST(ConfigSummaryGlobalFilters, Lists) {
    cstest::installation();
    genReportsStorageAssociation& html = report(1);
    const std::vector<std::string> expected = {
        "<UL><LI>*.tmp<LI>C:\\pagefile.sys<LI>ZNet filters:<LI>\\\\filer\\scratch\\*</UL>",
        "<UL></UL>",
        "<UL><LI>/tmp/*<LI>/var/cache/*</UL>",
        "<UL></UL>",
        "<UL><LI>--Excluded items--<LI>Deleted Items<LI>ZNet filters:<LI>Junk E-mail"
        "<LI>--Folders backed up without their items--<LI>Sync Issues<LI>ZNet filters:<LI>Conversation History</UL>",
        "<UL></UL>",
        "<UL></UL>",
        "<UL><LI>--Excluded items--<LI>*.iso &lt;images&gt; &amp; &quot;media&quot;</UL>",
        "<UL><LI>/vol/vol0/.snapshot</UL>",
    };
    for (int i = 0; i < 9; ++i) EXPECT_EQ(html.globalFilterText(i).html(), expected[i]) << i;

    genReportsStorageAssociation& text = report(2);
    EXPECT_EQ(text.globalFilterText(1).plain(), "");
    EXPECT_EQ(text.globalFilterText(7).plain(), "#--Excluded items--#*.iso <images> & \"media\"");
    EXPECT_EQ(text.globalFilterText(0).plain(), "#*.tmp#C:\\pagefile.sys#ZNet filters:#\\\\filer\\scratch\\*");
}

// Read once per report: a filter added later shows in the next report only.
TEST(ConfigSummaryGlobalFilters, ReadOncePerReport) {
    cstest::installation();
    genReportsStorageAssociation& first = report(2);
    EXPECT_EQ(first.globalFilterText(1).plain(), "");
    execSqlite(cstest::databasePath(), "INSERT INTO RptCsGlobalFilter (family, list, seq, entry) VALUES ('FSRL', 1, 1, '/later')");
    EXPECT_EQ(first.globalFilterText(1).plain(), "");
    EXPECT_EQ(report(2).globalFilterText(1).plain(), "#/later");
    execSqlite(cstest::databasePath(), "DELETE FROM RptCsGlobalFilter WHERE entry = '/later'");
}

// A read that fails is a lookup error of the report (status 3), never "no
// filters" or "no operation window" alone.
TEST(ConfigSummaryGlobalFilters, ReadFailuresAreLookupErrors) {
    cstest::installation();
    const std::string db = cstest::databasePath();
    // The two tables are away while the guard lives.
    struct Away {
        std::string db;
        explicit Away(std::string path) : db(std::move(path)) {
            execSqlite(db, "ALTER TABLE RptCsGlobalFilter RENAME TO RptCsGlobalFilterAway;"
                           "ALTER TABLE APP_OpWindowRule RENAME TO APP_OpWindowRuleAway;");
        }
        ~Away() {
            execSqlite(db, "ALTER TABLE RptCsGlobalFilterAway RENAME TO RptCsGlobalFilter;"
                           "ALTER TABLE APP_OpWindowRuleAway RENAME TO APP_OpWindowRule;");
        }
    } away(db);
    genReportsStorageAssociation& filters = report(1);
    EXPECT_EQ(filters.globalFilterText(0).html(), "");
    EXPECT_TRUE(filters.hasDatabaseError());
    genReportsStorageAssociation& windows = report(1);
    std::string text;
    EXPECT_EQ(windows.getOperationWindow(text, 0, 0), 0);
    EXPECT_EQ(text, "No operation window");
    EXPECT_TRUE(windows.hasDatabaseError());
}
