// The media movement report (7767) as jobs of the service on copies of the
// demo database: the header by detail level, the table (spans, colours,
// sides, separators, copy-retention rows) in HTML and delimited text, the
// offsite-storage export, the XML road through the style sheet, and the
// failures.  Small fixtures stand in for the procedures where they show a
// case the demo rows do not.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "Db/Proc/RptGetTmMedia.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "genRepStatus.h"

namespace {

constexpr long long kHtmlTask = 77671;  // HTML, level 0, by source, copy retention
constexpr long long kCsvTask = 77672;   // comma-separated, level 2, one tracking policy
constexpr long long kXslTask = 77673;   // format 10 through the store's sheet
constexpr long long kExportTask = 77675;
constexpr unsigned long long kRetention = 0x80000000ULL;

using Values = std::map<std::string, std::string>;

// One row of RptGetTmMedia as a SELECT: numbers 0 and texts '' unless given.
std::string row(const Values& given) {
    std::string sql = "SELECT ";
    const DBColumnDesc* columns = RptGetTmMedia_t::columns();
    for (int i = 0; i < RptGetTmMedia_t::kColumns; ++i) {
        const auto it = given.find(columns[i].name);
        const bool text = columns[i].letter == 's' || columns[i].letter == 'u';
        sql += (i ? ", " : "") + (it != given.end() ? it->second : (text ? std::string("''") : std::string("0")));
    }
    return sql;
}

// The volume rows of one medium: `volumes` rows of volume count `count`.
std::vector<std::string> medium(int id, int volumes, int count, Values values = {}) {
    values["o_mediaId"] = std::to_string(id);
    values["o_volNum"] = std::to_string(count);
    if (!values.count("o_barCode")) values["o_barCode"] = "'T" + std::to_string(id) + "'";
    std::vector<std::string> out;
    for (int v = 0; v < volumes; ++v) out.push_back(row(values));
    return out;
}

std::string body(const std::vector<std::vector<std::string>>& media) {
    std::string out;
    for (const auto& m : media)
        for (const std::string& r : m) out += (out.empty() ? "" : " UNION ALL ") + r;
    return out.empty() ? row({}) + " WHERE 0;" : out + ";";
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

struct MovementJob {
    explicit MovementJob(const char* tag) : runner(tag) {}
    ReportJobRunner runner;
    std::unique_ptr<BodyOverride> rows;

    void sql(const std::string& statement) { execSqlite(runner.databasePath(), statement); }
    void bits(long long task, unsigned long long value) {
        sql("UPDATE TM_TaskBitOptions SET bits = " + std::to_string(value) + " WHERE taskId = " +
            std::to_string(task) + ";");
    }
    void replace(long long task, const std::string& from, const std::string& to) {
        sql("UPDATE TM_Task SET xmlOptions = replace(xmlOptions, " + sqlText(from) + ", " + sqlText(to) +
            ") WHERE taskId = " + std::to_string(task) + ";");
    }
    void media(const std::vector<std::vector<std::string>>& m) {
        rows.reset();
        rows.reset(new BodyOverride(runner.databasePath(), "RptGetTmMedia", body(m)));
    }
    ReportJobResult result(long long job, long long task) { return runner.run(job, 7767, task); }
    // Runs the task; the one report file's text ("" after a run that ends
    // with 1: no report was made and its file is not left).
    std::string run(long long job, long long task, int status = GEN_REP_SUCCESS) {
        const ReportJobResult r = result(job, task);
        EXPECT_EQ(r.status, status) << runner.logs().all();
        EXPECT_EQ(r.files.size(), status == GEN_REP_FAILURE ? 0u : 1u) << ::testing::PrintToString(r.files);
        return r.files.empty() ? std::string() : testfiles::readFile(r.files[0]);
    }
};

// The media table of an HTML report: balanced, every row as wide as the
// header; its width.
int tableWidth(const std::string& html, std::string* table = nullptr) {
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    const std::string t = htmlcheck::tableHolding(html, ">Barcode<");
    if (table) *table = t;
    const std::vector<std::vector<int>> widths = htmlcheck::tableRowWidths(t);
    EXPECT_EQ(widths.size(), 1u) << html;
    if (widths.size() != 1 || widths[0].empty()) return -1;
    for (size_t i = 0; i < widths[0].size(); ++i) EXPECT_EQ(widths[0][i], widths[0][0]) << "row " << i;
    return widths[0][0];
}

// The media lines of a delimited report: from the header line to the first
// empty line, each with the header's fields.
delimited::Records mediaLines(const std::string& text, std::string* lines = nullptr) {
    const size_t header = text.find("Barcode,");
    EXPECT_NE(header, std::string::npos) << text;
    const size_t end = header == std::string::npos ? header : text.find("\n\n", header);
    const std::string part =
        header == std::string::npos ? "" : text.substr(header, end == std::string::npos ? end : end - header + 1);
    if (lines) *lines = part;
    const delimited::Records records = delimited::parse(part);
    EXPECT_EQ(records.error, "");
    for (size_t n : delimited::fieldCounts(records)) EXPECT_EQ(n, delimited::fieldCounts(records)[0]) << part;
    return records;
}

// The values of one column of delimited records, joined by blanks.
std::string column(const delimited::Records& records, const std::string& caption) {
    if (records.records.empty()) return "";
    size_t at = 0;
    while (at < records.records[0].size() && records.records[0][at] != caption) ++at;
    EXPECT_LT(at, records.records[0].size()) << caption;
    std::string out;
    for (size_t i = 1; i < records.records.size(); ++i)
        if (at < records.records[i].size()) out += (out.empty() ? "" : " ") + records.records[i][at];
    return out;
}

}  // namespace

// The detail levels of the movement option and the policy column: the HTML
// header is as wide as a medium's first row (and every row of the table);
// delimited text has the current location and the container apart.
TEST(MediaMovement, HeaderByDetailLevel) {
    MovementJob job("rpt-media-move-levels");
    job.replace(kCsvTask, "<trackingPolicyList trackingPolicyId=\"1\"/>", "");
    job.replace(kCsvTask, "trackingMode=\"4\"", "trackingMode=\"0\"");
    const struct {
        const char* mode;
        bool policy;
        int html, text;
        const char* extra;  // a caption the level adds, "" none
    } cases[] = {{"0", false, 12, 13, ""},           {"0", true, 13, 14, "Tracking Policy"},
                 {"2", false, 12, 13, ""},           {"1", false, 16, 17, "Moved by"},
                 {"1", true, 17, 18, "Start Time"},  {"4", false, 18, 19, "Job Status"},
                 {"4", true, 19, 20, "End Time"}};
    long long id = 776710;
    std::string mode = "0";
    bool policy = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.mode + (c.policy ? " with a policy" : ""));
        for (long long task : {kHtmlTask, kCsvTask}) {
            job.replace(task, "trackingMode=\"" + mode + "\"", std::string("trackingMode=\"") + c.mode + "\"");
            if (c.policy != policy)
                job.replace(task, c.policy ? "<mediaMovementOptions" : "<trackingPolicyList trackingPolicyId=\"1\"/>",
                            c.policy ? "<trackingPolicyList trackingPolicyId=\"1\"/><mediaMovementOptions" : "");
        }
        mode = c.mode;
        policy = c.policy;
        std::string table;
        EXPECT_EQ(tableWidth(job.run(++id, kHtmlTask), &table), c.html);
        const delimited::Records records = mediaLines(job.run(++id, kCsvTask));
        ASSERT_FALSE(records.records.empty());
        int fields = 0;
        for (const std::string& f : records.records[0]) fields += f.empty() ? 0 : 1;
        EXPECT_EQ(fields, c.text);
        if (*c.extra) {
            EXPECT_NE(table.find(std::string(">") + c.extra + "<"), std::string::npos);
        }
        // Current location and container: one HTML header cell, two fields.
        EXPECT_NE(table.find("Current Location<BR>(Container)"), std::string::npos) << table;
        // A selected tracking policy lists its own media only.
        EXPECT_EQ(column(records, "Container"),
                  c.policy ? "N/A N/A N/A Box 17" : "N/A N/A N/A Box 17 N/A N/A Box 17");
    }
}

// The demo task: media grouped by source location (a separator row before
// the media of the second source), the medium's cells spanning its volume
// rows, the copy-retention row under each medium.  Golden HTML and text.
TEST(MediaMovement, DemoTableGolden) {
    MovementJob job("rpt-media-move-golden");
    std::string table;
    const std::string html = job.run(776720, kHtmlTask);
    EXPECT_EQ(tableWidth(html, &table), 12);
    // Two sources: the second opens a group, with no empty row.
    EXPECT_EQ(htmlcheck::groupRowCount(table), 1u) << table;
    EXPECT_EQ(htmlcheck::emptyRowCount(table), 0u) << table;
    // The three-volume medium's cells span its three rows; a retention row
    // per medium (five media).
    EXPECT_EQ(count(table, "ROWSPAN=3 "), 7);
    EXPECT_EQ(count(table, "<U>Copy retention</U>: "), 5);
    EXPECT_NE(table.find("<U>Copy retention</U>: Offsite Tape<UL>"), std::string::npos);
    expectGoldenFile("media_movement", "demo_by_source.html", table);

    // Grouped by source: delimited text has no separator lines.
    job.replace(kCsvTask, "trackingMode=\"4\"", "trackingMode=\"0\" groupBy=\"9\"");
    job.bits(kCsvTask, kRetention);
    std::string lines;
    const delimited::Records records = mediaLines(job.run(776721, kCsvTask), &lines);
    EXPECT_EQ(records.records.size(), 5u) << lines;
    EXPECT_EQ(column(records, "Side"), "1 2 3 1");
    EXPECT_NE(column(records, "Copy retention").find("(Copy retention) "), std::string::npos);
    expectGoldenFile("media_movement", "demo_level0.csv", lines);
}

// Sides within a run: each medium numbers its volumes from 1 (three
// volumes "1 2 3", the next two-volume medium "1 2"), in every run of the
// process.  Volume colours when the medium has a media group;
// the combined location cell; data escaped.
TEST(MediaMovement, SidesColoursAndLocations) {
    MovementJob job("rpt-media-move-sides");
    job.replace(kCsvTask, "trackingMode=\"4\"", "trackingMode=\"0\"");
    job.media({medium(1, 3, 3, {{"o_current", "'Vault <A>'"}, {"o_mediaStatus", "3"}}),
               medium(2, 2, 2, {{"o_mgId", "3"}, {"o_volumeFlags", "4"}, {"o_mediaStatus", "3"}}),
               medium(3, 1, 1, {{"o_containerId", "5"}, {"o_container", "'Box & 1'"}}),
               medium(4, 2, 2, {{"o_containerId", "5"}, {"o_container", "'Box 2'"}, {"o_current", "'Vault B'"}}),
               medium(5, 3, 3)});
    for (long long id : {776730, 776731}) {
        const delimited::Records records = mediaLines(job.run(id, kCsvTask));
        EXPECT_EQ(column(records, "Side"), "1 2 3 1 2 1 1 2 1 2 3");
    }
    std::string table;
    EXPECT_EQ(tableWidth(job.run(776732, kHtmlTask), &table), 12);
    EXPECT_NE(table.find("Vault &lt;A&gt;</font>"), std::string::npos) << table;
    // No location: the container alone; both: a line break between them.
    EXPECT_NE(table.find(">(Box &amp; 1)</font>"), std::string::npos) << table;
    EXPECT_NE(table.find(">Vault B<BR>(Box 2)</font>"), std::string::npos) << table;
    // Medium 1 (status 3, no media group): every cell green; medium 2's
    // volumes (media group 3, volume status 4) in their own colour.
    const std::string cells = htmlcheck::cellsText(table);
    EXPECT_EQ(count(table, "bgcolor=\"#FF3366\""), 10) << table;
    EXPECT_EQ(count(table, "BGCOLOR=\"#FF3366\""), 0) << table;
    EXPECT_NE(cells.find("T1 |"), std::string::npos) << cells;
}

// Grouped by source (the HTML task) or destination: a medium's key is its
// last volume row's, and the first medium of another key opens a group (a
// rule along the top of its row, no empty row).
TEST(MediaMovement, SeparatorsByTheLastVolumeRow) {
    MovementJob job("rpt-media-move-groups");
    const std::string rule = htmlcheck::kGroupRule;
    auto twoKeys = [](int id, const char* column) {
        std::vector<std::string> rows = medium(id, 1, 2, {{column, "1"}});
        rows.push_back(medium(id, 1, 2, {{column, "2"}})[0]);
        return rows;
    };
    const struct {
        const char* groupBy;
        const char* column;
        int separators;
    } cases[] = {{"9", "o_sourceId", 1}, {"8", "o_destinationId", 1}, {"7", "o_sourceId", 0}, {"0", "o_sourceId", 0}};
    long long id = 776780;
    std::string groupBy = "9";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groupBy);
        job.replace(kHtmlTask, "groupBy=\"" + groupBy + "\"", std::string("groupBy=\"") + c.groupBy + "\"");
        groupBy = c.groupBy;
        // Medium 2 begins with key 1 (its first row) but ends with key 2.
        job.media({medium(1, 1, 1, {{c.column, "1"}}), twoKeys(2, c.column), medium(3, 1, 1, {{c.column, "2"}})});
        std::string table;
        EXPECT_EQ(tableWidth(job.run(++id, kHtmlTask), &table), 12);
        EXPECT_EQ(htmlcheck::emptyRowCount(table), 0u) << table;
        EXPECT_EQ(htmlcheck::groupRowCount(table), static_cast<size_t>(c.separators)) << table;
        if (c.separators) {
            EXPECT_GT(table.find(rule), table.find(">T1<")) << table;
            EXPECT_LT(table.find(rule), table.find(">T2<")) << table;
        }
    }
}

// Media 10, 11, 10: the rows of medium 10 are not together, the report
// stops with 1 and names both media; the page stays balanced.  A last
// medium whose rows did not all come is not written; an empty result shows
// no table; a failed read ends with 3.
TEST(MediaMovement, RowsThatEndTheReport) {
    MovementJob job("rpt-media-move-ends");
    job.media({medium(10, 1, 2), medium(11, 1, 1), medium(10, 1, 2)});
    std::string html = job.run(776740, kHtmlTask, GEN_REP_FAILURE);
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    EXPECT_TRUE(job.runner.logs().contains("current media [10/T10] doesn't equal to the last one [11/T11], exit.."))
        << job.runner.logs().all();
    EXPECT_EQ(count(html, ">T10<"), 0);

    // No data (a medium whose volumes are not all there, or none): the job
    // manager ends the job as a success without data, and the page is the
    // no-data line alone, no empty table and no notes.
    job.media({medium(12, 2, 3)});
    html = job.run(776741, kHtmlTask);
    EXPECT_EQ(job.runner.logs().count("The report holds no data"), 1u);
    EXPECT_EQ(html.find(">Barcode<"), std::string::npos) << html;
    EXPECT_EQ(html.find(">T12<"), std::string::npos);
    EXPECT_NE(html.find("<CENTER>The report holds no data for the selected criteria.</CENTER>"), std::string::npos)
        << html;
    EXPECT_EQ(html.find("Notes:"), std::string::npos) << html;
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");

    job.media({});
    html = job.run(776742, kHtmlTask);
    EXPECT_EQ(job.runner.logs().count("The report holds no data"), 2u);
    EXPECT_EQ(html.find(">Barcode<"), std::string::npos);
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    EXPECT_NE(html.find("<CENTER>The report holds no data for the selected criteria.</CENTER>"), std::string::npos)
        << html;
    EXPECT_EQ(html.find("Notes:"), std::string::npos) << html;
    EXPECT_NE(html.find("</HTML>"), std::string::npos) << html;

    job.rows.reset();
    job.rows.reset(new BodyOverride(job.runner.databasePath(), "RptGetTmMedia", "SELECT * FROM RptNoSuchTable;"));
    html = job.run(776743, kHtmlTask, GEN_REP_DB_ERROR);
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
}

// The offsite-storage export: no header, one record per medium with its
// number of volumes, the location with the container in brackets; the
// movement option 2 names the file with "R".
TEST(MediaMovement, OffsiteExport) {
    MovementJob job("rpt-media-move-export");
    const ReportJobResult r = job.result(776750, kExportTask);
    ASSERT_EQ(r.status, GEN_REP_SUCCESS) << job.runner.logs().all();
    ASSERT_EQ(r.files.size(), 1u);
    const std::string text = testfiles::readFile(r.files[0]);
    EXPECT_EQ(text.find("Barcode"), std::string::npos);
    EXPECT_NE(text.find(" ACME01 OP TP0101L6 "), std::string::npos) << text;
    EXPECT_NE(text.find(" ACME01 CT TP0102L6  Never                Iron Vault A (Box 17)"), std::string::npos)
        << text;
    EXPECT_EQ(count(text, " ACME01 "), 5) << text;
    EXPECT_TRUE(job.runner.logs().contains("The offsite-storage file is named [RACME010.txt]."))
        << job.runner.logs().all();
    // Any other movement option: "U".
    job.replace(kExportTask, "trackingMode=\"2\"", "trackingMode=\"1\"");
    ASSERT_EQ(job.result(776751, kExportTask).status, GEN_REP_SUCCESS);
    EXPECT_TRUE(job.runner.logs().contains("The offsite-storage file is named [UACME010.txt]."));
    expectGoldenFile("media_movement", "export_R.txt", text.substr(text.find(" ACME01 ")));
}

// Format 10 with the store's sheet: the procedure's XML through the real
// transform; a body with a document type or not well formed is refused
// (1, nothing transformed, no report left); a body that cannot be read: 3.
TEST(MediaMovement, XmlRoadThroughTheStyleSheet) {
    MovementJob job("rpt-media-move-xsl");
    // No movement waits for the engine: no start time of "now" in the body.
    job.sql("UPDATE RptTmMovement SET due = 0;");
    {
        const ReportJobResult r = job.result(776760, kXslTask);
        ASSERT_EQ(r.status, GEN_REP_SUCCESS) << job.runner.logs().all();
        EXPECT_TRUE(r.causes.empty());
        std::string html;
        for (const std::string& f : r.files)
            if (f.size() > 5 && f.compare(f.size() - 5, 5, ".html") == 0) html = testfiles::readFile(f);
        ASSERT_FALSE(html.empty()) << ::testing::PrintToString(r.files);
        EXPECT_EQ(htmlcheck::balanceProblem(html), "");
        EXPECT_NE(html.find("TP0101L6"), std::string::npos) << html;
        // The report time changes with every run.
        expectGoldenFile("media_movement", "xsl_road.html",
                         std::regex_replace(html, std::regex("[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9:]+( [AP]M)?"), "TIME"));
    }
    {
        // No medium the user may see: the table says so under its captions,
        // and the job ends as the HTML road's without a medium does, with
        // the no-data cause (0x230001E2).
        BodyOverride xml(job.runner.databasePath(), "RptGetTmMediaXML",
                         "SELECT '<VarnokTrackingTable><QZReportTableTitle>Media movement</QZReportTableTitle>"
                         "</VarnokTrackingTable>';");
        const ReportJobResult r = job.result(776769, kXslTask);
        ASSERT_EQ(r.status, GEN_REP_SUCCESS) << job.runner.logs().all();
        ASSERT_EQ(r.causes.size(), 1u) << job.runner.logs().all();
        EXPECT_EQ(r.causes[0].messageId, 0x230001E2u);
        std::string html;
        for (const std::string& f : r.files)
            if (f.size() > 5 && f.compare(f.size() - 5, 5, ".html") == 0) html = testfiles::readFile(f);
        const std::string table = htmlcheck::tableHolding(html, ">Barcode<");
        EXPECT_NE(table.find("<td colspan=\"15\">No media were found for the selected criteria.</td>"),
                  std::string::npos)
            << html;
    }
    const char* refused[] = {
        "SELECT '<!DOCTYPE t [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><VarnokTrackingTable>&e;</VarnokTrackingTable>';",
        "SELECT '<!DOCTYPE VarnokTrackingTable><VarnokTrackingTable/>';",
        "SELECT '<VarnokTrackingTable>&undeclared;</VarnokTrackingTable>';",
        "SELECT '<VarnokTrackingTable><VTMedia></VarnokTrackingTable>';",
    };
    long long id = 776761;
    for (const char* b : refused) {
        SCOPED_TRACE(b);
        BodyOverride xml(job.runner.databasePath(), "RptGetTmMediaXML", b);
        const ReportJobResult r = job.result(++id, kXslTask);
        EXPECT_EQ(r.status, GEN_REP_FAILURE) << job.runner.logs().all();
        for (const std::string& f : r.files) EXPECT_EQ(f.find(".html"), std::string::npos) << f;
        EXPECT_TRUE(job.runner.logs().contains("The media movement body from [RptGetTmMediaXML] is refused"));
    }
    {
        BodyOverride xml(job.runner.databasePath(), "RptGetTmMediaXML", "SELECT * FROM RptNoSuchTable;");
        const ReportJobResult r = job.result(++id, kXslTask);
        EXPECT_EQ(r.status, GEN_REP_DB_ERROR) << job.runner.logs().all();
    }
}

// Format 12 would put HTML into a ".xml" file: refused before anything is
// written.
TEST(MediaMovement, Format12Refused) {
    MovementJob job("rpt-media-move-f12");
    job.replace(kHtmlTask, "format=\"1\"", "format=\"12\"");
    const ReportJobResult r = job.result(776770, kHtmlTask);
    EXPECT_EQ(r.status, GEN_REP_FAILURE);
    EXPECT_TRUE(job.runner.logs().contains("The media movement report cannot be written in format [12]."))
        << job.runner.logs().all();
    for (const std::string& f : r.files) EXPECT_EQ(testfiles::readFile(f).find("Barcode"), std::string::npos) << f;
}
