// The same table written as HTML, CSV and tab-separated text, byte for byte,
// and a hostile value that must come out as data in every format.
#include "WriterTestSupport.h"

using writertest::expectGolden;
using writertest::finish;
using writertest::TempHome;

namespace {

// Each piece strikes at one format: the tags, ampersand and quotes at HTML, the comma at CSV, the
// tab at tab-separated text, and the quotes and line break at the fields and records of both
// delimited forms.
const char* const kHostile = "<script>alert(1)</script> & \"Q\", x\ny\tz";

// One small table: a header row, number cells (grouped, negative, float),
// an empty cell, a column-spanning not-available cell and a bold cell.
void writeTable(genReportBase& rpt) {
    rpt.insertTableTitle("Clients", 4);
    rpt.startRow("#CCCCCC");
    rpt.insertTableHeader("Client");
    rpt.insertTableHeader("Status");
    rpt.insertTableHeader("Files");
    rpt.insertTableHeader("Size");
    rpt.endRow();

    rpt.startRow(nullptr);
    rpt.insertData("alpha", "#FFFFFF", "LEFT");
    rpt.insertData("Completed", "#CCFFCC", "CENTER");
    rpt.insertData(1234567L, "#FFFFFF", "RIGHT");
    rpt.insertData(2.5f, "#FFFFFF", "RIGHT");
    rpt.endRow();

    rpt.startRow(nullptr);
    rpt.insertData("beta", "#FFFFFF", "LEFT", 1, 1, true);
    rpt.insertData("", "#FF3366", "CENTER");
    rpt.insertData(-5, "#FFFFFF", "RIGHT");
    // The cast picks the text overload, so this cell covers a null string, while the empty string
    // two cells earlier covers a present but empty one.
    rpt.insertData(static_cast<const char*>(nullptr), "#FFFFFF", "RIGHT");
    rpt.endRow();

    rpt.startRow(nullptr);
    rpt.insertData("gamma", "#FFFFFF", "LEFT");
    rpt.insertData("a,b", "#FFFFFF", "LEFT");
    // The span of 2 after two single cells keeps this row at the four columns set by the title and
    // the headers.
    rpt.insertMsgDataWithSpannedNAText(0x3D000171, "#FFFFFF", "CENTER", 2, 1);
    rpt.endRow();
    rpt.endTable();
}

void writeHostile(genReportBase& rpt) {
    rpt.startTable();
    rpt.insertTableHeader("Name");
    rpt.insertTableHeader("Note");
    rpt.endRow();
    rpt.startRow(nullptr);
    rpt.insertData(kHostile, "#FFFFFF", "LEFT");
    rpt.insertData("plain", "#FFFFFF", "LEFT");
    rpt.endRow();
    rpt.endTable();
}

// A null delimiter goes with HTML, which has no separator. The golden member is only a suffix:
// "tab.xls" gives table.tab.xls in one test and hostile.tab.xls in the other.
struct Case {
    const char* name;
    long format;
    const char* delimiter;
    const char* golden;
};

class WriterGolden : public ::testing::TestWithParam<Case> {
protected:
    // googletest builds a new fixture for each test and parameter, so no two runs share this
    // object.
    TempHome home;
};

TEST_P(WriterGolden, TableMatchesGoldenFile) {
    const Case& c = GetParam();
    genReportBase rpt(7715, 42);
    writertest::setUpOutput(rpt, c.format, c.delimiter);
    // The file name takes its extension from the report, so setUpOutput has to pass on the format
    // first. ASSERT ends the test here if the file can't be set.
    ASSERT_TRUE(rpt.setReportFile(home.file(std::string("table") + rpt.getReportFileExtension()).c_str()));
    writeTable(rpt);
    expectGolden(std::string("table.") + c.golden, finish(rpt));
}

TEST_P(WriterGolden, HostileValueIsData) {
    const Case& c = GetParam();
    genReportBase rpt(7715, 42);
    writertest::setUpOutput(rpt, c.format, c.delimiter);
    ASSERT_TRUE(rpt.setReportFile(home.file(std::string("hostile") + rpt.getReportFileExtension()).c_str()));
    writeHostile(rpt);
    std::string out = finish(rpt);
    expectGolden(std::string("hostile.") + c.golden, out);
    // These checks don't rely on the golden file, so a raw tag still fails even if the golden file
    // itself contains one. The expected HTML stops at the x, leaving the line break and tab to the
    // golden comparison.
    if (c.format == 1) {
        EXPECT_EQ(out.find("<script>"), std::string::npos);
        EXPECT_NE(out.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;Q&quot;, x"), std::string::npos);
    } else {
        // One record line: the line break inside the value became a blank,
        // the quotes are doubled and the whole field is quoted.
        EXPECT_NE(out.find("\"<script>alert(1)</script> & \"\"Q\"\", x y\tz\""), std::string::npos) << out;
    }
}

// The lambda turns the name into the test's suffix, as in TableMatchesGoldenFile/csv, so names
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Formats, WriterGolden,
                         ::testing::Values(Case{"html", 1, nullptr, "html"}, Case{"csv", 2, ",", "csv"},
                                           Case{"tab", 2, "\t", "tab.xls"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(WriterGoldenText, CsvStartsWithByteOrderMarkAndTabDoesNot) {
    TempHome home;
    genReportBase csv(7715, 1), tab(7715, 1);
    writertest::setUpOutput(csv, 2, ",");
    writertest::setUpOutput(tab, 2, "\t");
    ASSERT_TRUE(csv.setReportFile(home.file("a.csv").c_str()));
    ASSERT_TRUE(tab.setReportFile(home.file("a.xls").c_str()));
    // No table is written, so the output is only what the writer adds by itself: the three bytes
    // of the UTF-8 mark with a comma, nothing with a tab.
    EXPECT_EQ(finish(csv), "\xEF\xBB\xBF");
    EXPECT_EQ(finish(tab), "");
}

}  // namespace
