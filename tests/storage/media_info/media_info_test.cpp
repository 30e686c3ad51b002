// The media information report (7766, HTML and text) as jobs of the service
// on copies of the demo database, with the media list stood in by small
// fixtures: spans of a medium, about-to-expire rows, groups, empty slots,
// the summary table, the two templates in one process, and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "MediaInfoRows.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "genRepStatus.h"

using mediarows::body;
using mediarows::medium;
using mediarows::opening;
using mediarows::row;

namespace {

constexpr long long kHtmlTask = 77661;  // HTML, group by library
constexpr long long kCsvTask = 77663;   // comma-separated
// The eleven media-status selection bits.
constexpr unsigned long long kAllStatus = 1644206471ULL;
constexpr unsigned long long kUsage = 0x1000000ULL;
constexpr unsigned long long kEmptySlots = 0x800000000ULL;

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A runner whose task has the given flag word and group-by code.
struct MediaJob {
    explicit MediaJob(const char* tag) : runner(tag), quiet(runner.databasePath()) {}
    ReportJobRunner runner;
    mediarows::MediaTableOnly quiet;
    std::unique_ptr<BodyOverride> list;

    void set(long long task, unsigned long long bits, int groupBy = 17) {
        execSqlite(runner.databasePath(), "UPDATE TM_TaskBitOptions SET bits = " + std::to_string(bits) +
                                              " WHERE taskId = " + std::to_string(task) + ";");
        for (const char* g : {"10", "11", "12", "13", "15", "17"})
            execSqlite(runner.databasePath(), std::string("UPDATE TM_Task SET xmlOptions = replace(xmlOptions, "
                                                          "'groupBy=\"") +
                                                  g + "\"', 'groupBy=\"" + std::to_string(groupBy) +
                                                  "\"') WHERE taskId = " + std::to_string(task) + ";");
    }
    void rows(const std::vector<std::string>& r) {
        list.reset();
        list.reset(new BodyOverride(runner.databasePath(), "RptGetMediaList", body(r)));
    }
    // Runs the task; the one report file's text ("" after a run that ends
    // with 1: no report was made and its file is not left).
    std::string run(long long job, long long task, int status = GEN_REP_SUCCESS) {
        const ReportJobResult r = runner.run(job, 7766, task);
        EXPECT_EQ(r.status, status) << runner.logs().all();
        EXPECT_EQ(r.files.size(), status == GEN_REP_FAILURE ? 0u : 1u) << ::testing::PrintToString(r.files);
        return r.files.empty() ? std::string() : testfiles::readFile(r.files[0]);
    }
};

// The media table of an HTML report: balanced, every row of the header's width.
std::string mediaTable(const std::string& html) {
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    const std::string table = htmlcheck::tableHolding(html, ">Barcode<");
    const std::vector<std::vector<int>> widths = htmlcheck::tableRowWidths(table);
    EXPECT_EQ(widths.size(), 1u);
    for (const auto& t : widths)
        for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i], t[0]) << "row " << i;
    return table;
}

// The media lines of a comma-separated report: from the media header to the
// notes, each non-empty line with the header's fields.
std::string mediaLines(const std::string& text) {
    const size_t header = text.find("Barcode,");
    EXPECT_NE(header, std::string::npos) << text;
    if (header == std::string::npos) return "";
    size_t end = text.find("\n\n", header);
    const std::string lines = text.substr(header, end == std::string::npos ? std::string::npos : end - header + 1);
    const delimited::Records records = delimited::parse(lines);
    EXPECT_EQ(records.error, "");
    const std::vector<size_t> counts = delimited::fieldCounts(records);
    for (size_t n : counts) {
        if (n > 1) {
            EXPECT_EQ(n, counts[0]);
        }
    }
    return lines;
}

}  // namespace

// A three-volume medium: one row per volume, the medium's cells spanning
// them (and the usage rows when usage is shown).  Golden HTML and text.
TEST(MediaInfo, ThreeVolumeMediumSpans) {
    MediaJob job("rpt-media-info-spans");
    job.rows({opening(1, {{"o_isMag", "1"}}), medium(7, "T0007", 3,
                                                     {{"o_location", "'Slot 4'"},
                                                      {"o_policyId", "2"},
                                                      {"o_policy", "'Plan'"},
                                                      {"o_copy", "'Primary'"},
                                                      {"o_physicalBytesGB", "1.5"},
                                                      {"o_mediaType", "'LTO-6'"},
                                                      {"o_description", "'<b>set</b>'"}})});
    const struct {
        unsigned long long bits;
        int span;
        const char* golden;
    } cases[] = {{kAllStatus, 3, "three_volumes.html"}, {kAllStatus | kUsage, 6, "three_volumes_usage.html"}};
    long long id = 766100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        job.set(kHtmlTask, c.bits);
        const std::string table = mediaTable(job.run(++id, kHtmlTask));
        EXPECT_EQ(count(table, "ROWSPAN=" + std::to_string(c.span) + " "),
                  11);  // 13 medium columns, two sharing a cell
        // The description is data: its tags are text.
        EXPECT_NE(table.find("&lt;b&gt;set&lt;/b&gt;"), std::string::npos);
        expectGoldenFile("media_info", c.golden, table);
    }
    job.set(kCsvTask, kAllStatus | kUsage);
    expectGoldenFile("media_info", "three_volumes.csv", mediaLines(job.run(++id, kCsvTask)));
}

// Why a volume is full, with the job that filled it: a row under the volume
// in HTML, a field of its own ("Why the volume is full") in delimited text,
// N/A on the line of a medium that is not full.
TEST(MediaInfo, FullReasonInEveryFormat) {
    MediaJob job("rpt-media-info-full-reason");
    job.rows({opening(2, {{"o_isMag", "2"}}),
              medium(8, "T0008", 1,
                     {{"o_volumeFlags", "2"}, {"o_volumeFullReason", "2"}, {"o_volumeFullJobId", "3000006"}}),
              medium(9, "T0009", 1, {{"o_volumeFlags", "1"}})});
    const std::string reason = "Marked full by a job (job 3000006)";
    job.set(kHtmlTask, kAllStatus);
    EXPECT_NE(mediaTable(job.run(766150, kHtmlTask)).find("<U>Full because</U>:" + reason), std::string::npos);
    job.set(kCsvTask, kAllStatus);
    const delimited::Records records = delimited::parse(mediaLines(job.run(766151, kCsvTask)));
    ASSERT_EQ(records.records.size(), 3u);
    const std::vector<std::string>& header = records.records[0];
    const size_t at = std::find(header.begin(), header.end(), "Why the volume is full") - header.begin();
    ASSERT_LT(at, header.size()) << ::testing::PrintToString(header);
    EXPECT_EQ(records.records[1][at], "(Full because) " + reason);
    EXPECT_EQ(records.records[2][at], "N/A");
}

// A volume without a value (no job wrote it: no job ids) reads N/A in its
// cell on the page, as its field does in delimited text.
TEST(MediaInfo, VolumeWithoutValueReadsAsInText) {
    MediaJob job("rpt-media-info-volume-missing");
    job.rows({opening(2, {{"o_isMag", "2"}}), medium(8, "T0008", 1, {{"o_jobIDs", "NULL"}}),
              medium(9, "T0009", 1, {{"o_jobIDs", "'3000006'"}})});
    constexpr unsigned long long kJobIds = 0x40;
    job.set(kCsvTask, kAllStatus | kJobIds);
    const delimited::Records records = delimited::parse(mediaLines(job.run(766160, kCsvTask)));
    ASSERT_EQ(records.records.size(), 3u);
    const std::vector<std::string>& header = records.records[0];
    const size_t at = std::find(header.begin(), header.end(), "Job IDs") - header.begin();
    ASSERT_LT(at, header.size()) << ::testing::PrintToString(header);
    EXPECT_EQ(records.records[1][at], "N/A");
    EXPECT_EQ(records.records[2][at], "3000006");
    job.set(kHtmlTask, kAllStatus | kJobIds);
    const std::string table = mediaTable(job.run(766161, kHtmlTask));
    const auto tables = htmlcheck::tableCells(table);
    ASSERT_EQ(tables.size(), 1u) << table;
    const std::vector<std::vector<std::string>>& rows = tables[0];
    ASSERT_GE(rows.size(), 3u) << table;
    EXPECT_EQ(rows[rows.size() - 2].back(), "N/A") << table;
    EXPECT_EQ(rows.back().back(), "3000006") << table;
}

// About to expire: an old medium (code 3) shows the threshold text under
// every volume; a volume near a limit (code 2) only under its own row.
TEST(MediaInfo, AboutToExpireRows) {
    MediaJob job("rpt-media-info-expire");
    job.set(kHtmlTask, kAllStatus);
    const mediarows::Values limits = {{"o_reusesThreshold", "100"},   {"o_monthsInUseThreshold", "60"},
                                      {"o_creationTime", "1"},        {"o_softErrorThreshold", "50"},
                                      {"o_hardErrorThreshold", "10"}, {"o_shortLenDurThreshold", "500"}};
    mediarows::Values old = limits, fresh = limits;
    old.emplace_back("o_monthsUsed", "55");  // above 0.9 x 60
    fresh.emplace_back("o_monthsUsed", "2");
    mediarows::Values near = fresh;
    near.emplace_back("o_NumberOfReUses", "95");  // above 0.9 x 100
    // NEAR2: two volumes, the second near its reuse limit.
    const std::string near2 = medium(2, "NEAR2", 2, fresh);
    const std::string near2second = medium(2, "NEAR2", 2, near);
    job.rows({opening(2, {{"o_isMag", "2"}}), medium(1, "OLD1", 2, old), near2.substr(0, near2.find(" UNION ALL ")),
              near2second.substr(near2second.find(" UNION ALL ") + 11)});
    const std::string table = mediaTable(job.run(766201, kHtmlTask));
    // Medium 1: both volumes carry the threshold text, its cells span 4 rows.
    EXPECT_EQ(count(table, "Near a limit:"), 3);
    EXPECT_EQ(count(table, "Backups 0, restores 0"), 1);
    EXPECT_NE(table.find("ROWSPAN=4 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#CCFFCC\"><font size=2>OLD1<"),
              std::string::npos);
    EXPECT_NE(table.find("ROWSPAN=4 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#CCFFCC\"><font size=2>NEAR2<"),
              std::string::npos);
}

// Group steps: a new group's first row drawn with a rule along its top,
// no empty row between groups (policies 5, 5, 7), the location rule (A, B,
// B gives none; A, A, B one), per-library data totals (every volume of a
// medium counted).
TEST(MediaInfo, GroupSteps) {
    auto outside = [](int id, const char* location) {
        return medium(id, "X" + std::to_string(id), 1,
                      {{"o_loc", "3"}, {"o_libId", "0"}, {"o_library", "''"}, {"o_location", location}});
    };
    const struct {
        const char* what;
        int groupBy;
        std::vector<std::string> media;
        int groups;  // rows that open a group
        std::vector<const char*> present;
    } cases[] = {
        {"policies 5, 5, 7",
         15,
         {medium(1, "P1", 1, {{"o_policyId", "5"}}), medium(2, "P2", 1, {{"o_policyId", "5"}}),
          medium(3, "P3", 1, {{"o_policyId", "7"}})},
         1,
         {}},
        {"locations A, B, B", 11, {outside(1, "'A'"), outside(2, "'B'"), outside(3, "'B'")}, 0, {}},
        {"locations A, A, B", 11, {outside(1, "'A'"), outside(2, "'A'"), outside(3, "'B'")}, 1, {}},
        {"library totals",
         10,
         {medium(1, "L1", 1, {{"o_physicalBytesGB", "1.25"}}), medium(2, "L2", 1, {{"o_physicalBytesGB", "2"}}),
          medium(3, "D3", 1,
                 {{"o_libId", "2"}, {"o_library", "'DiskLib01'"}, {"o_isMag", "1"}, {"o_magBytesGB", "40"}})},
         1,
         {">Data in this library: 3.25 GB<", ">Data in this library: 40.00 GB<"}},
        // Each volume row carries its own data: a medium of three volumes of
        // 2 GB adds 6 GB.
        {"library total of a three-volume medium",
         10,
         {medium(1, "V3", 3, {{"o_physicalBytesGB", "2"}}), medium(2, "L2", 1, {{"o_physicalBytesGB", "1.25"}})},
         0,
         {">Data in this library: 7.25 GB<"}},
    };
    MediaJob job("rpt-media-info-groups");
    long long id = 766300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        job.set(kHtmlTask, kAllStatus, c.groupBy);
        std::vector<std::string> rows = {opening(3, {{"o_isMag", "3"}})};
        rows.insert(rows.end(), c.media.begin(), c.media.end());
        job.rows(rows);
        const std::string table = mediaTable(job.run(++id, kHtmlTask));
        EXPECT_EQ(htmlcheck::emptyRowCount(table), 0u);
        EXPECT_EQ(htmlcheck::groupRowCount(table), static_cast<size_t>(c.groups));
        for (const char* p : c.present) EXPECT_NE(table.find(p), std::string::npos) << p;
    }
}

// Empty slots: a library of 10 slots with media in slots 3 and 7 gives rows
// for 1, 2, 4, 5, 6 before and 8, 9, 10 after them, in HTML and in text.
TEST(MediaInfo, EmptySlots) {
    MediaJob job("rpt-media-info-slots");
    job.rows({opening(2, {{"o_isMag", "2"}}), medium(3, "S3", 1, {{"o_location", "'Slot 3'"}, {"o_totalSlots", "10"}}),
              medium(7, "S7", 1, {{"o_location", "'Slot 7'"}, {"o_totalSlots", "10"}})});
    long long id = 766400;
    for (long long task : {kHtmlTask, kCsvTask}) {
        SCOPED_TRACE(task);
        job.set(task, kAllStatus | kEmptySlots);
        const std::string report = job.run(++id, task);
        const std::string table = task == kHtmlTask ? mediaTable(report) : mediaLines(report);
        std::vector<std::string> order;
        for (const char* s : {"Slot 1 (empty)", "Slot 2 (empty)", "S3", "Slot 4 (empty)", "Slot 5 (empty)",
                              "Slot 6 (empty)", "S7", "Slot 8 (empty)", "Slot 9 (empty)", "Slot 10 (empty)"})
            order.push_back(s);
        size_t at = 0;
        for (const std::string& s : order) {
            at = table.find(s, at);
            ASSERT_NE(at, std::string::npos) << s;
        }
        EXPECT_EQ(table.find("Slot 3 (empty)"), std::string::npos);
        EXPECT_EQ(table.find("Slot 11 (empty)"), std::string::npos);
    }
}

// The summary table: with every selection bit the total is o_loc and the
// other media what the categories leave; an opening row counting nothing
// gives no data.
TEST(MediaInfo, SummaryRows) {
    MediaJob job("rpt-media-info-summary");
    job.set(kCsvTask, kAllStatus);
    job.rows({opening(50, {{"o_isMag", "10"},
                           {"o_mediaGroupId", "9"},
                           {"o_groupType", "8"},
                           {"o_mediaStatus", "8"},
                           {"o_statusReason", "6"},
                           {"o_lastExportTime", "5"},
                           {"o_magLastBkpT", "1"},
                           {"o_spareGroupId", "1"},
                           {"o_magBytesGB", "12.5"}}),
              medium(1, "M1", 1)});
    const std::string text = job.run(766501, kCsvTask);
    EXPECT_NE(
        text.find("Total,Active/In use,Full/Unavailable,Appendable,Spare/Scratch,Bad,Deprecated,Retired,"
                  "Read only,Write protected,Aged,Unknown,Other,Data (GB),\n50,10,9,8,7,6,5,1,0,0,0,1,3,12.50,\n"),
        std::string::npos)
        << text;

    job.set(kHtmlTask, kAllStatus);
    job.rows({opening(0), medium(1, "M1", 1)});
    const std::string html = job.run(766502, kHtmlTask);
    EXPECT_NE(html.find("The report holds no data for the selected criteria."), std::string::npos);
    EXPECT_EQ(html.find(">Summary<"), std::string::npos);
    EXPECT_EQ(html.find("Notes:"), std::string::npos);
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
}

// The summary's group column is captioned by the grouping it holds, and the
// criteria name the grouping in the same words; every summary row has the
// header's width.
TEST(MediaInfo, SummaryGroupColumnAndCriteria) {
    const struct {
        int groupBy;
        const char* caption;
        const char* group;
    } cases[] = {
        {10, "Library", "TapeLib01"},
        {15, "Storage policy", "Plan"},
        {11, "Location", "TapeLib01 (in the library)"},
        {12, "Container", "Box 4"},
    };
    MediaJob job("rpt-media-info-summary-groups");
    long long id = 766510;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        job.set(kHtmlTask, kAllStatus, c.groupBy);
        job.rows({opening(1, {{"o_isMag", "1"}}),
                  row({{"o_type", "1"},
                       {"o_loc", "1"},
                       {"o_isMag", "1"},
                       {"o_libId", "1"},
                       {"o_library", "'TapeLib01'"},
                       {"o_policyId", "2"},
                       {"o_policy", "'Plan'"},
                       {"o_containerId", "4"},
                       {"o_containerName", "'Box 4'"}}),
                  medium(1, "M1", 1)});
        const std::string html = job.run(++id, kHtmlTask);
        EXPECT_NE(html.find(std::string("Group by: ") + c.caption), std::string::npos) << html;
        const std::string summary = htmlcheck::tableHolding(html, ">Summary<");
        EXPECT_NE(summary.find(std::string(">") + c.caption + "<"), std::string::npos) << summary;
        EXPECT_NE(summary.find(">All<"), std::string::npos);
        EXPECT_NE(summary.find(std::string(">") + c.group + "<"), std::string::npos) << summary;
        for (const auto& t : htmlcheck::tableRowWidths(summary))
            for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i], 15) << "row " << i;
    }
}

// The two templates alternating in one process keep their captions.
TEST(MediaInfo, TemplatesAlternateWithStableCaptions) {
    MediaJob job("rpt-media-info-templates");
    job.set(kHtmlTask, kAllStatus);
    job.rows({opening(1, {{"o_isMag", "1"}}), medium(1, "M1", 1)});
    auto setTemplate = [&](int type) {
        execSqlite(job.runner.databasePath(),
                   "UPDATE TM_Task SET xmlOptions = replace(replace(xmlOptions, ' reportTemplateType=\"1\"', ''), "
                   "'<commonOpt reportType=\"7766\"', '<commonOpt reportType=\"7766\"" +
                       std::string(type == 1 ? " reportTemplateType=\"1\"" : "") + "') WHERE taskId = 77661;");
    };
    std::string headers[3];
    long long id = 766600;
    for (int run = 0; run < 3; ++run) {
        setTemplate(run == 1 ? 0 : 1);
        const std::string table = mediaTable(job.run(++id, kHtmlTask));
        headers[run] = table.substr(0, table.find("M1"));
    }
    EXPECT_EQ(headers[0], headers[2]);
    EXPECT_NE(headers[0].find(">Library<BR>[Written by]<"), std::string::npos) << headers[0];
    EXPECT_NE(headers[1].find(">Library<BR>[Media agents]<"), std::string::npos) << headers[1];
    EXPECT_EQ(headers[0].find("Media type"), std::string::npos);
    EXPECT_NE(headers[1].find("Media type"), std::string::npos);
}

// Failures: interleaved media rows end the section with 1 and a line that
// names both bar codes; a read error ends it with 3 and the table closed;
// the offsite-storage export writes one record per removable medium.
TEST(MediaInfo, FailuresAndExport) {
    {
        MediaJob job("rpt-media-info-interleaved");
        job.set(kHtmlTask, kAllStatus);
        const std::string two = medium(1, "FIRST", 2);
        job.rows({opening(2, {{"o_isMag", "2"}}), two.substr(0, two.find(" UNION ALL ")), medium(2, "SECOND", 1)});
        const std::string html = job.run(766701, kHtmlTask, GEN_REP_FAILURE);
        EXPECT_EQ(htmlcheck::balanceProblem(html), "");
        EXPECT_NE(
            job.runner.logs().all().find("current media [1/FIRST] doesn't equal to the last one [2/SECOND], exit.."),
            std::string::npos);
    }
    {
        MediaJob job("rpt-media-info-read-error");
        job.set(kHtmlTask, kAllStatus);
        job.rows({opening(2, {{"o_isMag", "2"}}), medium(1, "R1", 1),
                  medium(2, "R2", 1, {{"o_volNum", "abs(-9223372036854775807 - 1)"}})});
        const std::string html = job.run(766702, kHtmlTask, GEN_REP_DB_ERROR);
        EXPECT_EQ(htmlcheck::balanceProblem(html), "");
        EXPECT_NE(html.find(">R1<"), std::string::npos);
        EXPECT_NE(html.find("Notes:"), std::string::npos);
        // The bracket note says what brackets in the status column mark.
        EXPECT_NE(html.find("Statuses shown in [ ] are of appendable media not written within their use-within days."),
                  std::string::npos);
    }
    {
        MediaJob job("rpt-media-info-export");
        job.set(77665, kAllStatus);
        job.rows({opening(3, {{"o_isMag", "3"}}), medium(1, "ONE", 1, {{"o_location", "'Vault A'"}}),
                  medium(2, "TWO", 2,
                         {{"o_location", "'Vault B'"},
                          {"o_containerId", "4"},
                          {"o_containerName", "'Box 4'"},
                          {"o_retentionExpireTime", "-1"}}),
                  medium(3, "DISK", 1, {{"o_isMag", "1"}})});
        const std::string text = job.run(766703, 77665);
        EXPECT_EQ(text,
                  " ACME01 CT ONE       Now                  Vault A                                     \n"
                  " ACME01 OP TWO       Never                Vault B (Box 4)                             \n");
    }
}

// The offsite-storage export keeps a medium until the time the media table
// shows: a pin later than the retention, or a pin for ever, counts.
TEST(MediaInfo, ExportRetentionAsTheTableShowsIt) {
    MediaJob job("rpt-media-info-export-pin");
    job.set(77665, kAllStatus);
    job.set(kHtmlTask, kAllStatus);
    job.rows({opening(3, {{"o_isMag", "3"}}),
              medium(1, "PLAIN", 1, {{"o_retentionExpireTime", "1800000000"}, {"o_location", "'Vault A'"}}),
              medium(2, "PINNED", 1,
                     {{"o_retentionExpireTime", "1800000000"}, {"o_pinExpireTime", "1900000000"}, {"o_location", "'Vault A'"}}),
              medium(3, "FOREVER", 1,
                     {{"o_retentionExpireTime", "1800000000"}, {"o_pinExpireTime", "-1"}, {"o_location", "'Vault A'"}})});
    const std::string text = job.run(766704, 77665);
    EXPECT_NE(text.find(" PLAIN     01/15/2027 08:00:00 "), std::string::npos) << text;
    EXPECT_NE(text.find(" PINNED    03/17/2030 17:46:40 "), std::string::npos) << text;
    EXPECT_NE(text.find(" FOREVER   Never "), std::string::npos) << text;
    const std::string table = mediaTable(job.run(766705, kHtmlTask));
    EXPECT_NE(table.find(">03/17/2030 17:46:40"), std::string::npos) << table;
    EXPECT_NE(table.find(">Infinite<"), std::string::npos) << table;
}
