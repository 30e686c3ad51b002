// The sweep's checks of the four kinds (tests/support/SweepKinds.h), each on
// small outputs that have the fault and on ones that have not: a page that
// contradicts its status, a client hidden from a user who may see it, list
// entries run together in text, and two kinds that disagree on an object.
#include <gtest/gtest.h>

#include <cstdlib>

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
        // An XML document says it in an attribute or its text, as the page
        // says it in a line.
        {"XML without data that says nothing",
         "<?xml version=\"1.0\"?>\n<Rpt_AdminJobReport>\n<Rpt_Report_TitleInfo title=\"Auxiliary Copy Job Summary\"/>\n"
         "</Rpt_AdminJobReport>",
         "xml", true, "its report status is 2 (no data) and the page has no no-data line"},
        {"XML without data that says so",
         "<Rpt_AdminJobReport><Rpt_Report_Message text=\"The report holds no data for the selected criteria.\"/>"
         "</Rpt_AdminJobReport>",
         "xml", true, ""},
        {"XML with data that says it holds none",
         "<Rpt_X><Rpt_Report_Message text=\"The report holds no data for the selected criteria.\"/><Job id=\"1\"/>"
         "</Rpt_X>",
         "xml", false,
         "the page says \"The report holds no data for the selected criteria.\" while the report status is 0"},
        {"XML with data", "<Rpt_X><Job id=\"1\" name=\"a &amp; b\"/></Rpt_X>", "xml", false, ""},
        // Delimited text: a line of captions without a row (the jobs of a
        // copy the user may not see), against one with its row or its own
        // "none".
        {"text captions without a row", "Jobs on Copy\nJob ID,Client,Start Time,\n\nTotal,5,\n", "csv", false,
         "line 2 (Job ID, Client, Start Time) has no row and no line that says there is none"},
        {"text captions with a row", "Jobs on Copy\nJob ID,Client,Start Time,\n3000100,mgmtsrv01,12/13/2026,\n", "csv",
         false, ""},
        {"text captions and their none",
         "Jobs on Copy\nJob ID,Client,Start Time,\nNo jobs were found for the selected criteria.\n", "csv", false, ""},
        {"text criteria lines", "Report criteria:\nGroup by:,Client,\nBackup level:,All,\n", "csv", false, ""},
        // A page of status 0 whose only table says that it holds nothing.
        {"status 0, only a none row",
         page("<table><tr><th>Barcode</th><th>Library</th></tr><tr><td colspan=\"2\">No media were found for the "
              "selected criteria.</td></tr></table>"),
         "html", false,
         "the page shows no row and says there is none (\"No media were found for the selected criteria.\") while "
         "the report status is 0"},
        {"status 0, a none row beside a table with rows",
         page("<table><tr><th>Barcode</th><th>Library</th></tr><tr><td colspan=\"2\">No media were found for the "
              "selected criteria.</td></tr></table><table><tr><th>Drive</th><th>Status</th></tr><tr><td>d1</td>"
              "<td>Ready</td></tr></table>"),
         "html", false, ""},
        // A record shown field by field, each row a bold label and its value
        // (the condensed job history), and a section's own none.
        {"status 0, label and value rows beside a none line",
         page("<table><tr><td><font size=2><strong>Job ID(Status)</strong></font></td><td><font size=2>3000600<BR>"
              "Completed</font></td></tr><tr><td><strong>Client</strong></td><td>sqlprod01</td></tr></table>"
              "<p>No stub recall jobs were found for the selected criteria.</p>"),
         "html", false, ""},
        {"status 0, a label whose value says none",
         page("<table><tr><td><strong>Jobs</strong></td><td>No jobs were found for the selected criteria.</td></tr>"
              "</table>"),
         "html", false,
         "the page shows no row and says there is none (\"No jobs were found for the selected criteria.\") while "
         "the report status is 0"},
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
          "DDB_Copy(ma01) (glued to DDB_Primary(ma01 ,ma02) in \"DDB_Primary(ma01 ,ma02)DDB_Copy(ma01)\")"}},
        {"entries the text does not show", "Other,1,\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(sweep::entriesRunTogether(tags, c.text, ','), c.found) << c.name;
    // An entry glued to the one before it without a separator: the level
    // "I" and the job type under it in one cell.
    const std::string levels = page("<table><tr><td>I<BR>Snapshot Backup</td><td>3000101</td></tr></table>");
    const struct {
        const char* text;
        std::vector<std::string> found;
    } glued[] = {
        {"Level,Job ID,\n\"I\nSnapshot Backup\",3000101,\n", {}},
        {"Level,Job ID,\nI; Snapshot Backup,3000101,\n", {}},
        {"Level,Job ID,\nISnapshot Backup,3000101,\n",
         {"Snapshot Backup (glued to I in \"ISnapshot Backup\")"}},
    };
    for (const auto& g : glued) EXPECT_EQ(sweep::entriesRunTogether(levels, g.text, ','), g.found) << g.text;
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

    // The growth report's counts at the end of its range against both.
    const std::vector<std::vector<std::string>> growth = {
        {"Entity", "Time Range"}, {"Clients", "10", "27"}, {"Media agents", "2", "4"}};
    EXPECT_EQ(sweep::growthDisagrees(growth, readiness("27"), line), "");
    EXPECT_EQ(sweep::growthDisagrees({{"Clients", "10", "1,234"}, {"Media agents", "2", "4"}}, readiness("27"), line),
              "the growth report counts 1234 clients and 4 media agents at the end of its range, the configuration "
              "summary's line does not; Clients: 1234 in the growth report, 27 in the readiness summary");

    // A client's pair to a media agent: shown by one kind and hidden by the
    // other (sqlprod01 to ma02 in the interface pairs, not in the
    // replication statistics), against both showing or both hiding it.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> pairs = {
        {{"sqlprod01"}, {"ma02", "Media Agent 02"}}};
    const std::vector<std::vector<std::string>> interfaces = {{"sqlprod01", "N/A", "Media Agent 02", "10.0.9.9"}};
    const std::vector<std::vector<std::string>> replicas = {{"Finance set", "sqlprod01", "ma02", "Ready"}};
    const std::vector<std::vector<std::string>> none = {{"Finance set", "fileserver01", "ma02", "Ready"}};
    EXPECT_EQ(sweep::endsDisagree(pairs, interfaces, replicas, {"interface pairs", "replication"}), "");
    EXPECT_EQ(sweep::endsDisagree(pairs, {}, none, {"interface pairs", "replication"}), "");
    EXPECT_EQ(sweep::endsDisagree(pairs, interfaces, none, {"interface pairs", "replication"}),
              "sqlprod01 to ma02: shown in interface pairs, hidden in replication");

    // Jobs in copies: a primary copy's count against the jobs listed under
    // its policy (5 jobs on Server Plan / Primary, none listed).
    const std::vector<Record> copies = {
        {{"Storage Policy", "Server Plan"}, {"Copy", "Primary"}, {"Copy Type", "Primary"}, {"Jobs on Copy", "2"}},
        {{"Storage Policy", "Server Plan"}, {"Copy", "Offsite Tape"}, {"Copy Type", "Selective"}, {"Jobs on Copy", "1"}}};
    const std::vector<Record> listed = {{{"Storage Policy", "Server Plan"}, {"Job ID", "3000100"}},
                                        {{"Storage Policy", "Server Plan"}, {"Job ID", "3000101"}},
                                        {{"Storage Policy", "File Archive"}, {"Job ID", "3000400"}}};
    EXPECT_EQ(sweep::copyCountsDisagree(copies, listed), "");
    EXPECT_EQ(sweep::copyCountsDisagree(copies, {{{"Storage Policy", "Server Plan"},
                                                 {"Job ID", "No jobs were found in these storage policies"}}}),
              "Server Plan / Primary: 2 jobs on the copy, 0 listed under the policy");
}

// The over-hiding check row by row: each row of the administrator's tables
// that names what the user may see is looked for in the user's table of the
// same file and captions, cell by cell, whether or not its client is named
// elsewhere on the page.  A row of his client that also names what he may
// not see is his row all the same, with that name hidden in it, never
// written as none; a table without captions is found by its width.
TEST(SweepKindsCheck, OverHidingRowByRow) {
    sweep::EntityNames names;
    names.names = {{"fileserver01.corp.example.net", "c3"}, {"File Server 01", "c3"}, {"Media Agent 01", "c8"},
                   {"fileserver01", "c3"}, {"Server Plan", "p1"}, {"Servers", "g1"}, {"ma01", "c8"}, {"ma02", "c9"}};
    names.jobs = {{"3000400", "c3"}, {"3000401", "c3"}};
    EXPECT_EQ(sweep::cellEntities({"fileserver01.corp.example.net", "DrivePool(ma01)", "fileserver01(Servers)",
                                   "3000400", "13000400", "N/A", "Hidden from this user"},
                                  names),
              (std::vector<std::set<std::string>>{{"c3"}, {"c8"}, {"c3", "g1"}, {"j3000400"}, {}, {}, {}}));
    const std::set<std::string> visible = {"c3", "m9", "g1", "j3000400", "j3000401"};
    using Rows = std::vector<std::vector<std::string>>;
    const std::vector<std::string> paths = {"Client", "Media Agent", "Client Interface"};
    const std::vector<std::string> jobs = {"Job ID", "Client", "Storage Policy"};
    auto run = [&](const Rows& pathRows, const Rows& jobRows) {
        sweep::FileTables f;
        f.file = "Readiness_#_#.html";
        f.tables = {{"table 1", paths, pathRows}, {"table 2", jobs, jobRows}};
        return std::vector<sweep::FileTables>{f};
    };
    const Rows adminPaths = {{"fileserver01(Servers)", "ma01", "fileserver01.corp.example.net"},
                             {"fileserver01(Servers)", "ma02", "10.0.0.3"}};
    const Rows adminJobs = {{"3000400", "File Server 01", "Server Plan"}, {"3000401", "File Server 01", "N/A"}};
    const auto admin = run(adminPaths, adminJobs);
    struct Case {
        const char* name;
        Rows paths, jobs;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"as the administrator's", adminPaths, adminJobs, {}},
        {"what the user may not see hidden",
         {{"fileserver01(Servers)", "Hidden from this user", "fileserver01.corp.example.net"}, adminPaths[1]},
         {{"3000400", "File Server 01", "Hidden from this user"}, adminJobs[1]},
         {}},
        {"a row of her client with a media agent she may not see left out",
         {adminPaths[1]},
         {adminJobs[1]},
         {"Readiness_#_#.html: the administrator's row of fileserver01(Servers) | fileserver01.corp.example.net "
          "(under \"Client\") is not in this run"}},
        {"a media agent the user may not see written as none",
         {{"fileserver01(Servers)", "N/A", "fileserver01.corp.example.net"}, adminPaths[1]},
         adminJobs,
         {"Readiness_#_#.html: the administrator's row of fileserver01(Servers) names \"ma01\" under \"Media Agent\", "
          "which this run reads \"N/A\", not hidden"}},
        {"the client's own interface hidden beside a hidden media agent",
         {{"fileserver01(Servers)", "Hidden from this user", "Hidden from this user"}, adminPaths[1]},
         adminJobs,
         {"Readiness_#_#.html: the administrator's row of fileserver01(Servers) reads "
          "\"fileserver01.corp.example.net\" under \"Client Interface\", this run's \"Hidden from this user\""}},
        {"a media agent the user may see reads as none", {adminPaths[0], {"fileserver01(Servers)", "N/A", "10.0.0.3"}},
         adminJobs,
         {"Readiness_#_#.html: the administrator's row of fileserver01(Servers) reads \"ma02\" under \"Media Agent\", "
          "this run's \"N/A\""}},
        {"a job's row with its client hidden", adminPaths, {adminJobs[0], {"3000401", "Hidden from this user", "N/A"}},
         {"Readiness_#_#.html: the administrator's row of 3000401 reads \"File Server 01\" under \"Client\", this "
          "run's \"Hidden from this user\""}},
        {"a row left out, its client named by the job rows", {{"sqlprod01", "ma02", "10.0.0.4"}}, adminJobs,
         {"Readiness_#_#.html: the administrator's row of fileserver01(Servers) | fileserver01.corp.example.net "
          "(under \"Client\") is not in this run",
          "Readiness_#_#.html: the administrator's row of fileserver01(Servers) | ma02 (under \"Client\") is not in "
          "this run"}},
        // A job's row left out is the page's check (its id named nowhere).
        {"a job's row left out", adminPaths, {adminJobs[0]}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sweep::rowsNotShown(admin, run(c.paths, c.jobs), names, visible, nullptr), c.problems) << c.name;
    // A row is met by the user's row most like it: the subclient whose
    // policy reads hidden, not another subclient of the client, of no policy.
    auto subclients = [](const Rows& rows) {
        sweep::FileTables f;
        f.file = "BackupJobSummary_#_Details.xls";
        f.tables = {{"table 1", {"Client", "Subclient", "Storage policy", "Job ID"}, rows}};
        return std::vector<sweep::FileTables>{f};
    };
    const std::vector<std::string> none = {"File Server 01", "Ledger", "N/A", "N/A"};
    EXPECT_EQ(sweep::rowsNotShown(subclients({{"File Server 01", "db_b", "Server Plan", "N/A"}, none}),
                                  subclients({none, {"File Server 01", "db_b", "Hidden from this user", "N/A"}}),
                                  names, {"c3"}, nullptr),
              std::vector<std::string>{});
    EXPECT_EQ(sweep::rowsNotShown(subclients({{"File Server 01", "db_b", "Server Plan", "N/A"}, none}),
                                  subclients({none, {"File Server 01", "db_b", "N/A", "N/A"}}), names, {"c3"}, nullptr),
              std::vector<std::string>{"BackupJobSummary_#_Details.xls: the administrator's row of File Server 01 "
                                       "names \"Server Plan\" under \"Storage policy\", which this run reads \"N/A\", "
                                       "not hidden"});
    // A table without captions (its first row names a client) is found by
    // its width: a row of it left out is missing as well.
    auto bare = [](const Rows& rows) {
        sweep::FileTables f;
        f.file = "Summary_#.csv";
        f.tables = {{"table 1", {"fileserver01", "1"}, rows}};
        return std::vector<sweep::FileTables>{f};
    };
    EXPECT_EQ(sweep::rowsNotShown(bare({{"File Server 01", "2"}}), bare({}), names, visible, nullptr),
              std::vector<std::string>{"Summary_#.csv: the administrator's row of File Server 01 (under "
                                       "\"fileserver01\") is not in this run"});
    // A row the report kind's rule hides from the user is not looked for:
    // by what he may see in it, or by what he may not (a row of his client
    // under a storage policy he may not see, which the storage policy
    // report leaves out).
    EXPECT_EQ(sweep::rowsNotShown(admin, run({}, {}), names, visible,
                                  [](const std::set<std::string>& seen, const std::set<std::string>&,
                                     const sweep::HiddenByCaption&) { return seen.count("c3") > 0; }),
              std::vector<std::string>{});
    auto copies = [](const Rows& rows) {
        sweep::FileTables f;
        f.file = "StoragePolicies_#_CopyAssociation.csv";
        f.tables = {{"table 1", {"Storage Policy", "Client"}, rows}};
        return std::vector<sweep::FileTables>{f};
    };
    const auto underPolicy = copies({{"Server Plan", "fileserver01"}});
    auto byHiddenPolicy = [](const std::set<std::string>&, const std::set<std::string>& hidden,
                             const sweep::HiddenByCaption&) { return hidden.count("p1") > 0; };
    EXPECT_EQ(sweep::rowsNotShown(underPolicy, copies({}), names, visible, byHiddenPolicy), std::vector<std::string>{});
    EXPECT_EQ(sweep::rowsNotShown(underPolicy, copies({}), names, visible, nullptr),
              std::vector<std::string>{"StoragePolicies_#_CopyAssociation.csv: the administrator's row of fileserver01 "
                                       "(under \"Client\") is not in this run"});
    // A user granted a client group of media agents (ma01, ma02) sees them
    // as clients: a job row and a readiness network row of a client he may
    // not see, which name ma01 as their media agent, are that client's and
    // left out by the kind's rule; a row of his own client that names a
    // media agent he may not see is still his.  A kind without that rule
    // (the configuration summary) is still held to every such row.
    const std::set<std::string> dataMover = {"c8", "c9", "g1", "j3001000"};
    sweep::EntityNames agents;
    agents.names = {{"mgmtsrv01", "c1"}, {"Media Agent 01", "c8"}, {"Servers", "g1"}, {"ma01", "c8"},
                    {"ma02", "c9"}, {"ma03", "c10"}};
    agents.jobs = {{"3000200", "c1"}, {"3001000", "c8"}};
    auto byRule = [](long long type) {
        return [type](const std::set<std::string>&, const std::set<std::string>& hidden,
                      const sweep::HiddenByCaption& hiddenUnder) {
            return sweep::rowRuleLeavingOut(type, hidden, hiddenUnder) != nullptr;
        };
    };
    auto table = [](const char* file, const std::vector<std::string>& captions, const Rows& rows) {
        sweep::FileTables f;
        f.file = file;
        f.tables = {{"table 1", captions, rows}};
        return std::vector<sweep::FileTables>{f};
    };
    auto jobTable = [&](const Rows& rows) {
        return table("BackupJobSummary_#_Details.csv", {"Client", "member of a client group", "Job ID", "Media agent"},
                     rows);
    };
    auto networkTable = [&](const Rows& rows) {
        return table("Readiness_#_Network.csv", {"Client", "Media Agent", "Drive Pool", "Media Agent Interface"}, rows);
    };
    const Rows otherClientsJob = {{"mgmtsrv01", "Servers", "3000200", "ma01"}};
    const Rows ownJobOnHiddenAgent = {{"Media Agent 01", "Servers", "3001000", "ma03"}};
    const std::vector<std::string> otherClientsRow = {
        "BackupJobSummary_#_Details.csv: the administrator's row of ma01 | Servers (under \"Media agent\") is not in "
        "this run"};
    for (long long type : {7715LL, 7758LL})
        EXPECT_EQ(sweep::rowsNotShown(jobTable(otherClientsJob), jobTable({}), agents, dataMover, byRule(type)),
                  std::vector<std::string>{})
            << type;
    EXPECT_EQ(sweep::rowsNotShown(jobTable(otherClientsJob), jobTable({}), agents, dataMover, byRule(7731)),
              otherClientsRow);
    EXPECT_EQ(sweep::rowsNotShown(jobTable(otherClientsJob), jobTable({}), agents, dataMover, nullptr),
              otherClientsRow);
    EXPECT_EQ(sweep::rowsNotShown(jobTable(ownJobOnHiddenAgent),
                                  jobTable({{"Media Agent 01", "Servers", "3001000", "N/A"}}), agents, dataMover,
                                  byRule(7715)),
              std::vector<std::string>{"BackupJobSummary_#_Details.csv: the administrator's row of 3001000 names "
                                       "\"ma03\" under \"Media agent\", which this run reads \"N/A\", not hidden"});
    const Rows otherClientsPath = {{"mgmtsrv01(Servers)", "ma01", "DrivePool(ma01)", "ma01"}};
    EXPECT_EQ(sweep::rowsNotShown(networkTable(otherClientsPath), networkTable({}), agents, dataMover, byRule(7791)),
              std::vector<std::string>{});
    EXPECT_EQ(sweep::rowsNotShown(networkTable(otherClientsPath), networkTable({}), agents, dataMover, nullptr),
              std::vector<std::string>{"Readiness_#_Network.csv: the administrator's row of ma01 | DrivePool(ma01) | "
                                       "ma01 (under \"Media Agent\") is not in this run"});
    // A media agent of the user's client's data path that he may not see
    // leaves no row out: it is hidden in his row.
    EXPECT_EQ(sweep::rowsNotShown(networkTable({{"Media Agent 01(Servers)", "ma03", "DrivePool(ma03)", "ma03"}}),
                                  networkTable({}), agents, dataMover, byRule(7791)),
              std::vector<std::string>{"Readiness_#_Network.csv: the administrator's row of Media Agent 01(Servers) "
                                       "(under \"Client\") is not in this run"});

    // The rules of the configuration summary's sections hide a client in
    // the one task that shows the section (the search engines sqlprod01 in
    // 77318), not in every configuration summary.
    for (const auto& e : sweep::hidingExceptions()) {
        if (e.type == 7731) { EXPECT_NE(e.task, 0) << e.client; }
    }
}

// A page reads a client of another domain "Branch FS 01" with the mark
// "External" raised beside it: the cell names that client, so that the
// row by row check knows the row for its client's.
TEST(SweepKindsCheck, MarkRaisedBesideANameIsNoPartOfIt) {
    TempInstallation scratch("rpt-sweep-raised");
    scratch.writeFile("Reports/jobs.html",
                      "<html><body><table><tr><td>Client</td><td>Media agent</td></tr>"
                      "<tr><td><font size=2>Branch FS 01<SUP>External</SUP></font></td><td>ma02</td></tr>"
                      "</table></body></html>");
    const auto files = sweep::tablesOf({scratch.path("Reports/jobs.html")}, ',');
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(files[0].tables.size(), 1u);
    ASSERT_EQ(files[0].tables[0].rows.size(), 1u);
    sweep::EntityNames names;
    names.names = {{"Branch FS 01", "c14"}, {"ma02", "c9"}};
    EXPECT_EQ(sweep::cellEntities(files[0].tables[0].rows[0], names),
              (std::vector<std::set<std::string>>{{"c14"}, {"c9"}}));
}

// Run as a user, a page whose rows the user's rights narrowed (the
// administrator's run shows rows of what the user may not see, the user's
// fewer) says so in one line of its own, ended in text; mlee's backup
// summary said nothing over 337 of 924 jobs, and a text line of it landed
// without its line end.
TEST(SweepKindsCheck, RowsLeftOutForRightsAreSaid) {
    sweep::EntityNames names;
    names.names = {{"fileserver01", "c3"}, {"sqlprod01", "c4"}};
    names.jobs = {{"3000400", "c3"}, {"3000600", "c4"}};
    const std::set<std::string> visible = {"c3", "j3000400"};
    const std::vector<std::string> header = {"Job ID", "Client"};
    auto tables = [&](const std::vector<std::vector<std::string>>& rows) {
        sweep::FileTables f;
        f.file = "BackupJobSummary_#_#.html";
        f.tables = {{"table 1", header, rows}};
        return std::vector<sweep::FileTables>{f};
    };
    const auto admin = tables({{"3000400", "fileserver01"}, {"3000600", "sqlprod01"}});
    EXPECT_EQ(sweep::rowsLeftOutForRights(admin, tables({{"3000400", "fileserver01"}}), names, visible),
              "the administrator's run shows 2 rows, 1 of them only of what the user may not see, and this run 1");
    EXPECT_EQ(sweep::rowsLeftOutForRights(admin, tables({}), names, visible),
              "the administrator's run shows 2 rows, 1 of them only of what the user may not see, and this run 0");
    // Every row kept (a name hidden in its cell), or nothing of what the
    // user may not see in the administrator's rows: nothing left out.
    EXPECT_EQ(sweep::rowsLeftOutForRights(
                  admin, tables({{"3000400", "fileserver01"}, {"3000600", "Hidden from this user"}}), names, visible),
              "");
    EXPECT_EQ(sweep::rowsLeftOutForRights(tables({{"3000400", "fileserver01"}}), tables({}), names, visible), "");

    const std::string line = "Rows of entities you may not see are left out of this report.";
    struct Case {
        const char* name;
        std::string output, ext;
        bool holds;
    } cases[] = {
        {"HTML note", page("<p>Notes:</p><UL><LI>" + line + "\n</UL>"), "html", true},
        {"HTML line after the no-data line",
         page("<font>The report holds no data for the selected criteria.</font><font>" + line + "</font>"), "html",
         true},
        {"HTML without it", page("<font>The report holds no data for the selected criteria.</font>"), "html", false},
        {"text note", "Notes:\n#" + line + "\n", "csv", true},
        {"text line of its own", "Report\n\nThe report holds no data for the selected criteria.\n" + line + "\n",
         "csv", true},
        {"text line without its line end", "Report\n\n" + line, "csv", false},
        {"text line glued to the no-data line",
         "The report holds no data for the selected criteria." + line + "\n", "csv", false},
        {"text without it", "Report\n\nThe report holds no data for the selected criteria.\n", "csv", false},
        {"XML text", "<Rpt_X><Rpt_Report_Message text=\"" + line + "\"/></Rpt_X>", "xml", true},
    };
    for (const Case& c : cases) EXPECT_EQ(sweep::holdsRightsNotice(c.output, c.ext, ','), c.holds) << c.name;
}

// Everything the user may see and the administrator's run names must be
// named in the user's run (a client, a storage policy, a job's row by its
// id), unless the report's rule hides it within its scope: the demo's
// rights views stand in as tables.
TEST(SweepKindsCheck, OverHiding) {
    TempInstallation scratch("rpt-sweep-hiding");
    const std::string db = scratch.path("rights.db");
    execSqlite(db,
               "CREATE TABLE APP_Client (id INTEGER, name TEXT, displayName TEXT, net_hostname TEXT);"
               "INSERT INTO APP_Client VALUES (2, 'fileserver01', 'File Server 01', 'fs01.example.net'),"
               " (3, 'sqlprod01', 'sqlprod01', 'sqlprod01.example.net'), (4, 'mail01', 'Mail 01', '');"
               "CREATE TABLE rpt_jc_client_visible (userId INTEGER, clientId INTEGER);"
               "INSERT INTO rpt_jc_client_visible VALUES (2, 3), (2, 2);"
               "CREATE TABLE archGroup (id INTEGER, name TEXT);"
               "INSERT INTO archGroup VALUES (1, 'Server Plan'), (2, 'File Archive');"
               "CREATE TABLE rpt_policy_visible (userId INTEGER, policyId INTEGER);"
               "INSERT INTO rpt_policy_visible VALUES (2, 1);"
               "CREATE TABLE APP_Application (id INTEGER, clientId INTEGER);"
               "INSERT INTO APP_Application VALUES (40, 2), (50, 4);"
               "CREATE TABLE JMBkpStats (jobId INTEGER, appId INTEGER);"
               "INSERT INTO JMBkpStats VALUES (3000400, 40), (3000401, 40), (3000700, 50);"
               "CREATE TABLE RptSchedTask (taskId INTEGER, ownerUserId INTEGER);"
               "INSERT INTO RptSchedTask VALUES (101, 1), (104, 2);"
               "CREATE TABLE RptSchedAssoc (taskId INTEGER, clientGroupId INTEGER, clientName TEXT,"
               " storagePolicyName TEXT, excluded INTEGER);"
               "INSERT INTO RptSchedAssoc VALUES (101, NULL, 'fileserver01', 'Server Plan', 0),"
               " (104, NULL, 'sqlprod01', NULL, 0);"
               "CREATE TABLE APP_ClientGroupAssoc (clientGroupId INTEGER, clientId INTEGER);");
    const auto clients = sweep::domainClients(db);
    ASSERT_EQ(clients.size(), 3u);
    scratch.writeFile("Reports/both.html", "<td>File Server 01</td><td>sqlprod01</td>");
    scratch.writeFile("Reports/one.csv", "Client,\nsqlprod01,\n");
    // The row of job 3000400 is hidden while its client is named by the
    // other row (a bare-metal recovery hidden beside a download).
    scratch.writeFile("Reports/rows.html", "<td>3000401</td><td>fileserver01</td><td>Server Plan</td>");
    scratch.writeFile("Reports/schedules.html", "<td>Nightly</td>");
    EXPECT_EQ(sweep::clientsNamedIn({scratch.path("Reports/both.html")}, clients), (std::set<long long>{2, 3}));
    const auto things = sweep::domainThings(db);
    EXPECT_EQ(sweep::thingsNamedIn({scratch.path("Reports/rows.html")}, things),
              (std::set<std::string>{"client 2", "job 3000401", "storage policy 1"}));
    EXPECT_EQ(sweep::visibleThings(db, 2), (std::set<std::string>{"client 2", "client 3", "job 3000400", "job 3000401",
                                                                   "storage policy 1"}));

    struct Case {
        const char* name;
        long long task, type;
        std::set<std::string> admin;  // what the administrator's run names
        const char* file;             // the user's run
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"every client named", 77702, 7770, {"client 2", "client 3", "client 4"}, "Reports/both.html", {}},
        {"a client left out", 77702, 7770, {"client 2", "client 3", "client 4"}, "Reports/one.csv",
         {"hiding: the administrator's run names client fileserver01, which user 2 may see, and this run does not"}},
        {"a row left out, its client named", 77841, 7784,
         {"client 2", "job 3000400", "job 3000401", "job 3000700", "storage policy 1"}, "Reports/rows.html",
         {"hiding: the administrator's run names job 3000400 of fileserver01, which user 2 may see, and this run "
          "does not"}},
        {"a policy left out", 77501, 7750, {"storage policy 1", "storage policy 2", "client 3"}, "Reports/one.csv",
         {"hiding: the administrator's run names storage policy Server Plan, which user 2 may see, and this run "
          "does not"}},
        // The schedule list shows the tasks the user owns: sqlprod01 of his
        // own task must be named, fileserver01 of the administrator's not.
        {"a client of the user's own schedule task", 77111, 7711, {"client 2", "client 3"}, "Reports/schedules.html",
         {"hiding: the administrator's run names client sqlprod01, which user 2 may see, and this run does not"}},
    };
    for (const auto& c : cases) {
        sweep::AdminRun admin;
        admin.made = true;
        admin.named[c.task] = c.admin;
        sweep::Result r;
        r.user = 2;
        sweep::TaskOutcome t;
        t.task = c.task;
        t.type = c.type;
        t.ran = true;
        t.status = 0;
        t.files = {scratch.path(c.file)};
        r.tasks.push_back(t);
        sweep::checkHiding(db, r, admin);
        EXPECT_EQ(r.tasks[0].problems, c.problems) << c.name;
    }
    // Every exception says which report kind it is for and its rule.
    for (const auto& e : sweep::hidingExceptions()) {
        EXPECT_GT(e.type, 0);
        EXPECT_NE(std::string(e.rule), "");
    }
}

// The kinds' rules that leave out a media agent the user may see, each a
// query over the database for every user: the administrative jobs (a media
// agent named only beside a storage policy or library he may not see), the
// media reports (one that only libraries he may not see list), the
// library report (every one, for a user who may see no library) and the
// readiness report (one named only in other clients' data paths).  What a
// rule keeps and the page leaves out is still reported.
TEST(SweepKindsCheck, MediaAgentsLeftOutByTheKindsRules) {
    TempInstallation scratch("rpt-sweep-kind-rules");
    const std::string db = scratch.path("rules.db");
    execSqlite(db,
               "CREATE TABLE APP_Client (id INTEGER, name TEXT, displayName TEXT, net_hostname TEXT);"
               "INSERT INTO APP_Client VALUES (8, 'ma01', 'ma01', ''), (9, 'ma02', 'ma02', '');"
               "CREATE TABLE MMHost (ClientId INTEGER);"
               "INSERT INTO MMHost VALUES (8), (9);"
               "CREATE TABLE rpt_jc_client_visible (userId INTEGER, clientId INTEGER);"
               "INSERT INTO rpt_jc_client_visible VALUES (2, 8), (2, 9), (3, 8), (3, 9);"
               "CREATE TABLE archGroup (id INTEGER, name TEXT);"
               "INSERT INTO archGroup VALUES (1, 'Server Plan'), (2, 'File Archive');"
               "CREATE TABLE archGroupCopy (id INTEGER, archGroupId INTEGER);"
               "INSERT INTO archGroupCopy VALUES (11, 1), (21, 2);"
               "CREATE TABLE rpt_policy_visible (userId INTEGER, policyId INTEGER);"
               "INSERT INTO rpt_policy_visible VALUES (2, 1);"
               "CREATE TABLE MMLibrary (LibraryId INTEGER, LibraryName TEXT, AliasName TEXT);"
               "INSERT INTO MMLibrary VALUES (1, 'TapeLib01', 'Tape Library 01'), (2, 'DiskLib01', 'Disk Library 01');"
               "CREATE TABLE rpt_readiness_visible (userId INTEGER, entityType INTEGER, entityId INTEGER);"
               "INSERT INTO rpt_readiness_visible VALUES (2, 4, 2), (2, 1, 4);"
               // Readiness: client 4's subclient writes through ma01, client
               // 3's, which user 2 may not see, through ma02.
               "CREATE TABLE RptHCRNetworkRow (o_clientId INTEGER, o_mediaAgentName TEXT);"
               "INSERT INTO RptHCRNetworkRow VALUES (4, 'ma01'), (3, 'ma02'), (4, '');"
               // ma01 copies for File Archive, which user 2 may not see; ma02
               // ages Server Plan's copy in DiskLib01, which he may.
               "CREATE TABLE RptJhAdminJob (jobId INTEGER, agId INTEGER, agcId INTEGER, libraryId INTEGER,"
               " mediaAgentId INTEGER);"
               "INSERT INTO RptJhAdminJob VALUES (3200001, 2, 21, 1, 8), (3200005, 1, 11, 2, 9);"
               "CREATE TABLE RptMdLibrary (libraryId INTEGER, maNames TEXT);"
               "INSERT INTO RptMdLibrary VALUES (1, 'ma01'), (2, 'ma02, ma01');");
    scratch.writeFile("Reports/none.html", "<td>Nightly</td>");
    const std::set<std::string> both = {"client 8", "client 9"};
    struct Case {
        const char* name;
        long long task, type;
        int user;
        std::vector<std::string> problems;
        const char* known;  // the start of what the rule excepts, "" none
    };
    const std::string missing = "hiding: the administrator's run names client ";
    const Case cases[] = {
        {"administrative jobs: ma01 only beside File Archive", 77411, 7741, 2,
         {missing + "ma02, which user 2 may see, and this run does not"}, "client ma01 (an administrative job"},
        {"the job history's administrative jobs", 77848, 7784, 2,
         {missing + "ma02, which user 2 may see, and this run does not"}, "client ma01 (an administrative job"},
        // DiskLib01 lists ma01 too.
        {"media: both listed by a library he may see", 77661, 7766, 2,
         {missing + "ma01, client ma02, which user 2 may see, and this run does not"}, ""},
        {"media: no library for user 3", 77661, 7766, 3, {}, "client ma01 (a medium is shown"},
        {"libraries: user 2 may see DiskLib01", 77401, 7740, 2,
         {missing + "ma01, client ma02, which user 2 may see, and this run does not"}, ""},
        {"libraries: user 3 may see none", 77401, 7740, 3, {}, "client ma01 (the library report"},
        {"readiness: ma02 only in another client's data paths", 77911, 7791, 2,
         {missing + "ma01, which user 2 may see, and this run does not"}, "client ma02 (the readiness report"},
        {"another kind has no such rule", 77702, 7770, 3,
         {missing + "ma01, client ma02, which user 3 may see, and this run does not"}, ""},
    };
    for (const auto& c : cases) {
        sweep::AdminRun admin;
        admin.made = true;
        admin.named[c.task] = both;
        sweep::Result r;
        r.user = c.user;
        sweep::TaskOutcome t;
        t.task = c.task;
        t.type = c.type;
        t.ran = true;
        t.status = 0;
        t.files = {scratch.path("Reports/none.html")};
        r.tasks.push_back(t);
        sweep::checkHiding(db, r, admin);
        EXPECT_EQ(r.tasks[0].problems, c.problems) << c.name;
        const std::string known = r.tasks[0].known.empty() ? "" : r.tasks[0].known.front();
        if (*c.known)
            EXPECT_NE(known.find(std::string("not named: ") + c.known), std::string::npos) << c.name << ": " << known;
        else
            EXPECT_EQ(known, "") << c.name;
    }
}
