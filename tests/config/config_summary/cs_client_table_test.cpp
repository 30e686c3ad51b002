// The configuration summary's client section (report option member 34 with
// a client selection): the client rows over fourteen columns and their
// full-width rows in HTML, seventeen fields a line in delimited text, other
// domains, deleted clients, the one-entry caches, statuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "Db/Proc/RptGetClients.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "TestFiles.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

namespace {

// A summary that counts its one-entry lookups.
class CountingSummary : public genReportsStorageAssociation {
public:
    using genReportsStorageAssociation::genReportsStorageAssociation;
    int updates = 0;
    void installedUpdates(int clientId, htmlMarkup& text) override {
        ++updates;
        genReportsStorageAssociation::installedUpdates(clientId, text);
    }
};

struct ClientRun {
    cstest::ReportRun run;
    int updates = 0;
};

ClientRun runClients(long format, const std::string& extraOptions = "") {
    static unsigned long long job = 773950;
    CountingSummary report(++job);
    cstest::RunSetup setup;
    setup.format = format;
    setup.reportOptionAttributes = " option34=\"1\"";
    // The client table alone: the criteria select no agent type (an entry
    // without a type id selects none).
    setup.reportOptionXml = "<entitySelection allClients=\"1\"/><idaList appName=\"none\"/>" + extraOptions;
    cstest::setUp(report, 7731, setup);
    ClientRun r;
    r.run = cstest::generate(report, format == 2 ? ".csv" : ".html");
    r.updates = report.updates;
    return r;
}

// fileserver01 (virtual, encrypted, with machines), sqlprod01 (in two
// client groups), mail01 (backup disabled), web02 (deleted), branch-fs01
// (another domain).
const std::vector<int> kClients = {3, 4, 5, 7, 15};

}  // namespace

TEST(ConfigSummaryClients, HtmlRows) {
    cstest::installation();
    cstest::BodyOverride clients("RptGetClients", cstest::clientsBody(kClients));
    const ClientRun r = runClients(1);
    EXPECT_EQ(r.run.status, 0);
    EXPECT_EQ(htmlcheck::balanceProblem(r.run.output), "");
    const std::string table = htmlcheck::tableHolding(r.run.output, "Installation Folder");
    expectGoldenFile("config_summary", "clients.html", table);
    // Every row is fourteen columns wide: title, heading, client rows and
    // their full-width rows.
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_EQ(widths.size(), 1u);
    for (int width : widths[0]) EXPECT_EQ(width, 14);
    // Another domain: no full-width rows, not-available priority and ports,
    // the domain mark.
    const size_t branch = table.find("Branch FS 01");
    ASSERT_NE(branch, std::string::npos);
    const std::string branchBlock = table.substr(branch);
    EXPECT_EQ(branchBlock.find("Client Properties"), std::string::npos);
    // The properties are the renderer's mark-up under their sub-title.
    EXPECT_NE(table.find("<li>Private RSA key present: Yes</li>"), std::string::npos);
    EXPECT_NE(table.find("#CC9999"), std::string::npos);  // web02, deleted
    // The client groups: the names as data, one a line.
    EXPECT_NE(table.find("SQL Production 01<SUP>H</SUP><BR>(Servers<BR>Databases)"), std::string::npos);
    EXPECT_EQ(table.find("&lt;BR&gt;"), std::string::npos);
}

// One heading line; seventeen fields on every client line, also for values
// that are missing and for a client of another domain.
TEST(ConfigSummaryClients, DelimitedTextKeepsItsFields) {
    cstest::installation();
    cstest::BodyOverride clients("RptGetClients", cstest::clientsBody(kClients));
    const ClientRun r = runClients(2);
    EXPECT_EQ(r.run.status, 0);
    const std::string text = cstest::textTable(r.run.output, "Clients");
    expectGoldenFile("config_summary", "clients.csv", text);
    const delimited::Records records = delimited::parse(text, ',');
    ASSERT_EQ(records.error, "");
    ASSERT_EQ(records.records.size(), 2u + kClients.size());  // title, heading, clients
    const std::vector<std::string>& heading = records.records[1];
    ASSERT_EQ(heading.size(), 18u);  // seventeen and the closing delimiter
    EXPECT_EQ(heading[0], "Client/Client Groups");
    EXPECT_EQ(heading[4], "Client Version");
    EXPECT_EQ(heading[15], "Client Installed Updates");
    for (size_t i = 2; i < records.records.size(); ++i) EXPECT_EQ(records.records[i].size(), 18u) << i;
    const std::vector<std::string>& branch = records.records[6];
    ASSERT_EQ(branch.size(), 18u);
    for (size_t field = 10; field < 17; ++field) EXPECT_EQ(branch[field], "N/A") << field;
}

// The same client twice in a row: its installed updates and properties are
// read once (the properties procedure runs once per client).
TEST(ConfigSummaryClients, CachesAskOncePerClient) {
    cstest::installation();
    cstest::BodyOverride clients("RptGetClients", cstest::clientsBody({3, 5}, true));
    LogCapture logs;
    const ClientRun r = runClients(2);
    EXPECT_EQ(r.run.status, 0);
    EXPECT_EQ(r.updates, 2);
    EXPECT_EQ(logs.count("AppGetClientPropertiesProc Input: client [3]"), 1u) << logs.all();
    EXPECT_EQ(logs.count("AppGetClientPropertiesProc Input: client [5]"), 1u);
    EXPECT_EQ(logs.count("AppGetClientPropertiesProc Input:"), 2u);
}

// A failed read keeps the rows written, closes the table and ends with 3.
TEST(ConfigSummaryClients, FetchErrorIsADatabaseError) {
    cstest::installation();
    const std::string body = cstest::clientsBody({3});
    cstest::BodyOverride clients(
        "RptGetClients", body.substr(0, body.rfind(" ORDER BY")) +
                             " UNION ALL SELECT abs(-9223372036854775808), '', 0, '', '', 0, 0, 0, 0, 0, '', '', 0, "
                             "'', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', 0, 0, 0, '', '', '', NULL, NULL, '';");
    LogCapture logs;
    const ClientRun r = runClients(1);
    EXPECT_EQ(r.run.status, 3);
    EXPECT_EQ(htmlcheck::balanceProblem(r.run.output), "");
    EXPECT_TRUE(logs.contains("Error fetching info from RptGetClients. Error [")) << logs.all();
}

// The version cell: release and build, and the not-available text where
// the client's software is not known (status bit 0x40) or has no release.
TEST(ConfigSummaryClients, VersionCell) {
    cstest::installation();
    genReportsStorageAssociation report(773999);
    cstest::RunSetup setup;
    cstest::setUp(report, 7731, setup);
    const struct {
        const char* release;
        const char* build;
        int status;
        const char* expected;
    } cases[] = {
        {"11.0", "80", 0, "11.0.80"},
        {"11", "80 (SP24)", 0, "11(SP24)"},
        {"11", "80", 0, "11"},
        {"11.1", "", 0, "11.1"},
        {"", "80", 0, "N/A"},
        {"11.0", "80", 0x40, "N/A"},
    };
    for (const auto& c : cases) {
        RptGetClients_t row;
        std::snprintf(row.o_release, sizeof row.o_release, "%s", c.release);
        std::snprintf(row.o_buildId, sizeof row.o_buildId, "%s", c.build);
        row.o_status = c.status;
        htmlMarkup cell;
        ASSERT_TRUE(report.getVersion(row, cell));
        EXPECT_EQ(cell.plain(), c.expected) << c.release << " " << c.build;
    }
}
