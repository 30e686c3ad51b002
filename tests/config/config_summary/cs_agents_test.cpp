// The configuration summary's agent table under the client section: the
// agent heading and rows in HTML (cells spanning the operation-window rules
// written, one table row per rule), the agent fields of the delimited-text
// lines, the user accounts, the agent types without data, the agent-type
// filter and the read failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "Db/Proc/rptGetIDAList.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "SqliteExec.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

namespace {

// ora%db (12): a NetWare agent with two instance accounts and an Oracle
// agent, neither with an operation window; ora-prod-db (13): an Oracle agent
// with three rules (one of two intervals) that ignores operation windows.
const std::vector<int> kAgentClients = {12, 13};

cstest::ReportRun runAgents(long format, const std::string& extraOptions = "", long userId = 1) {
    static unsigned long long job = 774100;
    genReportsStorageAssociation report(++job);
    cstest::RunSetup setup;
    setup.format = format;
    setup.userId = userId;
    setup.reportOptionAttributes = " option34=\"1\"";
    setup.reportOptionXml = "<entitySelection allClients=\"1\"/>" + extraOptions;
    cstest::setUp(report, 7731, setup);
    return cstest::generate(report, format == 2 ? ".csv" : ".html");
}

// An agent row of the stood-in agent list: client, type, type name, backup
// and restore states, opIgnore, deleted, description.
std::string agentRow(int clientId, int appTypeId, const char* name, int opIgnore = 0, int deleted = 0,
                     const char* description = nullptr) {
    return "SELECT " + std::to_string(clientId) + " AS clientId, " + std::to_string(appTypeId) +
           " AS appTypeId, 'c' AS clientName, " + cstest::sqlText(name) +
           " AS appTypeName, '11.0' AS release, 2 AS bkpEnabled, 2 AS rstEnabled, " + std::to_string(opIgnore) +
           " AS opIgnore, " + std::to_string(deleted) +
           " AS deleted, 1765000000 AS installTime, '80' AS buildId, NULL AS userGroups, " +
           cstest::sqlText(description) + " AS o_description";
}

std::string agentsBody(const std::vector<std::string>& rows) {
    return cstest::unionBody(rows, "clientId = :clientId");
}

// The client table of an HTML report: every row fifteen columns wide.
void expectRowsOfFifteen(const std::string& output) {
    const auto widths = htmlcheck::tableRowWidths(htmlcheck::tableHolding(output, "Installation Folder"));
    ASSERT_EQ(widths.size(), 1u);
    for (size_t i = 0; i < widths[0].size(); ++i) EXPECT_EQ(widths[0][i], 15) << "row " << i + 1;
}

// While it lives, the table APP_OpWindowRule cannot be read.
class RulesUnreadable {
public:
    RulesUnreadable() {
        execSqlite(cstest::databasePath(), "ALTER TABLE APP_OpWindowRule RENAME TO APP_OpWindowRule_away;");
    }
    ~RulesUnreadable() {
        execSqlite(cstest::databasePath(), "ALTER TABLE APP_OpWindowRule_away RENAME TO APP_OpWindowRule;");
    }
};

}  // namespace

// Two clients with agents: each client block has its heading, the agent
// heading of two rows, the agents' rows.  The Oracle agent of ora-prod-db
// spans its three rules, one table row each; ora%db's agents say they have
// no operation window.  Every row is fifteen columns wide.
TEST(ConfigSummaryAgents, HtmlTable) {
    cstest::installation();
    cstest::BodyOverride clients("RptGetClients", cstest::clientsBody(kAgentClients));
    const cstest::ReportRun r = runAgents(1);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(htmlcheck::balanceProblem(r.output), "");
    const std::string table = htmlcheck::tableHolding(r.output, "Installation Folder");
    expectGoldenFile("config_summary", "agents.html", table);
    expectRowsOfFifteen(r.output);

    const std::string cells = htmlcheck::cellsText(table);
    // The agent heading: the operation-window caption over its four
    // sub-headings.
    EXPECT_NE(cells.find("Agent type | Version | Install Time | Backup | Restore | User Groups | User Accounts | "
                         "Installed Updates | Operation Windows\nRule Name | Operations | Days | Time Ranges\n"),
              std::string::npos)
        << cells;
    // ora-prod-db: three rules, the agent's cells span them.
    const size_t prod = table.find("Weekend &lt;log&gt; window");
    ASSERT_NE(prod, std::string::npos);
    EXPECT_NE(table.find("ROWSPAN=3 "), std::string::npos);
    EXPECT_EQ(table.find("ROWSPAN=4 "), std::string::npos);
    EXPECT_NE(cells.find("No full backups in office hours"), std::string::npos);
    EXPECT_NE(cells.find("Client maintenance"), std::string::npos);
    // ora%db: no rule for either agent.
    size_t none = 0;
    for (size_t at = cells.find("No operation window"); at != std::string::npos;
         at = cells.find("No operation window", at + 1))
        ++none;
    EXPECT_EQ(none, 2u);
    // The NetWare agent's accounts: a list of instance and account, the
    // local system account by its name; database texts escaped.
    EXPECT_NE(table.find("<UL><LI>SYS: CORP\\nwadmin<LI>DATA: Local System Account</UL>"), std::string::npos);
    EXPECT_NE(table.find("DBA &lt;team&gt;"), std::string::npos);
    EXPECT_NE(table.find("Volumes SYS &amp; DATA, see <A HREF"), std::string::npos);
}

// Delimited text: one heading line of the client and agent headings, one
// line per agent beginning with its client's fields, every line of the
// table with the heading's field count.
TEST(ConfigSummaryAgents, DelimitedText) {
    cstest::installation();
    cstest::BodyOverride clients("RptGetClients", cstest::clientsBody({12, 13, 15}));
    const cstest::ReportRun r = runAgents(2);
    EXPECT_EQ(r.status, 0);
    const std::string text = cstest::textTable(r.output, "Clients");
    expectGoldenFile("config_summary", "agents.csv", text);
    const delimited::Records records = delimited::parse(text, ',');
    ASSERT_EQ(records.error, "");
    const std::vector<size_t> counts = delimited::fieldCounts(records);
    ASSERT_GE(counts.size(), 6u);
    // Title, heading, ora%db's two agents, ora-prod-db's one, branch-fs01
    // (another domain, no agent) with empty agent fields.
    ASSERT_EQ(counts.size(), 6u);
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i], 28u) << "line " << i + 1;  // 27 and the end
    const std::vector<std::string>& heading = records.records[1];
    const std::vector<std::string> agentHeadings = {
        "Agent type",         "Agent Version",     "Agent Install Time",      "Agent Backup",
        "Agent Restore",      "Agent User Groups", "Agent User Accounts",     "Agent Installed Updates",
        "Agent Operation Windows", "Agent Description"};
    for (size_t i = 0; i < agentHeadings.size(); ++i) EXPECT_EQ(heading[17 + i], agentHeadings[i]);
    // ora%db's NetWare agent: its accounts; an empty operation-window field
    // (the writer's not-available text in delimited text).
    const std::vector<std::string>& netware = records.records[2];
    EXPECT_EQ(netware[17], "NetWare File System");
    EXPECT_EQ(netware[18], "11(SP24)");
    EXPECT_EQ(netware[23], "#SYS: CORP\\nwadmin#DATA: Local System Account");
    EXPECT_EQ(netware[25], "N/A");
    EXPECT_EQ(netware[26], "Volumes SYS & DATA, see https://wiki.corp.example.net/nw");
    // ora-prod-db ignores operation windows (opIgnore 2); its rules follow,
    // each as the page's four columns give it, so that the text does not
    // read as no window where the page lists three.
    const std::vector<std::string>& prod = records.records[4];
    EXPECT_EQ(prod[0].rfind("Oracle Production", 0), 0u) << prod[0];
    EXPECT_EQ(prod[25],
              "#Ignores operation windows"
              "#No full backups in office hours; Full backup; Monday, Tuesday, Wednesday, Thursday, Friday; "
              "08:00 AM - 06:00 PM"
              "#Weekend <log> window; Non-full backup; Sunday, Saturday; 00:00 AM - 02:00 AM, 10:00 PM - 12:00 AM"
              "#Client maintenance; Disaster recovery backup; All; 01:00 AM - 01:30 AM");
    // branch-fs01: its client fields, then ten empty agent fields.
    const std::vector<std::string>& branch = records.records[5];
    for (size_t f = 17; f < 27; ++f) EXPECT_EQ(branch[f], "N/A") << f;
}

// An agent of a client of another domain: the agent type with the domain
// mark, the columns hidden from other domains not available (no rule is
// read), in HTML and in delimited text alike.
TEST(ConfigSummaryAgents, ClientOfAnotherDomain) {
    cstest::installation();
    cstest::BodyOverride clients("RptGetClients", cstest::clientsBody({15}));
    cstest::BodyOverride agents("rptGetIDAList",
                                agentsBody({agentRow(15, 29, "Linux File System", 2, 0, "Remote <share>")}));
    const cstest::ReportRun text = runAgents(2);
    EXPECT_EQ(text.status, 0);
    const delimited::Records records = delimited::parse(cstest::textTable(text.output, "Clients"), ',');
    ASSERT_EQ(records.error, "");
    ASSERT_EQ(records.records.size(), 3u);
    const std::vector<std::string>& line = records.records[2];
    ASSERT_EQ(line.size(), 28u);
    EXPECT_EQ(line[17], "Linux File System(External)");
    EXPECT_EQ(line[18], "11.0.80");
    for (size_t f = 19; f < 26; ++f) EXPECT_EQ(line[f], "N/A") << f;
    EXPECT_EQ(line[26], "Remote <share>");

    const cstest::ReportRun html = runAgents(1);
    EXPECT_EQ(html.status, 0);
    const std::string table = htmlcheck::tableHolding(html.output, "Installation Folder");
    EXPECT_EQ(htmlcheck::balanceProblem(html.output), "");
    expectRowsOfFifteen(html.output);
    EXPECT_NE(table.find("<SUP>External</SUP>"), std::string::npos);
    // The operation windows: one not-available cell over the five columns.
    EXPECT_TRUE(std::regex_search(table, std::regex("COLSPAN=5 [^>]*><font size=2>N/A<"))) << table;
    EXPECT_NE(table.find("Remote &lt;share&gt;"), std::string::npos);
}

// Two cells of the agent table, for a client and agent type:
//   - the restore state: agent types that hold no data of their own show
//     none (600-607 but 603, 650, 652, 699), nor do deleted agents;
//   - the accounts of the sixteen agent types: instance names for 81, 4,
//     16 and 70, the local system account by its name; no query for other
//     types.
TEST(ConfigSummaryAgents, RestoreStateAndAccounts) {
    cstest::installation();
    genReportsStorageAssociation report(774199);
    cstest::RunSetup setup;
    setup.format = 2;
    cstest::setUp(report, 7731, setup);
    using Getter = bool (genReportsStorageAssociation::*)(const RptGetIDAList_t&, htmlMarkup&);
    const Getter restore = &genReportsStorageAssociation::getRestoreEnabled;
    const Getter accounts = &genReportsStorageAssociation::getUserAccount;
    const struct {
        int client;
        int type;
        int deleted;
        Getter get;
        const char* expected;
    } cases[] = {
        {3, 600, 0, restore, "N/A"},     {3, 601, 0, restore, "N/A"},     {3, 602, 0, restore, "N/A"},
        {3, 603, 0, restore, "Enabled"}, {3, 604, 0, restore, "N/A"},     {3, 605, 0, restore, "N/A"},
        {3, 606, 0, restore, "N/A"},     {3, 607, 0, restore, "N/A"},     {3, 608, 0, restore, "Enabled"},
        {3, 650, 0, restore, "N/A"},     {3, 651, 0, restore, "Enabled"}, {3, 652, 0, restore, "N/A"},
        {3, 699, 0, restore, "N/A"},     {3, 33, 0, restore, "Enabled"},  {3, 33, 1, restore, "N/A"},
        {12, 4, 0, accounts, "#SYS: CORP\\nwadmin#DATA: Local System Account"},
        {4, 81, 0, accounts, "#MSSQLSERVER: CORP\\sqlsvc#REPORTING: Local System Account"},
        {5, 33, 0, accounts, ""},  // an account row, but not one of the sixteen types
        {12, 22, 0, accounts, ""},
        {13, 8, 0, accounts, ""},  // one of the sixteen, no account
    };
    for (const auto& c : cases) {
        RptGetIDAList_t agent;
        agent.clientId = c.client;
        agent.appTypeId = c.type;
        agent.rstEnabled = 2;
        agent.deleted = c.deleted;
        htmlMarkup cell;
        ASSERT_TRUE((report.*c.get)(agent, cell));
        EXPECT_EQ(cell.plain(), c.expected) << c.client << "/" << c.type << " deleted " << c.deleted;
    }
}

// The agent-type filter reaches the agent list composed of integers only:
// the stood-in list shows the filter it was given as the agent type.
TEST(ConfigSummaryAgents, FilterFromIntegers) {
    cstest::installation();
    cstest::BodyOverride clients("RptGetClients", cstest::clientsBody({14}));
    cstest::BodyOverride agents("rptGetIDAList",
                                "SELECT :clientId, 13, 'c', '[' || :filter || ']', '11.0', 2, 2, 0, 0, 0, '80', NULL, NULL;");
    const struct {
        const char* selection;
        const char* filter;
    } cases[] = {
        {"", "[]"},
        {"<idaList applicationId=\"13\"/>", "[A.appTypeId IN (13) AND ]"},
        {"<idaList applicationId=\"22\"/><idaList applicationId=\"13\"/>", "[A.appTypeId IN (22,13) AND ]"},
        {"<idaList applicationId=\"33\"/>", "[A.appTypeId IN (1,11,33,34,42,43) AND ]"},
        {"<idaList applicationId=\"0\" appName=\"x') OR 1=1 --\"/><idaList applicationId=\"13\"/>",
         "[A.appTypeId IN (13) AND ]"},
    };
    for (const auto& c : cases) {
        const cstest::ReportRun r = runAgents(2, c.selection);
        EXPECT_EQ(r.status, 0) << c.selection;
        const delimited::Records records = delimited::parse(cstest::textTable(r.output, "Clients"), ',');
        ASSERT_EQ(records.records.size(), 3u) << c.selection;
        EXPECT_EQ(records.records[2].at(17), c.filter) << c.selection;
    }
}

// Through the real agent list: a selection of type 13 gives nas01's NDMP
// agent alone; no selection gives every agent of the client (type 952 has
// no name).
TEST(ConfigSummaryAgents, SelectionReachesTheAgentList) {
    cstest::installation();
    cstest::BodyOverride clients("RptGetClients", cstest::clientsBody({14}));
    const struct {
        const char* selection;
        std::vector<std::string> types;
    } cases[] = {
        {"<idaList applicationId=\"13\"/>", {"NDMP"}},
        {"", {"Protected Files", "NDMP", "N/A"}},
    };
    for (const auto& c : cases) {
        const cstest::ReportRun r = runAgents(2, c.selection);
        EXPECT_EQ(r.status, 0);
        const delimited::Records records = delimited::parse(cstest::textTable(r.output, "Clients"), ',');
        std::vector<std::string> types;
        for (size_t i = 2; i < records.records.size(); ++i) types.push_back(records.records[i].at(17));
        EXPECT_EQ(types, c.types) << c.selection;
    }
}

// Over the demo: the management server's agents each under their type's
// name, with the subclients that the storage policies name (its Windows
// File System subclient of "Server Plan" among them, a line for each of
// the policy's two data paths); the workflow engine once for each of its
// two instances.
TEST(ConfigSummaryAgents, ManagementServerShowsItsAgentsAndSubclients) {
    cstest::installation();
    cstest::BodyOverride clients("RptGetClients", cstest::clientsBody({2}));
    const cstest::ReportRun r = runAgents(2, "<configSummaryOptions flag1=\"1\"/>");
    EXPECT_EQ(r.status, 0);
    const delimited::Records records = delimited::parse(cstest::textTable(r.output, "Clients"), ',');
    ASSERT_EQ(records.error, "");
    std::vector<std::string> agents;
    for (size_t i = 2; i < records.records.size(); ++i)
        agents.push_back(records.records[i].at(17) + " / " + records.records[i].at(29));
    EXPECT_EQ(agents, (std::vector<std::string>{"Windows File System / default(CL)",
                                                "Windows File System / default(CL)", "Workflow Engine / default(CL)",
                                                "Workflow Engine / default(CL)", "Cache Database / default(CL)",
                                                "Workflow Server / N/A"}));
}

// A failed read of the agent list or of an agent's operation windows is a
// database error: the report ends with 3, its tables balanced and its rows
// of equal width, with the debug line of the read.
TEST(ConfigSummaryAgents, ReadFailures) {
    cstest::installation();
    cstest::BodyOverride clients("RptGetClients", cstest::clientsBody({13, 12}));
    {
        cstest::BodyOverride agents(
            "rptGetIDAList",
            agentsBody({agentRow(13, 22, "Oracle Database"),
                        "SELECT :clientId, abs(-9223372036854775808), '', '', '', 0, 0, 0, 0, 0, '', NULL, NULL"}));
        LogCapture logs;
        const cstest::ReportRun r = runAgents(1);
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(htmlcheck::balanceProblem(r.output), "");
        expectRowsOfFifteen(r.output);
        EXPECT_TRUE(logs.contains("Error fetching info from RptGetIDAList. Error [")) << logs.all();
    }
    {
        RulesUnreadable away;
        LogCapture logs;
        const cstest::ReportRun r = runAgents(1);
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(htmlcheck::balanceProblem(r.output), "");
        expectRowsOfFifteen(r.output);
        EXPECT_TRUE(logs.contains("Error fetching operation window rule list. Error[")) << logs.all();
        // Delimited text writes the rules too: it fails alike.
        LogCapture textLogs;
        EXPECT_EQ(runAgents(2).status, 3);
        EXPECT_TRUE(textLogs.contains("Error fetching operation window rule list. Error[")) << textLogs.all();
    }
}
