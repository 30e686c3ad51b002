// The management-server section of the configuration summary: the general
// block (24 cells in seven HTML lines, one header and one value line in
// delimited text), its read errors, the master-group gate, the licence
// notice and the embedded schedule table.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "DBtable.h"
#include "DelimitedText.h"
#include "DemoInstallation.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "SqliteExec.h"
#include "Sweep.h"
#include "TempInstallation.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

namespace {

const char* const kDescription =
    "Primary server <main> & more. See https://wiki.example.net/a?b=1&c=2 or http://x.example/\"q\"";

// One row of rptGetOSType: domain id 255, release 11.0 build 80, the
// activity flags "all" with backup and data aging, the description given.
std::string factsRow(const char* description, const char* where = ":hiveCellId > 0") {
    return "SELECT 'mgmt<1>', 255, 'mgmt.example', 3, 'Fallback OS', '', '', 0, '11.0', '80', '10.0.0.1', "
           "'smtp & co', 'DOM\\dr', 'C:\\Base', 2, 2, 0, 2, 0, 0, 0, 0, 'Weekly <DR>', " +
           cstest::sqlText(description) + ", 'Server <One>' WHERE " + where + ";";
}

// The upgrade history: release 11 with build 80, release 16 with a
// service-pack build and with a plain one, an install time of 0.
const char* const kHistory =
    "SELECT 11, '11.0', '80', 1577880000 UNION ALL SELECT 16, '16.0.1', '1(SP5)', 1672574400 "
    "UNION ALL SELECT 16, '16.0.1', '5', 0;";

struct Bodies {
    std::vector<std::unique_ptr<cstest::BodyOverride>> list;
    void set(const char* name, const std::string& body) {
        list.push_back(std::make_unique<cstest::BodyOverride>(name, body));
    }
};

// The general block's own reads stood in; the detail blocks without rows,
// so that the section is the general block and the blocks after it.
void generalFixture(Bodies& b, const char* description = kDescription) {
    b.set("rptGetOSType", factsRow(description));
    b.set("rptGetMAClientIDACountInfo", "SELECT 2, 1234, 3, 40, 1 WHERE :hiveCellId > 0 AND :userId = 1;");
    b.set("rptGetHSUpgradeHist", kHistory);
    b.set("RptGetJobCompletionRate",
          "SELECT * FROM (SELECT 1, 0, 99, 1 UNION ALL SELECT 2, 0, 12, 3221225472) "
          "WHERE :kind = 1 AND :domainId = 2 AND :mediaAgentId + :in4 + :libraryId + :in6 + :in7 + :in8 = 0;");
    b.set("rptGetHSTimeZoneInfo", "SELECT 'zone' WHERE 0;");
    b.set("distinctAppType", "SELECT 1, 'x', 0 WHERE :includeDeleted = 5;");
}

cstest::ReportRun runServer(long format, const std::string& flags, long userId = 1,
                            const std::string& attributes = std::string()) {
    static unsigned long long job = 773190;
    genReportsStorageAssociation report(++job);
    cstest::RunSetup setup;
    setup.format = format;
    setup.userId = userId;
    setup.reportOptionAttributes = attributes;
    setup.reportOptionXml = "<configSummaryOptions " + flags + "/>";
    cstest::setUp(report, 7731, setup);
    return cstest::generate(report, format == 2 ? ".csv" : ".html");
}

// HTML: the general block, from the section's table to the firewall block.
std::string generalHtml(const std::string& output) {
    const size_t title = output.find(">Management Server<");
    const size_t end = output.find("Firewall Configuration");
    if (title == std::string::npos || end == std::string::npos) return "";
    const size_t from = output.rfind("<table", title);
    const size_t to = output.rfind("<tr", end);
    return output.substr(from, to - from);
}

// Delimited text: the header line of the 24 captions and the value line,
// as caption -> value.
std::map<std::string, std::string> generalFields(const std::string& output, size_t* fields = nullptr) {
    std::map<std::string, std::string> cells;
    const delimited::Records r = delimited::parse(output, ',');
    for (size_t i = 0; i + 1 < r.records.size(); ++i) {
        if (r.records[i].empty() || r.records[i][0] != "Name") continue;
        const auto& head = r.records[i];
        const auto& values = r.records[i + 1];
        if (fields) *fields = values.size();
        for (size_t c = 0; c < head.size() && c < values.size(); ++c) cells[head[c]] = values[c];
        break;
    }
    return cells;
}

}  // namespace

TEST(ConfigSummaryServerGeneral, HtmlInSevenLines) {
    cstest::installation();
    Bodies b;
    generalFixture(b);
    const cstest::ReportRun run = runServer(1, "flag3=\"1\"");
    EXPECT_EQ(run.status, 0);
    const std::string general = generalHtml(run.output);
    ASSERT_FALSE(general.empty());
    expectGoldenFile("config_summary", "server_general.html", general);
    // Every row of the section 10 columns wide, balanced.
    const std::string table = htmlcheck::tableHolding(run.output, "Management Server");
    EXPECT_EQ(htmlcheck::balanceProblem(table), "");
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_EQ(widths.size(), 1u);
    for (size_t i = 0; i < widths[0].size(); ++i) EXPECT_EQ(widths[0][i], 10) << "row " << i;
    // The description: data escaped whole, its two addresses links whose
    // attribute is escaped; the installed updates with their style.
    EXPECT_NE(general.find("Primary server &lt;main&gt; &amp; more."), std::string::npos) << general;
    EXPECT_NE(general.find("<A HREF=\"https://wiki.example.net/a?b=1&amp;c=2\""), std::string::npos) << general;
    EXPECT_EQ(general.find("<main>"), std::string::npos);
    EXPECT_NE(general.find("word-break:break-all;"), std::string::npos);
}

TEST(ConfigSummaryServerGeneral, DelimitedTextHasTwentyFourFields) {
    cstest::installation();
    Bodies b;
    generalFixture(b);
    const cstest::ReportRun run = runServer(2, "flag3=\"1\"");
    EXPECT_EQ(run.status, 0);
    const std::string table = cstest::textTable(run.output, "Management Server");
    ASSERT_FALSE(table.empty());
    expectGoldenFile("config_summary", "server_general.csv", table);
    EXPECT_EQ(sweep::checkDelimited(run.output, ','), "");
    size_t fields = 0;
    const auto cells = generalFields(run.output, &fields);
    EXPECT_EQ(fields, 25u);  // 24 and the empty one after the last delimiter
    const std::map<std::string, std::string> expected = {
        {"Name", "Server <One>"},
        {"Domain ID", "FF"},
        {"Mail Server", "smtp & co"},
        {"Backup Jobs and Data", "12 Jobs, 3.000 GB of application data"},
        {"Network Retry Period (minutes)", "1"},  // 119 s
        {"Activity Control", "All, Backup, Data Aging"},
        {"Version", "11.0.80"},
        {"Upgrade History", "11.0.80 01/01/2020; 16.0.1(SP5) 01/01/2023; 16 N/A"},
        {"Description", kDescription},
    };
    for (const auto& e : expected) EXPECT_EQ(cells.count(e.first) ? cells.at(e.first) : "<missing>", e.second) << e.first;
}

// Over the demo's own bodies: the block's domain id is the one the report
// header shows (the domain's number, 1024), not the domain row's key (2).
TEST(ConfigSummaryServerGeneral, DomainIdIsTheHeadersDomainId) {
    cstest::installation();
    const cstest::ReportRun run = runServer(2, "flag3=\"1\"");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("Domain ID: 400"), std::string::npos) << run.output.substr(0, 400);
    EXPECT_EQ(generalFields(run.output)["Domain ID"], "400");
}

TEST(ConfigSummaryServerGeneral, MissingRowsAndFailedReads) {
    cstest::installation();
    const char* const failing = "SELECT x FROM rpt_no_such_table;";
    const struct {
        const char* name;
        const char* procedure;  // stood in after the fixture
        std::string body;
        int status;
        const char* logged;
        std::map<std::string, std::string> cells;
        bool descriptionLine;  // HTML
    } cases[] = {
        {"an empty description", "rptGetOSType", factsRow(""), 0, nullptr, {{"Description", "N/A"}}, false},
        {"no facts row", "rptGetOSType", factsRow("x", ":hiveCellId < 0"), 0, nullptr,
         {{"Name", "N/A"}, {"Domain ID", "N/A"}, {"Version", "N/A"}, {"Description", "N/A"},
          // Cells of other sources are still filled.
          {"Operating System", "Windows Server 2022 Datacenter x64"}, {"Upgrade History", "11.0.80 01/01/2020; "
                                                                                          "16.0.1(SP5) 01/01/2023; 16 N/A"}},
         false},
        {"the facts read fails", "rptGetOSType", failing, 3, "Error fetching info from RptGetOSType",
         {{"Name", "N/A"}, {"Network Retry Period (minutes)", "1"}}, false},
        {"the counts read fails", "rptGetMAClientIDACountInfo", failing, 3, "Error fetching the counts", {}, true},
        {"the upgrade history read fails", "rptGetHSUpgradeHist", failing, 3, "Error fetching HS upgrade history",
         {{"Upgrade History", "N/A"}, {"Name", "Server <One>"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bodies b;
        generalFixture(b);
        b.set(c.procedure, c.body);
        LogCapture logs;
        const cstest::ReportRun text = runServer(2, "flag3=\"1\"");
        EXPECT_EQ(text.status, c.status);
        if (c.logged) {
            EXPECT_TRUE(logs.contains(c.logged)) << logs.all();
        }
        size_t fields = 0;
        const auto cells = generalFields(text.output, &fields);
        EXPECT_EQ(fields, 25u);
        for (const auto& e : c.cells)
            EXPECT_EQ(cells.count(e.first) ? cells.at(e.first) : "<missing>", e.second) << e.first;
        if (std::string(c.procedure) == "rptGetMAClientIDACountInfo") {
            EXPECT_NE(text.output.find("0 media agents, 0 clients, 0 agents, 0 subclients, 0 update caches"),
                      std::string::npos);
        }
        const cstest::ReportRun html = runServer(1, "flag3=\"1\"");
        EXPECT_EQ(html.status, c.status);
        const std::string general = generalHtml(html.output);
        EXPECT_EQ(general.find(">Description<") != std::string::npos, c.descriptionLine);
        EXPECT_EQ(htmlcheck::balanceProblem(html.output), "");
        const auto widths = htmlcheck::tableRowWidths(htmlcheck::tableHolding(html.output, "Management Server"));
        ASSERT_EQ(widths.size(), 1u);
        for (int w : widths[0]) EXPECT_EQ(w, 10);
    }
}

namespace {

// A run on a private copy of the demo database, changed by `change`.
struct PrivateRun {
    cstest::ReportRun run;
    std::string logs;
};

PrivateRun runOnCopy(const char* change, long userId, const std::string& flags, long format = 1) {
    const std::string demo = cstest::databasePath();
    TempInstallation inst("rpt-cs-server");
    installDatabaseCopy(inst, demo);
    inst.setSetting("Reports", "nDebugLevel", "10");
    if (*change) execSqlite(inst.path(kManagementDb), change);
    LogCapture logs;
    PrivateRun out;
    out.run = runServer(format, flags, userId);
    out.logs = logs.all();
    dbconfig::resetThreadConnection();
    return out;
}

}  // namespace

TEST(ConfigSummaryServerGeneral, MasterGroupGate) {
    cstest::installation();
    const char* const denied = "doesn't have permissions to view general HS info";
    const struct {
        const char* name;
        long userId;
        const char* change;
        const char* flags;
        bool general;
        int status;
        const char* logged;
        bool schedules;  // the section with its schedule table: the user may see a schedule
    } cases[] = {
        {"a user of group 1", 1, "", "flag3=\"1\" flag5=\"1\"", true, 0, nullptr, true},
        {"a directory user mapped to group 1", 9,
         "INSERT INTO UMDSUserGroup (userId, groupId, flag, umdsUserGroupId) VALUES (9, 1, 0, 901);",
         "flag3=\"1\" flag5=\"1\"", true, 0, nullptr, true},
        // mlee sees neither the general block nor a schedule: no data, and
        // the section leaves nothing.
        {"another user", 3, "", "flag3=\"1\" flag5=\"1\"", false, 2, denied, false},
        {"the user-group read fails", 1, "ALTER TABLE UMUserGroup RENAME TO UMUserGroup_gone;",
         "flag3=\"1\" flag5=\"1\"", false, 3, "Could not read the user groups of user [1]", true},
        {"the directory-group read fails", 3, "ALTER TABLE UMDSUserGroup RENAME TO UMDSUserGroup_gone;",
         "flag3=\"1\" flag5=\"1\"", false, 3, "Could not read the directory groups of user [3]", false},
        // Option 3 off: no membership question (a failing one would show).
        {"option 3 off", 1, "ALTER TABLE UMUserGroup RENAME TO UMUserGroup_gone;", "flag5=\"1\"", false, 0, nullptr,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PrivateRun r = runOnCopy(c.change, c.userId, c.flags);
        EXPECT_EQ(r.run.status, c.status);
        EXPECT_EQ(r.run.output.find("Disaster Recovery Destination") != std::string::npos, c.general);
        // The section's title and end, with the embedded schedule table
        // when the user may see a schedule; a section with nothing to show
        // leaves nothing, one whose read failed keeps its title.
        const std::string table = htmlcheck::tableHolding(r.run.output, "Management Server");
        EXPECT_EQ(table.empty(), !c.schedules && c.status != 3);
        EXPECT_EQ(table.find("Schedule Name") != std::string::npos, c.schedules);
        EXPECT_EQ(htmlcheck::balanceProblem(r.run.output), "");
        if (c.logged) {
            EXPECT_NE(r.logs.find(c.logged), std::string::npos) << r.logs;
        } else {
            EXPECT_EQ(r.logs.find(denied), std::string::npos);
            EXPECT_EQ(r.logs.find("Could not read the"), std::string::npos) << r.logs;
        }
    }
}

TEST(ConfigSummaryServerGeneral, LicenceUsageNotice) {
    cstest::installation();
    const char* const notice = "Licence usage is not available in this build.";
    const struct {
        const char* name;
        long userId;
        const char* change;
        bool shown;
        int status;
    } cases[] = {
        {"a user with the capability", 1, "", true, 0},
        {"a user without it (nor the general block)", 3, "", false, 2},
        {"the rights cannot be read", 1, "DROP VIEW rpt_user_domain_caps;", false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PrivateRun r = runOnCopy(c.change, c.userId, "flag3=\"1\" flag4=\"1\"");
        // The notice is never data: without the general block the section
        // has nothing to show and the page is the no-data line.
        EXPECT_EQ(r.run.status, c.status);
        EXPECT_EQ(r.run.output.find(notice) != std::string::npos, c.shown);
        EXPECT_EQ(r.run.output.find("<font size=2>Licence usage</font>") != std::string::npos, c.shown)
            << r.run.output;
        // The summary writes no licence table, so no legend of its rows.
        EXPECT_EQ(r.run.output.find("Row colours show whether the licence matches"), std::string::npos);
        if (c.status == 3) {
            EXPECT_NE(r.logs.find("Could not check the licence usage rights of user [1]"), std::string::npos) << r.logs;
        }
    }
}

TEST(ConfigSummaryServerGeneral, ScheduleTableSeesJobOptions) {
    cstest::installation();
    // Member 34 set to 0 in the job: the embedded schedule table shows the
    // job options of its schedules (its copy holds 1), this report's options
    // still hold 0.
    genReportsStorageAssociation report(773199);
    cstest::RunSetup setup;
    setup.format = 2;
    setup.reportOptionAttributes = " option34=\"0\"";
    setup.reportOptionXml = "<configSummaryOptions flag5=\"1\"/>";
    cstest::setUp(report, 7731, setup);
    LogCapture forcedLogs;
    const cstest::ReportRun forced = cstest::generate(report, ".csv");
    const std::string forcedLog = forcedLogs.all();
    EXPECT_EQ(report.getReportOption().getInt64("option34"), 0);
    LogCapture plainLogs;
    const cstest::ReportRun plain = runServer(2, "flag5=\"1\"");
    const std::string plainLog = plainLogs.all();
    ASSERT_FALSE(cstest::textTable(forced.output, "Schedules").empty());
    ASSERT_FALSE(cstest::textTable(plain.output, "Schedules").empty());
    // The schedule table reads the job options of each schedule only when
    // its member 34 is on.
    EXPECT_EQ(forcedLog.find("Failed to get Schedule Details"), std::string::npos) << forcedLog;
    EXPECT_NE(plainLog.find("Failed to get Schedule Details"), std::string::npos) << plainLog;
    EXPECT_EQ(sweep::checkDelimited(forced.output, ','), "");
}

TEST(ConfigSummaryServerGeneral, SettingsThatCannotBeRead) {
    cstest::installation();
    const struct {
        const char* name;
        const char* change;
        const char* caption;
        const char* value;
        int status;
        const char* logged;
    } cases[] = {
        // A missing parameter: its zero or empty value and the error line.
        {"a missing number", "DELETE FROM QZGlobalParam WHERE name = 'MaxEventsToKeep';", "Maximum Events", "0", 0,
         "Failed to get MAX_EVENTS_PARAM"},
        {"a missing text", "DELETE FROM QZGlobalParam WHERE name = 'DRDumpLocation';", "Disaster Recovery Destination",
         "N/A", 0, "Failed to get DR_DUMP_LOCATION_PARAM"},
        // A setting that cannot be read is a lookup error of the report
        // (logged once per kind: the first parameter read).
        {"the parameters cannot be read", "ALTER TABLE QZGlobalParam RENAME TO QZGlobalParam_gone;",
         "Job Alive-Check Interval (minutes)", "0", 3, "Error reading the global parameter [YV_ALERT_SENDERS_ADDRESS]"},
        {"the retention cannot be read", "ALTER TABLE RptCsRetention RENAME TO RptCsRetention_gone;",
         "Audit Trail Retention (days)", "0", 3, "Failed to get Audit Trail retention time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PrivateRun r = runOnCopy(c.change, 1, "flag3=\"1\"", 2);
        EXPECT_EQ(r.run.status, c.status);
        size_t fields = 0;
        const auto cells = generalFields(r.run.output, &fields);
        EXPECT_EQ(fields, 25u);
        EXPECT_EQ(cells.count(c.caption) ? cells.at(c.caption) : "<missing>", c.value);
        EXPECT_NE(r.logs.find(c.logged), std::string::npos) << r.logs;
    }
}
