// The configuration summary's registry-key section (option 25) on fixed
// procedure rows: the table in HTML and in delimited text, the client
// group's mark, the cut of long values, and the section's statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "CsSectionStatus.h"
#include "HtmlCheck.h"

namespace {

// A row of RptGetRegistryKeyInfo: id, client, group, client name, key name,
// type, relative path, enabled, value (null: no value), display name.
std::string row(int id, int client, int group, const char* name, const char* key, const char* type, const char* path,
                int enabled, const char* value, const char* display) {
    const auto text = cstest::sqlText;
    return "SELECT " + std::to_string(id) + ", " + std::to_string(client) + ", " + std::to_string(group) + ", " +
           text(name) + ", " + text(key) + ", " + text(type) + ", " + text(path) + ", " + std::to_string(enabled) +
           ", " + text(value) + ", " + text(display);
}

const char* const kFailingRow = "SELECT abs(-9223372036854775808), 0, 0, '', '', '', '', 0, NULL, ''";

std::string body(const std::vector<std::string>& rows) { return cstest::unionBody(rows, ":jobId = :jobId"); }

// A client group's setting (a name with mark-up characters), a client's
// without value, a disabled one whose value holds quotes and mark-up.
std::vector<std::string> keyRows() {
    return {
        row(1, 0, 7, "Servers <A&B>", "nStreamsPerClient", "INTEGER", "iDataAgent", 1, "4", "Servers <A&B>"),
        row(2, 3, 0, "fileserver01", "sTempFolder", "STRING", "FileSystemAgent", 1, nullptr, "File Server 01"),
        row(3, 4, 0, "sqlprod01", "sExtraArgs", "STRING", "SQL & Agents", 0, "-a \"b\" <c>, d", "sqlprod01"),
    };
}

cstest::ReportRun runSection(long format) { return cstest::runSummaryOption(25, format); }

const char* const kTitle = "Additional settings (registry keys)";

std::string textTable(const std::string& output) { return cstest::textTable(output, kTitle); }

}  // namespace

TEST(ConfigSummaryRegistryKeys, HtmlTable) {
    cstest::installation();
    cstest::BodyOverride procedure("RptGetRegistryKeyInfo", body(keyRows()));
    const cstest::ReportRun run = runSection(1);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    const std::string table = htmlcheck::tableHolding(run.output, "Key name");
    expectGoldenFile("config_summary", "registry_keys.html", table);
    // The group's name in bold with its mark, escaped as data; the heading
    // of the client column without blanks; every row 11 columns wide.
    EXPECT_NE(table.find("<strong>Servers &lt;A&amp;B&gt;</strong><SUP>CG</SUP>"), std::string::npos);
    EXPECT_NE(table.find("Client/Client Group<"), std::string::npos);
    EXPECT_NE(table.find("-a &quot;b&quot; &lt;c&gt;, d"), std::string::npos);
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_EQ(widths.size(), 1u);
    ASSERT_EQ(widths[0].size(), 5u);  // title, header, three rows
    for (int width : widths[0]) EXPECT_EQ(width, 11);
    // A key without a value: not available, as the text says (an empty
    // cell before).
    const auto grid = htmlcheck::tableGrid(htmlcheck::tableMarkup(table).at(0));
    size_t value = 0;
    while (value < grid.at(1).size() && grid[1][value] != "Value") ++value;
    ASSERT_LT(value, grid[1].size());
    ASSERT_EQ(grid.size(), 5u);
    EXPECT_EQ(grid[3].at(value), "N/A");
}

TEST(ConfigSummaryRegistryKeys, DelimitedText) {
    cstest::installation();
    cstest::BodyOverride procedure("RptGetRegistryKeyInfo", body(keyRows()));
    const cstest::ReportRun run = runSection(2);
    EXPECT_EQ(run.status, 0);
    const std::string text = textTable(run.output);
    expectGoldenFile("config_summary", "registry_keys.csv", text);
    const delimited::Records records = delimited::parse(text, ',');
    ASSERT_EQ(records.error, "");
    ASSERT_EQ(records.records.size(), 5u);  // title, header, three rows
    // Every line after the title has as many fields as the header.
    for (size_t i = 2; i < records.records.size(); ++i)
        EXPECT_EQ(records.records[i].size(), records.records[1].size()) << i;
    EXPECT_EQ(records.records[1][0], "Client/Client Group");
    EXPECT_EQ(records.records[2][0], "Servers <A&B>(CG)");
    EXPECT_EQ(records.records[3][4], "N/A");  // no value: as the HTML cell says
    EXPECT_EQ(records.records[4][4], "-a \"b\" <c>, d");
    EXPECT_EQ(records.records[4][5], "Off");
}

// A value of more than 2,047 bytes is cut to 2,047 bytes or less, at a
// character: 2,046 bytes and a two-byte character keep the 2,046 bytes.
TEST(ConfigSummaryRegistryKeys, LongValueIsCutAtACharacter) {
    cstest::installation();
    const std::string longValue = std::string(2046, 'x') + "\xC3\xA9" + "tail";
    cstest::BodyOverride procedure(
        "RptGetRegistryKeyInfo",
        body({row(1, 3, 0, "fileserver01", "sLong", "STRING", "Agent", 1, longValue.c_str(), "fileserver01")}));
    const cstest::ReportRun run = runSection(2);
    EXPECT_EQ(run.status, 0);
    const delimited::Records records = delimited::parse(textTable(run.output), ',');
    ASSERT_EQ(records.error, "");
    ASSERT_EQ(records.records.size(), 3u);
    EXPECT_EQ(records.records[2][4], std::string(2046, 'x'));
}

TEST(ConfigSummaryRegistryKeys, Statuses) {
    cstest::installation();
    cstest::expectSectionStatuses(
        {"RptGetRegistryKeyInfo", 25, "Key name", "Error fetching info from RptGetRegistryKeyInfo. Error [",
         "failed to get Registry Key Info"},
        {
            {"the demo's rows", "", 0, 3, false},
            {"no rows", cstest::unionBody({keyRows()[0]}, ":jobId = 0"), 2, -1, false},
            {"a fetch error before the first row", body({kFailingRow}), 3, -1, true},
            {"a fetch error after rows", body({keyRows()[0], keyRows()[1], kFailingRow}), 3, 2, true},
        });
}
