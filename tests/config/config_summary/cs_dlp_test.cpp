// The configuration summary's data-loss-prevention section (option 27): the
// GetDLPProp family over the demo, the sorted lists, the table in HTML and
// delimited text, the client name from the platform when the row has none,
// and the section's statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "DBtable.h"
#include "Db/Proc/GetDLPProp.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "CsSectionStatus.h"
#include "HtmlCheck.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

namespace {

// A row of GetDLPProp: client id, stolen, contents, filters, client name,
// display name (null texts as NULL); the unread columns are fixed.
std::string row(int client, int stolen, const char* contents, const char* filters, const char* name,
                const char* display) {
    const auto text = cstest::sqlText;
    return "SELECT " + std::to_string(client) + ", 0, 1, 0, " + std::to_string(stolen) + ", 60, 0, 0, 0, " +
           text(contents) + ", " + text(filters) + ", NULL, " + text(name) + ", " + text(display);
}

const char* const kFailingRow = "SELECT abs(-9223372036854775808), 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL, '', ''";

std::string body(const std::vector<std::string>& rows) {
    return cstest::unionBody(rows, ":clientId = :clientId AND :jobId = :jobId");
}

// Lists with empty items, repeats and mark-up; a row without names whose
// client exists (3, fileserver01) and one whose client does not.
std::vector<std::string> dlpRows() {
    return {
        row(4, 1, "b;a;;b", "*.tmp;;*.bak;*.tmp", "sqlprod01", "SQL Production 01"),
        row(5, 0, "D:\\Board <x> & \"y\";C:\\a, b", nullptr, "mail01", ""),
        row(3, 0, "", "", "", ""),
        row(999, 0, ";;", nullptr, nullptr, nullptr),
    };
}

cstest::ReportRun runSection(long format) { return cstest::runSummaryOption(27, format); }

std::string textTable(const std::string& output) { return cstest::textTable(output, "Data loss prevention"); }

}  // namespace

TEST(ConfigSummaryDlp, SortedLists) {
    const struct {
        const char* list;
        const char* expected;
    } cases[] = {
        {nullptr, ""},
        {"", ""},
        {";;", ""},
        {"b;a;;b", "a;b"},
        {"a;", "a"},
        {"B;a;b;A", "A;B;a;b"},
        {"\xC3\xA9;z", "z;\xC3\xA9"},  // ascending bytes: the two-byte character last
    };
    for (const auto& c : cases) EXPECT_EQ(genReportsStorageAssociation::sortedList(c.list), c.expected) << c.list;
}

// The family as the management database knows it: object, version tag,
// columns, five owned texts, two inputs in order ("0,7" in the old layer).
TEST(ConfigSummaryDlp, FamilyConstants) {
    cstest::installation();
    const YVDBFamilyDesc* d = yvdbfamilies::find("GetDLPProp");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName, std::string("GetDLPProp"));
    EXPECT_EQ(d->versionTag, std::string("00d:0000000000000000"));
    EXPECT_EQ(d->headerType, 2);
    EXPECT_EQ(d->columnCount, 14);
    ASSERT_EQ(d->inputs.size(), 2u);
    EXPECT_TRUE(d->defaultOrder.empty());
    EXPECT_TRUE(d->serialColumn.empty());
    int owned = 0;
    for (int i = 0; i < d->columnCount; ++i) owned += d->columns[i].letter == 's' && d->columns[i].size == 0;
    EXPECT_EQ(owned, 5);
    GetDLPProp rec(nullptr);
    ASSERT_NE(rec.getSchema(), nullptr);
    EXPECT_EQ(rec.getSchema()->getStructDef(), "i|i|i|i|i|i|i|i|i|s|s|s|s|s|");
    const bool saved = DBtable::b_newDBBase;
    DBtable::b_newDBBase = false;
    rec.setValues(0, 7);
    EXPECT_EQ(rec.getArgumentText(), "0,7");
    DBtable::b_newDBBase = saved;
}

// The body over the demo: every selected client with settings, narrowed to
// one client by the first input.
TEST(ConfigSummaryDlp, BodyHonoursItsInputs) {
    cstest::installation();
    cstest::storeSelection(1, 1);
    for (int client : {0, 10}) {
        GetDLPProp rec(nullptr);
        ASSERT_EQ(rec.setValues(client, 1), 0);
        std::vector<int> clients;
        std::string contents;
        GetDLPProp_t* r = rec.getDataPtr();
        ASSERT_EQ(yvdbrow::forEachRow(rec, r,
                                      [&] {
                                          clients.push_back(r->outClientId);
                                          if (r->outClientId == 3) contents = r->dlpContents;
                                      }),
                  0);
        if (client == 0) {
            EXPECT_EQ(clients, (std::vector<int>{3, 10, 11}));
            EXPECT_EQ(contents, "/srv/docs;/srv/archive;;/srv/docs");
        } else {
            EXPECT_EQ(clients, std::vector<int>{10});
        }
    }
}

TEST(ConfigSummaryDlp, HtmlTable) {
    cstest::installation();
    cstest::BodyOverride procedure("GetDLPProp", body(dlpRows()));
    const cstest::ReportRun run = runSection(1);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    const std::string table = htmlcheck::tableHolding(run.output, "Reported stolen");
    expectGoldenFile("config_summary", "dlp.html", table);
    EXPECT_NE(table.find("D:\\Board &lt;x&gt; &amp; &quot;y&quot;"), std::string::npos);
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_EQ(widths.size(), 1u);
    ASSERT_EQ(widths[0].size(), 6u);  // title, header, four rows
    for (int width : widths[0]) EXPECT_EQ(width, 4);
}

TEST(ConfigSummaryDlp, DelimitedText) {
    cstest::installation();
    cstest::BodyOverride procedure("GetDLPProp", body(dlpRows()));
    const cstest::ReportRun run = runSection(2);
    EXPECT_EQ(run.status, 0);
    const std::string text = textTable(run.output);
    expectGoldenFile("config_summary", "dlp.csv", text);
    const delimited::Records records = delimited::parse(text, ',');
    ASSERT_EQ(records.error, "");
    ASSERT_EQ(records.records.size(), 6u);  // title, header, four rows
    for (size_t i = 2; i < records.records.size(); ++i)
        EXPECT_EQ(records.records[i].size(), records.records[1].size()) << i;
    // The report shows display names: an empty one is asked of the
    // platform; an empty list is the not-available field.
    const std::vector<std::vector<std::string>> expected = {
        {"SQL Production 01", "On", "a;b", "*.bak;*.tmp"},
        {"Mail 01", "Off", "C:\\a, b;D:\\Board <x> & \"y\"", "N/A"},
        {"File Server 01", "Off", "N/A", "N/A"},
        {"N/A", "Off", "N/A", "N/A"},
    };
    for (size_t i = 0; i < expected.size(); ++i)
        for (size_t f = 0; f < expected[i].size(); ++f) EXPECT_EQ(records.records[i + 2][f], expected[i][f]) << i;
}

TEST(ConfigSummaryDlp, Statuses) {
    cstest::installation();
    cstest::expectSectionStatuses(
        {"GetDLPProp", 27, "Reported stolen", "Error fetching info from GetDLPProp. Error [", "failed to get DLP Info"},
        {
            {"the demo's rows", "", 0, 3, false},
            {"no rows", cstest::unionBody({dlpRows()[0]}, ":clientId = 0 AND :jobId = 0"), 2, -1, false},
            {"a fetch error before the first row", body({kFailingRow}), 3, -1, true},
            {"a fetch error after rows", body({dlpRows()[0], dlpRows()[1], kFailingRow}), 3, 2, true},
        });
}
