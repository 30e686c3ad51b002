// The update synchronisation of the installed clients: which clients are
// asked of the patch-update client to refresh their update information
// (one request per client, its host name and update kind), and when the
// summary asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "LogCapture.h"
#include "SqliteExec.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

namespace {

// One row of the cursor simGetInstalledClientsInfo.
std::string installed(int clientId, const char* host, int appTypeId) {
    return "SELECT " + std::to_string(clientId) + ", " + host + ", '11.1.0.1(SP5)', 2, 1, " +
           std::to_string(appTypeId) + ", 'name'";
}

// Client 0 and the management server 2 among the rows; client 3 twice, once
// with a media agent's install record; client 5 twice as a client; ma'01 a
// media agent; db01 a client.  Rows only in mode 0.
std::string installedClients() {
    return cstest::unionBody({installed(0, "'nobody'", 33), installed(3, "'fs01'", 33), installed(2, "'mgmtsrv01'", 1002),
                              installed(5, "'web01'", 81), installed(3, "'fs01'", 1002), installed(4, "'ma''01'", 1002),
                              installed(5, "'web01'", 33), installed(6, "'db01'", 33)},
                             ":mode = 0");
}

// The refresh requests recorded, by client: "id:host:kind:requests".
std::string refreshRequests() {
    return cstest::scalar("SELECT group_concat(r, ' ') FROM (SELECT clientId || ':' || hostName || ':' || updateKind || "
                          "':' || requests AS r FROM PatchUpdateRefresh ORDER BY clientId);");
}

void forgetRequests() { execSqlite(cstest::databasePath(), "DELETE FROM PatchUpdateRefresh;"); }

// The summary for user `user` (end-user security on for any user but 1).
cstest::ReportRun runSummary(const std::string& reportOptionXml, long user = 1) {
    static unsigned long long job = 773900;
    genReportsStorageAssociation report(++job);
    cstest::RunSetup setup;
    setup.reportOptionXml = reportOptionXml;
    setup.userId = user;
    cstest::setUp(report, 7731, setup);
    report.setEndUserSecurity(user != 1);
    return cstest::generate(report, ".html");
}

}  // namespace

TEST(ConfigSummarySyncUpdates, OneRequestPerClientWithItsKind) {
    cstest::installation();
    cstest::BodyOverride body("simGetInstalledClientsInfo", installedClients());
    forgetRequests();
    // Client 6 is named in the report's media-agent list.
    const std::string xml = "<entitySelection allClients=\"1\"/><mediaAgentList mediaAgentId=\"6\"/>"
                            "<configSummaryOptions flag2=\"1\"/>";
    {
        LogCapture logs;
        runSummary(xml);
        EXPECT_EQ(refreshRequests(), "3:fs01:2:1 4:ma'01:2:1 5:web01:4:1 6:db01:2:1");
        EXPECT_TRUE(logs.contains("Refreshing the update information of client [4] [ma'01], update kind [2]"))
            << logs.all();
        EXPECT_FALSE(logs.contains("Could not")) << logs.all();
    }
    // Asked again: each client's one row counts its second request.
    runSummary(xml);
    EXPECT_EQ(refreshRequests(), "3:fs01:2:2 4:ma'01:2:2 5:web01:4:2 6:db01:2:2");
    forgetRequests();
}

// The summary asks with the update status of the clients (option 2) when
// it selects clients; the sections themselves are as before.
TEST(ConfigSummarySyncUpdates, AskedWithTheUpdateStatusOfSelectedClients) {
    cstest::installation();
    cstest::BodyOverride body("simGetInstalledClientsInfo", installedClients());
    const struct {
        const char* name;
        std::string xml;
        const char* requests;
        long user = 1;
    } cases[] = {
        {"update status, every client", "<entitySelection allClients=\"1\"/><configSummaryOptions flag2=\"1\"/>",
         "3:fs01:2:1 4:ma'01:2:1 5:web01:4:1 6:db01:4:1"},
        {"update status, a client list",
         "<entitySelection><clientList clientId=\"5\"/></entitySelection><configSummaryOptions flag2=\"1\"/>",
         "3:fs01:2:1 4:ma'01:2:1 5:web01:4:1 6:db01:4:1"},
        {"update status, no client selected", "<configSummaryOptions flag2=\"1\"/>", ""},
        {"update status, a client group without clients",
         "<entitySelection><clientGroupList clientGroupId=\"9999\"/></entitySelection><configSummaryOptions "
         "flag2=\"1\"/>",
         ""},
        // mlee (3) may not see mail01 (5): the report lists no client.
        {"update status, a client the user may not see",
         "<entitySelection><clientList clientId=\"5\"/></entitySelection><configSummaryOptions flag2=\"1\"/>", "", 3},
        {"clients without the update status", "<entitySelection allClients=\"1\"/><configSummaryOptions flag18=\"1\"/>",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forgetRequests();
        const cstest::ReportRun run = runSummary(c.xml, c.user);
        EXPECT_TRUE(run.status == 0 || run.status == 2) << run.status;
        EXPECT_EQ(refreshRequests(), c.requests);
    }
    forgetRequests();
}

// A read that fails after rows: the clients read are refreshed, the failure
// is logged, and a refresh that fails is logged per client; the report
// itself is as before.
TEST(ConfigSummarySyncUpdates, FailuresAreLoggedAndWhatWasReadIsRefreshed) {
    cstest::installation();
    cstest::BodyOverride body(
        "simGetInstalledClientsInfo",
        "SELECT CASE WHEN k = 1 THEN 7 ELSE abs(-9223372036854775807 - (k - 1)) END, 'db01', '11.1', 2, 1, 33, 'n' "
        "FROM (SELECT 1 AS k UNION ALL SELECT 2) WHERE :mode = 0;");
    forgetRequests();
    {
        LogCapture logs;
        const cstest::ReportRun run = runSummary("<entitySelection allClients=\"1\"/><configSummaryOptions flag2=\"1\"/>");
        EXPECT_EQ(refreshRequests(), "7:db01:4:1");
        EXPECT_TRUE(logs.contains("Could not read the installed clients; 1 read. Error[")) << logs.all();
        EXPECT_NE(run.status, 3);
    }
    forgetRequests();
    execSqlite(cstest::databasePath(), "ALTER TABLE PatchUpdateRefresh RENAME TO PatchUpdateRefreshGone;");
    {
        LogCapture logs;
        runSummary("<entitySelection allClients=\"1\"/><configSummaryOptions flag2=\"1\"/>");
        EXPECT_TRUE(logs.contains("Could not refresh the update information of client [7] [db01]. Error[")) << logs.all();
    }
    execSqlite(cstest::databasePath(), "ALTER TABLE PatchUpdateRefreshGone RENAME TO PatchUpdateRefresh;");
}
