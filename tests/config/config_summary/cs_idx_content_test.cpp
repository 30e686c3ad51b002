// The configuration summary's index-cache content section (option 24): the
// media agents are asked for their index-cache folders by listing-file peers
// on 127.0.0.1, and the cursor rptGetIdxCacheContent answers fixed rows
// (a row of a media agent only when the document lists subclient folders of
// it).  Subclient and cycle cells spanning the job rows written, delimited
// text, the document the cursor receives, visibility, error paths.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "IcdFolderPeer.h"
#include "LogCapture.h"
#include "SqliteExec.h"
#include "ZoneForTest.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

namespace {

const char* const kMa01 = "ma01.corp.example.net";
const char* const kMa02 = "ma02.corp.example.net";

// A row of rptGetIdxCacheContent (scStatus 0).
struct CCRow {
    int job;
    int client;
    const char* clientName;
    const char* agent;
    int instance;
    const char* instanceName;
    int backupSet;
    const char* backupSetName;
    int subclient;
    const char* subclientName;
    int cycle;
    int cTime;
    int level;
    int numOfJobs;
    int type;
    int ma;
    const char* maName;
    const char* path;
};

std::string sql(const CCRow& r, const std::string& client) {
    const auto t = cstest::sqlText;
    auto n = [](int v) { return std::to_string(v) + ", "; };
    return "SELECT " + n(r.job) + n(r.client) + client + ", 13, " + t(r.agent) + ", " + n(r.instance) +
           t(r.instanceName) + ", " + n(r.backupSet) + t(r.backupSetName) + ", " + n(r.subclient) +
           t(r.subclientName) + ", " + n(r.cycle) + n(r.cTime) + n(r.level) + n(r.numOfJobs) + n(r.type) + "0, " +
           n(r.ma) + t(r.maName) + ", " + t(r.path);
}

// ma01 (8): the count row, a subclient with three jobs in two cycles, one
// with a single job whose instance, backup set and subclient are not
// available; ma02 (9): a count row without jobs (skipped), then a
// subclient with mark-up in its name whose count rows announce two jobs
// and one job row that comes.
std::vector<CCRow> fixture() {
    return {
        {0, 0, "", "", 0, "", 0, "", 0, "", 0, 0, 0, 4, 0, 8, "ma01", ""},
        {0, 3, "fileserver01", "File System", 1, "", 2, "defaultBackupSet", 5, "default", 0, 0, 0, 3, 1, 8, "ma01",
         "/ic/ma01"},
        {0, 3, "fileserver01", "File System", 1, "", 2, "defaultBackupSet", 5, "default", 3, 0, 0, 2, 2, 8, "ma01",
         "/ic/ma01"},
        {1001, 3, "fileserver01", "File System", 1, "", 2, "defaultBackupSet", 5, "default", 3, 0, 1, 0, 3, 8, "ma01",
         "/ic/ma01"},
        {1002, 3, "fileserver01", "File System", 1, "", 2, "defaultBackupSet", 5, "default", 3, 1765086400, 2, 0, 3,
         8, "ma01", "/ic/ma01"},
        {0, 3, "fileserver01", "File System", 1, "", 2, "defaultBackupSet", 5, "default", 4, 0, 0, 1, 2, 8, "ma01",
         "/ic/ma01"},
        {1003, 3, "fileserver01", "File System", 1, "", 2, "defaultBackupSet", 5, "default", 4, 1765172800, 4, 0, 3,
         8, "ma01", "/ic/ma01"},
        {0, 4, "sqlprod01", "SQL Server", 1, "", 1, "", 0, "", 0, 0, 0, 1, 1, 8, "ma01", "/ic/ma01"},
        {0, 4, "sqlprod01", "SQL Server", 1, "", 1, "", 0, "", 1, 0, 0, 1, 2, 8, "ma01", "/ic/ma01"},
        {1004, 4, "sqlprod01", "SQL Server", 1, "", 1, "", 0, "", 1, 1765259200, 8, 0, 3, 8, "ma01", "/ic/ma01"},
        {0, 0, "", "", 0, "", 0, "", 0, "", 0, 0, 0, 0, 0, 9, "ma02", ""},
        {0, 0, "", "", 0, "", 0, "", 0, "", 0, 0, 0, 1, 0, 9, "ma02", ""},
        {0, 6, "web01", "File System", 7, "inst", 8, "set", 9, "<b>docs</b> & more", 0, 0, 0, 2, 1, 9, "ma02",
         "/ic/ma02"},
        {0, 6, "web01", "File System", 7, "inst", 8, "set", 9, "<b>docs</b> & more", 6, 0, 0, 2, 2, 9, "ma02",
         "/ic/ma02"},
        {2001, 6, "web01", "File System", 7, "inst", 8, "set", 9, "<b>docs</b> & more", 6, 1765000000, 1, 0, 3, 9,
         "ma02", "/ic/ma02"},
    };
}

// The rows of a media agent come only when the document lists a subclient
// folder of it; failAtEnd adds a row that fails to fetch.
std::string body(const std::vector<CCRow>& rows, bool failAtEnd = false) {
    std::string all;
    for (const CCRow& r : rows) {
        all += (all.empty() ? "" : " UNION ALL ") + sql(r, cstest::sqlText(r.clientName)) +
               " WHERE instr(:xmlDocument, '<maList maID=\"" + std::to_string(r.ma) + "\"><appList') > 0";
    }
    if (failAtEnd) {
        all += " UNION ALL SELECT abs(-9223372036854775808), 0, '', 0, '', 0, '', 0, '', 0, '', 0, 0, 0, 0, 3, 0, 8, "
               "'', ''";
    }
    return all + ";";
}

// One job row whose client cell is the document the cursor received.
std::string echoBody() {
    return sql({0, 0, "", "", 0, "", 0, "", 0, "", 0, 0, 0, 1, 0, 8, "ma01", ""}, "''") + " UNION ALL " +
           sql({77, 3, "", "File System", 2, "i", 2, "b", 5, "s", 1, 1765000000, 1, 0, 3, 8, "ma01", "/ic"},
               ":xmlDocument") +
           ";";
}

// 39 columns of sec_getUserCredsByType: a right on media agent `ma` (0: all)
// for user `user`.
std::string credsRow(int user, int ma) {
    std::string row = "SELECT 1, 0, 2, 0, 0, 0, 0, 0, 0, " + std::to_string(ma);
    for (int i = 0; i < 29; ++i) row += ", 0";
    return row + " WHERE :userId = " + std::to_string(user) + " AND :entityType = 3";
}

const char* const kAll = "<mediaAgentList><flags allMark=\"1\"/></mediaAgentList>";

class IdxContent : public ::testing::Test {
protected:
    void SetUp() override {
        cstest::installation();
        m_folder = "idxcc-" + std::to_string(++s_run);
        serve(kMa01,
              "folder 5\nfolder 5/1765000000\nfolder 5/1765086400\nfolder 5/17650x\nfile 5/notes.txt\n"
              "folder it's\nfolder it's/1765000000\nfolder abc\nfolder abc/1765000000\nfile 12\n"
              "folder 99999999999\nfolder 6\n");
        serve(kMa02, "folder 9\nfolder 9/1765000000\n");
    }
    void TearDown() override {
        for (const std::string& host : m_hosts) cstest::installation().removeSetting("RemoteHosts", host);
    }
    // A listing-file peer for host.
    void serve(const std::string& host, const std::string& listing) {
        const std::string file = m_folder + "/" + host + ".txt";
        cstest::installation().writeFile(file, listing);
        auto peer = std::make_unique<platform::IcdFolderPeer>(cstest::installation().path(file));
        ASSERT_TRUE(peer->start()) << peer->lastError();
        cstest::installation().setSetting("RemoteHosts", host, std::to_string(peer->port()));
        m_peers[host] = std::move(peer);
        m_hosts.insert(host);
    }
    int requests(const std::string& host) { return m_peers.count(host) ? m_peers[host]->requests() : 0; }

    cstest::ReportRun run(long format, const std::string& selection = kAll, long user = 1) {
        static unsigned long long job = 964400;
        genReportsStorageAssociation report(++job);
        cstest::RunSetup setup;
        setup.format = format;
        setup.userId = user;
        setup.reportOptionXml = selection + "<configSummaryOptions flag24=\"1\"/>";
        cstest::setUp(report, 7731, setup);
        return cstest::generate(report, format == 2 ? ".csv" : ".html");
    }

    static int s_run;
    std::string m_folder;
    std::set<std::string> m_hosts;
    std::map<std::string, std::unique_ptr<platform::IcdFolderPeer>> m_peers;
};
int IdxContent::s_run = 0;

// The document the section bound to the cursor, as echoBody gives it back.
std::string documentBound(const cstest::ReportRun& run) {
    const delimited::Records records = delimited::parse(cstest::textTable(run.output, "Index Cache Content"), ',');
    EXPECT_EQ(records.records.size(), 3u);
    return records.records.size() == 3 && records.records[2].size() > 1 ? records.records[2][1] : "";
}

// The hosts asked, from the log lines of the section.
std::set<std::string> asked(const LogCapture& logs) {
    std::set<std::string> out;
    const std::string all = logs.all();
    const std::regex line("Calling API for ZudedEzaze \\[([^\\]]*)\\]");
    for (std::sregex_iterator it(all.begin(), all.end(), line), end; it != end; ++it) out.insert((*it)[1]);
    return out;
}

}  // namespace

TEST_F(IdxContent, HtmlSubclientAndCycleCellsSpanTheJobRowsWritten) {
    ZoneForTest utc("UTC");
    cstest::BodyOverride cursor("rptGetIdxCacheContent", body(fixture()));
    const cstest::ReportRun run = this->run(1);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    const std::string table = htmlcheck::tableHolding(run.output, "Index Cache Content");
    expectGoldenFile("config_summary", "idx_content.html", table);
    // Title, two heading rows, five job rows, each 11 columns wide.
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_EQ(widths.size(), 1u);
    ASSERT_EQ(widths[0].size(), 3u + 5u);
    for (int width : widths[0]) EXPECT_EQ(width, 11);
    // The subclient with three jobs in two cycles: 3, then 2 and 1.
    const size_t subclient = table.find("ROWSPAN=3");
    ASSERT_NE(subclient, std::string::npos);
    const size_t cycle3 = table.find(">Cycle-3<");
    const size_t cycle4 = table.find(">Cycle-4<");
    ASSERT_NE(cycle3, std::string::npos);
    ASSERT_NE(cycle4, std::string::npos);
    EXPECT_GT(table.rfind("ROWSPAN=2", cycle3), subclient);
    EXPECT_GT(table.rfind("ROWSPAN=1", cycle4), cycle3);
    EXPECT_NE(table.find(">/ic/ma01/YV_Index/2/5<"), std::string::npos);
    EXPECT_NE(table.find("&lt;b&gt;docs&lt;/b&gt; &amp; more"), std::string::npos);
    // ma02's subclient spans the one job row written, not the two announced.
    EXPECT_EQ(table.find("ROWSPAN=2 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#CCFFCC\"><font size=2>web01"),
              std::string::npos);
    EXPECT_EQ(table.find("ROWSPAN=2 ALIGN=\"RIGHT\" VALIGN=TOP BGCOLOR=\"#CCFFCC\"><font size=2>Cycle-6"),
              std::string::npos);
    EXPECT_EQ(table.find("<b>docs"), std::string::npos);
}

TEST_F(IdxContent, DelimitedTextOneLineOfElevenFieldsPerJob) {
    ZoneForTest utc("UTC");
    cstest::BodyOverride cursor("rptGetIdxCacheContent", body(fixture()));
    const cstest::ReportRun run = this->run(2);
    EXPECT_EQ(run.status, 0);
    const std::string text = cstest::textTable(run.output, "Index Cache Content");
    expectGoldenFile("config_summary", "idx_content.csv", text);
    const delimited::Records records = delimited::parse(text, ',');
    ASSERT_EQ(records.error, "");
    // Title, header, five job lines: eleven fields and the line's closing
    // delimiter.
    ASSERT_EQ(records.records.size(), 7u);
    for (size_t i = 1; i < records.records.size(); ++i) {
        EXPECT_EQ(records.records[i].size(), 12u) << i;
        EXPECT_EQ(records.records[i].back(), "") << i;
    }
    const std::vector<std::string> first = records.records[2];
    EXPECT_EQ(first[0], "ma01");
    EXPECT_EQ(first[3], "N/A");
    EXPECT_EQ(first[7], "Cycle-3");
    EXPECT_EQ(first[8], "1001");
    EXPECT_EQ(first[10], "N/A");  // a time of 0
    // Job 1004: instance, backup set and subclient not available, level
    // "Other".
    EXPECT_EQ(records.records[5][3], "N/A");
    EXPECT_EQ(records.records[5][4], "N/A");
    EXPECT_EQ(records.records[5][5], "N/A");
    EXPECT_EQ(records.records[5][9], "Other");
}

// Only subclient folders with flag bit 0 whose names are whole numbers in
// range, and their time stamps that are, reach the cursor, as one bound
// document; the others are logged.
TEST_F(IdxContent, OnlyNumberFoldersReachTheCursor) {
    cstest::BodyOverride cursor("rptGetIdxCacheContent", echoBody());
    LogCapture logs;
    const cstest::ReportRun run = this->run(2, "<mediaAgentList mediaAgentId=\"8\"/>");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(documentBound(run),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
              "<TMMsg_IdxCacheContentInput><maList maID=\"8\">"
              "<appList appID=\"5\"><timeStampList val=\"1765000000\"/><timeStampList val=\"1765086400\"/></appList>"
              "<appList appID=\"6\"/>"
              "</maList></TMMsg_IdxCacheContentInput>");
    for (const char* left : {"Subclient folder [it's] of ZudedEzaze [ma01.corp.example.net]",
                             "Subclient folder [abc] of ZudedEzaze", "Subclient folder [99999999999] of ZudedEzaze",
                             "Time-stamp folder [17650x] of ZudedEzaze", "Time-stamp folder [notes.txt] of"}) {
        EXPECT_TRUE(logs.contains(left)) << left << "\n" << logs.all();
    }
    // One listing for the media agent, one per subclient folder taken.
    EXPECT_EQ(requests(kMa01), 3);
}

// An empty selection: no data, and the section leaves nothing on the page
// (no title over an empty table).
TEST_F(IdxContent, EmptySelectionLeavesNothingNoData) {
    cstest::BodyOverride cursor("rptGetIdxCacheContent", body(fixture()));
    for (long format : {1L, 2L}) {
        SCOPED_TRACE(format);
        const cstest::ReportRun run = this->run(format, "<mediaAgentList/>");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output.find("Index Cache Content"), std::string::npos);
        EXPECT_EQ(run.output.find("Cycle ID"), std::string::npos);
        EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    }
    EXPECT_EQ(requests(kMa01) + requests(kMa02), 0);
}

// What a media agent's cache holds of a client the user may not see never
// reaches the cursor: subclient 6 (the node check says no) is left out of
// the document.
TEST_F(IdxContent, SubclientsOfHiddenClientsAreLeftOut) {
    cstest::BodyOverride cursor("rptGetIdxCacheContent", echoBody());
    cstest::BodyOverride node("RptCanUserSeeNode", "SELECT CASE WHEN :subclientId = 6 THEN 0 ELSE :userId END;");
    const cstest::ReportRun run = this->run(2, "<mediaAgentList mediaAgentId=\"8\"/>");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(documentBound(run),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
              "<TMMsg_IdxCacheContentInput><maList maID=\"8\">"
              "<appList appID=\"5\"><timeStampList val=\"1765000000\"/><timeStampList val=\"1765086400\"/></appList>"
              "</maList></TMMsg_IdxCacheContentInput>");
}

// Which media agents are asked, by user and selection (the users may see
// every client).
TEST_F(IdxContent, VisibilityDecidesWhichMediaAgentsAreAsked) {
    cstest::BodyOverride cursor("rptGetIdxCacheContent", body(fixture()));
    cstest::BodyOverride node("RptCanUserSeeNode", "SELECT :userId;");
    cstest::BodyOverride creds("sec_getUserCredsByType", credsRow(901, 0) + " UNION ALL " + credsRow(902, 9) +
                                                             " UNION ALL " + credsRow(902, 230) + " UNION ALL " +
                                                             credsRow(903, 9) + ";");
    const std::set<std::string> every{kMa01, kMa02, "ma03.corp.example.net", "ma-retired.corp.example.net",
                                      "ma-props.corp.example.net"};
    const struct {
        const char* name;
        long user;
        std::string selection;
        std::set<std::string> asked;
        int status;
    } cases[] = {
        {"user 1, all media agents", 1, kAll, every, 0},
        {"a credential row for media agent 0", 901, kAll, every, 0},
        {"two credential rows: only those two", 902, kAll, {kMa02, "ma03.corp.example.net"}, 0},
        {"a named media agent the user may not see", 903,
         "<mediaAgentList mediaAgentId=\"8\"/><mediaAgentList mediaAgentId=\"9\"/>", {kMa02}, 0},
        {"no credential rows, all media agents", 904, kAll, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        const cstest::ReportRun run = this->run(1, c.selection, c.user);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(asked(logs), c.asked) << logs.all();
        EXPECT_EQ(run.output.find(">1001<") != std::string::npos, c.asked.count(kMa01) != 0);
        EXPECT_EQ(run.output.find(">2001<") != std::string::npos, c.asked.count(kMa02) != 0);
    }
}

TEST_F(IdxContent, ErrorPaths) {
    const struct {
        const char* name;
        std::string ma01Listing;  // empty: no peer for ma01
        bool failAtEnd;
        int status;
        bool ma01Rows;
        bool ma02Rows;
        const char* logged;
        const char* breakSql = nullptr;  // run before the report, undone after it
        const char* undoSql = nullptr;
    } cases[] = {
        {"a listing failing for one media agent: the others shown", "folder 5\nclose\n", false, 0, false, true,
         "The index-cache listing of [ma01.corp.example.net] failed"},
        {"a host without a peer: left out, logged", "", false, 0, false, true,
         "GetRemoteIcdFolderContent object is not initialized"},
        {"a cursor failure: logged, table closed, 3", "folder 5\nfolder 5/1765000000\n", true, 3, true, true,
         "Error fetching info from RptGetIdxCacheContent. Error ["},
        {"an MMHost read failure: logged, table closed, 3", "folder 5\nfolder 5/1765000000\n", false, 3, false,
         false, "Error fetching info from MMHost table. Error [", "ALTER TABLE MMHost RENAME TO MMHostAway",
         "ALTER TABLE MMHostAway RENAME TO MMHost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_peers.erase(kMa01);
        cstest::installation().removeSetting("RemoteHosts", kMa01);
        if (!c.ma01Listing.empty()) serve(kMa01, c.ma01Listing);
        cstest::BodyOverride cursor("rptGetIdxCacheContent", body(fixture(), c.failAtEnd));
        LogCapture logs;
        if (c.breakSql) execSqlite(cstest::databasePath(), c.breakSql);
        const cstest::ReportRun run = this->run(1);
        if (c.undoSql) execSqlite(cstest::databasePath(), c.undoSql);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
        EXPECT_NE(run.output.find("Index Cache Content"), std::string::npos);
        EXPECT_EQ(run.output.find(">1001<") != std::string::npos, c.ma01Rows);
        EXPECT_EQ(run.output.find(">2001<") != std::string::npos, c.ma02Rows);
        EXPECT_TRUE(logs.contains(c.logged)) << logs.all();
        EXPECT_EQ(logs.contains("Failed to get Index Cache Content"), c.status == 3) << logs.all();
    }
}
