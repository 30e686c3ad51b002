// The user capability report object (7799) on fixed procedure rows: the two
// tables in HTML (merged cells from the procedure's run counts) and in
// delimited text (every value on every line), and its statuses.
#include <gtest/gtest.h>

#include <string>

#include "CsTestSupport.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"

namespace {

// A row of RptGetCapabilities: kind, name, enabled, entity type, entity
// names, roles, members, member state, then the four run counts.
std::string row(int kind, const char* name, const char* enabled, const char* type, const char* names, const char* roles,
                const char* members, const char* memberEnabled, int perOwner, int perType, int perName, int perRoles) {
    auto text = [](const char* v) { return v ? "'" + std::string(v) + "'" : std::string("NULL"); };
    return "SELECT " + std::to_string(kind) + ", " + text(name) + ", " + text(enabled) + ", " + text(type) + ", " +
           text(names) + ", " + text(roles) + ", " + text(members) + ", " + text(memberEnabled) + ", " +
           std::to_string(perOwner) + ", " + std::to_string(perType) + ", " + std::to_string(perName) + ", " +
           std::to_string(perRoles);
}

const char* const kFailingRow = "SELECT abs(-9223372036854775808), '', '', '', NULL, NULL, NULL, '', 0, 0, 0, 0";

std::string body(const std::vector<std::string>& rows) {
    std::string all;
    for (const std::string& r : rows) all += (all.empty() ? "" : " UNION ALL ") + r;
    return "SELECT * FROM (" + all + ") WHERE :jobId = :jobId;";
}

// A group of three rows (two entity types, a list of three names), a group
// of two whose counts are 0 and below, two user rows whose roles count 3
// (the user table writes roles on every row) and a row of kind 3.
std::vector<std::string> layoutRows() {
    return {
        row(1, "Operators", "Yes", "Client", "fileserver01;mail01;web01", "View;Backup", "jsmith;mlee", "Yes", 3, 2, 1,
            2),
        row(1, "Operators", "Yes", "Client", "sqlprod01", "View;Backup", "jsmith;mlee", "Yes", 0, 0, 1, 0),
        row(1, "Operators", "Yes", "Library", "Tape <1> & \"2\"", "Restore", "jsmith;mlee", "Yes", 0, 1, 1, 1),
        row(1, "Readers", "No", "Client", nullptr, "View", nullptr, "", 2, 0, -3, 1),
        row(1, "Readers", "No", "Client Group", "Servers", "View", nullptr, "", 0, -1, 1, 1),
        row(2, "ann", "Yes", "Client", "laptop_01", "View", nullptr, "", 2, 2, 1, 3),
        row(2, "ann", "Yes", "Client", "laptop_02", "View;Restore", nullptr, "", 0, 0, 1, 0),
        row(3, "ghost", "No", "Storage Policy", "Server Plan", "View", nullptr, "", 4, 1, 1, 1),
    };
}

std::string tables(const std::string& output) { return cstest::from(output, "Capabilities by user group"); }

}  // namespace

TEST(UserCapabilityReport, HtmlMergesRunsAndBreaksLists) {
    cstest::installation();
    cstest::BodyOverride procedure("RptGetCapabilities", body(layoutRows()));
    const cstest::ReportRun run = cstest::runCapability(cstest::RunSetup());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    expectGoldenFile("config_summary", "capability_tables.html", tables(run.output));
    // The group-name cell on rows 1 and 4, spanning 3 and 2 rows; every row
    // of both tables as wide as its header once the spans are counted.
    const std::string html = tables(run.output);
    EXPECT_NE(html.find("ROWSPAN=3 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#CCFFCC\"><font size=2>Operators"),
              std::string::npos);
    EXPECT_NE(html.find("ROWSPAN=2 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#CCFFCC\"><font size=2>Readers"),
              std::string::npos);
    EXPECT_NE(html.find("fileserver01<BR>mail01<BR>web01"), std::string::npos);
    EXPECT_NE(html.find("Tape &lt;1&gt; &amp; &quot;2&quot;"), std::string::npos);
    const struct {
        const char* title;
        int width;
    } tables[] = {{"Capabilities by user group", 7}, {"Capabilities by user<", 5}};
    for (const auto& t : tables) {
        const auto widths = htmlcheck::tableRowWidths(htmlcheck::tableHolding(run.output, t.title));
        ASSERT_EQ(widths.size(), 1u) << t.title;
        EXPECT_GT(widths[0].size(), 3u);
        for (int width : widths[0]) EXPECT_EQ(width, t.width) << t.title;
    }
}

TEST(UserCapabilityReport, DelimitedTextRepeatsEveryValue) {
    cstest::installation();
    cstest::BodyOverride procedure("RptGetCapabilities", body(layoutRows()));
    cstest::RunSetup setup;
    setup.format = 2;
    const cstest::ReportRun run = cstest::runCapability(setup);
    EXPECT_EQ(run.status, 0);
    const std::string text = tables(run.output);
    expectGoldenFile("config_summary", "capability_tables.csv", text);
    const delimited::Records records = delimited::parse(text, ',');
    ASSERT_EQ(records.error, "");
    // Title, header and rows: 7 fields in the group table, 5 in the user
    // table (each line ends with the delimiter: one empty field more).
    int groupRows = 0, userRows = 0;
    for (const auto& r : records.records) {
        if (r.size() == 8) ++groupRows;
        if (r.size() == 6) ++userRows;
    }
    EXPECT_EQ(groupRows, 6);  // header and five rows
    EXPECT_EQ(userRows, 4);   // header and three rows
    EXPECT_NE(text.find("Operators,Yes,Client,sqlprod01,View;Backup,jsmith;mlee,Yes,"), std::string::npos);
    EXPECT_NE(text.find("Readers,No,Client Group,Servers,View,N/A,N/A,"), std::string::npos);
    EXPECT_NE(text.find("\nN/A,N/A,Storage Policy,Server Plan,View,"), std::string::npos);
}

// Only user rows: no group table, and so no table end before the user
// table's title.
TEST(UserCapabilityReport, OnlyUserRows) {
    cstest::installation();
    cstest::BodyOverride procedure(
        "RptGetCapabilities", body({row(2, "ann", "Yes", "Client", "laptop_01", "View", nullptr, "", 1, 1, 1, 1)}));
    const cstest::ReportRun run = cstest::runCapability(cstest::RunSetup());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    EXPECT_EQ(run.output.find("Capabilities by user group"), std::string::npos);
    EXPECT_NE(run.output.find("Capabilities by user"), std::string::npos);
}

TEST(UserCapabilityReport, Statuses) {
    cstest::installation();
    const std::string rows = body(layoutRows());
    const struct {
        const char* name;
        std::string body;  // empty: the demo's own
        long userId;
        int status;
        bool tables;
        const char* logged;
        const char* shown;
    } cases[] = {
        {"no rows",
         "SELECT * FROM (" + row(1, "x", "", "", nullptr, nullptr, nullptr, "", 1, 1, 1, 1) + ") WHERE :jobId = 0;", 1,
         2, false, nullptr, nullptr},
        {"a fetch error before the first row", body({kFailingRow}), 1, 3, false, "Error fetching info. Error [",
         nullptr},
        {"a fetch error after rows", body({layoutRows()[0], layoutRows()[1], kFailingRow}), 1, 3, true,
         "Error fetching info. Error [", nullptr},
        // mlee may not see the domain: the report is written all the same,
        // with the entities she may see.
        {"a user who may not see the domain", "", 3, 0, true, "user [3] doesn't have hivecell visibility.",
         "File Server Policy"},
        {"the demo's rows", "", 1, 0, true, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        std::unique_ptr<cstest::BodyOverride> procedure;
        if (!c.body.empty()) procedure = std::make_unique<cstest::BodyOverride>("RptGetCapabilities", c.body);
        cstest::RunSetup setup;
        setup.userId = c.userId;
        const cstest::ReportRun run = cstest::runCapability(setup);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
        EXPECT_EQ(run.output.find("Capabilities by user group") != std::string::npos, c.tables);
        // A page of status 2 carries the no-data line, whatever else it says.
        EXPECT_EQ(run.output.find("The report holds no data for the selected criteria.") != std::string::npos,
                  c.status == 2)
            << run.output;
        if (c.logged) {
            EXPECT_TRUE(logs.contains(c.logged)) << logs.all();
        }
        if (c.shown) {
            EXPECT_NE(run.output.find(c.shown), std::string::npos);
        }
        // The grants on her clients are listed; one on a client she may not
        // see (mail01, the help desk's) is not.
        if (c.userId == 3) {
            EXPECT_NE(run.output.find("fileserver01"), std::string::npos);
            EXPECT_NE(run.output.find("sqlprod01"), std::string::npos);
            EXPECT_EQ(run.output.find("mail01"), std::string::npos);
            // A group whose every grant is on what she may not see is not
            // listed as a group holding nothing (the disabled group's grant
            // on ora-prod-db, the laptop users' on the Laptop Plan).
            EXPECT_EQ(run.output.find("Disabled Group"), std::string::npos);
            EXPECT_EQ(run.output.find("Laptop Users"), std::string::npos);
            // A group without any grant still is.
            EXPECT_NE(run.output.find("Old Directory Group"), std::string::npos);
        }
    }
}

// A group or user without an association says so in its entity type, in
// HTML and text alike, where its row read as cells left empty (a reader who
// may see no grant read a whole column of empty cells).
TEST(UserCapabilityReport, AnOwnerWithoutAssociationsSaysSo) {
    cstest::installation();
    for (long format : {1L, 2L}) {
        SCOPED_TRACE(format);
        cstest::RunSetup setup;
        setup.format = format;
        const cstest::ReportRun run = cstest::runCapability(setup);
        ASSERT_EQ(run.status, 0);
        const size_t group = run.output.find("Old Directory Group");
        ASSERT_NE(group, std::string::npos);
        const size_t next = run.output.find(format == 1 ? "</tr>" : "\n", group);
        const std::string row = run.output.substr(group, next - group);
        EXPECT_NE(row.find("No associations"), std::string::npos) << row;
    }
}

// The domain visibility question decides nothing but a log line: when it
// cannot be answered the report is written all the same.
TEST(UserCapabilityReport, UnansweredVisibilityIsOnlyLogged) {
    cstest::installation();
    cstest::BodyOverride check("RptCanUserSeeNode", "SELECT o_userId FROM rpt_no_such_table;");
    const cstest::ReportRun run = cstest::runCapability(cstest::RunSetup());
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("Help Desk"), std::string::npos);
}
