// The configuration summary's search-engine section (option 17) over the
// demo's search clouds: an engine with three nodes (one without a core
// row), an engine without core rows or an object count, an engine whose
// node list cannot be read (it says so, and why); the engine settings read
// from the node's configuration text; delimited text repeating the engine's
// cells; and the error paths (a failed core read, a visibility question
// that cannot be answered).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "SqliteExec.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

namespace {

const char* const kTitle = "Search Engines";

}  // namespace

TEST(ConfigSummarySearchEngines, HtmlEachNodeARow) {
    cstest::installation();
    const cstest::ReportRun run = cstest::runSummaryOption(17, 1);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    const std::string table = htmlcheck::tableHolding(run.output, "Merge Factor");
    expectGoldenFile("config_summary", "search_engines.html", table);
    // Title, heading, three node rows of the first engine, one row each for
    // the other two: all 12 columns wide; the first engine's cells span its
    // three rows.
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_EQ(widths.size(), 1u);
    EXPECT_EQ(widths[0].size(), 2u + 3u + 2u);
    for (int width : widths[0]) EXPECT_EQ(width, 12);
    EXPECT_NE(table.find("ROWSPAN=3"), std::string::npos);
    EXPECT_NE(table.find("Lab engine &amp; &lt;test&gt;"), std::string::npos);
    // Where the nodes of an engine whose list was not had would be: why.
    const size_t old = table.find(">SearchCloud-Old<");
    ASSERT_NE(old, std::string::npos);
    EXPECT_NE(table.find("The nodes of this search engine could not be listed: the search engine did not answer.", old),
              std::string::npos);
}

TEST(ConfigSummarySearchEngines, DelimitedTextRepeatsTheEngine) {
    cstest::installation();
    const cstest::ReportRun run = cstest::runSummaryOption(17, 2);
    EXPECT_EQ(run.status, 0);
    const std::string text = cstest::textTable(run.output, kTitle);
    expectGoldenFile("config_summary", "search_engines.csv", text);
    const delimited::Records records = delimited::parse(text, ',');
    ASSERT_EQ(records.error, "");
    const std::vector<size_t> counts = delimited::fieldCounts(records);
    ASSERT_EQ(counts.size(), 2u + 5u);
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i], 13u) << i;
    const auto& r = records.records;
    // The engine's three cells on each of its lines; the numbers of the
    // nodes: occupied space 1,572,864 bytes is 1 MB, the second
    // <ramBufferSizeMB> and <mergeFactor> at release 15 with engine type 1,
    // a time-out of 600,000 ms is 600 s, one below 1,000 ms gives 300.
    for (size_t i = 2; i <= 4; ++i) {
        EXPECT_EQ(r[i][0], "SearchCloud-Main");
        EXPECT_EQ(r[i][2], "1775");
    }
    EXPECT_EQ(std::vector<std::string>(r[2].begin() + 3, r[2].end() - 1),
              (std::vector<std::string>{"Search Node 01", "1", "4096", "1024", "256", "20", "600", "75", "Disabled"}));
    EXPECT_EQ(std::vector<std::string>(r[3].begin() + 3, r[3].end() - 1),
              (std::vector<std::string>{"Web 01", "512", "2048", "512", "128", "30", "300", "50", "Disabled"}));
    // A node without a core row: its fast-index size with three decimals and
    // seven N/A; an engine without core rows and without an object count.
    EXPECT_EQ(r[4][4], "0.000");
    EXPECT_EQ(r[4][11], "N/A");
    EXPECT_EQ(r[5][2], "N/A");
    // An engine whose node list cannot be read: its cells, the line that
    // says why where the nodes would be, N/A in the node fields after it.
    EXPECT_EQ(r[6][0], "SearchCloud-Old");
    EXPECT_EQ(r[6][2], "42");
    EXPECT_EQ(r[6][3], "The nodes of this search engine could not be listed: the search engine did not answer.");
    EXPECT_EQ(r[6][4], "N/A");
}

TEST(ConfigSummarySearchEngines, ValueFromConfigurationText) {
    const std::string xml =
        "<c><ramBufferSizeMB>64</ramBufferSizeMB><i><ramBufferSizeMB>256</ramBufferSizeMB></i>"
        "<s n=\"stellentTimeOut\">600000</s><mergeFactor>7";
    const struct {
        const char* tag;
        int engineType;
        unsigned long release;
        const char* value;
    } cases[] = {
        {"<ramBufferSizeMB>", 1, 15, "256"},
        {"<ramBufferSizeMB>", 0, 15, "64"},
        {"<ramBufferSizeMB>", 1, 16, "64"},
        {"stellentTimeOut\">", 1, 15, "600000"},
        {"<mergeFactor>", 0, 15, ""},  // no "</" after it
        {"<absent>", 1, 15, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(genReportsStorageAssociation::getValueFromConfigXML(xml, c.tag, c.engineType, c.release), c.value)
            << c.tag << " " << c.engineType << " " << c.release;
}

// The error paths: each ends the report with 3, logged, and leaves balanced
// mark-up with no table left open.
TEST(ConfigSummarySearchEngines, ErrorPaths) {
    cstest::installation();
    const std::string db = cstest::databasePath();
    const std::string capsView = cstest::scalar("SELECT sql FROM sqlite_master WHERE name = 'rpt_user_domain_caps'");
    ASSERT_NE(capsView, "");
    const struct {
        const char* name;
        const char* breakIt;
        std::string mendIt;
        bool table;
        const char* log;
    } cases[] = {
        {"a failed core read: the table closed", "ALTER TABLE RA2SearchServerCoreInfo RENAME TO RA2_away;",
         "ALTER TABLE RA2_away RENAME TO RA2SearchServerCoreInfo;", true,
         "returned while fetching row for num objects from RA2SearchServerCoreInfo table"},
        {"visibility that cannot be answered: no table", "DROP VIEW rpt_user_domain_caps;", capsView + ";", false,
         "may view search engines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        execSqlite(db, c.breakIt);
        const cstest::ReportRun run = cstest::runSummaryOption(17, 1);
        execSqlite(db, c.mendIt);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
        EXPECT_EQ(run.output.find(kTitle) != std::string::npos, c.table);
        EXPECT_TRUE(logs.contains(c.log)) << logs.all();
        EXPECT_TRUE(logs.contains("failed to insertFastServerInfo")) << logs.all();
    }
    // Mended: the section writes again.
    EXPECT_EQ(cstest::runSummaryOption(17, 1).status, 0);
}
