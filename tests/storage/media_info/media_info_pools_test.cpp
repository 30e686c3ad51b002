// What the media information report's resource pools read, on copies of the
// demo database: the storage-manager logins of the control hosts (archive
// manager stand-in ArchiveManagerHS::getDFMServerLogin: the password stored
// encrypted and given in clear only to the caller, the failures that leave
// every text empty, no password in the logs) and the copies of a job with a
// storage-manager relation.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ArchiveManagerHS.h"
#include "BodyOverride.h"
#include "DelimitedText.h"
#include "HeadlessBrowser.h"
#include "HtmlCheck.h"
#include "TestFiles.h"
#include "TempInstallation.h"
#include "WebConsoleServer.h"
#include "YvBase64.h"
#include "genRepStatus.h"
#include "Db/Proc/RptOptGetStoragePoliciesForResourcePoolRequest.h"
#include "LogCapture.h"
#include "ManageONTAPDFM.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "YVPassword.h"

TEST(MediaInfoPools, StoredPasswordReachesOnlyTheCaller) {
    ReportJobRunner runner("rpt-media-pool-login");
    const std::string clear = "Pw-for-dfm01!";
    std::string stored;
    ASSERT_TRUE(YVPassword::encrypt(clear, stored));
    EXPECT_EQ(stored.find(clear), std::string::npos);
    execSqlite(runner.databasePath(), "UPDATE RptMdDfmLogin SET password = '" + stored + "' WHERE controlHostId = 1;");

    ArchiveManagerHS manager(nullptr);
    std::string server = "old", user = "old", password = "old";
    EXPECT_EQ(manager.getDFMServerLogin(0, 0, 1, server, user, password, nullptr), 0);
    EXPECT_EQ(server, "dfm01.corp.example.net");
    EXPECT_EQ(user, "rptreader");
    EXPECT_EQ(password, clear);

    // No login for the control host; a password that cannot be decrypted;
    // the table unreadable: each a failure of its own, every text empty.
    const struct {
        const char* sql;
        int host;
        int code;
    } cases[] = {
        {"", 7, ArchiveManagerHS::kNoDfmLogin},
        {"UPDATE RptMdDfmLogin SET password = 'YVP1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA' WHERE controlHostId = 1;",
         1, ArchiveManagerHS::kDfmPasswordUnreadable},
        {"ALTER TABLE RptMdDfmLogin RENAME TO RptMdDfmLoginGone;", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        if (*c.sql) execSqlite(runner.databasePath(), c.sql);
        server = user = password = "old";
        const int rc = manager.getDFMServerLogin(0, 0, c.host, server, user, password, nullptr);
        if (c.code != 0)
            EXPECT_EQ(rc, c.code);
        else
            EXPECT_TRUE(rc != 0 && rc != ArchiveManagerHS::kNoDfmLogin && rc != ArchiveManagerHS::kDfmPasswordUnreadable)
                << rc;
        EXPECT_EQ(server, "");
        EXPECT_EQ(user, "");
        EXPECT_EQ(password, "");
    }
    EXPECT_EQ(runner.logs().all().find(clear), std::string::npos);
}

// The copies whose storage has a storage-manager relation, by control host,
// as the report job's selection names them, of the policies the job's user
// may see (jsmith, user 2: Server Plan alone).
TEST(MediaInfoPools, CopiesOfTheJobSelection) {
    ReportJobRunner runner("rpt-media-pool-copies");
    execSqlite(runner.databasePath(),
               "INSERT INTO RptMdPoolRelation (copyId, controlHostId, extRelationId, nodeId) VALUES (5, 2, 601, 3);"
               "INSERT INTO RptJobSelectionIds (reportJobId, kind, id) VALUES (771001, 5, 2), (771002, 4, 3);"
               "INSERT INTO RptJobSelection (reportJobId, userId) VALUES (771000, 0), (771001, 0), (771002, 0), "
               "(771003, 2);");
    auto rows = [](int jobId) {
        RptOptGetStoragePoliciesForResourcePoolRequest rec(nullptr);
        std::string out;
        int rc = rec.setValues(jobId, 0);
        const RptOptGetStoragePoliciesForResourcePoolRequest_t* r = rec.getDataPtr();
        if (rc == 0)
            rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
                out += std::string(r->o_policyName) + "/" + r->o_copyName + " type " + std::to_string(r->o_copyType) +
                       " host " + std::to_string(r->o_controlHostId) + " [" + r->o_DFM + "] " +
                       std::to_string(r->o_ExtRelationId) + ":" + std::to_string(r->o_NodeId) + "\n";
            });
        EXPECT_EQ(rc, 0);
        return out;
    };
    EXPECT_EQ(rows(771000),
              "Server Plan/Primary type 1 host 1 [dfm01.corp.example.net] 501:1\n"
              "Server Plan/Offsite Tape type 2 host 1 [dfm01.corp.example.net] 502:2\n"
              "Database Plan/Primary type 1 host 2 [] 601:3\n");
    EXPECT_EQ(rows(771001), "Server Plan/Offsite Tape type 2 host 1 [dfm01.corp.example.net] 502:2\n");
    EXPECT_EQ(rows(771002), "Database Plan/Primary type 1 host 2 [] 601:3\n");
    EXPECT_EQ(rows(771003),
              "Server Plan/Primary type 1 host 1 [dfm01.corp.example.net] 501:1\n"
              "Server Plan/Offsite Tape type 2 host 1 [dfm01.corp.example.net] 502:2\n");
    // A job without a stored selection has no user to show copies to.
    EXPECT_EQ(rows(771004), "");
}

// ---- the resource-pool section against a storage-manager service ---------

namespace {

const char* const kPoolTitle = "Resource pools of the storage policy copies";

// Pools of the service's answer: a pool of two members and one of kind 1,
// a pool without members, a pool of a status this system does not know.
// Sizes in units of 1,024 bytes.
const char* const kPoolReply =
    "dfm-resource-pools 1\r\n"
    "pool\t7\tpool<A&B>\t1048576\t524288\tmember_full\r\n"
    "member\t0\tfiler1:aggr0\t2097152\t1048576\tnearly_full\r\n"
    "member\t0\tfiler2\t1048576\t0\tok\r\n"
    "member\t1\tfiler3:whole\t-1\t0\tfull\r\n"
    "pool\t8\tempty%09pool\t0\t0\tfull\r\n"
    "pool\t9\tspare\t0\t0\tresizing\r\n";

// The service, the installation's trust in it and the logins of control
// hosts 1 and 2 (the second with another user) pointing at it.
struct PoolService {
    loopback::WebConsoleServer service;
    std::string server;
    std::string password = "Dfm-Secret-41!";

    PoolService(ReportJobRunner& runner, int loginStatus = 200, int poolStatus = 200, bool untrusted = false) {
        service.setRoute("/dfm/v1/login", loginStatus, loginStatus == 200 ? "session tok{n}\n" : "refused\n");
        service.setRoute("/dfm/v1/resource-pools", poolStatus, poolStatus == 200 ? kPoolReply : "broken\n");
        if (untrusted) service.useUntrustedCertificate();
        EXPECT_TRUE(service.start()) << service.lastError();
        server = service.consoleUrl().substr(8);
        server = server.substr(0, server.find('/'));
        runner.installation().setSetting("InternetGateway", "sCAFile", loopback::WebConsoleServer::caFile());
        runner.installation().setSetting("Reports", "nDebugLevel", "6");
        std::string stored;
        EXPECT_TRUE(YVPassword::encrypt(password, stored));
        execSqlite(runner.databasePath(),
                   "UPDATE RptMdDfmLogin SET serverName = '" + server + "', password = '" + stored +
                       "' WHERE controlHostId = 1;"
                       "INSERT INTO RptMdDfmLogin (controlHostId, serverName, userName, password) VALUES (2, '" +
                       server + "', 'second', '" + stored + "');"
                       "UPDATE TM_Task SET xmlOptions = replace(xmlOptions, '<mediaOptions ', "
                       "'<mediaOptions showResourcePools=\"1\" ') WHERE taskId IN (77661, 77663);");
    }
    size_t count(const std::string& prefix) const {
        size_t n = 0;
        for (const auto& r : service.requests())
            if (r.target.compare(0, prefix.size(), prefix) == 0) ++n;
        return n;
    }
};

// Copies as the procedure gives them: policy, copy, type, control host, the
// server text shown.
std::string copyRow(const std::string& policy, const std::string& copy, int type, int host, int relation) {
    return "SELECT 1, '" + policy + "', 1, '" + copy + "', " + std::to_string(type) + ", " + std::to_string(host) +
           ", 'dfm<" + std::to_string(host) + ">', " + std::to_string(relation) + ", 1";
}

// The report file's text; "" after a run that ends with 1 (no report was
// made and its file is not left).
std::string runPools(ReportJobRunner& runner, long long job, long long task, int status) {
    const ReportJobResult r = runner.run(job, 7766, task);
    EXPECT_EQ(r.status, status) << runner.logs().all();
    EXPECT_EQ(r.files.size(), status == GEN_REP_FAILURE ? 0u : 1u);
    return r.files.empty() ? std::string() : testfiles::readFile(r.files[0]);
}

// The data rows of a table (its title and header left out): the first
// cell's colour, "bold" when its cells are, then each cell's text without
// its tags, the blank of an empty cell as "".
std::vector<std::string> dataRows(const std::string& table) {
    static const std::regex rowRe("<tr[^>]*>([\\s\\S]*?)</tr>", std::regex::icase);
    static const std::regex cellRe("<td[^>]*bgcolor=\"([^\"]*)\"[^>]*>([\\s\\S]*?)</td>", std::regex::icase);
    static const std::regex tagRe("<[^>]*>");
    std::vector<std::string> rows;
    for (std::sregex_iterator r(table.begin(), table.end(), rowRe), e; r != e; ++r) {
        const std::string row = (*r)[1];
        std::string line;
        for (std::sregex_iterator c(row.begin(), row.end(), cellRe); c != e; ++c) {
            if (line.empty()) line = (*c)[1].str() + (row.find("<strong>") != std::string::npos ? "|bold" : "|");
            std::string text = std::regex_replace((*c)[2].str(), tagRe, "");
            line += "|" + (text == "&nbsp;" ? std::string() : text);
        }
        if (line.compare(0, 7, "#CCFFCC") == 0 || line.compare(0, 3, "#FF") == 0) rows.push_back(line);
    }
    return rows;
}

void expectNoSecret(ReportJobRunner& runner, const std::string& secret, const std::string& output) {
    EXPECT_EQ(runner.logs().all().find(secret), std::string::npos);
    for (const std::string& name : runner.installation().list("Log Files"))
        EXPECT_EQ(runner.installation().readFile("Log Files/" + name).find(secret), std::string::npos) << name;
    EXPECT_EQ(output.find(secret), std::string::npos);
}

}  // namespace

// Rows of control hosts 0, 1, 1, 2, 1: the first is skipped with a log line,
// each change of host logs in again (three logins for four pool lists), the
// login and session reach the service; pool rows bold in the pool status's
// colour, member rows in theirs, names escaped, sizes in GB.
TEST(MediaInfoPools, PoolTableInHtml) {
    ReportJobRunner runner("rpt-media-pool-html");
    PoolService svc(runner);
    BodyOverride copies(runner.databasePath(), "rptOptGetStoragePoliciesForResourcePoolRequest",
                        copyRow("No host", "C0", 1, 0, 400) + " UNION ALL " + copyRow("P1", "C1", 1, 1, 501) +
                            " UNION ALL " + copyRow("P1", "C2", 2, 1, 502) + " UNION ALL " +
                            copyRow("P2", "C3", 2, 2, 601) + " UNION ALL " + copyRow("P1", "C4", 1, 1, 503) + ";");
    const ReportJobResult result = runner.run(769101, 7766, 77661);
    EXPECT_EQ(result.status, GEN_REP_SUCCESS) << runner.logs().all();
    ASSERT_EQ(result.files.size(), 1u);
    const std::string html = testfiles::readFile(result.files[0]);
    // The page as a browser builds it: no script errors, the table whole.
    const BrowserPage page = openInChromium(result.files[0], runner.installation().path("chromium-profile"));
    ASSERT_TRUE(page.loaded) << page.stderrText;
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    EXPECT_NE(page.dom.find("pool&lt;A&amp;B&gt;"), std::string::npos);

    EXPECT_EQ(svc.count("/dfm/v1/login"), 3u);
    EXPECT_EQ(svc.count("/dfm/v1/resource-pools"), 4u);
    const auto requests = svc.service.requests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[0].target, "/dfm/v1/login");
    EXPECT_EQ(requests[0].header("Authorization"), "Basic " + platform::base64Encode("rptreader:" + svc.password));
    EXPECT_EQ(requests[1].target, "/dfm/v1/resource-pools?relation=501&node=1");
    EXPECT_EQ(requests[1].header("X-DFM-Session"), "tok1");
    EXPECT_FALSE(requests[1].has("Authorization"));
    EXPECT_TRUE(runner.logs().contains("Copy [1] has no control host"));

    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    const std::string table = htmlcheck::tableHolding(html, kPoolTitle);
    ASSERT_FALSE(table.empty()) << html;
    for (const std::vector<int>& t : htmlcheck::tableRowWidths(table))
        for (size_t i = 1; i < t.size(); ++i) EXPECT_EQ(t[i], 10) << "row " << i;
    EXPECT_EQ(table.find("No host"), std::string::npos);
    for (const char* caption : {">Storage Policy<", ">Copy<", ">Copy Type<", ">Storage manager server<",
                                ">Resource pool<", ">Member (storage system)<", ">Member aggregate<", ">Status<",
                                ">Total size (GB)<", ">Free space (GB)<"})
        EXPECT_NE(table.find(caption), std::string::npos) << caption;

    // The data rows: "colour|bold|cells..." (a cell's text without its tags).
    const std::vector<std::string> rows = dataRows(table);
    // Four copies of six rows each; the third copy's on the second host.
    ASSERT_EQ(rows.size(), 24u) << table;
    EXPECT_EQ(rows[12].substr(0, 60), std::string("#CCFFCC|bold|P2|C3|Vault|dfm&lt;2&gt;|pool&lt;A&amp;B&gt;|||").substr(0, 60));
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 6),
              (std::vector<std::string>{
                  "#CCFFCC|bold|P1|C1|Mirror|dfm&lt;1&gt;|pool&lt;A&amp;B&gt;|||A member is full|1.00|0.50",
                  "#FF8040||P1|C1|Mirror|dfm&lt;1&gt;|pool&lt;A&amp;B&gt;|filer1|aggr0|Nearly full|2.00|1.00",
                  "#CCFFCC||P1|C1|Mirror|dfm&lt;1&gt;|pool&lt;A&amp;B&gt;|filer2|filer2|OK|1.00|1.00",
                  "#CCFFCC||P1|C1|Mirror|dfm&lt;1&gt;|pool&lt;A&amp;B&gt;|filer3:whole|N/A|N/A|N/A|N/A",
                  "#FF3366|bold|P1|C1|Mirror|dfm&lt;1&gt;|empty\tpool|||Full|0.00|0.00",
                  "#CCFFCC|bold|P1|C1|Mirror|dfm&lt;1&gt;|spare|||Unknown|0.00|0.00",
              })) << table;
    expectNoSecret(runner, svc.password, html);
}

// Delimited text: the header and one line per member, no pool lines, every
// line as wide as the header.
TEST(MediaInfoPools, MemberLinesInText) {
    ReportJobRunner runner("rpt-media-pool-text");
    PoolService svc(runner);
    const std::string text = runPools(runner, 769102, 77663, GEN_REP_SUCCESS);
    const size_t at = text.find(kPoolTitle);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string header =
        "Storage Policy,Copy,Copy Type,Storage manager server,Resource pool,Member (storage system),Member aggregate,"
        "Status,Total size (GB),Free space (GB),\n";
    const std::string s = svc.server;
    // A member of kind 1: its whole name, no aggregate (not available, as
    // on the page) and no status.
    std::string members;
    for (const char* copy : {"Primary,Mirror,", "Offsite Tape,Vault,"})
        members += std::string("Server Plan,") + copy + s + ",pool<A&B>,filer1,aggr0,Nearly full,2.00,1.00,\n" +
                   "Server Plan," + copy + s + ",pool<A&B>,filer2,filer2,OK,1.00,1.00,\n" + "Server Plan," + copy + s +
                   ",pool<A&B>,filer3:whole,N/A,N/A,N/A,N/A,\n";
    EXPECT_NE(text.find(header + members, at), std::string::npos) << text.substr(at);
    EXPECT_EQ(text.find("A member is full", at), std::string::npos);
    EXPECT_EQ(text.find("spare", at), std::string::npos);
    EXPECT_EQ(svc.count("/dfm/v1/login"), 1u);
    // The table's lines up to the blank line after it, read as a spreadsheet would.
    const size_t from = text.find(header, at);
    ASSERT_NE(from, std::string::npos);
    const delimited::Records r = delimited::parse(text.substr(from, text.find("\n\n", from) + 1 - from), ',');
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(delimited::fieldCounts(r), std::vector<size_t>(7, 11u));
    expectNoSecret(runner, svc.password, text);
}

// A login refused, a pool list the service does not give, a certificate the
// trust store does not know, no login for the second control host: the
// report ends with 1 and the job leaves no file of it; the logins or the
// routing clients unreadable: 3, the table closed, the rows written stay.
TEST(MediaInfoPools, FailuresEndTheReportWithOne) {
    const struct {
        const char* name;
        int loginStatus, poolStatus;
        bool untrusted;
        const char* sql;
        size_t logins, poolLists, dataRows;
        const char* log;
        int status = GEN_REP_FAILURE;
    } cases[] = {
        {"login refused", 401, 200, false, "", 1, 0, 0, "refused the login of [rptreader]"},
        {"pool list failing", 200, 500, false, "", 1, 1, 0, "answered the pool request with HTTP 500"},
        {"unknown certificate", 200, 200, true, "", 0, 0, 0, "Failed to get resource pool list for ContolHostId[1]"},
        {"no login of host 2", 200, 200, false, "DELETE FROM RptMdDfmLogin WHERE controlHostId = 2;", 1, 1, 6,
         "Unable to get DFM Server login parameters for ContolHostId[2]"},
        // The routing clients cannot be read: a database error, not "no
        // array controller".
        {"logins unreadable", 200, 200, false, "ALTER TABLE RptMdDfmLogin RENAME TO RptMdDfmLoginGone;", 0, 0, 0,
         "Unable to get DFM Server login parameters for ContolHostId[1]", GEN_REP_DB_ERROR},
        {"routing unreadable", 200, 200, false, "DROP TABLE RptMdArrayController;", 0, 0, 0,
         "The routing client of control host [1] could not be read", GEN_REP_DB_ERROR},
    };
    long long job = 769110;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportJobRunner runner("rpt-media-pool-fail");
        PoolService svc(runner, c.loginStatus, c.poolStatus, c.untrusted);
        if (*c.sql) execSqlite(runner.databasePath(), c.sql);
        BodyOverride copies(runner.databasePath(), "rptOptGetStoragePoliciesForResourcePoolRequest",
                            copyRow("P1", "C1", 1, 1, 501) + " UNION ALL " + copyRow("P2", "C3", 2, 2, 601) + ";");
        const std::string html = runPools(runner, ++job, 77661, c.status);
        EXPECT_EQ(htmlcheck::balanceProblem(html), "");
        EXPECT_EQ(svc.count("/dfm/v1/login"), c.logins);
        EXPECT_EQ(svc.count("/dfm/v1/resource-pools"), c.poolLists);
        EXPECT_TRUE(runner.logs().contains(c.log)) << runner.logs().all();
        expectNoSecret(runner, svc.password, html);
        if (c.status == GEN_REP_FAILURE) continue;  // no report, no file
        const std::string table = htmlcheck::tableHolding(html, kPoolTitle);
        EXPECT_FALSE(table.empty());
        EXPECT_EQ(dataRows(table).size(), c.dataRows);
    }
}

// The client reads only replies in its format, and asks only a server text
// that is a host and port.
TEST(MediaInfoPools, ClientRepliesAndServerTexts) {
    const struct {
        const char* body;
        bool ok;
        const char* shown;  // pools and members read
    } replies[] = {
        {"dfm-resource-pools 1\n", true, ""},
        {"dfm-resource-pools 1\npool\t1\tP%25%0A\t10\t5\tok\nmember\t1\tm\t3\t1\tfull\n", true, "P%\n:10/5:ok[1 m 3/1 full]"},
        {"dfm-resource-pools 2\n", false, ""},
        {"", false, ""},
        {"dfm-resource-pools 1\nmember\t0\tm\t1\t1\tok\n", false, ""},
        {"dfm-resource-pools 1\npool\t1\tP\t10\tfive\tok\n", false, ""},
        {"dfm-resource-pools 1\npool\t1\tP%2\t10\t5\tok\n", false, ""},
        {"dfm-resource-pools 1\npool\t1\tP\t10\t5\tok\textra\n", false, ""},
        {"dfm-resource-pools 1\nvolume\t1\n", false, ""},
        {"dfm-resource-pools 1\npool\t99999999999\tP\t10\t5\tok\n", false, ""},
    };
    for (const auto& c : replies) {
        SCOPED_TRACE(c.body);
        std::vector<ResourcePoolInfo> pools;
        EXPECT_EQ(ManageONTAPDFM::parsePoolReply(c.body, pools), c.ok);
        std::string shown;
        for (const auto& p : pools) {
            shown += p.name + ":" + std::to_string(p.totalSize) + "/" + std::to_string(p.usedSize) + ":" + p.status;
            for (const auto& m : p.members)
                shown += "[" + std::to_string(m.kind) + " " + m.name + " " + std::to_string(m.totalSize) + "/" +
                         std::to_string(m.usedSize) + " " + m.status + "]";
        }
        if (c.ok) {
            EXPECT_EQ(shown, c.shown);
        }
    }

    for (const char* server : {"evil.example/x?y=", "host:port", "user@host", "", "host:123456", "[::1"}) {
        SCOPED_TRACE(server);
        ManageONTAPDFM client(0, server, "u", "p", 0, "", 0, true);
        std::vector<ResourcePoolInfo> pools;
        EXPECT_FALSE(client.DFMResourcePoolList(pools, 1, 1));
        std::string why;
        EXPECT_EQ(client.GetLastError(why), ManageONTAP::kErrServer);
        EXPECT_EQ(client.loginCount(), 0);
    }
}
