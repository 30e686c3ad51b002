// The configuration summary's index-cache section (option 24, after the
// media-agent section) on fixed cursor rows: cache groups spanning the
// access-path rows written, the offline texts, sizes and the "---" of an
// unused cache, delimited text, and the section's statuses.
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

// A row of rptGetIdxCacheList: cache id, name, shared, soft state, enabled,
// offline reason, free, total and used MB, aging days and percent, access
// paths announced, access-path soft state, enabled and offline reason,
// catalogue-server flag, host, path, user.
struct IdxRow {
    int cache;
    const char* name;
    int shared;
    int softState;
    int enabled;
    int reason;
    int freeMB, totalMB, usedMB;
    int days, percent;
    int numAP;
    int apSoftState, apEnabled, apReason;
    int catalogue;
    const char* host;
    const char* path;
    const char* user;
};

std::string sql(const IdxRow& r, int apId) {
    const auto t = cstest::sqlText;
    auto n = [](int v) { return std::to_string(v) + ", "; };
    return "SELECT " + n(r.cache) + t(r.name) + ", " + n(r.shared) + n(r.softState) + n(r.enabled) + n(r.reason) +
           n(r.freeMB) + n(r.totalMB) + n(r.usedMB) + n(r.days) + n(r.percent) + n(r.numAP) + n(apId) +
           n(r.apSoftState) + n(r.apEnabled) + n(r.apReason) + n(r.catalogue) + t(r.host) + ", " + t(r.path) + ", " +
           t(r.user);
}

const char* const kFailingRow =
    "SELECT abs(-9223372036854775808), '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', ''";

// Cache 1: three access paths (one offline); cache 2 with a catalogue
// server: two rows, each a group of one; cache 3 offline and unused; cache
// 4 announces two access paths and sends one, offline without a reason.
std::vector<IdxRow> fixture() {
    return {
        {1, "IC <Shared>", 1, 1, 1, 0, 51200, 102400, 40960, 30, 80, 3, 1, 1, 0, 0, "ma01", "/ic/shared", "svc"},
        {1, "IC <Shared>", 1, 1, 1, 0, 51200, 102400, 40960, 30, 80, 3, 1, 1, 0, 0, "ma02", "/ic/shared", "svc"},
        {1, "IC <Shared>", 1, 1, 1, 0, 51200, 102400, 40960, 30, 80, 3, 0, 1, 2, 0, "ma03", "/ic/shared", "svc"},
        {2, "IC-Catalog", 0, 1, 1, 0, 8192, 16384, 4096, 20, 70, 1, 1, 0, 0, 0, "ma01", "/ic/replica", ""},
        {2, "IC-Catalog", 0, 1, 1, 0, 20480, 40960, 1, 20, 90, 1, 1, 1, 0, 1, "ma02", "/ic/catalog", ""},
        {3, "IC-Offline", 0, 0, 0, 3, 0, 10240, 0, 15, 95, 1, 0, 0, 1, 0, "ma03", "/ic/offline", ""},
        {4, "IC-Lost", 0, -1, 1, 5, 100, 200, 50, 7, 1000, 2, 1, 1, 0, 0, "ma04", "/ic/lost", "x,y"},
    };
}

std::string body(const std::vector<IdxRow>& rows, bool failAtEnd = false) {
    std::vector<std::string> selects;
    int apId = 0;
    for (const IdxRow& r : rows) selects.push_back(sql(r, ++apId));
    if (rows.empty() && !failAtEnd) return cstest::unionBody({sql(fixture()[0], 1)}, ":jobId <> :jobId");
    if (failAtEnd) selects.push_back(kFailingRow);
    return cstest::unionBody(selects, ":jobId = :jobId AND :userId = :userId");
}

cstest::ReportRun runSection(long format) {
    static unsigned long long job = 963500;
    genReportsStorageAssociation report(++job);
    cstest::RunSetup setup;
    setup.format = format;
    setup.reportOptionXml =
        "<mediaAgentList><flags allMark=\"1\"/></mediaAgentList><libraryList/><configSummaryOptions flag24=\"1\"/>";
    cstest::setUp(report, 7731, setup);
    return cstest::generate(report, format == 2 ? ".csv" : ".html");
}

}  // namespace

TEST(ConfigSummaryIndexCaches, HtmlGroupsSpanTheRowsWritten) {
    cstest::installation();
    cstest::BodyOverride cursor("rptGetIdxCacheList", body(fixture()));
    const cstest::ReportRun run = runSection(1);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    const std::string table = htmlcheck::tableHolding(run.output, "Access Paths");
    expectGoldenFile("config_summary", "index_caches.html", table);
    // Title, sub-title, two heading rows, seven access-path rows: every one
    // 14 columns wide.
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_EQ(widths.size(), 1u);
    EXPECT_EQ(widths[0].size(), 4u + 7u);
    for (int width : widths[0]) EXPECT_EQ(width, 14);
    // Cache 1 spans its three rows; cache 4 the one row it sent, not two.
    EXPECT_NE(table.find("ROWSPAN=3"), std::string::npos);
    EXPECT_EQ(table.find("ROWSPAN=2 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#CCFFCC\" ><font size=2>IC-Lost"),
              std::string::npos);
    EXPECT_NE(table.find("IC &lt;Shared&gt;"), std::string::npos);
    // Offline texts: the cache's and the access path's reason; a negative
    // state without one; the catalogue server's mark; "---" for no usage.
    EXPECT_NE(table.find("Offline (Disk full)"), std::string::npos);
    EXPECT_NE(table.find("Offline (Path not reachable)"), std::string::npos);
    EXPECT_NE(table.find(">Offline<"), std::string::npos);
    EXPECT_NE(table.find("ma02<SUP>IC</SUP>"), std::string::npos);
    EXPECT_NE(table.find(">---<"), std::string::npos);
    EXPECT_NE(table.find(">1,000%<"), std::string::npos);
}

TEST(ConfigSummaryIndexCaches, DelimitedTextRepeatsTheCache) {
    cstest::installation();
    cstest::BodyOverride cursor("rptGetIdxCacheList", body(fixture()));
    const cstest::ReportRun run = runSection(2);
    EXPECT_EQ(run.status, 0);
    const std::string text = cstest::textTable(run.output, "Index Caches");
    expectGoldenFile("config_summary", "index_caches.csv", text);
    const delimited::Records records = delimited::parse(text, ',');
    ASSERT_EQ(records.error, "");
    // Title, sub-title, header, seven lines of 14 fields and the line end.
    const std::vector<size_t> counts = delimited::fieldCounts(records);
    ASSERT_EQ(counts.size(), 3u + 7u);
    for (size_t i = 2; i < counts.size(); ++i) EXPECT_EQ(counts[i], 15u) << i;
    EXPECT_EQ(records.records[4][0], "IC <Shared>");
    EXPECT_EQ(records.records[5][0], "IC <Shared>");
    EXPECT_EQ(records.records[9][13], "x,y");
}

TEST(ConfigSummaryIndexCaches, Statuses) {
    cstest::installation();
    const struct {
        const char* name;
        std::string body;
        int status;
        bool heading;
        bool logged;
    } cases[] = {
        {"no rows: no sub-title, no heading", body({}), 2, false, false},
        {"a read failing after rows: logged, table closed, 3", body(fixture(), true), 3, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        cstest::BodyOverride cursor("rptGetIdxCacheList", c.body);
        const cstest::ReportRun run = runSection(1);
        // The media-agent step counts only when its index caches gave 0 too.
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
        // Without a row the section leaves nothing, its title included.
        EXPECT_EQ(run.output.find("Index Caches") != std::string::npos, c.heading);
        EXPECT_EQ(run.output.find("Access Paths") != std::string::npos, c.heading);
        EXPECT_EQ(logs.contains("Error fetching info from RptGetIdxCacheList"), c.logged) << logs.all();
    }
}
