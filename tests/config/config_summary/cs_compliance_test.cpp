// The configuration summary's compliance tables (options 19 to 22): the
// families, the four tables over the demo in HTML and delimited text, the
// options, the policies' row spans and lookups (bound tag ids and GUIDs,
// owners reset per policy), the record centres' passwords, and the
// statuses of the procedure tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CsSectionStatus.h"
#include "CsTestSupport.h"
#include "DBtable.h"
#include "Db/Proc/RptGetLegalHoldList.h"
#include "Db/Tbl/RA2DocTags.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

namespace {

cstest::ReportRun runCompliance(long format, const std::string& options) {
    static unsigned long long job = 773170;
    genReportsStorageAssociation report(++job);
    cstest::RunSetup setup;
    setup.format = format;
    setup.reportOptionXml = "<configSummaryOptions " + options + "/>";
    cstest::setUp(report, 7731, setup);
    return cstest::generate(report, format == 2 ? ".csv" : ".html");
}

const char* const kAllOptions = "flag19=\"1\" flag20=\"1\" flag21=\"1\" flag22=\"1\"";

// The compliance part of an HTML output: from the first table's title to
// the end of the legal holds.
std::string compliancePart(const std::string& html) {
    const size_t title = html.find(">Compliance objects<");
    const size_t to = html.find("</table>", html.find(">Default retention<"));
    if (title == std::string::npos || to == std::string::npos) return "";
    const size_t from = html.rfind("<table", title);
    return html.substr(from, to + 8 - from);
}

size_t count(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

}  // namespace

// The families as the management database knows them.
TEST(ConfigSummaryCompliance, FamilyConstants) {
    cstest::installation();
    const struct {
        const char* family;
        int headerType;
        const char* serial;
        size_t foreignKeys;
    } cases[] = {
        {"RA2RecordCenter", 1, "id", 0},          {"RA2DocTags", 1, "id", 2},
        {"SchedAdminComplianceOptions", 1, "id", 0}, {"RptGetComplianceInfo", 2, "", 0},
        {"RptGetLegalHoldList", 2, "", 0},        {"RptGetAlerts", 2, "", 0},
        {"RptGetAlertById", 2, "", 0},            {"NTnotificationNonTavolyUsers", 1, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        const YVDBFamilyDesc* d = yvdbfamilies::find(c.family);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->headerType, c.headerType);
        EXPECT_EQ(d->serialColumn, c.serial);
        EXPECT_EQ(d->foreignKeys.size(), c.foreignKeys);
    }
    EXPECT_EQ(yvdbfamilies::find("RptGetAlerts")->objectName, std::string("rptGetAlerts"));
    RA2DocTags tags(nullptr);
    const YVDBForeignKeyMap keys = static_cast<YVDBFamilySchema&>(*tags.getSchema()).getForeignKeyMap();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.at("RA2Container").at("containerGuid"), "containerGuid");
    EXPECT_EQ(keys.at("UMUsers").at("ownerUserId"), "id");
    // No inputs: the old layer's call carries no values text.
    const bool saved = DBtable::b_newDBBase;
    DBtable::b_newDBBase = false;
    RptGetLegalHoldList holds(nullptr);
    holds.setValues();
    EXPECT_EQ(holds.getArgumentText(), "");
    DBtable::b_newDBBase = saved;
}

TEST(ConfigSummaryCompliance, GuidForm) {
    const struct {
        const char* text;
        bool guid;
    } cases[] = {
        {"6A0F1D5C-3333-4000-8000-000000000002", true},
        {"{6a0f1d5c-3333-4000-8000-000000000002}", true},
        {"6A0F1D5C-3333-4000-8000-00000000000G", false},
        {"x' OR '1'='1", false},
        {"6A0F1D5C-3333-4000-8000-000000000002' OR '1'='1", false},
        {"", false},
        {"6A0F1D5C33334000800000000000000002", false},
    };
    for (const auto& c : cases) EXPECT_EQ(genReportsStorageAssociation::isGuidForm(c.text), c.guid) << c.text;
}

// The four tables over the demo.  Policy 1: search, legal hold, export and
// tagging rows (its restore is switched off) under one name cell; policy
// 2: search, export to an unknown centre, restore, its owner's GUID not of
// the GUID form; the deleted policy and the one without a part 0 are left
// out.  The record centres' passwords are nowhere.
TEST(ConfigSummaryCompliance, HtmlTables) {
    cstest::installation();
    LogCapture logs;
    const cstest::ReportRun run = runCompliance(1, kAllOptions);
    EXPECT_EQ(logs.all().find("placeholder-rc-secret"), std::string::npos);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    EXPECT_EQ(htmlcheck::itemsOutsideLists(run.output), 0);
    const std::string part = compliancePart(run.output);
    expectGoldenFile("config_summary", "compliance.html", part);
    EXPECT_EQ(run.output.find("placeholder-rc-secret"), std::string::npos);
    EXPECT_EQ(run.output.find("Deleted policy"), std::string::npos);
    EXPECT_EQ(run.output.find("orphan"), std::string::npos);
    EXPECT_EQ(run.output.find("Not shown"), std::string::npos);

    const std::string policies = htmlcheck::tableHolding(run.output, "Compliance policy");
    // Every action is a row of its own; the name cells span the rows written.
    const auto widths = htmlcheck::tableRowWidths(policies);
    ASSERT_EQ(widths.size(), 1u);
    ASSERT_EQ(widths[0].size(), 2u + 4u + 3u);
    for (int width : widths[0]) EXPECT_EQ(width, 3);
    EXPECT_NE(policies.find("ROWSPAN=4"), std::string::npos);
    EXPECT_NE(policies.find("ROWSPAN=3"), std::string::npos);
    // The tag whose id holds quotes is found by its whole id and nothing
    // else; the unknown tag adds nothing.  The tags of a list are separated
    // by "; " (a tag may hold blanks), with no blank after the last.
    EXPECT_NE(policies.find("Tags added: Confidential<LI>"), std::string::npos);
    EXPECT_NE(policies.find("Tags removed: Contract &lt;draft&gt; &amp; &quot;final&quot;; Quoted tag</UL>"),
              std::string::npos);
    // Policy 2's owner is not found: not available, never policy 1's.
    EXPECT_EQ(count(policies, "Owner: John Smith"), 1u);
    EXPECT_EQ(count(policies, "Owner: N/A"), 1u);
    EXPECT_NE(policies.find("Record centre: N/A"), std::string::npos);
    EXPECT_NE(policies.find("Mail &lt;sweep&gt;"), std::string::npos);

    const std::string centres = htmlcheck::tableHolding(run.output, "URL");
    EXPECT_EQ(count(centres, ">Enabled<"), 1u);
    EXPECT_EQ(count(centres, ">Disabled<"), 1u);
    const std::string holds = htmlcheck::tableHolding(run.output, "Default retention");
    EXPECT_EQ(count(holds, ">Infinite<"), 3u);  // INF, inf, and the extended -1
}

TEST(ConfigSummaryCompliance, DelimitedText) {
    cstest::installation();
    const cstest::ReportRun run = runCompliance(2, kAllOptions);
    EXPECT_EQ(run.status, 0);
    const std::vector<std::pair<const char*, size_t>> tables = {
        {"Compliance objects", 4}, {"Record centres", 6}, {"Compliance policies", 3}, {"Legal Hold", 4}};
    std::string all;
    for (const auto& t : tables) {
        SCOPED_TRACE(t.first);
        const std::string text = cstest::textTable(run.output, t.first);
        ASSERT_NE(text, "");
        all += text + "\n";
        const delimited::Records records = delimited::parse(text, ',');
        ASSERT_EQ(records.error, "");
        ASSERT_GE(records.records.size(), 3u);
        // Every line ends with the delimiter: one empty field more.
        for (size_t i = 1; i < records.records.size(); ++i) EXPECT_EQ(records.records[i].size(), t.second + 1) << i;
    }
    expectGoldenFile("config_summary", "compliance.csv", all);
    const delimited::Records policies =
        delimited::parse(cstest::textTable(run.output, "Compliance policies"), ',');
    // Every action line carries its policy's name.
    ASSERT_EQ(policies.records.size(), 2u + 7u);
    for (size_t i = 2; i < 6; ++i) EXPECT_EQ(policies.records[i][0], "Legal review 2025") << i;
    for (size_t i = 6; i < 9; ++i) EXPECT_EQ(policies.records[i][0], "Mail <sweep>") << i;
    EXPECT_EQ(policies.records[2][2], "#Search text: contract AND 2025#Owner: John Smith");
    EXPECT_EQ(policies.records[6][2], "#Search text: N/A#Owner: N/A");
}

// Each table runs on its option: set and non-zero, the policies when set
// at all; nothing on: 2 and nothing written.
TEST(ConfigSummaryCompliance, Options) {
    cstest::installation();
    const struct {
        const char* options;
        int status;
        std::vector<const char*> shown;
    } cases[] = {
        {"flag19=\"0\" flag20=\"0\" flag22=\"0\"", 2, {}},
        {"flag21=\"0\"", 0, {"Compliance policies"}},
        {"flag19=\"1\"", 0, {"Compliance objects"}},
        {"flag22=\"1\"", 0, {"Record centres"}},
        {"flag20=\"1\"", 0, {"Default retention"}},
    };
    const char* const all[] = {"Compliance objects", "Record centres", "Compliance policies", "Default retention"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const cstest::ReportRun run = runCompliance(1, c.options);
        EXPECT_EQ(run.status, c.status);
        for (const char* table : all) {
            bool expected = false;
            for (const char* s : c.shown) expected = expected || std::string(s) == table;
            EXPECT_EQ(run.output.find(table) != std::string::npos, expected) << table;
        }
    }
}

// The procedure tables: no rows writes nothing (2); a failed read keeps the
// rows read, closes the table and ends the report with 3.
TEST(ConfigSummaryCompliance, Statuses) {
    cstest::installation();
    const std::string hold = "SELECT 'Hold', -1, 0, 'INF', 'Plan'";
    const std::string failing = "SELECT 'Bad', abs(-9223372036854775808), 0, '', ''";
    cstest::expectSectionStatuses(
        {"RptGetLegalHoldList", 20, "Default retention", "Error fetching data from procedure RptGetLegalHoldList. Error[",
         "failed to getComplianceInfo"},
        {
            {"the demo's rows", "", 0, 3, false},
            {"no rows", hold + " WHERE 0", 2, -1, false},
            {"a fetch error before the first row", failing, 3, -1, true},
            {"a fetch error after rows", hold + " UNION ALL " + hold + " UNION ALL " + failing, 3, 2, true},
        });
    const std::string object = "SELECT 'Tag', 'T', 1, 'me'";
    cstest::expectSectionStatuses(
        {"RptGetComplianceInfo", 19, "Created by", "Error fetching info from getComplianceInfo. Error [",
         "failed to getComplianceInfo"},
        {
            {"the demo's rows", "", 0, 5, false},
            {"no rows", object + " WHERE 0", 2, -1, false},
            {"a fetch error after rows", object + " UNION ALL SELECT 'x', 'y', abs(-9223372036854775808), 'z'", 3, 1,
             true},
        });
}
