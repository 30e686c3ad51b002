// The replication statistics of the replication job summary (report type
// 7792): the wide, condensed and delimited-text layouts on fixed pairs and
// attempts, the failed items fetched from the demo spool, the no-data and
// error ends, and the section embedded in another report.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BackupSummaryTestSupport.h"
#include "BodyOverride.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "genReportBase.h"
#include "yvReportInfoServer.h"
#include "report/history/backup_summary/genReportsBackupHistory.h"

using namespace std::string_literals;

using namespace bstest;

namespace {

const char* const kArea = "backupsummary";
constexpr unsigned long long kPairDetail = 0x1000000000000ULL;
constexpr unsigned long long kLastError = 0x40000ULL;
constexpr unsigned long long kFailedItems = 0x20000ULL;
const char* const kWithSection = "<jobSelectionOptions><columns column37=\"1\"/></jobSelectionOptions>";

// One row of RptGetReplicaStats, as SQL values in column order.
struct Pair {
    int jobId, pairId, clientId;
    std::string client;
    int setId;
    std::string setName, source, dest, lastError;
    int state;
    long long data;
    int start;
};

std::string pairsBody(const std::vector<Pair>& pairs) {
    if (pairs.empty())
        return "SELECT 0, 0, 0, '', '', 0, '', '', 0, '', '', '', '', '', '', '', 0, 0, 0, 0, 0, '' WHERE 0;";
    std::string sql;
    for (const Pair& p : pairs) {
        sql += sql.empty() ? "SELECT " : " UNION ALL SELECT ";
        sql += std::to_string(p.jobId) + ", " + std::to_string(p.pairId) + ", " + std::to_string(p.clientId) + ", " +
               q(p.client) + ", 'host', 9, 'ma02', 'ma02.example.test', " + std::to_string(p.setId) + ", " +
               q(p.setName) + ", " + q(p.source) + ", " + q(p.dest) + ", '', " + q(p.lastError) + ", '', '', " +
               std::to_string(p.state) + ", 0, " + std::to_string(p.data) + ", " + std::to_string(p.start) + ", 0, " +
               q(p.client);
    }
    return sql + ";";
}

// Attempts: phase, attempt, status, start, end, elapsed, files to transfer
// and transferred, data to transfer and transferred, failure reason.
const char* const kAttempts =
    "SELECT 1, 1, 9, 1700000000, 1700000200, 200, 200, 20, 1048576, 104857, 'Link <down> & out' "
    "UNION ALL SELECT 0, 2, 6, 1700000300, 1700003900, 3600, 180, 180, 943718, 943718, '' "
    "UNION ALL SELECT 10, 1, -1, 1700004000, 1700004010, 10, 0, 0, 0, 0, '';";

const std::vector<Pair> kThreePairs = {
    {4100001, 1, 3, "fs01", 21, "Finance set", "D:\\Shares\\Finance", "/replica/finance", "", 8, 5368709120LL, 1700000000},
    {4100002, 2, 4, "db01", 21, "Finance set", "D:\\Ledger", "/replica/ledger", "Volume <full> & quota \"100%\"", 6,
     1048576, 1700001000},
    {0, 3, 5, "mail01", 22, "Mail set", "/var/mail", "/replica/mail", "", 14, 0, 1700002000},
};

struct Written {
    int status = -1;
    std::vector<JobPendingCause> causes;
    std::vector<std::string> files;
    std::string html;
    std::string file(const std::string& suffix) const {
        const std::string f = fileEndingWith(files, suffix);
        return f.empty() ? std::string() : testfiles::readFile(f);
    }
};

class BackupSummaryReplica : public ::testing::Test {
protected:
    BackupSummaryReplica() : m_runner("rpt-backupsum-replica") {
        m_runner.installation().setSetting("Reports", "dReportInfoSpoolDir",
                                           std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool");
    }

    Written run(const std::string& pairs, int format, unsigned long long flags,
                const std::string& attempts = kAttempts) {
        setTask(m_runner.databasePath(), 7792, format, 0, flags, kWithSection);
        BodyOverride body(m_runner.databasePath(), "RptGetReplicaStats", pairs);
        BodyOverride tries(m_runner.databasePath(), "RptGetRVLAttempts", attempts);
        const ReportJobResult r = m_runner.run(++m_job, 7792, kTask);
        Written out;
        out.status = r.status;
        out.causes = r.causes;
        out.files = r.files;
        for (const std::string& f : r.files)
            if (f.find(".htm") != std::string::npos) out.html = testfiles::readFile(f);
        return out;
    }

    ReportJobRunner m_runner;
    long long m_job = 929200;
};

std::string replicaTable(const std::string& html) { return tableHolding(html, "Replication Statistics"s); }

void expectWholeRows(const std::string& html) {
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    for (const auto& widths : htmlcheck::tableRowWidths(replicaTable(html)))
        for (int w : widths) EXPECT_EQ(w, 9);
}

}  // namespace

// Flag word 0: the title, one header row and the pair's line; the last
// error, the failed items and the attempts stay out although the row has them.
TEST_F(BackupSummaryReplica, OnePairWithoutDetailBits) {
    const std::vector<Pair> one = {kThreePairs[1]};
    Written html = run(pairsBody(one), 1, 0);
    ASSERT_EQ(html.status, GEN_REP_SUCCESS);
    expectWholeRows(html.html);
    expectGoldenFile(kArea, "replica_one_pair.html", replicaTable(html.html));
    EXPECT_EQ(html.html.find("Volume"), std::string::npos);

    Written csv = run(pairsBody(one), 2, 0);
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    expectGoldenFile(kArea, "replica_one_pair.csv", csv.file("_ReplicaStats.csv"));
}

// Pair detail, last errors and failed items: a header per pair (an empty
// row before the second and third), the attempts of the pairs with a job,
// the failed items of pair 1 from the spool (entries escaped), the
// not-fetched text for pair 2 (no list), and for pair 3 (no destination,
// logged) a line that says why.  States 6, 14 and -1, phases 0 and 10.
TEST_F(BackupSummaryReplica, ThreePairsWithEveryDetail) {
    const unsigned long long flags = kPairDetail | kLastError | kFailedItems;
    Written html = run(pairsBody(kThreePairs), 1, flags);
    ASSERT_EQ(html.status, GEN_REP_SUCCESS);
    expectWholeRows(html.html);
    const std::string table = replicaTable(html.html);
    expectGoldenFile(kArea, "replica_three_pairs_detail.html", table);
    EXPECT_NE(table.find("&lt;draft&gt; &amp; notes.txt"), std::string::npos);
    EXPECT_NE(table.find("Volume &lt;full&gt; &amp; quota"), std::string::npos);
    EXPECT_NE(table.find("Link &lt;down&gt; &amp; out"), std::string::npos);
    EXPECT_EQ(m_runner.logs().count("RptGetRVLAttempts] error"), 0u);
    EXPECT_TRUE(m_runner.logs().contains("Failed to get destination host for repSetId [22] pairId [3], exit..."));

    Written csv = run(pairsBody(kThreePairs), 2, flags);
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    const std::string text = csv.file("_ReplicaStats.csv");
    expectGoldenFile(kArea, "replica_three_pairs_detail.csv", text);
    EXPECT_NE(text.find("D:\\Shares\\Finance\\q3\\<draft> & notes.txt"), std::string::npos);

    // Pair 2 has no list; pair 3's could not be asked for, and its line
    // says why, on the page and in the text.
    for (const std::string* out : {&table, &text}) {
        const std::string noDestination =
            "The list could not be fetched: no host to fetch it from is known for this replication pair.";
        const size_t pair3 = out->find(noDestination);
        ASSERT_NE(pair3, std::string::npos) << *out;
        EXPECT_EQ(out->find(noDestination, pair3 + 1), std::string::npos);
        const size_t pair2 = out->find("The result list could not be read");
        ASSERT_NE(pair2, std::string::npos) << *out;
        EXPECT_LT(pair2, pair3);
        EXPECT_EQ(out->find("The result list could not be read", pair2 + 1), std::string::npos) << *out;
    }
}

// Format 3: one table of nine label rows per pair, in the pair's colour; the
// start row shows the time text of the wide layout.
TEST_F(BackupSummaryReplica, CondensedPairTables) {
    Written condensed = run(pairsBody({kThreePairs[0], kThreePairs[1]}), 3, kPairDetail);
    ASSERT_EQ(condensed.status, GEN_REP_SUCCESS);
    EXPECT_EQ(htmlcheck::balanceProblem(condensed.html), "");
    EXPECT_EQ(condensed.html.find("Replication Statistics"s), std::string::npos);
    expectGoldenFile(kArea, "replica_condensed.html", tableHolding(condensed.html, "Finance set"));

    Written wide = run(pairsBody({kThreePairs[0]}), 1, 0);
    const std::string wideTable = replicaTable(wide.html);
    const std::string pairTable = tableHolding(condensed.html, "D:\\Shares\\Finance");
    // The time cell of the wide layout is the value of the start row.
    const size_t at = wideTable.find("/replica/finance");
    ASSERT_NE(at, std::string::npos);
    const std::string afterPath = wideTable.substr(at);
    const std::string startLabel = "Start Time"s;
    const size_t label = pairTable.find(startLabel);
    ASSERT_NE(label, std::string::npos);
    const size_t valueStart = pairTable.find("<font size=2>", label + startLabel.size());
    const size_t valueEnd = pairTable.find("</font>", valueStart);
    ASSERT_NE(valueEnd, std::string::npos);
    const std::string time = pairTable.substr(valueStart + 13, valueEnd - valueStart - 13);
    EXPECT_NE(afterPath.find(">" + time + "<"), std::string::npos) << time;
}

// No pair: the red no-data line and status 2; a failing pair query: the
// logged error and status 3, the page still balanced.
TEST_F(BackupSummaryReplica, NoPairsAndQueryError) {
    Written none = run(pairsBody({}), 1, 0);
    EXPECT_EQ(none.status, GEN_REP_SUCCESS);
    ASSERT_EQ(none.causes.size(), 1u);
    EXPECT_EQ(none.causes[0].messageId, genReportBase::getGUIErrorId(GEN_REP_NO_DATA));
    EXPECT_NE(none.html.find("No replication pairs matched the selection."s), std::string::npos);
    EXPECT_EQ(none.html.find("Replication Statistics"s), std::string::npos);

    Written failed = run("SELECT * FROM RptNoSuchTable;", 1, 0);
    EXPECT_EQ(failed.status, GEN_REP_DB_ERROR);
    EXPECT_EQ(htmlcheck::balanceProblem(failed.html), "");
    EXPECT_TRUE(m_runner.logs().contains("Error fetching file replication statistics. Error["));
}

// Attempts of a pair that cannot be read: the rows written stay, the report
// ends with 3 and the log line carries the database's error text.
TEST_F(BackupSummaryReplica, AttemptsReadErrorEndsWith3) {
    const size_t before = m_runner.logs().all().size();
    const Written failed = run(pairsBody(kThreePairs), 1, kPairDetail, "SELECT * FROM RptNoSuchTable;");
    EXPECT_EQ(failed.status, GEN_REP_DB_ERROR);
    EXPECT_EQ(htmlcheck::balanceProblem(failed.html), "");
    EXPECT_NE(failed.html.find("Finance set"), std::string::npos);
    const std::string logs = m_runner.logs().all().substr(before);
    const size_t at = logs.find("Error fetching replication attempts for job id [4100001]. Error[");
    ASSERT_NE(at, std::string::npos) << logs;
    EXPECT_NE(logs.substr(at, logs.find('\n', at) - at).find("no such table"), std::string::npos);
}

// Embedded as the job history report does: the host lends its file and
// format; nothing is written without pairs and the no-data line, and the
// failed-item list shows its not-fetched text when no report-information
// client answers.
TEST_F(BackupSummaryReplica, EmbeddedSection) {
    struct Case {
        const char* what;
        std::vector<Pair> pairs;
        unsigned long long flags;
        bool client;  // a report-information client whose fetches fail
        int result;
        bool notFetched;  // the not-fetched text is written
    };
    const Case cases[] = {
        {"no pairs", {}, 0, false, GEN_REP_NO_DATA, false},
        {"pair table only", {kThreePairs[0]}, 0, false, GEN_REP_SUCCESS, false},
        {"failed items without a client", {kThreePairs[0]}, kFailedItems, false, GEN_REP_SUCCESS, true},
        {"failed items, fetch failing", {kThreePairs[0]}, kFailedItems, true, GEN_REP_SUCCESS, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BodyOverride body(m_runner.databasePath(), "RptGetReplicaStats", pairsBody(c.pairs));
        const std::string path = m_runner.installation().path("embedded.html");
        FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        {
            genReportsBackupHistory section(7792, 929299);
            section.setFormat(1);
            section.setRptFile(file);
            section.setReportFlags(c.flags);
            yvReportInfoServer failing("/nonexistent", 0);
            failing.failCall("getFLRFailedItems");
            if (c.client) section.m_reportInfoServer = &failing;
            EXPECT_EQ(section.genReplicaStats(929299, false), c.result);
            section.setRptFile(nullptr);
        }
        std::fclose(file);
        const std::string written = testfiles::readFile(path);
        if (c.pairs.empty()) {
            EXPECT_EQ(written, "");
        } else {
            EXPECT_EQ(htmlcheck::balanceProblem(written), "");
        }
        EXPECT_EQ(written.find("No replication pairs matched the selection."s), std::string::npos);
        EXPECT_EQ(written.find("The result list could not be read"s) != std::string::npos, c.notFetched);
    }
}
