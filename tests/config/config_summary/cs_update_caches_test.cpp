// The remote software-update cache table of the configuration summary:
// its column table in HTML (the associated clients as a row under each
// cache) and in delimited text, and its statuses.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CsTestSupport.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "SqliteExec.h"
#include "Db/Proc/RptGetClients.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

namespace {

// Two caches: one enabled and synchronised, downloading, a release with a
// dot; one disabled, status 8 (not available), a release without a dot and
// a build with "(", names with mark-up characters.
const char* const kTwoCaches =
    "SELECT * FROM ("
    "SELECT 'cache01', 'cache01.example', 1, 'Linux', 'x86_64', '11.0', '80', 1, 1, 2, '/var/cache <upd>', "
    "'web01, web02', 'Cache One'"
    " UNION ALL SELECT 'cache<2>', 'c2.example', 2, 'Windows Server', 'x64', '16', '1(SP5)', 0, 0, 8, 'D:\\upd', "
    "'db01 & co', ''"
    ") WHERE :jobId > 0;";

struct CacheRun {
    cstest::ReportRun report;
    std::string table;
};

CacheRun runCaches(long format, long userId = 1) {
    static unsigned long long job = 773150;
    genReportsStorageAssociation report(++job);
    cstest::RunSetup setup;
    setup.format = format;
    setup.userId = userId;
    setup.reportOptionXml = "<configSummaryOptions flag18=\"1\"/>";
    cstest::setUp(report, 7731, setup);
    CacheRun run;
    run.report = cstest::generate(report, format == 2 ? ".csv" : ".html");
    run.table = cstest::from(run.report.output, "Remote Software Update Caches");
    return run;
}

}  // namespace

TEST(ConfigSummaryUpdateCaches, HtmlRowsWithTheirClientsBelow) {
    cstest::installation();
    cstest::BodyOverride body("RptGetUpdateCacheInfo", kTwoCaches);
    const CacheRun run = runCaches(1);
    EXPECT_EQ(run.report.status, 0);
    const std::string table = htmlcheck::tableHolding(run.report.output, "Remote Software Update Caches");
    ASSERT_FALSE(table.empty());
    expectGoldenFile("config_summary", "update_caches.html", table);
    EXPECT_EQ(htmlcheck::balanceProblem(table), "");
    for (const auto& widths : htmlcheck::tableRowWidths(table))
        for (int w : widths) EXPECT_EQ(w, 9);
    const std::string cells = htmlcheck::cellsText(table);
    EXPECT_NE(cells.find("Cache One | cache01.example | Linux | x86_64 | 11.0.80 | Enabled | /var/cache <upd> | On | "
                         "Downloading"),
              std::string::npos)
        << cells;
    EXPECT_NE(cells.find("cache<2> | c2.example | Windows Server | x64 | 16(SP5) | Disabled | D:\\upd | Off | N/A"),
              std::string::npos)
        << cells;
    EXPECT_NE(cells.find("db01 & co"), std::string::npos);
}

TEST(ConfigSummaryUpdateCaches, DelimitedTextHasTheClientsAsAField) {
    cstest::installation();
    cstest::BodyOverride body("RptGetUpdateCacheInfo", kTwoCaches);
    const CacheRun run = runCaches(2);
    EXPECT_EQ(run.report.status, 0);
    const std::string table = run.table.substr(0, run.table.find("\n\n"));
    expectGoldenFile("config_summary", "update_caches.csv", table);
    const delimited::Records records = delimited::parse(table, ',');
    ASSERT_EQ(records.error, "");
    ASSERT_GE(records.records.size(), 4u);
    const auto& r = records.records;
    EXPECT_EQ(r[1], (std::vector<std::string>{"Client", "Host Name", "Operating System", "Platform", "Version",
                                              "Status", "Cache Path", "Synchronised with the Management Server",
                                              "Cache Status", "Associated Clients", ""}));
    EXPECT_EQ(r[3], (std::vector<std::string>{"cache<2>", "c2.example", "Windows Server", "x64", "16(SP5)",
                                              "Disabled", "D:\\upd", "Off", "N/A", "db01 & co", ""}));
}

// The clients a cache serves as each demo user may read them (the demo's
// caches: ma01's serves fileserver01 and mail01, ma02's sqlprod01): a cache
// the user may see whose clients he may not see names them hidden, never
// none, after those he may see.
TEST(ConfigSummaryUpdateCaches, AssociatedClientsAsTheUserMaySeeThem) {
    cstest::installation();
    const struct {
        long user;
        long long grantedClient;  // a client granted to the user for the case; 0: none
        const char* ma01;         // nullptr: the cache is not listed
        const char* ma02;
    } cases[] = {
        {1, 0, "fileserver01, mail01", "sqlprod01"},
        // CORP\duser sees ma01 and ma02 through the client group Data
        // Movers, and sqlprod01, not fileserver01 or mail01.
        {7, 0, "Hidden from this user", "sqlprod01"},
        {7, 5, "mail01, Hidden from this user", "sqlprod01"},
        // jsmith sees ma02 by his group's grant, not ma01.
        {2, 0, nullptr, "sqlprod01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("user " + std::to_string(c.user) + " granted client " + std::to_string(c.grantedClient));
        std::unique_ptr<cstest::Grant> grant;
        if (c.grantedClient) grant = std::make_unique<cstest::Grant>(c.user, 1, c.grantedClient);
        const CacheRun run = runCaches(2, c.user);
        EXPECT_EQ(run.report.status, 0);
        const delimited::Records records = delimited::parse(run.table.substr(0, run.table.find("\n\n")), ',');
        ASSERT_EQ(records.error, "");
        std::map<std::string, std::string> clients;
        for (const auto& r : records.records)
            if (r.size() > 9) clients[r[0]] = r[9];
        const std::pair<const char*, const char*> caches[] = {{"Media Agent 01", c.ma01}, {"Media Agent 02", c.ma02}};
        for (const auto& cache : caches) {
            const auto found = clients.find(cache.first);
            if (!cache.second) {
                EXPECT_EQ(found, clients.end()) << cache.first;
                continue;
            }
            ASSERT_NE(found, clients.end()) << cache.first;
            EXPECT_EQ(found->second, cache.second) << cache.first;
        }
    }
}

// The clients of a cache that cannot be read are not none: the field reads
// hidden and the report ends with 3, the error logged.
TEST(ConfigSummaryUpdateCaches, AssociatedClientsThatCannotBeRead) {
    cstest::installation();
    cstest::BodyOverride body("RptGetUpdateCacheInfo",
                              "SELECT 'ma01', 'ma01.example', 1, 'Linux', 'x86_64', '11.0', '80', 1, 1, 2, '/upd', "
                              "'', 'Media Agent 01' WHERE :jobId > 0;");
    struct Unreadable {
        Unreadable() {
            execSqlite(cstest::databasePath(), "ALTER TABLE RptCsUpdateCacheClient RENAME TO RptCsUpdateCacheClientAway;");
        }
        ~Unreadable() {
            execSqlite(cstest::databasePath(), "ALTER TABLE RptCsUpdateCacheClientAway RENAME TO RptCsUpdateCacheClient;");
        }
    } unreadable;
    LogCapture logs;
    const CacheRun run = runCaches(2, 7);
    EXPECT_EQ(run.report.status, 3);
    EXPECT_TRUE(logs.contains("Error fetching the clients of update cache [ma01]")) << logs.all();
    const delimited::Records records = delimited::parse(run.table.substr(0, run.table.find("\n\n")), ',');
    ASSERT_EQ(records.error, "");
    ASSERT_GE(records.records.size(), 3u);
    EXPECT_EQ(records.records[2][9], "Hidden from this user");
}

TEST(ConfigSummaryUpdateCaches, Statuses) {
    cstest::installation();
    const struct {
        const char* name;
        const char* body;
        int status;
        bool table;
        const char* logged;
    } cases[] = {
        {"no cache", "SELECT 'a', 'b', 1, 'c', 'd', 'e', 'f', 1, 1, 0, 'g', 'h', 'i' WHERE :jobId = 0;", 2, false,
         nullptr},
        {"the read fails", "SELECT x FROM rpt_no_such_table WHERE :jobId > 0;", 3, false,
         "Error fetching info from RptGetUpdateCacheInfo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cstest::BodyOverride body("RptGetUpdateCacheInfo", c.body);
        LogCapture logs;
        const CacheRun run = runCaches(1);
        EXPECT_EQ(run.report.status, c.status);
        EXPECT_EQ(run.report.output.find("Remote Software Update Caches") != std::string::npos, c.table);
        EXPECT_EQ(htmlcheck::balanceProblem(run.report.output), "");
        if (c.logged) {
            EXPECT_TRUE(logs.contains(c.logged)) << logs.all();
        }
    }
}

// The update-cache cell of a client: in HTML the sub-title is the report's
// mark-up and the cache's name is data; in delimited text the name alone.
TEST(ConfigSummaryUpdateCaches, UpdateCacheCellOfAClient) {
    cstest::installation();
    char cache[] = "cache<01> & co";
    const struct {
        long format;
        bool set;
        const char* html;
        const char* plain;
    } cases[] = {
        {1, true, "<U>Update Cache</U>:cache&lt;01&gt; &amp; co", "cache<01> & co"},
        {2, true, "cache&lt;01&gt; &amp; co", "cache<01> & co"},
        // Without a cache the caption is not left alone: N/A, as the
        // delimited text shows it.
        {1, false, "<U>Update Cache</U>:N/A", "N/A"},
        {2, false, "N/A", "N/A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + (c.set ? " with a cache" : " without"));
        genReportsStorageAssociation report(773160);
        cstest::RunSetup setup;
        setup.format = c.format;
        cstest::setUp(report, 7731, setup);
        RptGetClients_t row;
        row.o_UpdateCache = c.set ? cache : nullptr;
        htmlMarkup cell;
        EXPECT_TRUE(report.getUpdCacheSource(row, cell));
        row.o_UpdateCache = nullptr;
        EXPECT_EQ(cell.html(), c.html);
        EXPECT_EQ(cell.plain(), c.plain);
    }
}
