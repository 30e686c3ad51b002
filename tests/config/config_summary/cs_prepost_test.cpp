// The configuration summary's pre/post-command section (option 26): the
// RptGetPrePostInfo family and its body over the demo, the table in HTML
// (two shared cells, 10 columns) and delimited text (12 fields), and the
// section's statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CsSectionStatus.h"
#include "CsTestSupport.h"
#include "SqliteExec.h"
#include "DBtable.h"
#include "Db/Proc/RptGetPrePostInfo.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"

namespace {

// A row of RptGetPrePostInfo: client, agent type and name, backup set,
// instance, subclient, the six commands, the user, the display name.
std::string row(const char* client, int appType, const char* agent, const char* backupSet, const char* instance,
                const char* subclient, const std::vector<const char*>& commands, const char* user,
                const char* display) {
    const auto text = cstest::sqlText;
    std::string sql = "SELECT 1, " + text(client) + ", " + std::to_string(appType) + ", " + text(agent) + ", 2, " +
                      text(backupSet) + ", 3, " + text(instance) + ", 4, " + text(subclient);
    for (const char* command : commands) sql += ", " + text(command);
    return sql + ", " + text(user) + ", " + text(display);
}

const char* const kFailingRow =
    "SELECT abs(-9223372036854775808), '', 0, '', 0, '', 0, '', 0, '', '', '', '', '', '', '', '', ''";

std::string body(const std::vector<std::string>& rows) { return cstest::unionBody(rows, ":jobId = :jobId"); }

// Commands with mark-up characters and a comma, empty phases; the agent
// type decides whether the instance (shown for 81, not for 33) and the
// backup set (shown for 33, not for 81) are shown.
std::vector<std::string> prePostRows() {
    return {
        row("fileserver01", 33, "Windows File System", "Daily Set", "default", "Projects",
            {"/opt/pre.sh", "/opt/post.sh", "/opt/quiesce.sh -a \"b\" <c>, d", "", "", ""}, "CORP\\backup",
            "File Server 01"),
        row("sqlprod01", 81, "SQL Server", "defaultBackupSet", "MSSQLSERVER", "default",
            {"", "", "C:\\pre.cmd", "C:\\post.cmd & notify", "", ""}, "", "SQL Production 01"),
    };
}

}  // namespace

// The family as the management database knows it: object, version tag, 18
// columns of fixed size, one input ("7" in the old layer).
TEST(ConfigSummaryPrePost, FamilyConstants) {
    cstest::installation();
    const YVDBFamilyDesc* d = yvdbfamilies::find("RptGetPrePostInfo");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName, std::string("RptGetPrePostInfo"));
    EXPECT_EQ(d->versionTag, std::string("00010007003600030000"));
    EXPECT_EQ(d->headerType, 2);
    EXPECT_EQ(d->columnCount, 18);
    ASSERT_EQ(d->inputs.size(), 1u);
    EXPECT_TRUE(d->defaultOrder.empty());
    EXPECT_TRUE(d->serialColumn.empty());
    RptGetPrePostInfo rec(nullptr);
    ASSERT_NE(rec.getSchema(), nullptr);
    EXPECT_EQ(rec.getSchema()->getStructDef(),
              "i|s511|i|s511|i|s511|i|s511|i|s511|s511|s511|s511|s511|s511|s511|s511|s511|");
    const bool saved = DBtable::b_newDBBase;
    DBtable::b_newDBBase = false;
    rec.setValues(7);
    EXPECT_EQ(rec.getArgumentText(), "7");
    DBtable::b_newDBBase = saved;
}

// The body over the demo: the subclients with commands of the clients the
// job selects (none selected: every client), by client name.
TEST(ConfigSummaryPrePost, BodyHonoursItsInput) {
    cstest::installation();
    const int selecting = 620061;
    cstest::storeSelection(1, 1);
    cstest::storeSelection(selecting, 1, {{1, 4}});
    for (int job : {1, selecting}) {
        RptGetPrePostInfo rec(nullptr);
        ASSERT_EQ(rec.setValues(job), 0);
        std::vector<int> subclients;
        std::string user;
        RptGetPrePostInfo_t* r = rec.getDataPtr();
        ASSERT_EQ(yvdbrow::forEachRow(rec, r,
                                      [&] {
                                          subclients.push_back(r->o_subclient);
                                          if (r->o_subclient == 4) user = r->o_user;
                                      }),
                  0);
        if (job == 1) {
            EXPECT_EQ(subclients, (std::vector<int>{4, 14, 5}));
            EXPECT_EQ(user, "CORP\\backupsvc");
        } else {
            EXPECT_EQ(subclients, std::vector<int>{5});
        }
    }
    cstest::storeSelection(selecting, 1);
}

TEST(ConfigSummaryPrePost, HtmlTable) {
    cstest::installation();
    cstest::BodyOverride procedure("RptGetPrePostInfo", body(prePostRows()));
    const cstest::ReportRun run = cstest::runSummaryOption(26, 1);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    const std::string table = htmlcheck::tableHolding(run.output, "Pre-scan command");
    expectGoldenFile("config_summary", "prepost.html", table);
    // The shared cells: captions and values on two lines, the first ending
    // in " /"; the commands are data.
    EXPECT_NE(table.find("Agent type /<BR>Instance"), std::string::npos);
    EXPECT_NE(table.find("Backup set /<BR>Subclient"), std::string::npos);
    EXPECT_NE(table.find("SQL Server /<BR>MSSQLSERVER"), std::string::npos);
    EXPECT_NE(table.find("/opt/quiesce.sh -a &quot;b&quot; &lt;c&gt;, d"), std::string::npos);
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_EQ(widths.size(), 1u);
    ASSERT_EQ(widths[0].size(), 4u);  // title, header, two rows
    for (int width : widths[0]) EXPECT_EQ(width, 10);
}

TEST(ConfigSummaryPrePost, DelimitedText) {
    cstest::installation();
    cstest::BodyOverride procedure("RptGetPrePostInfo", body(prePostRows()));
    const cstest::ReportRun run = cstest::runSummaryOption(26, 2);
    EXPECT_EQ(run.status, 0);
    const std::string text = cstest::textTable(run.output, "Pre/post commands");
    expectGoldenFile("config_summary", "prepost.csv", text);
    const delimited::Records records = delimited::parse(text, ',');
    ASSERT_EQ(records.error, "");
    ASSERT_EQ(records.records.size(), 4u);  // title, header, two rows
    const std::vector<std::string> header = {"Client", "Agent type", "Instance", "Backup set", "Subclient",
                                             "Pre-scan command", "Post-scan command", "Pre-backup command",
                                             "Post-backup command", "Pre-snapshot command", "Post-snapshot command",
                                             "User"};
    for (size_t f = 0; f < header.size(); ++f) EXPECT_EQ(records.records[1][f], header[f]) << f;
    for (size_t i = 1; i < records.records.size(); ++i) {
        // Each line ends with the delimiter: one empty field after the 12.
        EXPECT_EQ(records.records[i].size(), 13u) << i;
    }
    const std::vector<std::string> sql = {"SQL Production 01", "SQL Server", "MSSQLSERVER", "N/A",
                                          "default", "N/A", "N/A", "C:\\pre.cmd", "C:\\post.cmd & notify",
                                          "N/A", "N/A", "N/A"};
    for (size_t f = 0; f < sql.size(); ++f) EXPECT_EQ(records.records[3][f], sql[f]) << f;
    EXPECT_EQ(records.records[2][7], "/opt/quiesce.sh -a \"b\" <c>, d");
}

// No rows: nothing and 2; a failed read: the table closed, logged, 3.
TEST(ConfigSummaryPrePost, Statuses) {
    cstest::installation();
    cstest::expectSectionStatuses(
        {"RptGetPrePostInfo", 26, "Pre-scan command", "Error fetching info from RptGetPrePostInfo. Error [",
         "failed to get PrePost Info"},
        {
            {"the demo's rows", "", 0, 3, false},
            {"no rows", cstest::unionBody({prePostRows()[0]}, ":jobId = 0"), 2, -1, false},
            {"a fetch error before the first row", body({kFailingRow}), 3, -1, true},
            {"a fetch error after rows", body({prePostRows()[0], prePostRows()[1], kFailingRow}), 3, 2, true},
        });
}
