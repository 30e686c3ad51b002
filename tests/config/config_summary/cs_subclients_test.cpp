// The configuration summary's subclient rows under an agent (option 1):
// one row per data path, the subclient's cells spanning the rows written,
// the default data path bold, a subclient without a data path, content
// (options 12, 28, 29) with the global filters, copy retention (option 13),
// schedules (option 14), storage-policy visibility, field counts of the
// delimited text, a failed read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "Db/Proc/RptGetClients.h"
#include "Db/Proc/RptGetSubclientList.h"
#include "Db/Proc/rptGetIDAList.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "TestFiles.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

namespace {

size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A row of the subclient list (the columns the section shows; the others
// fixed).
struct SubRow {
    int sub;
    const char* name;
    int appType;
    int policy;
    const char* policyName;
    int pathNum;
    int flag;  // bit 0: the default data path
    const char* ma;
    const char* library;
    const char* drivePool;
    const char* clientInterface;
    const char* maInterface;
    const char* description;
    const char* useGlobalFilter;
    int compression = 0;
    int encryption = 0;
    int logAG = 0;
    int dedup = 0;
    int readers = 1;
    int multiReader = 0;
};

std::string sql(const SubRow& r) {
    const auto t = cstest::sqlText;
    const auto n = [](long long v) { return std::to_string(v); };
    return "SELECT 3, 'fileserver01', " + n(r.appType) + ", 'Windows File System', 1, 'default', 2, 'Daily Set', " +
           n(r.sub) + ", " + t(r.name) + ", " + n(r.policy) + ", " + t(r.policyName) + ", 0, '', 1, 1, 5368709120, " +
           "1765000100, 0, 0, " + n(r.compression) + ", " + t(r.useGlobalFilter) + ", " + n(r.pathNum) + ", 0, " +
           n(r.flag) + ", " + t(r.drivePool) + ", " + t(r.ma) + ", " + t(r.library) + ", " + t(r.clientInterface) +
           ", " + t(r.maInterface) + ", " + n(r.logAG) + ", 0, 0, " + n(r.readers) + ", " + n(r.multiReader) + ", " +
           n(r.encryption) + ", 0, " + n(r.dedup) + ", 0, " + t(r.description) + ", " + t(r.ma);
}

const char* const kFailingRow =
    "SELECT abs(-9223372036854775808), '', 33, '', 0, '', 0, '', 0, '', 0, '', 0, '', 0, 0, 0, 0, 0, 0, 0, '', 0, 0, "
    "0, '', '', '', '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, '', ''";

std::string listBody(const std::vector<SubRow>& rows, bool failAtEnd = false) {
    std::vector<std::string> selects;
    for (const SubRow& r : rows) selects.push_back(sql(r));
    if (failAtEnd) selects.push_back(kFailingRow);
    return cstest::unionBody(selects, ":hiveCellId = :hiveCellId AND :clientId = 3 AND :appTypeId = 33");
}

// Subclient 3 (the demo's content, retention of storage policy 9, global
// filters) of storage policy 3: two data paths, the second the default;
// subclient 4: no data path, storage policy 0 (none); subclient 5: three
// paths, its second of storage policy 2 (which mlee may not see), the
// others of policy 9 ("Server Plan"); subclient 6: storage policy 2 only.
// Rows 7 and 8 (subclient 7) carry the ids 1 and 0, which name no policy,
// with a stale name.
std::vector<SubRow> fixtureRows() {
    return {
        {3, "default <A>", 33, 3, "SP <Three>", 2, 0, "ma01", "Disk <Lib>", "DP(ma01)", "10.0.0.1", "10.0.0.9",
         "Finance & <b>shares</b>, see http://wiki.example.com/fin", "1", 1, 3, 1, 1, 2, 1},
        {3, "default <A>", 33, 3, "SP <Three>", 2, 1, "ma02", "Tape Lib", "DP(ma02)", "", "10.0.0.8",
         "Finance & <b>shares</b>, see http://wiki.example.com/fin", "1", 1, 3, 1, 1, 2, 1},
        {4, "Projects", 33, 0, "", 0, 0, "", "", "", "", "", "", "0"},
        {5, "spread", 33, 9, "Server Plan", 3, 1, "ma01", "Disk <Lib>", "DP(ma01)", "", "", "", "0"},
        {5, "spread", 33, 2, "Hidden SP", 3, 0, "ma02", "Vault Lib", "DP(ma02)", "", "", "", "0"},
        {5, "spread", 33, 9, "Server Plan", 3, 0, "ma02", "Tape Lib", "DP(ma02)", "", "", "", "0"},
        {6, "secret", 33, 2, "Hidden SP", 1, 1, "ma01", "Disk <Lib>", "DP(ma01)", "", "", "", "0"},
        {7, "unbound", 33, 1, "Stale One", 2, 1, "ma01", "Disk <Lib>", "DP(ma01)", "", "", "", "0"},
        {7, "unbound", 33, 0, "Stale Zero", 2, 0, "ma02", "Tape Lib", "DP(ma02)", "", "", "", "0"},
    };
}

struct SectionRun {
    int status = -1;
    std::string output;
    bool databaseError = false;
};

// The subclient rows of fileserver01's agent 33 in the client table (fifteen
// columns under agents), with the options given, for a user.
// A summary set up with its client section, subclients listed (option 1)
// and the configuration-summary options `flags`; `selection` after the
// client selection.
void setUpSummary(genReportsStorageAssociation& report, long format, const std::string& flags, long userId,
                  const std::string& selection = "") {
    cstest::RunSetup setup;
    setup.format = format;
    setup.userId = userId;
    setup.reportOptionAttributes = " option34=\"1\"";
    setup.reportOptionXml =
        "<entitySelection allClients=\"1\"/>" + selection + "<configSummaryOptions flag1=\"1\" " + flags + "/>";
    cstest::setUp(report, 7731, setup);
}

SectionRun runSection(long format, const std::string& flags, long userId = 1) {
    static unsigned long long job = 773700;
    genReportsStorageAssociation report(++job);
    setUpSummary(report, format, flags, userId);
    const std::string path = cstest::installation().path("Reports/cs-sub-" + std::to_string(job) +
                                                         (format == 2 ? ".csv" : ".html"));
    EXPECT_TRUE(report.setReportFile(path.c_str()));
    report.getScheduleList();
    RptGetClients_t client;
    client.o_id = 3;
    std::snprintf(client.o_name, sizeof client.o_name, "%s", "fileserver01");
    client.o_bkpEnabled = 2;
    client.o_rstEnabled = 2;
    RptGetIDAList_t agent;
    agent.clientId = 3;
    agent.appTypeId = 33;
    report.insertTableTitle(0x3D00002A, 15);
    SectionRun run;
    run.status = report.insertSubclientInfo(client, agent, 14);
    report.endTable();
    run.databaseError = report.hasDatabaseError();
    report.flushFile();
    run.output = testfiles::readFile(path);
    report.discardReportFiles();
    std::remove(path.c_str());
    return run;
}

const char* const kAllFlags = "flag12=\"1\" flag13=\"1\" flag14=\"1\"";

}  // namespace

// Two data paths (the subclient's cells span them, the default path bold),
// no data path (one not-available cell across the data-path columns), a
// subclient of storage policy 2, names as data; every row the table's
// width.
TEST(ConfigSummarySubclients, HtmlRows) {
    cstest::installation();
    const std::vector<SubRow> rows = fixtureRows();
    cstest::BodyOverride list("RptGetSubclientList", listBody({rows[0], rows[1], rows[2], rows[6]}));
    const SectionRun r = runSection(1, kAllFlags);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.databaseError);
    EXPECT_EQ(htmlcheck::balanceProblem(r.output), "");
    const std::string table = htmlcheck::tableHolding(r.output, "Data Readers");
    expectGoldenFile("config_summary", "subclients.html", table);
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_EQ(widths.size(), 1u);
    for (int width : widths[0]) EXPECT_EQ(width, 15);
    EXPECT_NE(table.find("secret"), std::string::npos);  // storage policy 2: the administrator sees it
    EXPECT_EQ(countOf(table, "<strong>ma02</strong>"), 1u);
    // Database texts are data; the report's marks, line breaks and links
    // its mark-up.
    EXPECT_NE(table.find("default &lt;A&gt;<SUP>"), std::string::npos);
    EXPECT_NE(table.find("SP &lt;Three&gt;<SUP>*</SUP>"), std::string::npos);
    EXPECT_NE(table.find("Finance &amp; &lt;b&gt;shares&lt;/b&gt;, see <A HREF=\"http://wiki.example.com/fin\">"),
              std::string::npos);
    EXPECT_NE(table.find("D:\\Shares\\&lt;Team&gt; &amp; Co"), std::string::npos);
    EXPECT_EQ(table.find("&lt;BR&gt;"), std::string::npos);
    EXPECT_EQ(table.find("<Three>"), std::string::npos);
}

// A row of a storage policy the user may not see is dropped: a subclient
// of that policy alone has no row, the others span the rows written (two
// of the three the list announces).  mlee sees the rows of Server Plan
// only with a right on it.
TEST(ConfigSummarySubclients, SpansTheRowsWritten) {
    cstest::installation();
    cstest::BodyOverride list("RptGetSubclientList", listBody({fixtureRows()[3], fixtureRows()[4], fixtureRows()[5],
                                                               fixtureRows()[6]}));
    {
        LogCapture logs;
        const SectionRun r = runSection(1, "", 3);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.output.find("Server Plan"), std::string::npos);
        EXPECT_EQ(r.output.find("spread"), std::string::npos);
        EXPECT_TRUE(logs.contains("user [3] doesn't have visibility on storage policy [9].")) << logs.all();
    }
    const cstest::Grant serverPlan(3, 5, 9);
    LogCapture logs;
    const SectionRun r = runSection(1, "", 3);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.databaseError);
    const std::string table = htmlcheck::tableHolding(r.output, "Data Readers");
    EXPECT_EQ(table.find("secret"), std::string::npos);
    EXPECT_EQ(table.find("Vault Lib"), std::string::npos);  // the path of policy 2
    EXPECT_NE(table.find(">Server Plan<"), std::string::npos);
    EXPECT_EQ(countOf(table, "ROWSPAN=3"), 0u);
    // Five heading cells two rows high and the five cells of spread.
    EXPECT_EQ(countOf(table, "ROWSPAN=2"), 10u);
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_EQ(widths.size(), 1u);
    for (int width : widths[0]) EXPECT_EQ(width, 15);
    EXPECT_TRUE(logs.contains("user [3] doesn't have visibility on storage policy [2].")) << logs.all();
}

// The full-width rows by option: the description when the subclient has
// one (an empty one has no row), the content with any of options 12, 28
// and 29, the retention with option 13 (its sub-title and the
// not-available text without rules), the schedules with option 14.
// A storage policy id of 1 or less names no policy: its rows are written
// for a user who has no right on any policy, with the policy cell empty
// and no visibility asked, whatever name the row carries.
TEST(ConfigSummarySubclients, PolicyIdOfOneOrLessNamesNoPolicy) {
    cstest::installation();
    cstest::BodyOverride list("RptGetSubclientList", listBody({fixtureRows()[7], fixtureRows()[8]}));
    for (long format : {1L, 2L}) {
        SCOPED_TRACE(format);
        LogCapture logs;
        const SectionRun r = runSection(format, "", 3);
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.databaseError);
        EXPECT_NE(r.output.find("unbound"), std::string::npos);
        EXPECT_EQ(r.output.find("Stale"), std::string::npos);
        EXPECT_FALSE(logs.contains("doesn't have visibility on storage policy")) << logs.all();
    }
}

TEST(ConfigSummarySubclients, RowsByOption) {
    cstest::installation();
    cstest::BodyOverride list("RptGetSubclientList", listBody({fixtureRows()[2]}));
    const struct {
        const char* flags;
        bool content, retention, schedules;
    } cases[] = {
        {"", false, false, false},
        {"flag12=\"1\"", true, false, false},
        {"flag28=\"1\"", true, false, false},
        {"flag13=\"1\"", false, true, false},
        {"flag14=\"1\"", false, false, true},
    };
    for (const auto& c : cases) {
        const SectionRun r = runSection(1, c.flags);
        EXPECT_EQ(r.status, 0) << c.flags;
        const std::string table = htmlcheck::tableHolding(r.output, "Data Readers");
        // Subclient 4 (Projects) has one content entry, no retention rules
        // and a schedule of the demo's task list.
        EXPECT_EQ(table.find("E:\\Projects") != std::string::npos, c.content) << c.flags;
        EXPECT_EQ(table.find("<U>Copy Retention</U>:N/A") != std::string::npos, c.retention) << c.flags;
        EXPECT_EQ(table.find("<U>Schedules</U>:") != std::string::npos, c.schedules) << c.flags;
        EXPECT_EQ(countOf(table, "<TR><td COLSPAN=15"), 1u + c.content + c.retention + c.schedules) << c.flags;
        EXPECT_EQ(htmlcheck::emptyRowCount(table), 0u) << c.flags;
    }
}

// A failed read keeps the rows read, leaves the table balanced and is a
// database error (3).
TEST(ConfigSummarySubclients, FetchErrorIsADatabaseError) {
    cstest::installation();
    cstest::BodyOverride list("RptGetSubclientList", listBody({fixtureRows()[0], fixtureRows()[1]}, true));
    LogCapture logs;
    const SectionRun r = runSection(1, "");
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(r.databaseError);
    EXPECT_EQ(htmlcheck::balanceProblem(r.output), "");
    EXPECT_NE(r.output.find("ma02"), std::string::npos);
    EXPECT_TRUE(logs.contains("Error fetching application list. Error[")) << logs.all();
}

// ---- the whole report --------------------------------------------------------

namespace {

// The summary with its client section, agent type 33 (the Windows file
// system family) and subclients listed.
cstest::ReportRun runSummary(long format, const std::string& flags, long userId = 1) {
    static unsigned long long job = 773800;
    genReportsStorageAssociation report(++job);
    setUpSummary(report, format, flags, userId, "<idaList applicationId=\"33\"/>");
    return cstest::generate(report, format == 2 ? ".csv" : ".html");
}

// The fields of a line from the subclient fields on (after the client's
// seventeen and the agent's ten), joined by "|".
std::string subclientFields(const std::vector<std::string>& line) {
    std::string out;
    for (size_t i = 27; i < line.size(); ++i) out += (i > 27 ? "|" : "") + line[i];
    return out;
}

}  // namespace

// Delimited text: one heading line with the subclient headings after the
// client's and the agent's; every line of the client table has its field
// count; one line per data path with the subclient's fields on each, seven
// not-available fields for a subclient without a data path, the
// description, content, retention and schedule fields filled on the
// subclient's last line.
TEST(ConfigSummarySubclients, DelimitedText) {
    cstest::installation();
    const std::vector<SubRow> rows = fixtureRows();
    cstest::BodyOverride list("RptGetSubclientList", listBody({rows[0], rows[1], rows[2]}));
    const cstest::ReportRun run = runSummary(2, kAllFlags);
    EXPECT_EQ(run.status, 0);
    const std::string text = cstest::textTable(run.output, "Clients");
    const delimited::Records records = delimited::parse(text, ',');
    ASSERT_EQ(records.error, "");
    ASSERT_GT(records.records.size(), 2u);
    const std::vector<std::string>& heading = records.records[1];
    // 17 client, 10 agent, 14 subclient headings, description, content,
    // retention, two schedule headings, the closing delimiter.
    ASSERT_EQ(heading.size(), 17u + 10u + 14u + 5u + 1u);
    EXPECT_EQ(subclientFields(heading),
              "Instance|Backup set|Subclient|Last Updated|Data size|Data Readers|Storage Policy|Default Data Path|"
              "Media Agent|Library|Master Pool|Drive Pool|Media Agent Interface|Client Interface|"
              "Subclient Description|Subclient content|Copy Retention|Schedules|Further schedules|");
    const std::vector<size_t> counts = delimited::fieldCounts(records);
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i], heading.size()) << "line " << i;
    std::string fileServer;
    for (const auto& line : records.records)
        if (line.size() > 27 && line[0].rfind("File Server 01", 0) == 0) fileServer += subclientFields(line) + "\n";
    expectGoldenFile("config_summary", "subclients.csv", fileServer);
}
