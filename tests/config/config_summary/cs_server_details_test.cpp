// The detail blocks of the management-server table: time zone, job
// properties, firewall and data interface pairs, over small fixtures, in
// HTML and in delimited text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "LogCapture.h"
#include "SqliteExec.h"
#include "HtmlCheck.h"
#include "Sweep.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

namespace {

const char* const kBegin = "[details]";
const char* const kEnd = "[/details]";

// The summary with only the detail blocks in its management-server table.
class DetailBlocks : public genReportsStorageAssociation {
public:
    using genReportsStorageAssociation::genReportsStorageAssociation;
    int pairsWritten = -1;
    int getHSInfo() override {
        writeRaw(kBegin);
        if (isReportText()) writeRaw("\n");
        insertTableTitle("Management server", 10);
        if (isReportText()) endRow();
        insertTimeZoneInfo();
        insertJobProperties();
        insertFirewallInfo();
        pairsWritten = insertDataInterfacePairInfo(10);
        endTable();
        writeRaw(kEnd);
        return GEN_REP_SUCCESS;
    }
};

struct DetailsRun {
    cstest::ReportRun report;
    std::string details;  // between the markers
    int pairsWritten = -1;
};

DetailsRun runDetails(long format) {
    static unsigned long long job = 773140;
    DetailBlocks report(++job);
    cstest::RunSetup setup;
    setup.format = format;
    setup.reportOptionXml = "<configSummaryOptions flag3=\"1\"/>";
    cstest::setUp(report, 7731, setup);
    DetailsRun run;
    run.report = cstest::generate(report, format == 2 ? ".csv" : ".html");
    const size_t b = run.report.output.find(kBegin);
    const size_t e = run.report.output.find(kEnd);
    if (b != std::string::npos && e != std::string::npos && e > b) {
        const size_t from = b + std::string(kBegin).size() + (format == 2 ? 1 : 0);
        run.details = run.report.output.substr(from, e - from);
    }
    run.pairsWritten = report.pairsWritten;
    return run;
}

std::string unionOf(const std::vector<std::string>& rows) {
    std::string all;
    for (const std::string& r : rows) all += (all.empty() ? "" : " UNION ALL ") + r;
    return all;
}

// One firewall line: the settings columns as given, the line's own.
std::string firewallRow(int clientId, const char* name, int restriction, int forceSsl, int protocol, int route,
                        const char* proxy, const char* extended) {
    auto q = [](const char* v) { return v ? "'" + std::string(v) + "'" : std::string("NULL"); };
    return "SELECT " + std::to_string(clientId) + ", " + q(name) + ", 0, " + std::to_string(restriction) + ", 8403, " +
           std::to_string(forceSsl) + ", 180, 30, 1, 0, '8600-8610', " + std::to_string(protocol) + ", " +
           std::to_string(route) + ", " + q(proxy) + ", 'gw1:443 & <gw2>', 1, " + q(extended);
}

const char* const kExtendedHttps =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
    "<App_FirewallExtendedProperties connectionProtocol=\"1\"/>";
const char* const kExtendedUnknown =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
    "<App_FirewallExtendedProperties connectionProtocol=\"7\"/>";

struct Fixture {
    std::vector<std::unique_ptr<cstest::BodyOverride>> bodies;
    void body(const char* name, const std::string& sql) {
        bodies.push_back(std::make_unique<cstest::BodyOverride>(name, sql));
    }
};

// Rows that show every rule once: escaping in the time zone; a left-out
// type first (the header still comes), types 16 and 70 merged as type 4,
// 127, a type the job manager does not support, an interval of 119 s;
// firewall lines with client -1, a proxy route, an unlisted route; an
// inactive pair and a pair whose source is a client group.
void fullFixture(Fixture& f) {
    f.body("rptGetHSTimeZoneInfo", "SELECT 'Time Zone Name : (UTC+01:00) Zone <A> & B';");
    f.body("distinctAppType",
           "SELECT * FROM (" +
               unionOf({"SELECT 650, 'Platform service', 0", "SELECT 70, 'Seventy & co', 0",
                        "SELECT 16, 'Sixteen', 0", "SELECT 33, 'File System', 0", "SELECT 127, 'Virtual Server', 0",
                        "SELECT 999, 'Unsupported', 0", "SELECT 137, 'One Three Seven', 0",
                        "SELECT 10, 'Ten', 0"}) +
               ") WHERE :includeDeleted = 1;");
    f.body("rptGetFirewallInfo",
           "SELECT * FROM (" +
               unionOf({firewallRow(-1, "", 1, 1, 0, 0, "", kExtendedHttps),
                        firewallRow(5, "client<5>", 0, 1, 1, 1, "", nullptr),
                        firewallRow(6, "client6", 7, 1, 0, 2, "proxy & one", nullptr),
                        firewallRow(7, "client7", 0, 1, 2, 0, "", nullptr)}) +
               ") WHERE :jobId > 0;");
    f.body("RptGetInterfacePairs",
           "SELECT * FROM (" +
               unionOf({"SELECT 'src<1>', 'eth0', 'dst1', '10.0.0.1', 1, 'Source <One>', 'Dest One'",
                        "SELECT 'src2', 'N/A', 'dst2', 'eth1', 0, 'Group & Two', 'Dest Two'"}) +
               ") WHERE :jobId > 0 AND :userId = 1;");
}

// Balanced, and every row of the management-server table 10 columns wide.
void expectTenColumns(const std::string& html) {
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    const auto tables = htmlcheck::tableRowWidths(html);
    ASSERT_EQ(tables.size(), 1u);
    for (size_t i = 0; i < tables[0].size(); ++i) EXPECT_EQ(tables[0][i], 10) << "row " << i;
}

// Job-manager settings of agent types 10 and 137 (which no subclient of the
// demo has) beside the management server's own for every agent type.
struct IntervalParam {
    IntervalParam() {
        execSqlite(cstest::databasePath(),
                   "INSERT INTO QZGlobalParam (id, name, value, created, modified) VALUES "
                   "(773141, 'JMUpdateIntervalSec_10', '119', 1765000000, 0),"
                   " (773142, 'JMChunkSizeMB_10', '1024', 1765000000, 0),"
                   " (773143, 'JMUpdateIntervalSec_137', '60', 1765000000, 0);");
    }
    ~IntervalParam() {
        execSqlite(cstest::databasePath(), "DELETE FROM QZGlobalParam WHERE id IN (773141, 773142, 773143);");
    }
};

}  // namespace

TEST(ConfigSummaryServerDetails, HtmlOfEveryBlock) {
    cstest::installation();
    Fixture f;
    fullFixture(f);
    IntervalParam interval;
    LogCapture logs;
    const DetailsRun run = runDetails(1);
    EXPECT_EQ(run.report.status, 0);
    EXPECT_EQ(run.pairsWritten, 1);
    ASSERT_FALSE(run.details.empty());
    expectGoldenFile("config_summary", "server_details.html", run.details);
    expectTenColumns(run.details);
    // The protocol row is written: the settings heading spans seven rows.
    EXPECT_NE(run.details.find("ROWSPAN=7 "), std::string::npos);
    EXPECT_NE(run.details.find("Tunnel protocol - HTTPS"), std::string::npos);
    EXPECT_NE(run.details.find("<strong>Group &amp; Two</strong>"), std::string::npos);
    EXPECT_NE(run.details.find("Through the proxy proxy &amp; one,  connection opened by the proxy"),
              std::string::npos);
}

TEST(ConfigSummaryServerDetails, DelimitedTextKeepsItsFields) {
    cstest::installation();
    Fixture f;
    fullFixture(f);
    IntervalParam interval;
    const DetailsRun run = runDetails(2);
    EXPECT_EQ(run.report.status, 0);
    ASSERT_FALSE(run.details.empty());
    expectGoldenFile("config_summary", "server_details.csv", run.details);
    const delimited::Records records = delimited::parse(run.details, ',');
    ASSERT_EQ(records.error, "");
    // Each line ends with the delimiter: one empty field more than cells.
    const std::vector<size_t> expected = {
        1, 1,                 // blank line and the table title of the test
        3, 1,                 // time zone, blank line
        5, 5, 5, 5, 5, 5, 5,  // job-properties header, 4 (16 and 70 as one), 33, 127, 999, 137, 10
        2,                    // firewall caption
        5, 1, 3, 2,           // port row, blank line, port mappings row, settings heading
        2, 2, 2, 2, 2, 2, 2,  // seven labelled settings
        5,                    // two captions, each over two columns
        5, 5, 5, 5, 5,        // line heading and four client lines
        1,                    // interface-pair sub-title
        6, 6, 6,              // heading and two pairs
        1,                    // end of table
    };
    EXPECT_EQ(delimited::fieldCounts(records), expected);
    // A spreadsheet reader sees whole tables: every line of a run of lines
    // has its header's fields (blocks of other widths are apart).  The
    // section stands after the test's own blank line, not at a file's start.
    ASSERT_EQ(run.details.compare(0, 1, "\n"), 0);
    EXPECT_EQ(sweep::checkDelimited(run.details.substr(1), ','), "");
    const auto& r = records.records;
    ASSERT_EQ(r.size(), expected.size());
    EXPECT_EQ(r[2], (std::vector<std::string>{"Time Zone", "Time Zone Name : (UTC+01:00) Zone <A> & B", ""}));
    EXPECT_EQ(r[4], (std::vector<std::string>{"Agent type", "Priority", "Chunk Size (MB)", "Update Interval (minutes)",
                                              ""}));
    // Types 16 and 70: one row named after the first, with type 4's values
    // (not a job-manager type: 0 and 0); the default priority 6.
    EXPECT_EQ(r[5], (std::vector<std::string>{"Seventy & co", "6", "0", "0", ""}));
    EXPECT_EQ(r[7], (std::vector<std::string>{"Virtual Server", "6", "Not Applicable", "Not Applicable", ""}));
    EXPECT_EQ(r[8], (std::vector<std::string>{"Unsupported", "6", "0", "0", ""}));
    EXPECT_EQ(r[10], (std::vector<std::string>{"Ten", "6", "1024", "1", ""}));  // 119 s: 1 minute
    EXPECT_EQ(r[12], (std::vector<std::string>{"Tunnel Connection Port", "8403", "Data Ports", "N/A", ""}));
    EXPECT_EQ(r[23], (std::vector<std::string>{"Incoming Connections", "", "Outgoing Routes", "", ""}));
    EXPECT_EQ(r[25], (std::vector<std::string>{"N/A", "Restricted", "N/A", "Direct (plain)", ""}));
    EXPECT_EQ(r[27], (std::vector<std::string>{"client6", "N/A", "client6",
                                               "Through the proxy proxy & one,  connection opened by the proxy", ""}));
    // An unlisted route/protocol pair keeps its cell.
    EXPECT_EQ(r[28], (std::vector<std::string>{"client7", "Open", "client7", "N/A", ""}));
    EXPECT_EQ(r[29], (std::vector<std::string>{"Data Interface Pairs"}));
    EXPECT_EQ(r[30], (std::vector<std::string>{"Source Client", "Source Interface", "Destination Client",
                                               "Destination Interface", "Active", ""}));
    EXPECT_EQ(r[32], (std::vector<std::string>{"Group & Two(member of a client group)", "N/A", "Dest Two", "eth1",
                                               "Off", ""}));
}

TEST(ConfigSummaryServerDetails, EmptyAndFailingReads) {
    cstest::installation();
    const char* const failing = "SELECT x FROM rpt_no_such_table;";
    const struct {
        const char* name;
        bool failTimeZone, failTypes, failFirewall, failPairs;
        const char* extended;  // extended properties of the one firewall line; null: no line at all
        int status;
        std::vector<const char*> present;
        std::vector<const char*> absent;
        const char* logged;
    } cases[] = {
        {"nothing to show",
         false, false, false, false, nullptr, 0,
         // The firewall block from empty values: not available for force
         // SSL, restriction and route; no protocol row; the heading spans 6.
         {"Force SSL - N/A", "Tunnel Connection Port", "ROWSPAN=6 "},
         {"Time Zone<", "Agent type", "Tunnel protocol", "Source"},
         nullptr},
        {"an unknown protocol keeps its row", false, false, false, false, kExtendedUnknown, 0,
         {"Tunnel protocol - N/A", "ROWSPAN=7 "}, {}, nullptr},
        {"the time zone fails", true, false, false, false, nullptr, 3, {"Firewall Configuration"}, {},
         "Error fetching timeZone details"},
        {"the agent types fail", false, true, false, false, nullptr, 3, {"Firewall Configuration"}, {"Agent type"},
         "Error fetching apptype list"},
        {"the firewall fails at once", false, false, true, false, nullptr, 3,
         {"Firewall Configuration", "Force SSL - N/A"}, {}, "Error fetching firewall details"},
        {"the interface pairs fail", false, false, false, true, nullptr, 3, {"Firewall Configuration"}, {"Source"},
         "Error getInterfacePairs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.body("rptGetHSTimeZoneInfo", c.failTimeZone ? failing : "SELECT 'x' WHERE 0;");
        f.body("distinctAppType", c.failTypes ? failing : "SELECT 1, 'x', 0 WHERE :includeDeleted = 7;");
        f.body("rptGetFirewallInfo",
               c.failFirewall ? failing
               : c.extended   ? "SELECT * FROM (" + firewallRow(5, "client5", 0, 0, 0, 0, "", c.extended) +
                                  ") WHERE :jobId > 0;"
                              : "SELECT * FROM (" + firewallRow(5, "client5", 0, 0, 0, 0, "", nullptr) +
                                    ") WHERE :jobId = 0;");
        f.body("RptGetInterfacePairs", c.failPairs ? failing : "SELECT 's', 'i', 'd', 'j', 1, 's', 'd' WHERE :jobId = 0 AND :userId = 0;");
        LogCapture logs;
        const DetailsRun run = runDetails(1);
        EXPECT_EQ(run.report.status, c.status);
        EXPECT_EQ(run.pairsWritten, 0);
        for (const char* p : c.present) EXPECT_NE(run.details.find(p), std::string::npos) << p;
        for (const char* a : c.absent) EXPECT_EQ(run.details.find(a), std::string::npos) << a;
        if (c.logged) {
            EXPECT_TRUE(logs.contains(c.logged)) << logs.all();
        }
        expectTenColumns(run.details);
    }
}

// The firewall's extended properties: no text (NULL, as the demo keeps
// them, or empty) is "not set": no protocol row and no error line; a text
// that cannot be read drops the row and is logged as an error.
TEST(ConfigSummaryServerDetails, UnsetExtendedPropertiesAreNotAnError) {
    cstest::installation();
    const struct {
        const char* name;
        const char* extended;
        bool logged;
        const char* protocol;  // the protocol row, or null: none
    } cases[] = {
        {"NULL", nullptr, false, nullptr},
        {"empty", "", false, nullptr},
        {"not a message", "not a message", true, nullptr},
        {"HTTPS", kExtendedHttps, false, "Tunnel protocol - HTTPS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.body("rptGetFirewallInfo",
               "SELECT * FROM (" + firewallRow(5, "client5", 0, 0, 0, 0, "", c.extended) + ") WHERE :jobId > 0;");
        LogCapture logs;
        const DetailsRun run = runDetails(1);
        EXPECT_EQ(run.report.status, 0);
        EXPECT_EQ(logs.contains("Failed to unserialize firewall extended properties"), c.logged) << logs.all();
        EXPECT_EQ(logs.contains("ERROR"), c.logged) << logs.all();
        if (c.protocol) {
            EXPECT_NE(run.details.find(c.protocol), std::string::npos) << run.details;
        } else {
            EXPECT_EQ(run.details.find("Tunnel protocol"), std::string::npos) << run.details;
        }
        expectTenColumns(run.details);
    }
}
