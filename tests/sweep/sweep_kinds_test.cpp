// The sweep's checks of the four kinds (tests/support/SweepKinds.h), each on
// small outputs that have the fault and on ones that have not: a page that
// contradicts its status, a client hidden from a user who may see it, list
// entries run together in text, and two kinds that disagree on an object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SqliteExec.h"
#include "SweepKinds.h"
#include "TempInstallation.h"

namespace {

std::string page(const std::string& body) {
    return "<html><head><title>Report</title></head><body><font>Report criteria:</font>" + body + "</body></html>";
}

}  // namespace

// A report of status 2 says so on its page (the growth report over an
// inverted range said nothing; the configuration summary left "Notes:"
// alone); a report of status 0 has no no-data line and no table of
// captions without a row or a line of its own (77315's "Schedules").
TEST(SweepKindsCheck, StatusAndPage) {
    const std::string noDataLine = "<font color=\"#FF3366\">The report holds no data for the selected criteria.</font>";
    const std::string schedules = "<table><tr><th>Schedule</th><th>Pattern</th></tr></table>";
    struct Case {
        const char* name;
        std::string output, ext;
        bool noData;
        std::string what;
    };
    const Case cases[] = {
        {"no data said", page(noDataLine), "html", true, ""},
        {"no data, criteria and a bare Notes:", page("<p>Notes:</p>"), "html", true,
         "its report status is 2 (no data) and the page has no no-data line"},
        {"no data said in text", "Growth\n\nThe report holds no data for the selected criteria.\n", "csv", true, ""},
        {"no data, text with the criteria alone", "Growth\n\nReport criteria:\n#All\n", "csv", true,
         "its report status is 2 (no data) and the page has no no-data line"},
        {"data and the no-data line", page("<table><tr><th>A</th><th>B</th></tr><tr><td>1</td><td>2</td></tr></table>" +
                                           noDataLine),
         "html", false,
         "the page says \"The report holds no data for the selected criteria.\" while the report status is 0"},
        {"a table of captions without a row", page("<h2>Management Server</h2>" + schedules), "html", false,
         "table 1 (Schedule, Pattern) has no row and no line that says there is none"},
        {"a table without rows and its own none", page(schedules + "<p>None</p><table><tr><td>x</td></tr></table>"),
         "html", false, ""},
        {"a table with a row", page("<table><tr><th>Schedule</th><th>Pattern</th></tr><tr><td>a</td><td>b</td></tr>"
                                    "</table>"),
         "html", false, ""},
        {"a PDF is not read", "%PDF-1.4", "pdf", true, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(sweep::noDataProblem(c.output, c.ext, ',', c.noData), c.what) << c.name;
}

// Entries of an HTML list that text runs together (the compliance tags, the
// failed item that runs into the job options, the readiness network's two
// lines) against the same entries each its own field, line or "; " piece.
TEST(SweepKindsCheck, ListsInText) {
    const std::string tags = page(
        "<table><tr><td>Tags removed:</td><td>Contract &lt;draft&gt; &amp; \"final\"<BR>Quoted tag</td></tr>"
        "<tr><td COLSPAN=2>Failed items:<LI>mail01: Inbox/Case 42 \"hold\" notice</LI></td></tr>"
        "<tr><td COLSPAN=2>Job option: Backup level: Full</td></tr>"
        "<tr><td>DDB_Primary(ma01 ,ma02)<BR>DDB_Copy(ma01)</td><td>1</td></tr></table>");
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"each entry apart",
         "Tags removed:,\"Contract <draft> & \"\"final\"\"; Quoted tag\",\n"
         "\"Failed items:\nmail01: Inbox/Case 42 \"\"hold\"\" notice\nJob option: Backup level: Full\",\n"
         "\"DDB_Primary(ma01 ,ma02)\",DDB_Copy(ma01),1,\n",
         {}},
        {"entries joined by blanks",
         "Tags removed:,\"Contract <draft> & \"\"final\"\" Quoted tag\",\n"
         "\"Failed items: mail01: Inbox/Case 42 \"\"hold\"\" notice Job option: Backup level: Full\",\n"
         "\"DDB_Primary(ma01 ,ma02)DDB_Copy(ma01)\",1,\n",
         {"Contract <draft> & \"final\" (in \"Contract <draft> & \"final\" Quoted tag\")",
          "Quoted tag (in \"Contract <draft> & \"final\" Quoted tag\")",
          "mail01: Inbox/Case 42 \"hold\" notice (in \"Failed items: mail01: Inbox/Case 42 \"hold\" notice Job option: "
          "Backup level: Full\")",
          "Job option: Backup level: Full (in \"Failed items: mail01: Inbox/Case 42 \"hold\" notice Job option: Backup "
          "level: Full\")",
          "DDB_Primary(ma01 ,ma02) (in \"DDB_Primary(ma01 ,ma02)DDB_Copy(ma01)\")",
          "DDB_Copy(ma01) (in \"DDB_Primary(ma01 ,ma02)DDB_Copy(ma01)\")"}},
        {"entries the text does not show", "Other,1,\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(sweep::entriesRunTogether(tags, c.text, ','), c.found) << c.name;
    // A note in brackets after a value, and an entry only inside a longer
    // word, stand apart.
    const std::string legend = page("<table><tr><td>In maintenance</td><td>Job option</td></tr></table>");
    EXPECT_EQ(sweep::entriesRunTogether(legend, "Online/ Enabled (In maintenance),\"Include: Job options, Users\",\n", ','),
              std::vector<std::string>{});
}

// The same object in two kinds: a schedule's next run against the runs the
// intervals list, and a mount path's media agent in HTML (a cell spanning
// the library's rows) against text.
TEST(SweepKindsCheck, SameObjectInTwoKinds) {
    using sweep::Record;
    auto schedule = [](const char* task, const char* client, const char* caption, const char* value) {
        return Record{{"Task Name", task}, {"Schedule Name", "Nightly"}, {"Client", client}, {"Subclient", "N/A"},
                      {caption, value}};
    };
    const std::vector<Record> intervals = {
        schedule("Branch", "N/A", "Run Times in the Period", "12/16/2026 03:00:00 (UTC), 12/17/2026 03:00:00 (UTC)"),
        schedule("SQL logs", "sqlprod01", "Run Times in the Period", "N/A"),
        schedule("Files", "fs01", "Run Times in the Period", "12/16/2026 03:00:00 (UTC), 12/17/2026 03:00:00 (UTC)")};
    EXPECT_EQ(sweep::scheduleRunsDisagree({schedule("Branch", "N/A", "Next Run Time", "12/16/2026 03:00:00 (UTC)"),
                                           schedule("SQL logs", "sqlprod01", "Next Run Time", "N/A"),
                                           schedule("Files", "fs01", "Next Run Time", "12/16/2026 03:00:00 (UTC)")},
                                          intervals),
              "");
    EXPECT_EQ(sweep::scheduleRunsDisagree({schedule("Branch", "N/A", "Next Run Time", "N/A"),
                                           schedule("Files", "fs01", "Next Run Time", "12/16/2026 09:00:00 (UTC)")},
                                          intervals),
              "Branch / Nightly / N/A / N/A: next run N/A in the schedule list, runs from 2026/12/16 03:00:00 in the "
              "intervals; Files / Nightly / fs01 / N/A: next run 2026/12/16 09:00:00 in the schedule list is none of "
              "the runs in the intervals (2026/12/16 03:00:00 ... 2026/12/17 03:00:00)");

    const std::string html = page(
        "<table><tr><td COLSPAN=2>Disk Libraries</td></tr>"
        "<tr><td BGCOLOR=\"#CCCCCC\">Media Agent</td><td BGCOLOR=\"#CCCCCC\">Mount Path</td></tr>"
        "<tr><td ROWSPAN=2>Media Agent 02</td><td>/mnt/disk01/vol1</td></tr><tr><td>/mnt/disk03/vol1</td></tr></table>");
    const std::vector<std::string> captions = {"Mount Path", "Media Agent"};
    const auto inHtml = sweep::recordsOf(html, true, ',', captions);
    ASSERT_EQ(inHtml.size(), 2u);
    EXPECT_EQ(inHtml[1].at("Media Agent"), "Media Agent 02");
    const auto same = sweep::recordsOf("Media Agent,Mount Path,\nMedia Agent 02,/mnt/disk01/vol1,\n"
                                       "Media Agent 02,/mnt/disk03/vol1,\n",
                                       false, ',', captions);
    const auto other = sweep::recordsOf("Media Agent,Mount Path,\nMedia Agent 02,/mnt/disk01/vol1,\n"
                                        "Media Agent 01,/mnt/disk03/vol1,\n",
                                        false, ',', captions);
    EXPECT_EQ(sweep::valuesDisagree({same, inHtml}, {"Mount Path"}, "Media Agent", {"text", "HTML"}), "");
    EXPECT_EQ(sweep::valuesDisagree({other, inHtml}, {"Mount Path"}, "Media Agent", {"text", "HTML"}),
              "/mnt/disk03/vol1: Media Agent Media Agent 01 in text, Media Agent 02 in HTML");

    // A subclient's storage policy: the client by its display name in one
    // kind, its name in the other, backup set and subclient in one column.
    const std::map<std::string, std::string> clients = {{"fileserver01", "fileserver01"},
                                                        {"File Server 01", "fileserver01"}};
    const std::vector<Record> media = {{{"Client", "File Server 01"}, {"Backup set", "Daily Set"},
                                        {"Subclient", "Projects"}, {"Storage Policy", "Server Plan"}}};
    auto tracking = [](const char* policy) {
        return std::vector<Record>{{{"Client", "fileserver01"}, {"Backup set / Subclient", "Daily Set/ Projects"},
                                    {"Storage Policy", policy}},
                                   {{"Client", "fileserver01"}, {"Backup set / Subclient", "Daily Set/ default"},
                                    {"Storage Policy", "Server Plan"}}};
    };
    const std::set<std::string> policies = {"Server Plan", "File Archive"};
    EXPECT_EQ(sweep::policiesDisagree({media, tracking("Server Plan")}, {"media", "tracking"}, clients, policies), "");
    EXPECT_EQ(sweep::policiesDisagree({media, tracking("No media hold data of this subclient")}, {"media", "tracking"},
                                      clients, policies),
              "");
    EXPECT_EQ(sweep::policiesDisagree({media, tracking("File Archive")}, {"media", "tracking"}, clients, policies),
              "fileserver01 / Daily Set / Projects: Server Plan in media, File Archive in tracking");

    // The domain's counts: the readiness summary against the configuration
    // summary's line (the readiness stand-in counted 1,234 clients).
    auto readiness = [](const char* clientsTotal) {
        return std::vector<Record>{{{"Entity", "Clients"}, {"Total", clientsTotal}},
                                   {{"Entity", "Media agent"}, {"Total", "4"}}};
    };
    const std::string line = "Management Server 4 media agents, 27 clients, 19 agents";
    EXPECT_EQ(sweep::countsDisagree(readiness("27"), line), "");
    EXPECT_EQ(sweep::countsDisagree(readiness("1,234"), line),
              "Clients: 1234 in the readiness summary, 27 in the configuration summary");
}

// A client that the user may see and the administrator's run names must be
// named in the user's run, unless the report's rule hides it: the demo's
// rights views stand in as tables.
TEST(SweepKindsCheck, OverHiding) {
    TempInstallation scratch("rpt-sweep-hiding");
    const std::string db = scratch.path("rights.db");
    execSqlite(db,
               "CREATE TABLE APP_Client (id INTEGER, name TEXT, displayName TEXT, net_hostname TEXT);"
               "INSERT INTO APP_Client VALUES (2, 'fileserver01', 'File Server 01', 'fs01.example.net'),"
               " (3, 'sqlprod01', 'sqlprod01', 'sqlprod01.example.net'), (4, 'mail01', 'Mail 01', '');"
               "CREATE TABLE rpt_jc_client_visible (userId INTEGER, clientId INTEGER);"
               "INSERT INTO rpt_jc_client_visible VALUES (2, 3), (2, 2);");
    const auto clients = sweep::domainClients(db);
    ASSERT_EQ(clients.size(), 3u);
    scratch.writeFile("Reports/both.html", "<td>File Server 01</td><td>sqlprod01</td>");
    scratch.writeFile("Reports/one.csv", "Client,\nsqlprod01,\n");
    EXPECT_EQ(sweep::clientsNamedIn({scratch.path("Reports/both.html")}, clients), (std::set<long long>{2, 3}));

    sweep::AdminRun admin;
    admin.made = true;
    admin.named[77702] = {2, 3, 4};  // mail01 the user may not see
    auto userRun = [&](const char* file) {
        sweep::Result r;
        r.user = 2;
        sweep::TaskOutcome t;
        t.task = 77702;
        t.type = 7770;
        t.ran = true;
        t.status = 0;
        t.files = {scratch.path(file)};
        r.tasks.push_back(t);
        sweep::checkHiding(db, r, admin);
        return r.tasks[0].problems;
    };
    EXPECT_EQ(userRun("Reports/both.html"), std::vector<std::string>{});
    EXPECT_EQ(userRun("Reports/one.csv"),
              std::vector<std::string>{"hiding: the administrator's run names client fileserver01, which user 2 may "
                                       "see, and this run does not"});
    // Every exception says which report kind it is for and its rule.
    for (const auto& e : sweep::hidingExceptions()) {
        EXPECT_GT(e.type, 0);
        EXPECT_NE(std::string(e.rule), "");
    }
}
