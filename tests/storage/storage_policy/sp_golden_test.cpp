// Golden fragments of the storage policy report, in HTML and delimited
// text, from small fixtures stood in for the procedures: the policy row with
// its copy chains and subclients, content-indexing descriptions, the copy
// table, deduplication, stores, associations and uncopied media.  Every
// HTML table row has its header's width; every text line of a table has its
// header's fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "SpTestSupport.h"

using namespace sptest;

namespace {

// One policy with a control host (policy 9 of the demo, so that the
// later sections read its rows).
const char* const kOnePolicy =
    "SELECT 9, 'Server Plan', '', 'Primary', 0, '', 1, 5, 50, 1, 0, 1, 0, 'Backup <Admins>', 1, "
    "'dfm01 & co', 0 WHERE :jobId = :jobId;";

// Chains of two and three copies.
const char* const kChains =
    "SELECT 1, 'Primary', 2, 1, 'Offsite <Tape>', 0, 0, '', 2 WHERE :policyId = :policyId "
    "UNION ALL SELECT 1, 'Primary', 2, 1, 'Offsite <Tape>', 4, 0, 'Cloud Silo', 3;";

const char* const kApps =
    "SELECT 3, 'fileserver01', 33, 'Windows File System', 1, 'default', 2, 'Daily Set', 3, 'Projects & more' "
    "WHERE :policyId = :policyId;";

// Content indexing: weekly on day 3 (Wednesday), and a rule of type 5
// (the caption alone).
const char* const kContentIndexing =
    "SELECT 9, 'Server Plan', 'search01', 'Primary', 1, 2, 0, 0, -1, 2, 3, 1, 51200, '*.doc', '*.tmp' "
    "WHERE :policyList = :policyList "
    "UNION ALL SELECT 9, 'Server Plan', 'search01', 'Primary', 0, 5, 0, 3, 30, 0, 0, 0, 1024, '', '';";

// Deduplication: sealing at 2,048 GB or 30 days (primary copy, source-side
// and transactional); 1,023 GB alone (cut to 0); silo storage.
const char* const kDedup =
    "SELECT 9, 'Server Plan', 0, 128, 901, 'Primary', 1, 0, 10223618, 'GDSP', '', 0, '', '', 2, 0, 2048, 3, 30 "
    "WHERE :policyList = :policyList "
    "UNION ALL SELECT 9, 'Server Plan', 0, 64, 902, 'Copy 2', 0, 0, 0, '', '', 0, '', '', 0, 0, 1023, 0, 0 "
    "UNION ALL SELECT 9, 'Server Plan', 0, 128, 903, 'Copy 3', 0, 0, 19136512, '', 'Silo 3', 2, 'ma02', "
    "'/restore', 0, 30, 0, 4, 6;";

// Stores: one of three partitions (application 100 GB, store 40 GB: 60.00%,
// the last partition without a database backup), one sealed for reason 9
// with a store size of 0, retained without end.
const char* const kStores =
    "SELECT 9, 'Server Plan', 901, 'Primary', 0, 0, 11, 'Store A', 3, 'ma01', '/p1', 0, 0, 5, 0, 0, 0, 0, "
    "107374182400, 42949672960, 0, 0, 0, 0, 0, 7, 1073741824, 0 WHERE :policyList = :policyList "
    "UNION ALL SELECT 9, 'Server Plan', 901, 'Primary', 0, 0, 11, 'Store A', 3, 'ma02', '/p2', 0, 0, 5, 0, 0, 0, "
    "0, 107374182400, 42949672960, 0, 0, 0, 0, 0, 7, 1073741824, 0 "
    "UNION ALL SELECT 9, 'Server Plan', 901, 'Primary', 0, 0, 11, 'Store A', 3, 'ma01', '/p3', 0, 0, 0, 0, 0, 0, "
    "0, 107374182400, 42949672960, 0, 0, 0, 0, 0, 7, 1073741824, 0 "
    "UNION ALL SELECT 9, 'Server Plan', 902, 'Copy 2', 0, 0, 12, 'Store B', 1, 'ma02', '/q1', 0, 0, 0, 0, 0, "
    "1700000000, 9, 1048576, 0, 0, 0, 0, 0, -1, 0, 0, 0;";

// A copy row of RptGetArchGroupCopyList.
struct CopyRow {
    int copyId = 901;
    std::string name = "Primary";
    int isDefault = 1;
    std::string source = "";
    int external = 0;
    int type = 1;
    int copyFlags = 0;
    int dedupeFlags = 0;
    int multiplex = 0;
    int streams = 0;
    int validPeriod = 0;
    std::string calendar = "";
    int hasSchedule = 0;
    int paths = 1;
    int pathFlags = 1;
    std::string mediaAgent = "ma01";
    std::string library = "DiskLib01";
    int validType = 0;
    std::string sql() const {
        auto q = [](const std::string& t) { return "'" + t + "'"; };
        return "SELECT 9, 'Server Plan', 901, 0, " + std::to_string(copyId) + ", " + q(name) + ", " +
               std::to_string(isDefault) + ", 0, " + q(source) + ", " + std::to_string(external) + ", " +
               std::to_string(type) + ", " + std::to_string(copyFlags) + ", " + std::to_string(dedupeFlags) +
               ", 0, 1, 0, 0, " + std::to_string(multiplex) + ", " + std::to_string(streams) + ", 0, 0, " +
               std::to_string(validPeriod) + ", " + q(calendar) + ", " + std::to_string(hasSchedule) +
               ", 30, 0, 80, " + std::to_string(paths) + ", " + std::to_string(pathFlags) + ", 0, 1, " +
               q(mediaAgent) + ", " + q(library) + ", 'Scratch', 'Master', 'Drives', '', " +
               std::to_string(validType) + ", 0";
    }
};

std::string copyBody(const std::vector<CopyRow>& rows) {
    std::string body;
    for (const CopyRow& r : rows) body += (body.empty() ? "" : " UNION ALL ") + r.sql();
    return body + " LIMIT -1 OFFSET (length(:policyList) - length(:policyList));";
}

// Primary: two data paths (ma01 the default), valid 7 weeks, a calendar,
// deduplicated; "Vault <copy>": a selective copy without rule and without
// data path, with a schedule, valid 7 (unit 9: the number alone); copy 8 of
// the demo: another domain's.
std::vector<CopyRow> copyFixture() {
    CopyRow primary;
    primary.validPeriod = 7;
    primary.validType = 2;
    primary.calendar = "Fiscal";
    primary.dedupeFlags = 0x40000;
    CopyRow second = primary;
    second.mediaAgent = "ma02";
    second.pathFlags = 0;
    CopyRow vault;
    vault.copyId = 902;
    vault.name = "Vault <copy>";
    vault.isDefault = 0;
    vault.source = "Primary";
    vault.type = 2;
    vault.copyFlags = 0x4 | 0x800 | 0x2000000;
    vault.multiplex = 4;
    vault.streams = 2;
    vault.validPeriod = 7;
    vault.validType = 9;
    vault.hasSchedule = 1;
    vault.paths = 0;
    vault.pathFlags = 0;
    vault.mediaAgent = "";
    vault.library = "";
    CopyRow remote;
    remote.copyId = 8;
    remote.name = "Remote";
    remote.isDefault = 0;
    remote.external = 1;
    remote.source = "Primary";
    remote.validPeriod = 3;
    remote.validType = 1;
    return {primary, second, vault, remote};
}

// Every row of every table as wide as its header (the widest row).
void expectEvenTables(const std::string& html) {
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    for (const std::vector<int>& widths : htmlcheck::tableRowWidths(html)) {
        if (widths.empty()) continue;
        int widest = 0;
        for (int w : widths) widest = std::max(widest, w);
        for (int w : widths) EXPECT_EQ(w, widest);
    }
}

// Every line after the header line has the header's fields, but for the
// full-width texts that are lines of their own (one field, starting with
// their caption in brackets).
void expectEvenLines(const std::string& text) {
    const delimited::Records records = delimited::parse(text, ',');
    ASSERT_EQ(records.error, "");
    const std::vector<size_t> counts = delimited::fieldCounts(records);
    ASSERT_GE(counts.size(), 2u);
    // The header is the first line of more than one field.
    size_t header = 0;
    while (header < counts.size() && counts[header] <= 2) ++header;
    ASSERT_LT(header, counts.size()) << text;
    for (size_t i = header; i < counts.size(); ++i) {
        if (counts[i] == 1 && records.records[i][0].empty()) continue;  // the blank line after a table
        if (counts[i] <= 2 && !records.records[i].empty() && !records.records[i][0].empty() &&
            records.records[i][0][0] == '(') continue;
        EXPECT_EQ(counts[i], counts[header]) << "line " << i << "\n" << text;
    }
}

ReportRun fixtureRun(long format, bool media = false) {
    sptest::BodyOverride policies("RptGetArchGroupList", kOnePolicy);
    sptest::BodyOverride chains("RptGetRelationListByArchGroupId", kChains);
    sptest::BodyOverride apps("RptGetAppListByArchGroupId", kApps);
    sptest::BodyOverride copies("RptGetArchGroupCopyList", copyBody(copyFixture()));
    sptest::BodyOverride ci("RptGetContentIndexingProp", kContentIndexing);
    sptest::BodyOverride dedup("RptGetDedupeProps", kDedup);
    sptest::BodyOverride stores("RptGetSIStore", kStores);
    RunSetup setup;
    setup.format = format;
    setup.appList = true;
    setup.media = media;
    return runReport(setup);
}

}  // namespace

TEST(StoragePolicyGolden, HtmlSections) {
    const ReportRun run = fixtureRun(1, true);
    ASSERT_EQ(run.status, 0);
    expectEvenTables(run.output);
    const struct {
        const char* title;
        const char* golden;
    } tables[] = {
        {"Incremental Storage Policy Enabled", "policy_chains_apps.html"},
        {"Content Indexing Server", "content_indexing.html"},
        {"Combine to Streams", "copies.html"},
        {"Global Deduplication Policy", "dedup.html"},
        {"Partition Path", "stores.html"},
        {"Agent type", "associations.html"},
        // A total row per policy with media waiting.
        {"Jobs Not Yet Copied", "uncopied_media.html"},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.golden);
        const std::string markup = table(run.output, t.title);
        ASSERT_FALSE(markup.empty());
        expectGoldenFile("storage_policy", t.golden, markup);
    }
}

TEST(StoragePolicyGolden, TextSectionFiles) {
    const ReportRun run = fixtureRun(2, true);
    ASSERT_EQ(run.status, 0);
    const struct {
        const char* suffix;
        const char* golden;
    } files[] = {
        {"StoragePolicyProperties", "policy_chains_apps.csv"}, {"CIProperties", "content_indexing.csv"},
        {"CopyProperties", "copies.csv"},                      {"DedupProperties", "dedup.csv"},
        {"DedupStoreInfo", "stores.csv"},                      {"CopyAssociation", "associations.csv"},
        {"AuxCopySourceMedia", "uncopied_media.csv"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.golden);
        ASSERT_EQ(run.sections.count(f.suffix), 1u);
        const std::string& text = run.sections.at(f.suffix);
        expectEvenLines(text);
        expectGoldenFile("storage_policy", f.golden, text);
    }
}

// The words of the cells the Parts fix, read from the HTML tables.
TEST(StoragePolicyGolden, CellTexts) {
    const ReportRun run = fixtureRun(1, false);
    ASSERT_EQ(run.status, 0);
    const std::string policy = tableText(table(run.output, "Incremental Storage Policy Enabled"));
    const std::string copies = tableText(table(run.output, "Combine to Streams"));
    const std::string copiesHtml = table(run.output, "Combine to Streams");
    const std::string ci = tableText(table(run.output, "Content Indexing Server"));
    const std::string dedup = tableText(table(run.output, "Global Deduplication Policy"));
    const std::string stores = tableText(table(run.output, "Partition Path"));
    const std::string storesHtml = table(run.output, "Partition Path");
    const std::string assoc = tableText(table(run.output, "Agent type"));
    const struct {
        const std::string* in;
        const char* words;
    } cases[] = {
        // Names are data, the report's brackets and labels its own.
        {&policy, "Backup <Admins>"},
        {&policy, "Control host: dfm01 & co"},
        {&policy, "Chain: Primary[Primary] --> Offsite <Tape>[Mirror]"},
        {&policy, "Chain: Primary[Primary] --> Offsite <Tape>[Mirror] --> Cloud Silo[Vault]"},
        {&policy, "/N/A/Daily Set/Projects & more"},
        {&copies, "7 weeks"},
        {&copies, "Retention: (Calendar: Fiscal)"},
        {&copies, "Selective Copy Rule: N/A"},
        {&copies, "Media Refresh: Refresh media after 30 days when less than 80% of the data is valid"},
        {&copies, "Vault <copy> | Selective | Primary | On | N/A | N/A | N/A | N/A\n"},
        {&ci, "Content Indexing Rule: Index every 2 weeks on Wednesday"},
        {&ci, "Content Indexing Rule:\n"},
        {&ci, "Infinite"},
        {&dedup, "Seal at 2,048 GB or every 30 days"},
        {&dedup, "Seal at 1,023 GB"},
        {&dedup, "Seal every 6 months"},
        {&dedup, "Source-side deduplication on the primary copy : Transactional deduplication on the primary copy"},
        {&dedup, "Silo 3 | 2 | On | ma02 | /restore"},
        {&stores, "60.00%"},
        {&stores, "Sealed when the store was moved"},
        {&stores, "Infinite"},
        {&assoc, "Server Plan | Offsite Tape | All\n"},
        {&copies, "Server PlanExternal | Remote | Synchronous | N/A | N/A | N/A | N/A | N/A | N/A | N/A | N/A | N/A"},
    };
    for (const auto& c : cases) EXPECT_NE(c.in->find(c.words), std::string::npos) << c.words << "\n" << *c.in;
    // Media option off: twelve header cells; the copy without data path
    // ends its row with one cell across four columns.
    EXPECT_EQ(htmlcheck::tableRowWidths(copiesHtml).at(0).at(1), 12);
    EXPECT_NE(copiesHtml.find("COLSPAN=4"), std::string::npos);
    // The default data path is bold, the other is not.
    EXPECT_NE(copiesHtml.find("<B><U>Data Path</U>:<UL><LI>Media Agent: ma01"), std::string::npos);
    EXPECT_NE(copiesHtml.find("<U>Data Path</U>:<UL><LI>Media Agent: ma02"), std::string::npos);
    EXPECT_EQ(copiesHtml.find("<B><U>Data Path</U>:<UL><LI>Media Agent: ma02"), std::string::npos);
    // The store cells span the three partitions written; the partition
    // without a database backup has one cell across job id and time.
    EXPECT_NE(storesHtml.find("ROWSPAN=3"), std::string::npos);
    EXPECT_NE(storesHtml.find("COLSPAN=2"), std::string::npos);
    // A store size of 0: no saving.
    EXPECT_NE(stores.find("Store B | ma02 | /q1"), std::string::npos);
}

// A subclient list whose read fails after its first row is left out whole:
// the row (HTML) or line (delimited text) under the policy keeps its copy
// chains, with neither the list's label nor the subclient read before the
// failure; a policy without a control host then has no such row or line.
// The report ends with status 3.
TEST(StoragePolicyGolden, SubclientListFailingMidReadIsLeftOutWhole) {
    // The second row's agent type overflows when it is read.
    const std::string failingApps = std::string(kApps, std::strlen(kApps) - 1) +
                                    " UNION ALL SELECT 4, 'fileserver02', abs(-9223372036854775807 - 1 + 0 * "
                                    "length(name)), 'x', 1, 'x', 2, 'x', 3, 'x' FROM sqlite_master;";
    std::string noHost = kOnePolicy;
    noHost.replace(noHost.find("1, 'dfm01 & co'"), std::strlen("1, 'dfm01 & co'"), "0, ''");
    const struct {
        long format;
        bool host;
    } cases[] = {{1, true}, {1, false}, {2, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format == 1 ? "HTML" : "text") + (c.host ? ", control host" : ", no host"));
        sptest::BodyOverride policies("RptGetArchGroupList", c.host ? kOnePolicy : noHost);
        sptest::BodyOverride chains("RptGetRelationListByArchGroupId", kChains);
        sptest::BodyOverride apps("RptGetAppListByArchGroupId", failingApps);
        RunSetup setup;
        setup.format = c.format;
        setup.appList = true;
        const ReportRun run = runReport(setup);
        EXPECT_EQ(run.status, 3);
        const std::string out =
            c.format == 1 ? table(run.output, "Incremental Storage Policy Enabled")
                          : (run.sections.count("StoragePolicyProperties") ? run.sections.at("StoragePolicyProperties")
                                                                           : std::string());
        ASSERT_NE(out.find("Server Plan"), std::string::npos) << run.output;
        EXPECT_EQ(out.find("Subclients Using the Policy"), std::string::npos) << out;
        EXPECT_EQ(out.find("fileserver01"), std::string::npos) << out;
        if (c.format == 1) {
            EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
            const size_t row = out.find("<td COLSPAN=13 ALIGN=\"LEFT\"");
            EXPECT_EQ(row != std::string::npos, c.host) << out;
            if (c.host)
                EXPECT_NE(out.find("Cloud Silo<strong>[Vault]</strong></UL></font></TD></tr></table>"),
                          std::string::npos)
                    << out;
        } else {
            EXPECT_EQ(out.find("(Copy Chains)") != std::string::npos, c.host) << out;
            if (c.host)
                EXPECT_NE(out.find("--> Cloud Silo[Vault],\n"), std::string::npos) << out;
        }
    }
}
