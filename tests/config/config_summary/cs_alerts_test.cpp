// The configuration summary's alerts table (the management server's block
// writes it with its width): the texts of channels, reporting options and
// criteria, the entity text, the table over the demo in HTML and delimited
// text, and the alerts' edge cases and error paths over small fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

namespace {

const char* const kBegin = "[alerts]";
const char* const kEnd = "[/alerts]";

// The summary whose management-server block holds only the alerts.
class AlertsBlock : public genReportsStorageAssociation {
public:
    using genReportsStorageAssociation::genReportsStorageAssociation;
    int result = -1;
    int getHSInfo() override {
        writeRaw(kBegin);
        if (isReportText()) writeRaw("\n");
        insertTableTitle("Management server", 10);
        if (isReportText()) endRow();
        result = insertAlerts(10);
        endTable();
        writeRaw(kEnd);
        return result == 1 ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
    }
};

struct AlertsRun {
    cstest::ReportRun report;
    std::string alerts;  // between the markers
    int result = -1;
};

AlertsRun runAlerts(long format) {
    static unsigned long long job = 773160;
    AlertsBlock report(++job);
    cstest::RunSetup setup;
    setup.format = format;
    setup.reportOptionXml = "<configSummaryOptions flag11=\"1\"/>";
    cstest::setUp(report, 7731, setup);
    AlertsRun run;
    run.report = cstest::generate(report, format == 2 ? ".csv" : ".html");
    const size_t b = run.report.output.find(kBegin);
    const size_t e = run.report.output.find(kEnd);
    if (b != std::string::npos && e != std::string::npos && e > b) {
        const size_t from = b + std::string(kBegin).size() + (format == 2 ? 1 : 0);
        run.alerts = run.report.output.substr(from, e - from);
    }
    run.result = report.result;
    return run;
}

// A row of rptGetAlerts: id, status, criterion (null: NULL), its value,
// category; the other columns fixed (channels 0x1, no reporting option,
// no entities).
std::string alertRow(int id, int status, const char* criterion, int value, const char* category = "Jobs") {
    return "SELECT " + std::to_string(id) + ", 1, 0, 0, 0, 0, 0, 0, 0, " + std::to_string(value) + ", 0, " +
           std::to_string(status) + ", NULL, 'Alert " + std::to_string(id) + "', 'admin', " +
           cstest::sqlText(category) + ", 'Type', " + cstest::sqlText(criterion);
}

const char* const kFailingRow =
    "SELECT abs(-9223372036854775808), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, '', '', '', '', ''";

std::string alertsBody(const std::vector<std::string>& rows) { return cstest::unionBody(rows, ":userId = :userId"); }

// Delimited text: the alerts' lines, from the sub-title to the table end.
std::string alertLines(const std::string& text) {
    const size_t at = text.find("Alerts\n");
    if (at == std::string::npos) return std::string();
    const size_t end = text.find("\n\n", at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}

size_t count(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

}  // namespace

// Channels and reporting options: the set bits' texts in their order.
TEST(ConfigSummaryAlerts, ChannelAndReportingTexts) {
    cstest::installation();
    genReportsStorageAssociation report(773150);
    cstest::setUp(report, 7731, cstest::RunSetup{});
    const struct {
        int bits;
        const char* expected;
    } channels[] = {
        {0, ""},
        {0x1 | 0x10, "E-mail, Console alert"},
        {0x2 | 0x20, ""},
        {0x10000 | 0x4 | 0x200, "SNMP trap, Run command, Web hook"},
    };
    for (const auto& c : channels) EXPECT_EQ(report.getAlertNotifType(c.bits), c.expected) << c.bits;
    const struct {
        int options, persist, delay;
        const char* expected;
    } reporting[] = {
        {0x2, 5430, 0, "Repeat the notification every 1 h 30 min"},
        {0x1 | 0x8, 0, 59, "Notify when the condition clears, Delay the notification by 0 h 0 min"},
        {0x4 | 0x8, 0, 86400, "One notification per job, Delay the notification by 24 h 0 min"},
        {0x10, 60, 60, ""},
    };
    for (const auto& c : reporting)
        EXPECT_EQ(report.getAlertReportCriteria(c.options, c.persist, c.delay), c.expected) << c.options;
}

// A placeholder is replaced within its own criterion: a "<" of an earlier
// criterion stays (it used to cut the text there).
TEST(ConfigSummaryAlerts, CriteriaPlaceholders) {
    const struct {
        const char* before;
        const char* criterion;
        int value;
        const char* expected;
    } cases[] = {
        {"", "Job ran longer than <hours> hours", 5, "Job ran longer than 5 hours"},
        {"Free space < 10 %", "Runs <n> times", 3, "Free space < 10 %, Runs 3 times"},
        {"a", nullptr, 7, "a"},
        {"a", "", 7, "a"},
        {"", "Open <placeholder", 4, "Open 4"},
        {"", "No placeholder > here", 4, "No placeholder > here"},
        {"", "<x> and <y>", 2, "2 and <y>"},
    };
    for (const auto& c : cases) {
        std::string criteria = c.before;
        genReportsStorageAssociation::getAlertCriteria(criteria, c.criterion, c.value);
        EXPECT_EQ(criteria, c.expected) << (c.criterion ? c.criterion : "(null)");
    }
    // No fixed buffer: a long list keeps every criterion.
    std::string criteria;
    for (int i = 0; i < 400; ++i) genReportsStorageAssociation::getAlertCriteria(criteria, "Criterion <n> of many", i);
    EXPECT_NE(criteria.find("Criterion 399 of many"), std::string::npos);
    EXPECT_GT(criteria.size(), 5000u);
}

// The entity text of stored trees: the kinds of "all", a client, a
// subclient path, excluded entities, unknown types; an unreadable tree.
TEST(ConfigSummaryAlerts, EntityText) {
    cstest::installation();
    genReportsStorageAssociation report(773151);
    cstest::setUp(report, 7731, cstest::RunSetup{});
    const std::string path =
        "clientName=\"c1\" appName=\"File System\" instanceName=\"Default\" backupsetName=\"bs\" subclientName=\"sc\"";
    const struct {
        std::string entities;
        bool read;
        const char* expected;
    } cases[] = {
        {"<entityList entityType=\"2\"/><entityList entityType=\"16\"/>", true, "All ClientAll Storage Policy"},
        {"<entityList entityType=\"3\" clientName=\"c1\"/><entityList entityType=\"7\" " + path +
             "><flags exclude=\"1\"/></entityList>",
         true, "[c1][c1/File System/Default/bs/sc](excluded)"},
        {"<entityList entityType=\"6\" " + path + "><flags exclude=\"1\"/></entityList>", true,
         "[c1/File System/Default/bs](excluded)"},
        {"<entityList entityType=\"4\" " + path + "><flags exclude=\"0\"/></entityList><entityList entityType=\"99\"/>",
         true, "[c1/File System]"},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        std::string text = "stale";
        EXPECT_EQ(report.decodeXMLString(
                      ("<YVGui_HiveCellTreeNode>" + c.entities + "</YVGui_HiveCellTreeNode>").c_str(), text),
                  c.read);
        EXPECT_EQ(text, c.expected) << c.entities;
    }
    std::string text = "stale";
    EXPECT_FALSE(report.decodeXMLString("<other/>", text));
    EXPECT_EQ(text, "");
    // A document type is refused by the parser of stored documents.
    EXPECT_FALSE(report.decodeXMLString(
        "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><YVGui_HiveCellTreeNode/>", text));
    EXPECT_FALSE(report.decodeXMLString(nullptr, text));
}

// The demo's alerts as the administrator sees them: the hidden alert left
// out, the raised one in red with its criteria, the custom-query alert
// without criteria, the escalation of alert 11, data escaped.
TEST(ConfigSummaryAlerts, HtmlTable) {
    cstest::installation();
    const AlertsRun run = runAlerts(1);
    EXPECT_EQ(run.report.status, 0);
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(htmlcheck::balanceProblem(run.report.output), "");
    expectGoldenFile("config_summary", "alerts.html", run.alerts);
    EXPECT_EQ(run.alerts.find("Retired check"), std::string::npos);
    EXPECT_NE(run.alerts.find("Tape &lt;import&gt; &amp; &quot;export&quot;"), std::string::npos);
    EXPECT_NE(run.alerts.find("Free space below 10 % (a &lt; b), Mount path offline, Library unreachable for 30 "
                              "minutes"),
              std::string::npos);
    EXPECT_EQ(run.alerts.find("Query returned"), std::string::npos);
    EXPECT_NE(run.alerts.find("[fileserver01][fileserver01/File System/DefaultInstanceName/defaultBackupSet/temp]"
                              "(excluded)"),
              std::string::npos);
    EXPECT_NE(run.alerts.find("Recipient user groups - master; Recipient users - admin; Reporting options - Delay "
                              "the notification by 1 h 0 min; Notification types - E-mail"),
              std::string::npos);
    // Alert 12 (status bit 1): its row and its criteria row in red, the
    // other alerts' rows in the data colour.
    for (const char* text : {">Disk space low<", "<U>Criteria</U>:Free space"}) {
        const size_t at = run.alerts.find(text);
        ASSERT_NE(at, std::string::npos) << text;
        const size_t row = run.alerts.rfind("<tr", at);
        const std::string cells = run.alerts.substr(row, run.alerts.find("</tr>", at) - row);
        EXPECT_NE(cells.find("#FF3366"), std::string::npos) << text;
        EXPECT_EQ(cells.find("#CCFFCC"), std::string::npos) << text;
    }
    EXPECT_EQ(count(run.alerts, "<tr bgcolor=\"#FF3366\""), 2u);
    const auto widths = htmlcheck::tableRowWidths(run.alerts);
    ASSERT_EQ(widths.size(), 1u);
    for (int width : widths[0]) EXPECT_EQ(width, 10);
}

// Delimited text: every alert line has the header's twelve fields, the
// escalation field not available when there is none.
TEST(ConfigSummaryAlerts, DelimitedText) {
    cstest::installation();
    const AlertsRun run = runAlerts(2);
    EXPECT_EQ(run.report.status, 0);
    expectGoldenFile("config_summary", "alerts.csv", run.alerts);
    const delimited::Records records = delimited::parse(alertLines(run.alerts), ',');
    ASSERT_EQ(records.error, "");
    // Sub-title, header, four alerts.
    ASSERT_EQ(records.records.size(), 6u);
    const std::vector<std::string>& header = records.records[1];
    // Every line ends with the delimiter: twelve fields and an empty one.
    ASSERT_EQ(header.size(), 13u);
    EXPECT_EQ(header[0], "Alert name");
    EXPECT_EQ(header[10], "Criteria");
    EXPECT_EQ(header[11], "Escalation");
    for (size_t i = 2; i < records.records.size(); ++i) {
        ASSERT_EQ(records.records[i].size(), 13u) << i;
    }
    // By name: Backup job failed (escalation), Disk space low, Nightly
    // custom query (no criteria), Tape ... (no escalation).
    EXPECT_EQ(records.records[2][11],
              "Recipient user groups - master; Recipient users - admin; Reporting options - Delay the notification "
              "by 1 h 0 min; Notification types - E-mail");
    EXPECT_EQ(records.records[2][7], "jsmith, mlee");
    EXPECT_EQ(records.records[2][9], "oncall@corp.example.net");
    EXPECT_EQ(records.records[2][4], "Repeat the notification every 1 h 30 min");
    EXPECT_EQ(records.records[4][10], "N/A");  // no criteria: the writer's empty field
    EXPECT_EQ(records.records[5][0], "Tape <import> & \"export\"");
    EXPECT_EQ(records.records[5][5], "[sqlprod01/SQL Server/MSSQLSERVER/nightly](excluded)");
    EXPECT_EQ(records.records[5][11], "N/A");
}

// The alerts' edge cases and error paths over fixtures of rptGetAlerts:
// the result, what is written, the report's status.
TEST(ConfigSummaryAlerts, Cases) {
    cstest::installation();
    const struct {
        const char* name;
        std::vector<std::string> rows;
        int result;
        int status;
        std::vector<std::string> inOrder;  // texts that follow one another
        std::vector<std::string> absent;
    } cases[] = {
        {"no visible alert", {}, 0, 2, {}, {"Alert name"}},
        {"only hidden alerts", {alertRow(1, 2, "x", 0), alertRow(2, 3, "y", 0)}, 0, 2, {}, {"Alert name"}},
        {"included, hidden, included",
         {alertRow(1, 0, "first <n>", 1), alertRow(2, 2, "hidden", 0), alertRow(3, 0, "third", 0)},
         1,
         0,
         {"Alert 1", "first 1", "Alert 3", "third"},
         {"Alert 2", "hidden"}},
        {"three criteria",
         {alertRow(1, 0, "a <n> b", 5), alertRow(1, 0, "c", 0), alertRow(1, 0, "d <m>", 7)},
         1,
         0,
         {"a 5 b, c, d 7"},
         {}},
        {"a category that keeps its criteria", {alertRow(1, 0, "secret", 0, "Custom query")}, 1, 0, {"Alert 1"},
         {"secret", "Criteria"}},
        {"a read failing after an alert",
         {alertRow(1, 0, "first", 0), kFailingRow},
         1,
         3,
         {"Alert 1", "first"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        cstest::BodyOverride alerts("rptGetAlerts", c.rows.empty()
                                                        ? cstest::unionBody({alertRow(1, 0, "x", 0)}, ":userId = -1")
                                                        : alertsBody(c.rows));
        const AlertsRun run = runAlerts(1);
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.report.status, c.status);
        EXPECT_EQ(htmlcheck::balanceProblem(run.report.output), "");
        size_t at = 0;
        for (const std::string& text : c.inOrder) {
            at = run.alerts.find(text, at);
            ASSERT_NE(at, std::string::npos) << text << "\n" << run.alerts;
        }
        for (const std::string& text : c.absent) {
            EXPECT_EQ(run.alerts.find(text), std::string::npos) << text;
        }
        if (c.result == 0) {
            // A block without an alert to show leaves nothing on the page,
            // no title over an empty table.
            EXPECT_EQ(run.report.output.find(kBegin), std::string::npos) << run.report.output;
        }
        if (c.status == 3) {
            EXPECT_TRUE(logs.contains("Error rptGetAlerts. Error [")) << logs.all();
        }
    }
}

// An alert whose escalation procedure answers several rows, or fails, has
// no escalation; the failure is an error of the report.
TEST(ConfigSummaryAlerts, EscalationAnswers) {
    cstest::installation();
    const struct {
        const char* name;
        const char* body;
        int status;
    } cases[] = {
        {"several rows", "SELECT :alertId, 1, 0, 0, 0 UNION ALL SELECT :alertId, 4, 0, 0, :escalationLevel", 0},
        {"a failed read", "SELECT abs(-9223372036854775808) + :alertId + :escalationLevel, 0, 0, 0, 0", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cstest::BodyOverride escalation("RptGetAlertById", c.body);
        const AlertsRun run = runAlerts(2);
        EXPECT_EQ(run.report.status, c.status);
        const delimited::Records records = delimited::parse(alertLines(run.alerts), ',');
        ASSERT_EQ(records.records.size(), 6u);
        for (size_t i = 2; i < records.records.size(); ++i) EXPECT_EQ(records.records[i].at(11), "N/A") << i;
    }
}
