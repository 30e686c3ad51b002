// The configuration summary's media-agent section on fixed procedure rows:
// the groups of a media agent's rows with its cells spanning the rows
// written and its full-width rows after them, other-domain and deleted
// media agents, delimited text with a field per column, the cell texts,
// and the section's statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "Db/Proc/RptGetMAList.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"
#include "rptColumnTable.h"

namespace {

// One row of RptGetMAList with the values the section shows; the rest 0 or
// empty.
struct MaRow {
    int id;
    const char* name;
    int softState = 1;
    int enabled = 1;
    int offlineReason = 0;
    int attribute = 0;
    const char* release = "11.0";
    const char* build = "80";
    int isDeleted = 0;
    const char* description = "";
    const char* path = "";
    int pathEnabled = 1;
    const char* cacheName = "";
    int isShared = 0;
    int cacheNum = 1;
    int isVirtual = 0;
    int isCatalogServer = 0;
    const char* userGroups = nullptr;
    const char* catalogServer = nullptr;
    const char* served = nullptr;
};

std::string sql(const MaRow& r) {
    const auto t = cstest::sqlText;
    const std::string n = std::to_string(r.id);
    return "SELECT " + n + ", " + t(r.name) + ", " + t((std::string(r.name) + ".example.net").c_str()) +
           ", 0, 'Linux', '/opt/yv', 0, 'x86_64', " + std::to_string(r.softState) + ", " +
           std::to_string(r.enabled) + ", " + std::to_string(r.offlineReason) + ", 0, " +
           std::to_string(r.attribute) + ", " + t(r.release) + ", " + t(r.build) + ", " +
           std::to_string(r.isDeleted) + ", " + t(r.description) + ", " + t(r.name) + ", 0, " + t(r.path) +
           ", '', " + std::to_string(r.pathEnabled) + ", 1, 0, 1, " + t(r.cacheName) + ", 1, 1, 90, 1, " +
           std::to_string(r.isShared) + ", 15, " + std::to_string(r.cacheNum) + ", " + std::to_string(r.isVirtual) +
           ", " + std::to_string(r.isCatalogServer) + ", " + t(r.userGroups) + ", " + t(r.catalogServer) + ", " +
           t(r.served);
}

const char* const kFailingRow =
    "SELECT abs(-9223372036854775808), '', '', 0, '', '', 0, '', 0, 0, 0, 0, 0, '', '', 0, '', '', 0, '', '', 0, "
    "0, 0, 0, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL";

std::string body(const std::vector<MaRow>& rows, bool failAtEnd = false) {
    // No row: a select that holds none.
    if (rows.empty() && !failAtEnd) return cstest::unionBody({sql(MaRow{8, "ma01"})}, ":jobId <> :jobId");
    std::vector<std::string> selects;
    for (const MaRow& r : rows) selects.push_back(sql(r));
    if (failAtEnd) selects.push_back(kFailingRow);
    return cstest::unionBody(selects, ":jobId = :jobId");
}

// Media agent 8 announces three index caches and sends two (the second on
// a disabled path, the first shared); 15 belongs to the remote domain;
// 231 is deleted; 230 is offline, virtual and being retired, without cache.
std::vector<MaRow> fixture() {
    MaRow a{8, "ma01"};
    a.cacheNum = 3;
    a.cacheName = "IC <one>";
    a.path = "/ic/one";
    a.isShared = 1;
    a.description = "See https://wiki.example.net/ma01 & <notes>";
    a.userGroups = "master; Report Viewers";
    a.catalogServer = "Media Agent 02";
    MaRow b = a;
    b.cacheName = "IC two";
    b.path = "/ic/two";
    b.isShared = 0;
    b.pathEnabled = 0;
    MaRow remote{15, "branch-fs01"};
    remote.cacheName = "IC remote";
    remote.path = "/ic/remote";
    remote.description = "Remote media agent";
    MaRow deleted{231, "ma-retired"};
    deleted.isDeleted = 1;
    deleted.enabled = 0;
    deleted.release = "";
    MaRow offline{230, "ma03"};
    offline.softState = 0;
    offline.offlineReason = 2;
    offline.attribute = 0x10;
    offline.release = "11";
    offline.build = "2(SP4)";
    offline.isVirtual = 1;
    offline.isCatalogServer = 1;
    offline.served = "Media Agent 01, Media Agent 03";
    offline.cacheNum = 0;
    return {a, b, remote, deleted, offline};
}

// The summary with the media-agent list (every agent) and a library list
// that selects nothing, in HTML (1) or comma-separated text (2).
cstest::ReportRun runSection(long format, const char* mediaAgents = "<mediaAgentList><flags allMark=\"1\"/></mediaAgentList>",
                             const char* libraries = "<libraryList/>", const char* options = "") {
    static unsigned long long job = 963300;
    genReportsStorageAssociation report(++job);
    cstest::RunSetup setup;
    setup.format = format;
    setup.reportOptionXml = std::string(mediaAgents) + libraries + "<configSummaryOptions" + options + "/>";
    cstest::setUp(report, 7731, setup);
    return cstest::generate(report, format == 2 ? ".csv" : ".html");
}

const char* const kTitle = "Media Agents and Libraries";

}  // namespace

TEST(ConfigSummaryMediaAgents, HtmlGroupsSpanTheRowsWritten) {
    cstest::installation();
    cstest::BodyOverride procedure("RptGetMAList", body(fixture()));
    const cstest::ReportRun run = runSection(1);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    const std::string table = htmlcheck::tableHolding(run.output, "Index Cache Location");
    expectGoldenFile("config_summary", "media_agents.html", table);
    // Every row of the table is 27 columns wide, the title and the two
    // heading rows included.
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_EQ(widths.size(), 1u);
    for (int width : widths[0]) EXPECT_EQ(width, 27);
    // ma01: two rows written of three announced: its cells span two rows
    // and its full-width rows follow the second.
    EXPECT_NE(table.find("ROWSPAN=2"), std::string::npos);
    EXPECT_EQ(table.find("ROWSPAN=3"), std::string::npos);
    const size_t second = table.find("IC two");
    const size_t rate = table.find("Backup Jobs and Data");
    ASSERT_NE(second, std::string::npos);
    ASSERT_NE(rate, std::string::npos);
    EXPECT_LT(second, rate);
    // The shared cache's mark, the description's link with the rest as data.
    EXPECT_NE(table.find("IC &lt;one&gt;<SUP>#</SUP>"), std::string::npos);
    EXPECT_NE(table.find("<A HREF=\"https://wiki.example.net/ma01\">"), std::string::npos);
    EXPECT_NE(table.find("&amp; &lt;notes&gt;"), std::string::npos);
    // The remote agent: its mark, N/A index-cache cells, no offline-reason,
    // completion or update rows, but its description.
    const std::string remote = table.substr(table.find("branch-fs01"), table.find("ma-retired") - table.find("branch-fs01"));
    EXPECT_NE(remote.find("<SUP>External</SUP>"), std::string::npos);
    EXPECT_EQ(remote.find("Offline Reason"), std::string::npos);
    EXPECT_EQ(remote.find("Installed Updates"), std::string::npos);
    EXPECT_NE(remote.find("Remote media agent"), std::string::npos);
    // The deleted agent in its colour, with N/A status and updates.
    EXPECT_NE(table.find("BGCOLOR=\"#CC9999\""), std::string::npos);
    EXPECT_NE(table.find("N/A/ Deleted"), std::string::npos);
    // The offline agent: its reason, the retiring note and colour of an
    // unavailable agent, the marks of a virtual catalogue server.
    EXPECT_NE(table.find("Offline/ Enabled (In maintenance)"), std::string::npos);
    EXPECT_NE(table.find("Not reachable from the management server"), std::string::npos);
    EXPECT_NE(table.find("ma03<SUP>D</SUP><SUP>IC</SUP>"), std::string::npos);
    EXPECT_NE(table.find("Media Agent 01, Media Agent 03"), std::string::npos);
}

TEST(ConfigSummaryMediaAgents, DelimitedTextHasAFieldPerColumn) {
    cstest::installation();
    cstest::BodyOverride procedure("RptGetMAList", body(fixture()));
    const cstest::ReportRun run = runSection(2);
    EXPECT_EQ(run.status, 0);
    const std::string text = cstest::textTable(run.output, kTitle);
    expectGoldenFile("config_summary", "media_agents.csv", text);
    const delimited::Records records = delimited::parse(text, ',');
    ASSERT_EQ(records.error, "");
    // Title, header, one line per row read.
    ASSERT_EQ(records.records.size(), 2u + 5u);
    // 17 fields a line, each line ended by the delimiter.
    const std::vector<size_t> counts = delimited::fieldCounts(records);
    for (size_t i = 1; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i], 18u) << i;
        EXPECT_EQ(records.records[i].back(), "") << i;
    }
    // ma01 written twice in full, the shared column as a word; the remote
    // agent's hidden columns N/A; a missing description N/A.
    EXPECT_EQ(records.records[2][9], "Yes");
    EXPECT_EQ(records.records[3][9], "No");
    EXPECT_EQ(records.records[2][0], records.records[3][0]);
    EXPECT_EQ(records.records[4][8], "N/A");
    EXPECT_EQ(records.records[4][11], "N/A");
    EXPECT_EQ(records.records[4][13], "N/A");
    EXPECT_EQ(records.records[5][14], "N/A");
}

// The version rule and the status text, cell by cell.
TEST(ConfigSummaryMediaAgents, VersionAndStatusTexts) {
    cstest::installation();
    genReportsStorageAssociation report(963390);
    cstest::setUp(report, 7731, cstest::RunSetup());
    const struct {
        const char* release;
        const char* build;
        const char* version;
    } versions[] = {
        {"11.0", "80", "11.0.80"}, {"11", "2(SP4)", "11(SP4)"}, {"11", "80", ""}, {"", "80", "N/A"}, {"11", "", "N/A"},
    };
    for (const auto& v : versions) {
        RptGetMAList_t row;
        snprintf(row.o_release, sizeof row.o_release, "%s", v.release);
        snprintf(row.o_buildId, sizeof row.o_buildId, "%s", v.build);
        EXPECT_EQ(report.getVersion(row).plain(), v.version) << v.release << "/" << v.build;
    }
    const struct {
        int softState, enabled, deleted, attribute;
        const char* status;
    } states[] = {
        {1, 1, 0, 0, "Online/ Enabled"},
        {0, 0, 0, 0, "Offline/ Disabled"},
        {1, 1, 1, 0, "N/A/ Deleted"},
        {1, 1, 0, 0x10, "Online/ Enabled (In maintenance)"},
    };
    for (const auto& s : states) {
        RptGetMAList_t row;
        row.o_softState = s.softState;
        row.o_enabled = s.enabled;
        row.o_isDeleted = s.deleted;
        row.o_attribute = s.attribute;
        EXPECT_EQ(report.getStatus(row).plain(), s.status);
    }
}

TEST(ConfigSummaryMediaAgents, Statuses) {
    cstest::installation();
    const struct {
        const char* name;
        std::string body;
        const char* mediaAgents;
        int status;
        bool heading;
        bool logged;
    } cases[] = {
        {"no rows", body({}), "<mediaAgentList><flags allMark=\"1\"/></mediaAgentList>", 2, false, false},
        {"a read failing after rows: logged, table closed, 3", body(fixture(), true),
         "<mediaAgentList><flags allMark=\"1\"/></mediaAgentList>", 3, true, true},
        {"a read failing at once", body({}, true), "<mediaAgentList><flags allMark=\"1\"/></mediaAgentList>", 3, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        cstest::BodyOverride procedure("RptGetMAList", c.body);
        const cstest::ReportRun run = runSection(1, c.mediaAgents);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
        // A section without rows leaves nothing; a failed one keeps its title.
        EXPECT_EQ(run.output.find(kTitle) != std::string::npos, c.status != 2);
        EXPECT_EQ(run.output.find("Index Cache Location") != std::string::npos, c.heading);
        EXPECT_EQ(logs.contains("Error fetching info from RptGetMAList"), c.logged) << logs.all();
        if (c.logged) {
            EXPECT_TRUE(logs.contains("failed to getMAInfo")) << logs.all();
        }
    }
}

// The library section of the library report in the same table: with a
// library list that selects every library, the section counts as written
// even without media-agent rows.
TEST(ConfigSummaryMediaAgents, LibrariesInTheSameTable) {
    cstest::installation();
    cstest::BodyOverride procedure("RptGetMAList", body({}));
    const cstest::ReportRun run =
        runSection(1, "<mediaAgentList/>", "<libraryList><flags allMark=\"1\"/></libraryList>");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    const std::string table = htmlcheck::tableHolding(run.output, kTitle);
    ASSERT_NE(table, "");
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_EQ(widths.size(), 1u);
    EXPECT_GT(widths[0].size(), 2u);
    for (int width : widths[0]) EXPECT_EQ(width, 27);
}
