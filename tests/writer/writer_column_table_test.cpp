// The column-table walker: one small table of every kind of column (plain,
// hidden, spanning, written below the row, with a width), a value that needs
// escaping and a row whose getter fails, written as HTML, delimited text and
// XML, byte for byte.
#include "DelimitedText.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "WriterTestSupport.h"
#include "genRptXML.h"
#include "rptColumnTable.h"

using writertest::finish;
using writertest::TempHome;

namespace {

struct Job {
    const char* client;
    const char* agent;
    const char* instance;
    const char* backupSet;
    const char* options;  // "" : none
    bool agentUnreadable;
};

const Job kJobs[] = {
    {"alpha", "File system", "default", "defaultBackupSet", "", false},
    {"<script>alert(1)</script> & \"Q\", x", "SQL \"Server\"", "inst,1", "set <b>x</b>", "Full; verify", false},
    {"gamma", "", "inst2", "", "", true},  // the agent cannot be read
};

class ColumnReport;
using Column = RptColumn<ColumnReport, Job>;

class ColumnReport : public genReportBase {
public:
    ColumnReport() : genReportBase(7715, 42) {}
    int backupSetReads = 0;

    bool selected(const Column& column) { return column.rule == 0; }
    RptCell client(const Job& j) { return RptCell::value(j.client); }
    RptCell agent(const Job& j) {
        if (j.agentUnreadable) return RptCell::failed();
        return *j.agent ? RptCell::value(j.agent) : RptCell::notAvailable();
    }
    RptCell instance(const Job& j) { return RptCell::value(j.instance); }
    RptCell backupSet(const Job& j) {
        ++backupSetReads;
        return *j.backupSet ? RptCell::value(j.backupSet) : RptCell::notAvailable();
    }
    RptCell options(const Job& j) { return *j.options ? RptCell::value(j.options) : RptCell::notAvailable(); }
    // A value in two forms: text for the table, raw for XML.
    RptCell mediaAgent(const Job&) {
        htmlMarkup m = htmlMarkup::text("ma1");
        m.appendRaw("<BR>", " ").appendText("ma2");
        return RptCell::markup(m);
    }
};

const Column kColumns[] = {
    // Client, agent and media agent are the condensed layout's lines.
    {0x3D000088, {0, "LEFT", 1, false, true}, 0, nullptr, &ColumnReport::client, &ColumnReport::client, "client"},
    {0x3D000089, {0, "CENTER", 1, false, true}, 0, nullptr, &ColumnReport::agent, &ColumnReport::agent, "agent"},
    // Hidden: the inclusion test refuses rule 1.
    {0x3D00008B, {0, "LEFT"}, 1, &ColumnReport::selected, &ColumnReport::instance, &ColumnReport::instance, "instance"},
    // Spanning two HTML columns.
    {0x3D00008C,
     {0, "LEFT", 2},
     0,
     &ColumnReport::selected,
     &ColumnReport::backupSet,
     &ColumnReport::backupSet,
     "backupSet"},
    // A header width; no XML form.
    {0x3D00007C, {80, "RIGHT", 1, false, true}, 0, nullptr, &ColumnReport::mediaAgent, nullptr, "mediaAgent"},
    // Below the row in HTML.
    {0x3D00009F, {0, "LEFT", 1, true}, 0, nullptr, &ColumnReport::options, &ColumnReport::options, "options"},
};

void writeTable(ColumnReport& rpt, RptColumnTable<ColumnReport, Job>& table) {
    table.writeHeader();
    for (const Job& job : kJobs) table.writeRow(job);
    table.end();
}

struct Case {
    const char* name;
    long format;
    const char* delimiter;
    const char* golden;
};

class ColumnTableGolden : public ::testing::TestWithParam<Case> {
protected:
    TempHome home;
    LogCapture logs;
};

TEST_P(ColumnTableGolden, TableMatchesGoldenFile) {
    const Case& c = GetParam();
    ColumnReport rpt;
    writertest::setUpOutput(rpt, c.format, c.delimiter);
    ASSERT_TRUE(rpt.setReportFile(home.file(std::string("columns") + rpt.getReportFileExtension()).c_str()));
    RptColumnTable<ColumnReport, Job> table(rpt, kColumns);
    EXPECT_EQ(table.fields(), 5);       // the hidden column has no field
    EXPECT_EQ(table.htmlColumns(), 5);  // client, agent, backup set (2), media agent
    writeTable(rpt, table);
    EXPECT_EQ(table.rowsWritten(), 3);
    EXPECT_EQ(table.status(), GEN_REP_DB_ERROR);  // the third row's agent
    const std::string out = finish(rpt);
    writertest::expectGolden(std::string("columns.") + c.golden, out);
    // The failure is logged once for its column.
    EXPECT_EQ(logs.count("column [0x3D000089] could not be read"), 1u) << logs.all();

    if (c.format == 1) {
        EXPECT_EQ(htmlcheck::balanceProblem(out), "");
        const auto tables = htmlcheck::tableRowWidths(out);
        ASSERT_EQ(tables.size(), 1u);
        // Header, then each job row followed by its options row when it has
        // options: every row five columns wide.
        EXPECT_EQ(tables[0], std::vector<int>(5, 5));
        EXPECT_EQ(out.find("<script>"), std::string::npos);
        EXPECT_EQ(out.find("Instance"), std::string::npos);  // the hidden column's caption
        // A value is escaped whole, a bare tag in it included.
        EXPECT_NE(out.find("set &lt;b&gt;x&lt;/b&gt;"), std::string::npos);
    } else {
        delimited::Records records = delimited::parse(out.substr(3), c.delimiter[0]);
        ASSERT_EQ(records.error, "");
        // A blank line, the header, three rows, the table's end: every
        // line of the table one field per column (and the trailing one).
        const std::vector<size_t> expected = {1, 6, 6, 6, 6, 1};
        EXPECT_EQ(delimited::fieldCounts(records), expected) << out;
        EXPECT_EQ(records.records[3][0], "<script>alert(1)</script> & \"Q\", x");
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ColumnTableGolden,
                         ::testing::Values(Case{"html", 1, nullptr, "html"}, Case{"csv", 2, ",", "csv"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Every job written by `write` into a fresh report file of an HTML format:
// the output, the table's status and the reads of the backup-set getter.
struct Written {
    std::string out;
    genRepStatus status = GEN_REP_SUCCESS;
    int backupSetReads = 0;
};
template <class Write>
Written writeJobs(long format, Write write) {
    TempHome home;
    ColumnReport rpt;
    writertest::setUpOutput(rpt, format, nullptr);
    EXPECT_TRUE(rpt.setReportFile(home.file("jobs.html").c_str()));
    Written w;
    {
        RptColumnTable<ColumnReport, Job> table(rpt, kColumns);
        for (const Job& job : kJobs) write(table, job);
        w.status = table.status();
    }
    w.backupSetReads = rpt.backupSetReads;
    w.out = finish(rpt);
    return w;
}

TEST(ColumnTableCondensed, OneSmallTablePerRowMatchesGoldenFile) {
    LogCapture logs;
    const Written w =
        writeJobs(3, [](RptColumnTable<ColumnReport, Job>& t, const Job& j) { t.writeCondensed(j, "#CCFFCC"); });
    EXPECT_EQ(w.status, GEN_REP_DB_ERROR);  // the third row's agent
    EXPECT_EQ(w.backupSetReads, 0);         // not a condensed column: not read
    const std::string& out = w.out;
    writertest::expectGolden("columns_condensed.html", out);
    EXPECT_EQ(htmlcheck::balanceProblem(out), "");
    // Three tables of three caption-and-value lines.
    const std::vector<int> lines(3, 2);
    EXPECT_EQ(htmlcheck::tableRowWidths(out), (std::vector<std::vector<int>>(3, lines)));
    EXPECT_NE(out.find("&lt;script&gt;"), std::string::npos);
}

TEST(ColumnTableXml, RowsMatchGoldenFile) {
    LogCapture logs;
    const Written w = writeJobs(1, [](RptColumnTable<ColumnReport, Job>& t, const Job& j) { t.writeXmlRow(j, "Job"); });
    EXPECT_EQ(w.status, GEN_REP_DB_ERROR);
    const std::string& out = w.out;
    writertest::expectGolden("columns.xml", out);
    // Each row parses as XML on its own, the hostile value as text.
    EXPECT_NE(out.find("<client>&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;Q&quot;, x</client>"),
              std::string::npos)
        << out;
}

// A value the row does not have (not available, failed, empty) keeps its
// element, so that every row has the same ones: the not-available text, or
// empty where the page's cell is empty.
TEST(ColumnTableXml, AMissingValueKeepsItsElement) {
    LogCapture logs;
    const struct {
        RptMissing missing;
        const char* gamma;  // the third row: agent failed, no backup set, no options
    } cases[] = {
        {RptMissing::NotAvailable,
         "<Job><client>gamma</client><agent>N/A</agent><backupSet>N/A</backupSet><options>N/A</options></Job>"},
        {RptMissing::Empty,
         "<Job><client>gamma</client><agent></agent><backupSet></backupSet><options></options></Job>"},
    };
    for (const auto& c : cases) {
        const Written w = writeJobs(
            1, [&](RptColumnTable<ColumnReport, Job>& t, const Job& j) { t.writeXmlRow(j, "Job", c.missing); });
        EXPECT_NE(w.out.find(std::string("\n") + c.gamma + "\n"), std::string::npos) << w.out;
    }
}

TEST(ColumnTableXml, StyleSheetModeSendsTheRowsToTheDataDocument) {
    TempHome home;
    testfiles::writeFile(home.file("sheet.xsl"),
                         "<?xml version=\"1.0\"?><xsl:stylesheet version=\"1.0\" "
                         "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"/>");
    ColumnReport rpt;
    rpt.setFormat(10);
    rpt.setStyleSheet(home.file("sheet.xsl").c_str());
    ASSERT_TRUE(rpt.hasXmlWriter());
    ASSERT_TRUE(rpt.setReportFile(home.file("columns-xsl.html").c_str()));
    RptColumnTable<ColumnReport, Job> table(rpt, kColumns);
    table.writeXmlRow(kJobs[0], "Job");
    rpt.getXmlWriter()->closeFile();
    const std::string xml = testfiles::readFile(home.file("columns-xsl.html"));
    EXPECT_NE(xml.find("\n<Job><client>alpha</client><agent>File system</agent><backupSet>defaultBackupSet</backupSet>"
                       "<options>N/A</options></Job>\n</QZReportData>"),
              std::string::npos)
        << xml;
}

TEST(ColumnTableXml, NoFileWritesNothingAndKeepsTheStatus) {
    ColumnReport rpt;
    RptColumnTable<ColumnReport, Job> table(rpt, kColumns);
    table.writeHeader();
    table.writeRow(kJobs[2]);
    table.end();
    EXPECT_EQ(table.status(), GEN_REP_DB_ERROR);
}

TEST(ColumnTableBalance, TableLeftOpenIsClosedWhenTheWalkerEnds) {
    TempHome home;
    ColumnReport rpt;
    writertest::setUpOutput(rpt, 1, nullptr);
    ASSERT_TRUE(rpt.setReportFile(home.file("open.html").c_str()));
    {
        RptColumnTable<ColumnReport, Job> table(rpt, kColumns);
        table.writeHeader();
        table.writeRow(kJobs[0]);
        table.writeCaptionRow(0x3D000088);
        // A report that stops here (an early return, an exception).
    }
    const std::string out = finish(rpt);
    EXPECT_EQ(htmlcheck::balanceProblem(out), "");
    EXPECT_EQ(htmlcheck::tableRowWidths(out), std::vector<std::vector<int>>{std::vector<int>(3, 5)});
}

// A missing value reads alike in HTML and in delimited text, by its row's
// rule: the not-available text, or an empty cell and an empty field.  A
// value without text (empty, blanks only) is missing too.
struct MissingCase {
    const char* key;
    RptMissing rule;
    bool hasValue;
    const char* value;
    const char* reads;  // in both formats
};

const MissingCase kMissingCases[] = {
    {"none, N/A", RptMissing::NotAvailable, false, "", "N/A"},
    {"empty, N/A", RptMissing::NotAvailable, true, "", "N/A"},
    {"blanks, N/A", RptMissing::NotAvailable, true, " \n ", "N/A"},
    {"value, N/A", RptMissing::NotAvailable, true, "x", "x"},
    {"none, empty", RptMissing::Empty, false, "", ""},
    {"empty, empty", RptMissing::Empty, true, "", ""},
    {"value, empty", RptMissing::Empty, true, "y", "y"},
};

class MissingReport;
using MissingColumn = RptColumn<MissingReport, MissingCase>;

class MissingReport : public genReportBase {
public:
    MissingReport() : genReportBase(7715, 42) {}
    RptCell key(const MissingCase& c) { return RptCell::value(c.key); }
    RptCell value(const MissingCase& c) { return c.hasValue ? RptCell::value(c.value) : RptCell::notAvailable(); }
};

const MissingColumn kMissingColumns[] = {
    {0x3D000088, {0, "LEFT"}, 0, nullptr, &MissingReport::key},
    {0x3D000089, {0, "LEFT"}, 0, nullptr, &MissingReport::value},
};

TEST(ColumnTableMissing, MissingAndEmptyValuesReadAlikeInHtmlAndText) {
    TempHome home;
    for (long format : {1L, 2L}) {
        MissingReport rpt;
        writertest::setUpOutput(rpt, format, format == 2 ? "," : nullptr);
        ASSERT_TRUE(rpt.setReportFile(home.file(std::string("missing") + rpt.getReportFileExtension()).c_str()));
        {
            RptColumnTable<MissingReport, MissingCase> table(rpt, kMissingColumns);
            table.writeHeader();
            for (const MissingCase& c : kMissingCases) table.writeRow(c, "#FFFFFF", c.rule);
        }
        const std::string out = finish(rpt);
        // Each case's row: its key and the value column as the reader sees it.
        std::vector<std::vector<std::string>> rows;
        if (format == 1) {
            const auto tables = htmlcheck::tableCells(out);
            ASSERT_EQ(tables.size(), 1u) << out;
            rows.assign(tables[0].begin() + 1, tables[0].end());
        } else {
            const delimited::Records records = delimited::parse(out.substr(3), ',');
            ASSERT_EQ(records.error, "");
            for (const auto& r : records.records)
                if (r.size() == 3 && r[0] != "Client") rows.push_back(r);
        }
        ASSERT_EQ(rows.size(), std::size(kMissingCases)) << out;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i][0], kMissingCases[i].key);
            EXPECT_EQ(rows[i][1], kMissingCases[i].reads) << kMissingCases[i].key << ", format " << format;
        }
    }
}

}  // namespace
