// The whole configuration summary (7731) as a user gets it: tasks 77310
// (every option and every selection, HTML) and 77319 (the same,
// comma-separated) through the host program, each against one golden file
// (csreport::masked), the HTML as headless Chromium builds it, the
// delimited text as a spreadsheet reader reads it; then, each on its own
// copy of the demo database, the PDF form of 77310 and a run whose options
// select nothing; last, both tasks as a user with rights on part of the
// domain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "CsReportMask.h"
#include "DelimitedText.h"
#include "DemoHostFixture.h"
#include "Golden.h"
#include "HeadlessBrowser.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TestFiles.h"

namespace {

const char* const kArea = "config_summary_report";

struct WholeReportHostTag {
    static constexpr const char* kName = "rpt-config-summary-report";
};
class ConfigSummaryWholeReport : public DemoHostFixture<WholeReportHostTag> {};

// The section titles of 77310, in the order the report writes them (the
// sections on the demo data that write a table of their own).
const char* const kSectionTitles[] = {"Service Packs and Updates",
                                      "Remote Software Update Caches",
                                      "Management Server",
                                      "Schedules",
                                      "Alerts",
                                      "Search Engines",
                                      "Media Agents and Libraries",
                                      "Index Caches",
                                      "Clients",
                                      "Subclient Policies",
                                      "Storage Policies",
                                      "Capabilities by user group",
                                      "Compliance objects",
                                      "Legal Hold",
                                      "Additional settings (registry keys)",
                                      "Pre/post commands",
                                      "Data loss prevention",
                                      "Notes:"};

// Runs a task through the host: it completes with status 0 and no pending
// cause, and writes one file, whose text is returned.
std::string runTask(const std::string& home, unsigned long long task) {
    const ProgramResult r = runHostJob(home, task, task, 7731);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Pending causes: none"), std::string::npos) << r.out;
    const std::vector<std::string> files = hostReportFiles(r.out);
    EXPECT_EQ(files.size(), 1u) << r.out;
    return files.size() == 1 ? testfiles::readFile(files[0]) : std::string();
}

bool blank(const std::vector<std::string>& record) { return record.empty() || (record.size() == 1 && record[0].empty()); }

}  // namespace

// Both tasks complete with 0; the HTML is balanced with rows as wide as
// their tables, the text well formed and whole; each matches its golden
// file with the generation time masked.
TEST_F(ConfigSummaryWholeReport, BothTasksMatchTheirGoldenFiles) {
    const std::string html = runTask(s_inst->home(), 77310);
    ASSERT_FALSE(html.empty());
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    const std::vector<std::vector<int>> widths = htmlcheck::tableRowWidths(html);
    for (size_t t = 0; t < widths.size(); ++t)
        for (size_t row = 0; row < widths[t].size(); ++row) {
            EXPECT_EQ(widths[t][row], widths[t][0]) << "table " << t << " row " << row;
        }
    size_t last = 0;
    for (const char* title : kSectionTitles) {
        const size_t at = html.find(std::string(">") + title + "<", last);
        ASSERT_NE(at, std::string::npos) << title;
        last = at;
    }
    EXPECT_EQ(csreport::masked(html).find("Report generated on: <time><BR>"), html.find("Report generated on: "));
    expectGoldenFile(kArea, "report_77310.html", csreport::masked(html));

    const std::string text = runTask(s_inst->home(), 77319);
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.compare(0, 3, "\xEF\xBB\xBF"), 0);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(delimited::parse(text, ',').error, "");
    EXPECT_NE(csreport::masked(text).find("\nReport generated on: <time>\n"), std::string::npos);
    expectGoldenFile(kArea, "report_77319.csv", csreport::masked(text));
}

// The page as the browser builds it: no script or console error, every
// section, the report's own mark-up rendered (never shown as text), the
// clients of every kind in the client table.
TEST_F(ConfigSummaryWholeReport, HtmlRendersInChromium) {
    std::string problem;
    const BrowserPage page = hostReportInChromium(s_inst->home(), 77310, 7731, s_inst->path("chromium-profile"), problem);
    ASSERT_EQ(problem, "");
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    for (const char* title : kSectionTitles) EXPECT_NE(page.dom.find(title), std::string::npos) << title;
    for (const char* raw : {"&lt;BR", "&lt;br", "&lt;SUP", "&lt;sup", "&lt;td", "&lt;TD", "&lt;UL", "&lt;LI",
                            "&lt;font", "&lt;table"})
        EXPECT_EQ(page.dom.find(raw), std::string::npos) << raw;
    // The notes say what the marks of the sections mean.
    for (const char* words :
         {"Clients marked <sup>D</sup> are virtual machines or hosts of virtual machines,",
          "Media agents marked <sup>D</sup> are virtual.",
          "Media agents marked <sup>IC</sup> are catalogue servers of other media agents.",
          "Row colours show the state of the media agent:",
          "Compression marks: <sup>CL</sup> compressed on the client, <sup>MA</sup> compressed on the media agent, "
          "<sup>NC</sup> not compressed (no mark: as the storage policy sets it), <sup>HW</sup> hardware "
          "compression on the media agent.",
          "scratch<sup>NC</sup>"})
        EXPECT_NE(page.dom.find(words), std::string::npos) << words;
    // The clients of every kind: the virtual client with the mark and the
    // row of its machines, the deleted client, a client of another domain.
    for (const char* words : {"hv-win01<sup>D</sup>", "<u>Virtual Machines</u>:web01<br>web02", "Web 02<br>(Servers)",
                              "Branch FS 01<br>(Remote Branch)<sup>External</sup>"})
        EXPECT_NE(page.dom.find(words), std::string::npos) << words;
}

// The delimited text as a spreadsheet reader takes it: every line of a
// column table has as many fields as the table's header line (a missing
// value is a field of its own), for clients of every kind too.
TEST_F(ConfigSummaryWholeReport, TextTablesKeepTheirFieldCounts) {
    const std::string text = runTask(s_inst->home(), 77319);
    const delimited::Records parsed = delimited::parse(text, ',');
    ASSERT_EQ(parsed.error, "");
    const std::vector<size_t> counts = delimited::fieldCounts(parsed);
    const auto& records = parsed.records;
    // The column tables, by the first two captions of their header line.
    const struct {
        const char* first;
        const char* second;
    } tables[] = {
        {"Client", "Release"},                  // service packs and updates
        {"Client", "Host Name"},                // remote update caches
        {"Schedule Name", "Job Type"},          // schedules
        {"Source Client", "Source Interface"},  // data interface pairs
        {"Alert name", "Category"},
        {"Search Engine", "Description"},
        {"Media Agent", "Host Name"},
        {"Client/Client Groups", "Host Name"},  // clients (agents and subclients join this table)
        {"Subclient Policy", "Agent type"},
        {"User Group", "User Group Enabled"},
        {"User", "Account Enabled"},
        {"Category", "Name"},  // compliance objects
        {"Record centre", "URL"},
        {"Legal Hold Name", "Storage Policy"},
        {"Client/Client Group", "Key name"},  // registry keys
        {"Client", "Agent type"},             // pre/post commands
        {"Client", "Reported stolen"},        // data loss prevention
    };
    size_t found = 0;
    for (const auto& table : tables) {
        SCOPED_TRACE(table.first + std::string(" / ") + table.second);
        size_t header = records.size();
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i].size() > 1 && records[i][0] == table.first && records[i][1] == table.second) {
                header = i;
                break;
            }
        ASSERT_LT(header, records.size());
        ++found;
        size_t rows = 0;
        for (size_t i = header + 1; i < records.size() && !blank(records[i]); ++i, ++rows) {
            EXPECT_EQ(counts[i], counts[header]) << "line " << i + 1 << ": " << records[i][0];
        }
        EXPECT_GT(rows, 0u);
    }
    EXPECT_EQ(found, sizeof tables / sizeof tables[0]);
    // The clients of every kind, each a whole line of the client table.
    for (const char* name : {"hv-win01(D)", "Web 02 (Servers)", "Branch FS 01 (Remote Branch)(External)"}) {
        bool seen = false;
        for (const auto& record : records) seen = seen || (!record.empty() && record[0] == name);
        EXPECT_TRUE(seen) << name;
    }
    EXPECT_NE(text.find("\nhv-win01(D),"), std::string::npos);
    EXPECT_NE(text.find(",web01 web02,"), std::string::npos);
}

// Runs on a copy of the demo database of its own (ReportJobRunner): 77310
// with its options changed.
class ConfigSummaryWholeReportForms : public ::testing::Test {
protected:
    ReportJobRunner m_runner{"rpt-config-summary-forms"};

    ReportJobResult runWithOptions(long long job, const std::string& setSql) {
        execSqlite(m_runner.databasePath(), "UPDATE TM_Task SET xmlOptions = " + setSql + " WHERE taskId = 77310;");
        return m_runner.run(job, 7731, 77310);
    }
};

// Format 6: the HTML road and the converter write a PDF in place of the
// HTML file.
TEST_F(ConfigSummaryWholeReportForms, PdfFormWritesThePdf) {
    const ReportJobResult r =
        runWithOptions(773106, "replace(xmlOptions, '<outputOptions format=\"1\"/>', '<outputOptions format=\"6\"/>')");
    EXPECT_EQ(r.status, GEN_REP_SUCCESS);
    EXPECT_TRUE(r.causes.empty());
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_EQ(r.files[0].substr(r.files[0].size() - 4), ".pdf");
    const std::string pdf = testfiles::readFile(r.files[0]);
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    // The whole report runs over many pages: far more than an empty page.
    EXPECT_GT(pdf.size(), 40000u);
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
}

// Format 5 (delimited text without header and criteria) lists what format
// 2 lists: the agents and subclients of the selected agent types and the
// media agents' index caches, though no criteria line is written.
TEST_F(ConfigSummaryWholeReportForms, TextWithoutHeaderKeepsEverySection) {
    // Occurrences in the sections: after the criteria, before the notes.
    auto lines = [](const std::string& file, const std::string& part) {
        std::string text = testfiles::readFile(file);
        const size_t notes = text.find("\nNotes:");
        if (notes != std::string::npos) text.erase(notes);
        const size_t criteria = text.find("#Language: English\n");
        if (criteria != std::string::npos) text.erase(0, criteria);
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    const char* const parts[] = {"Windows File System", "Index Caches"};
    size_t withHeader[2] = {};
    long long job = 773150;
    // Each run changes the task's options as the run before left them.
    std::string before = "<outputOptions format=\"1\"/>";
    for (const char* format : {"2", "5"}) {
        SCOPED_TRACE(format);
        const std::string after = std::string("<outputOptions format=\"") + format + "\" delimiter=\",\"/>";
        const ReportJobResult r =
            runWithOptions(++job, "replace(xmlOptions, " + sqlText(before) + ", " + sqlText(after) + ")");
        before = after;
        EXPECT_EQ(r.status, GEN_REP_SUCCESS);
        ASSERT_EQ(r.files.size(), 1u);
        const bool five = std::string(format) == "5";
        if (five) { EXPECT_EQ(lines(r.files[0], "Report criteria"), 0u); }
        for (size_t i = 0; i < 2; ++i) {
            if (!five) {
                withHeader[i] = lines(r.files[0], parts[i]);
                EXPECT_GT(withHeader[i], 0u) << parts[i];
            } else {
                EXPECT_EQ(lines(r.files[0], parts[i]), withHeader[i]) << parts[i];
            }
        }
    }
}

// Options that select nothing: no section option, no client selection (or
// one switched off), every member 0 (21 left out): the report ends with 2 (no data; the
// job completes with it as its pending cause) and shows its header and the
// no-data line only.
TEST_F(ConfigSummaryWholeReportForms, NothingSelectedEndsWithNoData) {
    const char* const head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption><reportJobOption>";
    const char* const common =
        "<commonOpt reportType=\"7731\" userId=\"1\"><outputOptions format=\"1\"/><locale localeId=\"0\"/></commonOpt>";
    const std::string tail = "</reportOption></reportJobOption></TMMsg_JobOption>";
    // Every member 0, but for member 21: the compliance-policy switch counts
    // when it is present at all, whatever its value.
    std::string allZero = "<configSummaryOptions";
    for (int n = 1; n <= 29; ++n)
        if (n != 21) allZero += " flag" + std::to_string(n) + "=\"0\"";
    allZero += "/>";
    const struct {
        const char* name;
        std::string options;
    } cases[] = {
        {"no option", std::string(head) + "<reportOption>" + common + tail},
        {"every member 0",
         std::string(head) + "<reportOption option34=\"0\">" + common +
             "<entitySelection allClients=\"0\"/><mediaAgentList><flags allMark=\"0\"/></mediaAgentList>"
             "<libraryList><flags allMark=\"0\"/></libraryList>" +
             allZero + tail},
        {"clients switched off", std::string(head) + "<reportOption option34=\"1\">" + common +
                                     "<entitySelection allClients=\"0\"/>" + allZero + tail},
    };
    long long job = 773120;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReportJobResult r = runWithOptions(++job, sqlText(c.options));
        // The job completes; the report's 2 is its pending cause.
        EXPECT_EQ(r.status, GEN_REP_SUCCESS);
        ASSERT_EQ(r.causes.size(), 1u);
        EXPECT_EQ(r.causes[0].messageId, genReportBase::getGUIErrorId(GEN_REP_NO_DATA));
        ASSERT_EQ(r.files.size(), 1u);
        const std::string html = testfiles::readFile(r.files[0]);
        EXPECT_EQ(htmlcheck::balanceProblem(html), "");
        // The page is the criteria and the no-data line, without notes.
        EXPECT_EQ(html.find("Notes:"), std::string::npos);
        EXPECT_NE(html.find("The report holds no data for the selected criteria."), std::string::npos);
        for (const char* title : {"Management Server", "Clients", "Media Agents", "Storage Policies", "Schedules"})
            EXPECT_EQ(html.find(std::string(">") + title + "<"), std::string::npos) << title;
    }
}

// ---- the whole report as a restricted user ----------------------------------------

namespace {

// The names of the domain's clients (name, display name, host name),
// storage policies and libraries that `user` may see (visible) or not, read
// from the demo database by its rights views; a media agent the user may
// see is a visible client.  A name that anything visible bears is visible.
std::vector<std::string> domainNames(const std::string& database, int user, bool visible) {
    const std::string u = std::to_string(user);
    const std::string sql =
        "WITH vc(id) AS (SELECT clientId FROM rpt_jc_client_visible WHERE userId = " + u +
        " UNION SELECT entityId FROM rpt_readiness_visible WHERE userId = " + u +
        " AND entityType = 3),"
        " named(name, seen) AS ("
        "  SELECT name, id IN vc FROM APP_Client UNION ALL SELECT displayName, id IN vc FROM APP_Client"
        "  UNION ALL SELECT net_hostname, id IN vc FROM APP_Client"
        "  UNION ALL SELECT name, id IN (SELECT policyId FROM rpt_policy_visible WHERE userId = " + u +
        ") FROM archGroup"
        "  UNION ALL SELECT AliasName, LibraryId IN (SELECT entityId FROM rpt_readiness_visible WHERE userId = " + u +
        " AND entityType = 4) FROM MMLibrary)"
        " SELECT group_concat(name, char(10)) FROM (SELECT name FROM named WHERE coalesce(name, '') <> ''"
        " GROUP BY name HAVING max(seen) = " + (visible ? "1" : "0") + " ORDER BY name)";
    std::vector<std::string> names;
    const std::string all = scalarSqlite(database, sql);
    size_t from = 0;
    while (from < all.size()) {
        const size_t end = std::min(all.find('\n', from), all.size());
        names.push_back(all.substr(from, end - from));
        from = end + 1;
    }
    return names;
}

const char* const kServerHeading = "Management server: mgmtsrv01";

bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The hidden names the output shows as whole words (an edge of the name
// that is a word character does not touch another), not as a piece of a
// longer visible name at the same place; HTML character references of
// spaces, ampersands and quotes read; the management server's heading
// line aside.
std::vector<std::string> hiddenNamesIn(std::string output, const std::vector<std::string>& hidden,
                                       const std::vector<std::string>& visible) {
    for (const auto& ref : {std::pair<std::string, std::string>{"&nbsp;", " "}, {"&#39;", "'"}, {"&quot;", "\""},
                            {"&amp;", "&"}}) {
        for (size_t at = output.find(ref.first); at != std::string::npos; at = output.find(ref.first, at))
            output.replace(at, ref.first.size(), ref.second);
    }
    // The heading of every report names the domain's management server,
    // whoever reads it.
    for (size_t at = output.find(kServerHeading); at != std::string::npos; at = output.find(kServerHeading, at))
        output.replace(at, std::strlen(kServerHeading), "\n");
    std::vector<std::string> found;
    for (const std::string& name : hidden) {
        for (size_t at = output.find(name); at != std::string::npos; at = output.find(name, at + 1)) {
            const size_t end = at + name.size();
            if (wordChar(name.front()) && at > 0 && wordChar(output[at - 1])) continue;
            if (wordChar(name.back()) && end < output.size() && wordChar(output[end])) continue;
            bool inVisible = false;
            for (const std::string& v : visible) {
                const size_t inner = v.find(name);
                if (v.size() <= name.size() || inner == std::string::npos || inner > at) continue;
                inVisible = inVisible || output.compare(at - inner, v.size(), v) == 0;
            }
            if (inVisible) continue;
            found.push_back(name + " at " + std::to_string(at) + ": ..." +
                            output.substr(at < 60 ? 0 : at - 60, name.size() + 120) + "...");
            break;
        }
    }
    return found;
}

struct AsUserHostTag {
    static constexpr const char* kName = "rpt-config-summary-as-user";
};
// 77310 and 77319 on an installation of their own whose two tasks belong to
// mlee (user 3): the task's owner and user and its options' user.
class ConfigSummaryWholeReportAsUser : public DemoHostFixture<AsUserHostTag> {
protected:
    static void SetUpTestSuite() {
        DemoHostFixture<AsUserHostTag>::SetUpTestSuite();
        execSqlite(s_inst->path("db/management.db"),
                   "UPDATE TM_Task SET ownerId = 3, userId = 3, xmlOptions = replace(xmlOptions, 'userId=\"1\"', "
                   "'userId=\"3\"') WHERE taskId IN (77310, 77319);");
    }
};

}  // namespace

// mlee may see four clients (fileserver01, sqlprod01, laptop_01, laptopx01),
// the media agent ma02, no storage policy and no library.  Neither form of
// the report names a client, storage policy, library or media agent outside
// her rights, in any section; her own clients are there.
TEST_F(ConfigSummaryWholeReportAsUser, NamesNothingOutsideTheUsersRights) {
    const std::string database = s_inst->path("db/management.db");
    const std::vector<std::string> hidden = domainNames(database, 3, false);
    const std::vector<std::string> visible = domainNames(database, 3, true);
    // The rights of the demo, as the names the check looks for.
    for (const char* name : {"mgmtsrv01", "Oracle Test", "ma01", "Server Plan", "Tape Library 01"})
        EXPECT_NE(std::find(hidden.begin(), hidden.end(), name), hidden.end()) << name;
    for (const char* name : {"fileserver01", "sqlprod01", "laptop_01", "laptopx01", "ma02"})
        EXPECT_NE(std::find(visible.begin(), visible.end(), name), visible.end()) << name;

    const std::string html = runTask(s_inst->home(), 77310);
    ASSERT_FALSE(html.empty());
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    EXPECT_EQ(hiddenNamesIn(html, hidden, visible), std::vector<std::string>{});
    // Her clients, by their display names.
    const char* const own[] = {"File Server 01", "SQL Production 01", "Laptop 01", "Laptop X01"};
    const std::string clients = htmlcheck::tableHolding(html, "Client/Client Groups");
    for (const char* name : own) EXPECT_NE(clients.find(name), std::string::npos) << name;

    const std::string text = runTask(s_inst->home(), 77319);
    ASSERT_FALSE(text.empty());
    const delimited::Records parsed = delimited::parse(text, ',');
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(hiddenNamesIn(text, hidden, visible), std::vector<std::string>{});
    std::string fields;
    for (const auto& record : parsed.records)
        for (const std::string& field : record) fields += field + "\n";
    EXPECT_EQ(hiddenNamesIn(fields, hidden, visible), std::vector<std::string>{});
    for (const char* name : own) {
        bool seen = false;
        for (const auto& record : parsed.records) seen = seen || (!record.empty() && record[0].rfind(name, 0) == 0);
        EXPECT_TRUE(seen) << name;
    }
}

// The administrator's run names what mlee's leaves out, the storage policy
// "Server Plan" (id 9) in the subclient rows too.
TEST_F(ConfigSummaryWholeReport, AdministratorSeesTheWholeDomain) {
    const std::string database = s_inst->path("db/management.db");
    const std::string html = runTask(s_inst->home(), 77310);
    const std::string text = runTask(s_inst->home(), 77319);
    for (const char* name : {"mgmtsrv01", "Oracle Test", "/u01/scripts/begin_hot.sh", "Media Agent 01", "Server Plan"}) {
        EXPECT_NE(html.find(name), std::string::npos) << name;
        EXPECT_NE(text.find(name), std::string::npos) << name;
    }
    // fileserver01's subclient "default" keeps its data on "Server Plan".
    EXPECT_EQ(scalarSqlite(database,
                           "SELECT g.name FROM APP_Application a JOIN archGroup g ON g.id = a.dataArchGrpId "
                           "WHERE a.clientId = 3 AND a.subclientName = 'default'"),
              "Server Plan");
    EXPECT_EQ(scalarSqlite(database, "SELECT id FROM archGroup WHERE name = 'Server Plan'"), "9");
    const delimited::Records parsed = delimited::parse(text, ',');
    ASSERT_EQ(parsed.error, "");
    size_t policyColumn = 0;
    bool found = false;
    for (const auto& record : parsed.records) {
        const auto at = std::find(record.begin(), record.end(), "Storage Policy");
        if (!record.empty() && record[0] == "Client/Client Groups" && at != record.end())
            policyColumn = static_cast<size_t>(at - record.begin());
        // The subclient's name and the policy's carry their marks.
        const bool defaultSubclient = std::any_of(record.begin(), record.end(), [](const std::string& field) {
            return field.rfind("default(", 0) == 0;
        });
        if (policyColumn > 0 && record.size() > policyColumn && record[0].rfind("File Server 01", 0) == 0 &&
            defaultSubclient)
            found = found || record[policyColumn].rfind("Server Plan", 0) == 0;
    }
    EXPECT_TRUE(found) << "no subclient line of fileserver01 names Server Plan";
}

// A page that names a client or library two ways pairs the names it shows
// in its notes; a page that names each one way has no such note.
TEST_F(ConfigSummaryWholeReport, NotesPairTheNamesThePageShowsBothWays) {
    const std::string text = runTask(s_inst->home(), 77319);
    EXPECT_NE(text.find("\n\"#Clients and media agents this page names both by their client names and by their "
                        "display names (client name first, display name in brackets): fileserver01 (File Server 01); "
                        "sqlprod01 (SQL Production 01); mail01 (Mail 01);"),
              std::string::npos);
    EXPECT_NE(text.find("\n\"#Libraries this page names both by their library names and by their aliases (library "
                        "name first, alias in brackets): TapeLib01 (Tape Library 01); DiskLib01 (Disk Library 01); RemoteLib01 "
                        "(Remote Tape Library)\"\n"),
              std::string::npos);
    const std::string html = runTask(s_inst->home(), 77310);
    EXPECT_NE(html.find("<LI>Clients and media agents this page names both by their client names and by their "
                        "display names (client name first, display name in brackets): fileserver01 (File Server 01);"),
              std::string::npos);
    // 77313 names its clients by their display names alone.
    const ProgramResult r = runHostJob(s_inst->home(), 77313, 77313, 7731);
    ASSERT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    const std::vector<std::string> files = hostReportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;
    const std::string oneWay = testfiles::readFile(files[0]);
    EXPECT_EQ(oneWay.find("this page names both"), std::string::npos);
}

// A note label stands only with what it labels: no note line of the text
// ends in a bare label, and the storage-policy notes follow the note before
// them with no empty "Storage policy copies:" item between.
TEST_F(ConfigSummaryWholeReport, NoteLabelsStandOnlyWithTheirEntries) {
    const std::string text = runTask(s_inst->home(), 77319);
    for (const std::vector<std::string>& record : delimited::parse(text, ',').records) {
        if (record.size() != 1 || record[0].empty() || record[0][0] != '#') continue;
        EXPECT_NE(record[0].back(), ':') << record[0];
    }
    EXPECT_NE(text.find("\n#CG: member of a client group\n\"#Marks of storage policies and copies: "), std::string::npos);
    const std::string html = runTask(s_inst->home(), 77310);
    EXPECT_EQ(html.find("Storage policy copies:"), std::string::npos);
    EXPECT_NE(html.find("<LI><SUP>CG</SUP>: member of a client group<LI>Marks of storage policies and copies: "),
              std::string::npos);
}
