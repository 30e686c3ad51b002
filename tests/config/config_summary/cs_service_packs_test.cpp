// The service packs and updates of the clients (one table, client, release
// and operating-system cells spanning the rows written under them), the
// installed updates of the management server with its update baseline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "Sweep.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

namespace {

// One row of RptGetPatchCacheInfo.  The group sizes the procedure reports
// (release 5, system 7, client 9) are deliberately not the rows it gives:
// the table spans the rows it writes.
std::string packRow(int release, int client, const char* name, const char* releaseName, int osType,
                    const char* package, const char* sp, const char* patch, const char* display) {
    return "SELECT " + std::to_string(release) + ", " + std::to_string(client) + ", " + cstest::sqlText(name) + ", " +
           cstest::sqlText(releaseName) + ", 5, " + std::to_string(osType) + ", 7, 9, " + cstest::sqlText(package) +
           ", " + cstest::sqlText(sp) + ", " + cstest::sqlText(patch) + ", " + cstest::sqlText(display);
}

// Client 3 with two releases (one package of release 16 on an unknown
// system, three of release 17: two on Windows, one on kind 27), client 4
// with one package without updates.
std::string twoClients() {
    return cstest::unionBody(
        {packRow(16, 3, "fs<1>", "11.0", 0, "Core", "SP24", "24.12, 24.15", "File & Server"),
         packRow(17, 3, "fs<1>", "11.1", 1, "Base <Services>", "SP5", "5.1", "File & Server"),
         packRow(17, 3, "fs<1>", "11.1", 1, "Core", "SP5", "5.3", "File & Server"),
         packRow(17, 3, "fs<1>", "11.1", 27, "Media Agent", "SP5", "5.2", "File & Server"),
         packRow(17, 4, "sql01", "11.1", 1, "SQL Agent", "SP5", nullptr, "")},
        ":jobId > 0");
}

cstest::ReportRun runServicePacks(long format) {
    static unsigned long long job = 773170;
    genReportsStorageAssociation report(++job);
    cstest::RunSetup setup;
    setup.format = format;
    setup.reportOptionXml = "<configSummaryOptions flag2=\"1\"/>";
    cstest::setUp(report, 7731, setup);
    return cstest::generate(report, format == 2 ? ".csv" : ".html");
}

}  // namespace

TEST(ConfigSummaryServicePacks, HtmlSpansTheRowsWritten) {
    cstest::installation();
    cstest::BodyOverride body("RptGetPatchCacheInfo", twoClients());
    const cstest::ReportRun run = runServicePacks(1);
    EXPECT_EQ(run.status, 0);
    const std::string table = htmlcheck::tableHolding(run.output, "Service Packs and Updates");
    ASSERT_FALSE(table.empty());
    expectGoldenFile("config_summary", "service_packs.html", table);
    EXPECT_EQ(htmlcheck::balanceProblem(table), "");
    // Title, heading and five rows, each 6 columns wide once the spans are
    // counted: a span of the procedure's group sizes would run past them.
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_EQ(widths.size(), 1u);
    EXPECT_EQ(widths[0], std::vector<int>(7, 6));
    EXPECT_NE(table.find("ROWSPAN=4 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FFFFFF\"><font size=2>File &amp; Server"),
              std::string::npos);
    EXPECT_NE(table.find("ROWSPAN=3 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FFFFFF\"><font size=2>11.1"),
              std::string::npos);
    EXPECT_NE(table.find("ROWSPAN=2 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FFFFFF\"><font size=2>Windows (32-bit)"),
              std::string::npos);
    EXPECT_EQ(table.find("ROWSPAN=9"), std::string::npos);
    EXPECT_EQ(table.find("ROWSPAN=5"), std::string::npos);
}

TEST(ConfigSummaryServicePacks, DelimitedTextRepeatsTheGroups) {
    cstest::installation();
    cstest::BodyOverride body("RptGetPatchCacheInfo", twoClients());
    const cstest::ReportRun run = runServicePacks(2);
    EXPECT_EQ(run.status, 0);
    const std::string table = cstest::textTable(run.output, "Service Packs and Updates");
    ASSERT_FALSE(table.empty());
    expectGoldenFile("config_summary", "service_packs.csv", table);
    EXPECT_EQ(sweep::checkDelimited(table, ','), "");
    const delimited::Records records = delimited::parse(table, ',');
    ASSERT_EQ(records.error, "");
    const auto& r = records.records;
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[1], (std::vector<std::string>{"Client", "Release", "Operating System", "Package", "Service Pack",
                                              "Updates Installed", ""}));
    EXPECT_EQ(r[2], (std::vector<std::string>{"File & Server", "11.0", "Unknown", "Core", "SP24", "24.12, 24.15", ""}));
    // Kind 1 is the 32-bit build of a package: named so, beside the 64-bit
    // packages of the same machine.
    EXPECT_EQ(r[4], (std::vector<std::string>{"File & Server", "11.1", "Windows (32-bit)", "Core", "SP5", "5.3", ""}));
    EXPECT_EQ(r[5], (std::vector<std::string>{"File & Server", "11.1", "Unknown", "Media Agent", "SP5", "5.2", ""}));
    // A client without a display name is shown by its name; no updates: a
    // field all the same.
    EXPECT_EQ(r[6], (std::vector<std::string>{"sql01", "11.1", "Windows (32-bit)", "SQL Agent", "SP5", "N/A", ""}));
}

// Over the demo's own data: every package names the kind of system its
// client runs (File Server 01 is a 64-bit Windows server elsewhere in the
// report, and its one 32-bit package says it is one), none is unknown.
TEST(ConfigSummaryServicePacks, DemoClientsShowTheirOwnSystems) {
    cstest::installation();
    const cstest::ReportRun run = runServicePacks(2);
    EXPECT_EQ(run.status, 0);
    const delimited::Records records = delimited::parse(cstest::textTable(run.output, "Service Packs and Updates"), ',');
    ASSERT_EQ(records.error, "");
    std::vector<std::string> fileServer;
    for (const auto& r : records.records) {
        if (r.size() < 4 || r[0] == "Client") continue;
        EXPECT_NE(r[2], "Unknown") << r[0] << " " << r[3];
        if (r[0] == "File Server 01") fileServer.push_back(r[1] + " " + r[2] + " " + r[3]);
    }
    EXPECT_EQ(fileServer, (std::vector<std::string>{"11.0.0 Windows (64-bit) File System Core", "11.1.0 Windows (32-bit) Cloud Apps",
                                                    "11.1.0 Windows (64-bit) Base Services"}));
}

TEST(ConfigSummaryServicePacks, Statuses) {
    cstest::installation();
    const struct {
        const char* name;
        std::string body;
        int status;
        bool table;
        const char* logged;
    } cases[] = {
        {"no row", "SELECT 1, 2, 'a', 'b', 1, 1, 1, 1, 'c', 'd', 'e', 'f' WHERE :jobId = 0;", 2, false, nullptr},
        {"the read fails at once", "SELECT x FROM rpt_no_such_table WHERE :jobId > 0;", 3, false,
         "Error fetching update cache info"},
        // Rows, then a failing row: what was read stays, the table is closed,
        // the report ends with 3.
        {"the read fails after rows",
         "SELECT 17, 3, 'fs1', '11.1', 1, 1, 1, 1, 'Core', 'SP5', "
         "CASE WHEN k = 2 THEN abs(-9223372036854775807 - (k - 1)) ELSE '5.3' END, '' "
         "FROM (SELECT 1 AS k UNION ALL SELECT 2) WHERE :jobId > 0;",
         3, true, "Error fetching update cache info"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cstest::BodyOverride body("RptGetPatchCacheInfo", c.body);
        LogCapture logs;
        const cstest::ReportRun run = runServicePacks(1);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.output.find("Service Packs and Updates") != std::string::npos, c.table);
        EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
        if (c.logged) {
            EXPECT_TRUE(logs.contains(c.logged)) << logs.all();
        }
    }
}

TEST(ConfigSummaryServicePacks, OperatingSystemNames) {
    const struct {
        int kind;
        unsigned id;
    } cases[] = {{0, 0x3D000173}, {1, 0x3D000731}, {9, 0x3D0006A5}, {14, 0x3D000CED}, {26, 0x3D000CF9},
                 {27, 0x3D000173}, {-1, 0x3D000173}};
    for (const auto& c : cases) EXPECT_EQ(genReportsStorageAssociation::getPatchOSMsgId(c.kind), c.id) << c.kind;
}

namespace {

// The management server's installed updates, baseline included.
htmlMarkup serverUpdates(long format) {
    genReportsStorageAssociation report(773180);
    cstest::RunSetup setup;
    setup.format = format;
    cstest::setUp(report, 7731, setup);
    htmlMarkup text;
    EXPECT_EQ(report.GetPatches(2, 1000, text), 1);
    EXPECT_FALSE(report.hasDatabaseError());
    return text;
}

// One node with two agent types behind (status 8 with both differences,
// updates missing with only the update difference), one up to date (left
// out), a second node with a status without text; names with mark-up
// characters.
const char* const kBaseline =
    "SELECT * FROM ("
    "SELECT 'mgmt', 1, 'Files <A>', 8, 'SP6', '6.1, 6.2', 'Server & Co'"
    " UNION ALL SELECT 'mgmt', 33, 'Up to date', 0, NULL, NULL, 'Server & Co'"
    " UNION ALL SELECT 'mgmt', 81, 'SQL', 2, NULL, '5.4', 'Server & Co'"
    " UNION ALL SELECT 'other', 5, 'Odd', 64, NULL, NULL, ''"
    ") WHERE :clientId = 2;";

}  // namespace

TEST(ConfigSummaryServicePacks, InstalledUpdatesWithTheBaseline) {
    cstest::installation();
    cstest::BodyOverride body("RptGetUpdateBaseline", kBaseline);
    // The demo's updates of client 2 come first, then the baseline as a
    // list; each node named once.
    const htmlMarkup html = serverUpdates(1);
    EXPECT_EQ(html.html(),
              "5.1, 5.2, 5.3<UL> <LI> -- Server &amp; Co -- <LI>Files &lt;A&gt;(N/A) - Service Pack: SP6; "
              "Installed Updates: 6.1, 6.2 <LI>SQL(updates missing) - Installed Updates: 5.4 <LI> -- other -- "
              "<LI>Odd</UL>");
    const htmlMarkup text = serverUpdates(2);
    EXPECT_EQ(text.plain(),
              "5.1, 5.2, 5.3 # -- Server & Co -- #Files <A>(N/A) - Service Pack: SP6; Installed Updates: 6.1, "
              "6.2 #SQL(updates missing) - Installed Updates: 5.4 # -- other -- #Odd");
}

TEST(ConfigSummaryServicePacks, BaselineReadErrorIsALookupError) {
    cstest::installation();
    cstest::BodyOverride body("RptGetUpdateBaseline", "SELECT x FROM rpt_no_such_table WHERE :clientId > 0;");
    LogCapture logs;
    genReportsStorageAssociation report(773181);
    cstest::RunSetup setup;
    cstest::setUp(report, 7731, setup);
    htmlMarkup text;
    EXPECT_EQ(report.GetPatches(2, 1000, text), 1);
    // The updates read before stay; the report ends with 3.
    EXPECT_EQ(text.html(), "5.1, 5.2, 5.3");
    EXPECT_TRUE(report.hasDatabaseError());
    EXPECT_TRUE(logs.contains("Failed to get baseline info for client [2]")) << logs.all();
}
