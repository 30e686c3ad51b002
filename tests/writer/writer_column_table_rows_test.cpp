// The column-table walker's row abilities: shared HTML cells of adjacent
// columns (a pair whose second column is hidden falls apart), a cell across
// the rest of a row (with and without the rows kept below it), stand-in
// cells, cell colours, a getter that takes the row colour, empty cells for
// missing values, the two-field size column in delimited text and the
// condensed layout's style; byte for byte in HTML and delimited text, every
// HTML row as wide as the header and every text line as long.
#include <map>

#include "DelimitedText.h"
#include "HtmlCheck.h"
#include "WriterTestSupport.h"
#include "rptColumnTable.h"

using writertest::finish;
using writertest::TempHome;

namespace {

struct Job {
    long long id;
    const char* agent;
    const char* proxy;     // "": none
    const char* instance;  // "": no value
    const char* start;     // "": no value
    const char* size;
    const char* saving;
    int failureCode;  // 8: the job did not run
    bool external;    // another domain's job
    int failedFiles;
    const char* options;      // "": none
    const char* description;  // "": none
};

const Job kJobs[] = {
    {7001, "File system", "px<1>", "inst", "11/14/2023 22:13", "1000", "75.00%", 0, false, 0, "Full", "front desk"},
    {7002, "SQL \"Server\"", "", "", "", "2000", "0%", 0, true, 3, "Incr", ""},
    {0, "Oracle", "", "ora", "", "0", "0%", 0, false, 0, "", "not yet run"},
    {7004, "File system", "", "inst", "11/14/2023 23:00", "0", "0%", 8, false, 0, "Full", "skipped"},
};

class RowsReport;
using Column = RptColumn<RowsReport, Job>;

class RowsReport : public genReportBase {
public:
    RowsReport() : genReportBase(7715, 42) {}
    int jointCalls = 0;
    // The getters hand cells the report keeps (RptCell::kept, one per
    // distinct cell, and RptCell::keptValue of one string for the job id).
    bool keep = false;
    std::map<std::string, RptCell> keptCells;
    std::string idText;

    RptCell maybeKept(RptCell cell) {
        if (!keep) return cell;
        const std::string key = std::to_string(cell.hasValue()) + "|" + cell.lead() + "|" + cell.plain();
        return RptCell::kept(keptCells.emplace(key, std::move(cell)).first->second);
    }
    bool notRuleOne(const Column& c) { return c.rule != 1; }
    RptCell valueOrNone(const char* text) {
        return maybeKept(*text ? RptCell::value(text) : RptCell::notAvailable());
    }
    RptCell agent(const Job& j) { return maybeKept(RptCell::value(j.agent)); }
    RptCell instance(const Job& j) { return valueOrNone(j.instance); }
    RptCell jobId(const Job& j) {
        if (!keep) return RptCell::value(std::to_string(j.id));
        idText = std::to_string(j.id);
        return RptCell::keptValue(idText);
    }
    // The status word in the row's colour: the getter is given the colour.
    RptCell status(const Job&, const char* colour) { return maybeKept(RptCell::value(std::string("C ") + colour)); }
    RptCell start(const Job& j) { return valueOrNone(j.start); }
    RptCell writeStart(const Job&) { return RptCell::value("never written"); }
    RptCell size(const Job& j) {
        if (isTextCode()) return maybeKept(RptCell::value(j.saving).withLead(j.size));
        return maybeKept(RptCell::value(std::string(j.size) + " (" + j.saving + ")"));
    }
    RptCell failedFiles(const Job& j) { return RptCell::value(std::to_string(j.failedFiles)); }
    RptCell options(const Job& j) { return valueOrNone(j.options); }
    RptCell description(const Job& j) { return valueOrNone(j.description); }

    bool external(const Column& c, const Job& j, RptCell& cell) {
        if (!j.external) return false;
        cell = c.layout.below && !isTextCode() ? RptCell::notAvailable() : RptCell::value("ext");
        return true;
    }
    RptRest noJobId(const Column&, const Job& j, RptCell& rest) {
        if (j.id != 0) return RptRest::None;
        rest = RptCell::value("No job yet");
        return RptRest::EndRowKeepAfterRest;
    }
    RptRest didNotRun(const Column&, const Job& j, RptCell& rest) {
        if (j.failureCode != 8) return RptRest::None;
        rest = RptCell::value("Did not run <8>");
        return RptRest::EndRow;
    }
    void agentJoint(const Column&, const Job& j, htmlMarkup& shared) {
        ++jointCalls;
        if (*j.proxy) shared.appendRaw("(").appendText(j.proxy).appendRaw(")");
        shared.appendRaw("/<BR>", " ");
    }
    const char* failureColour(const Column&, const Job& j, const char* rowColour) {
        return j.failedFiles > 0 ? "#FF3366" : rowColour;
    }
};

using R = RowsReport;
RptColumnLayout layout(const char* align) {
    RptColumnLayout l;
    l.align = align;
    return l;
}
RptColumnLayout opens(const char* headerJoint) {
    RptColumnLayout l;
    l.share = RptShare::Opens;
    l.headerJoint = headerJoint;
    return l;
}
RptColumnLayout completes(uint32_t sharedCaptionId, bool bracketed) {
    RptColumnLayout l;
    l.share = RptShare::Completes;
    l.sharedCaptionId = sharedCaptionId;
    l.bracketed = bracketed;
    return l;
}
RptColumnLayout sizeColumn() {
    RptColumnLayout l;
    l.align = "RIGHT";
    l.sizeCaption = true;
    l.textFields = 2;
    return l;
}
RptColumnLayout belowRow(bool afterRest) {
    RptColumnLayout l;
    l.below = true;
    l.afterRest = afterRest;
    return l;
}

Column column(uint32_t caption, RptColumnLayout l, RptCell (R::*text)(const Job&)) {
    Column c;
    c.captionId = caption;
    c.layout = l;
    c.included = &R::notRuleOne;
    c.text = text;
    return c;
}

std::vector<Column> makeColumns() {
    std::vector<Column> cs;
    cs.push_back(column(0x3D000089, opens(" /<BR>"), &R::agent));  // agent (proxy) / instance
    cs.back().joint = &R::agentJoint;
    cs.push_back(column(0x3D00008B, completes(0, false), &R::instance));
    cs.push_back(column(0x3D000892, opens("<BR>"), &R::jobId));  // job id, (status)
    cs.back().layout.condensed = true;
    cs.back().restOfRow = &R::noJobId;
    cs.push_back(column(0x3D000065, completes(0x3D000066, false), nullptr));
    cs.back().colouredText = &R::status;
    cs.back().layout.condensed = true;
    // Start time opens a shared cell, but its partner is hidden: a cell of
    // its own.
    cs.push_back(column(0x3D000081, opens("<BR>"), &R::start));
    cs.push_back(column(0x3D00034D, completes(0, true), &R::writeStart));
    cs.back().rule = 1;
    cs.push_back(column(0x3D00073F, sizeColumn(), &R::size));
    cs.back().restOfRow = &R::didNotRun;
    cs.back().standIn = &R::external;
    cs.back().layout.condensed = true;
    cs.push_back(column(0x3D000091, layout("RIGHT"), &R::failedFiles));
    cs.back().cellColour = &R::failureColour;
    cs.push_back(column(0x3D000279, belowRow(false), &R::options));
    cs.back().standIn = &R::external;
    cs.push_back(column(0x3D000A8F, belowRow(true), &R::description));
    return cs;
}

struct Case {
    const char* name;
    long format;
    const char* delimiter;
    const char* golden;
};

class ColumnTableRows : public ::testing::TestWithParam<Case> {
protected:
    TempHome home;
};

TEST_P(ColumnTableRows, SharedCellsRestOfRowAndTwoFieldColumnMatchGoldenFile) {
    const Case& c = GetParam();
    RowsReport rpt;
    writertest::setUpOutput(rpt, c.format, c.delimiter);
    ASSERT_TRUE(rpt.setReportFile(home.file(std::string("rows") + rpt.getReportFileExtension()).c_str()));
    const std::vector<Column> columns = makeColumns();
    RptColumnTable<RowsReport, Job> table(rpt, columns.data(), columns.size());
    // Agent/instance, job id/status, start, size, failed files.
    EXPECT_EQ(table.htmlColumns(), 5);
    // Agent, instance, job id, status, start, size (2), failed files,
    // options, description.
    EXPECT_EQ(table.fields(), 10);
    // The report opens the table and its header row itself.
    rpt.startTable();
    table.writeHeader(false);
    const char* colours[] = {"#CCFFCC", "#FF9999", "#FFFFFF", "#FF9999"};
    for (size_t i = 0; i < 4; ++i)
        table.writeRow(kJobs[i], colours[i], i == 2 ? RptMissing::NotAvailable : RptMissing::Empty);
    rpt.endTable();
    table.end();  // the report's table: nothing more
    EXPECT_EQ(table.status(), GEN_REP_SUCCESS);
    const std::string out = finish(rpt);
    writertest::expectGolden(std::string("columns_rows.") + c.golden, out);

    if (c.format == 1) {
        EXPECT_EQ(table.headerCells(), 5);
        EXPECT_EQ(rpt.jointCalls, 4);
        EXPECT_EQ(htmlcheck::balanceProblem(out), "");
        // Header; job 1 and its options and description rows; job 2 (another
        // domain: no options row, no description); the job without id and
        // its description; the job that did not run, alone.
        const auto tables = htmlcheck::tableRowWidths(out);
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_EQ(tables[0], std::vector<int>(8, 5));
        EXPECT_NE(out.find("Agent type /<BR>Instance"), std::string::npos);
        EXPECT_NE(out.find("Job ID<BR>(Job Status)"), std::string::npos);
        EXPECT_NE(out.find("File system(px&lt;1&gt;)/<BR>inst"), std::string::npos);
        EXPECT_NE(out.find("C #CCFFCC"), std::string::npos);              // the getter saw the colour
        EXPECT_EQ(out.find("never written"), std::string::npos);          // hidden column
        EXPECT_NE(out.find("Did not run &lt;8&gt;"), std::string::npos);  // the rest of the row
        EXPECT_EQ(out.find("skipped"), std::string::npos);                // no rows below it
        EXPECT_NE(out.find("not yet run"), std::string::npos);            // kept below the rest
    } else {
        // Shared cells are HTML only: nothing is joined (and kept) for text
        // rows.
        EXPECT_EQ(rpt.jointCalls, 0);
        delimited::Records records = delimited::parse(out.substr(3), c.delimiter[0]);
        ASSERT_EQ(records.error, "");
        // A blank line, the header, four rows, the table's end.
        const std::vector<size_t> expected = {1, 11, 11, 11, 11, 11, 1};
        EXPECT_EQ(delimited::fieldCounts(records), expected) << out;
        // The size column's two fields: the lead and the value; another
        // domain's job has the stand-in in both places.
        EXPECT_EQ(records.records[2][5], "1000");
        EXPECT_EQ(records.records[2][6], "75.00%");
        EXPECT_EQ(records.records[3][5], "N/A");
        EXPECT_EQ(records.records[3][6], "ext");
    }
}

// Cells the report keeps and hands again (values, a lead field, missing
// values, a string filled again per row) are written as the same cells made
// per row: byte for byte the same table.
TEST_P(ColumnTableRows, KeptCellsWriteTheTableOfCellsMadePerRow) {
    const Case& c = GetParam();
    std::string out[2];
    for (int keep = 0; keep < 2; ++keep) {
        RowsReport rpt;
        rpt.keep = keep == 1;
        writertest::setUpOutput(rpt, c.format, c.delimiter);
        ASSERT_TRUE(
            rpt.setReportFile(home.file(std::string("kept") + std::to_string(keep) + rpt.getReportFileExtension()).c_str()));
        const std::vector<Column> columns = makeColumns();
        RptColumnTable<RowsReport, Job> table(rpt, columns.data(), columns.size());
        rpt.startTable();
        table.writeHeader(false);
        const char* colours[] = {"#CCFFCC", "#FF9999", "#FFFFFF", "#FF9999"};
        for (size_t i = 0; i < 4; ++i)
            table.writeRow(kJobs[i], colours[i], i == 2 ? RptMissing::NotAvailable : RptMissing::Empty);
        // A second round: every kept cell is shown again.
        for (size_t i = 0; i < 4; ++i) table.writeRow(kJobs[i], colours[i]);
        rpt.endTable();
        table.end();
        EXPECT_EQ(table.status(), GEN_REP_SUCCESS);
        out[keep] = finish(rpt);
        if (keep == 1) { EXPECT_FALSE(rpt.keptCells.empty()); }
    }
    EXPECT_EQ(out[1], out[0]);
    // Each row its own job id from the one string.
    for (const char* id : {"7001", "7002", "7004"}) EXPECT_NE(out[1].find(id), std::string::npos) << id;
}

INSTANTIATE_TEST_SUITE_P(Formats, ColumnTableRows,
                         ::testing::Values(Case{"html", 1, nullptr, "html"}, Case{"csv", 2, ",", "csv"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The condensed style of the history reports: no break before the small
// tables, every value on the left; a stand-in cell shows there too.
TEST(ColumnTableRowsCondensed, StyleAndStandInMatchGoldenFile) {
    TempHome home;
    RowsReport rpt;
    writertest::setUpOutput(rpt, 3, nullptr);
    ASSERT_TRUE(rpt.setReportFile(home.file("rows.html").c_str()));
    const std::vector<Column> columns = makeColumns();
    {
        RptColumnTable<RowsReport, Job> table(rpt, columns.data(), columns.size());
        table.setCondensedStyle({false, "LEFT"});
        table.writeCondensed(kJobs[0], "#CCFFCC");
        table.writeCondensed(kJobs[1], "#FF9999");
    }
    const std::string out = finish(rpt);
    writertest::expectGolden("columns_rows_condensed.html", out);
    EXPECT_EQ(htmlcheck::balanceProblem(out), "");
    EXPECT_EQ(out.compare(0, 6, "<table"), 0) << out;  // no break before the first table
    EXPECT_EQ(out.find("align=\"RIGHT\""), std::string::npos);
    // Job id, status and size: three lines each.
    EXPECT_EQ(htmlcheck::tableRowWidths(out), (std::vector<std::vector<int>>(2, std::vector<int>(3, 2))));
}

}  // namespace
