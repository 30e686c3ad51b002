// The XML data document, its style-sheet copy and the transform into HTML.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>

#include "XmlTestSupport.h"
#include "genRptXML.h"

using namespace xmltest;

namespace {

// Each test makes its own writer from a sheet in a temporary home. The writer fills m_report with
// XML and puts a copy of the sheet beside it; getFinalReport then turns the same file into HTML.
class XmlWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_sheet = m_home.file("installed.xsl");
        writeFile(m_sheet, simpleDataSheet());
        m_report = m_home.file("Report_1.html");
    }
    TempHome m_home;
    std::string m_sheet;
    std::string m_report;
};

TEST_F(XmlWriterTest, DocumentLayoutIsExactAndBecomesHtml) {
    genRptXMLBase writer(0, 7767, m_sheet);
    ASSERT_TRUE(writer.initialize(m_report));
    writer.addReportTitle("Media Movement Report");
    writer.addReportTime("Mon Jan 06 10:00:00 2025");
    writer.addReportVersion("11.0.0");
    writer.addHCID("1A2B");
    writer.addHSName("server1");
    writer.startReportCriteria();
    writer.addReportCriteria("Time range: last 24 hours");
    writer.endReportCriteria();
    // insertData takes ready-made markup and writes it unescaped, unlike the add methods for
    // titles and criteria.
    writer.insertData("<VarnokTrackingTable><QZReportTableTitle>Media</QZReportTableTitle></VarnokTrackingTable>");
    // closeFile writes the root's end tag, so it must come before the file is compared or
    // transformed.
    writer.closeFile();

    // The document is compared byte for byte, so a change in the layout, even in white space, also
    // needs a new golden file. This must happen before getFinalReport replaces the XML.
    EXPECT_EQ(readFile(m_report), readFile(golden("data_document.xml")));
    EXPECT_EQ(writer.getStyleSheetPath(), m_home.file("Report_1.xsl"));
    EXPECT_EQ(readFile(m_home.file("Report_1.xsl")), simpleDataSheet());

    // Zero means success. The assertion stops the test here on failure, since the file would not
    // hold the page the next lines look for.
    ASSERT_EQ(writer.getFinalReport(m_report), 0);
    std::string html = readFile(m_report);
    EXPECT_NE(html.find("<h1>Media Movement Report</h1>"), std::string::npos) << html;
    EXPECT_NE(html.find("<p>Time range: last 24 hours</p>"), std::string::npos) << html;
    // The style-sheet copy stays in the report folder.
    EXPECT_TRUE(exists(m_home.file("Report_1.xsl")));
}

TEST_F(XmlWriterTest, MarkupCharactersInTextSurviveTheTransform) {
    genRptXMLBase writer(0, 7767, m_sheet);
    ASSERT_TRUE(writer.initialize(m_report));
    writer.addReportTitle("R&D <weekly> \"tapes\" & 'vaults'");
    writer.startReportCriteria();
    writer.addReportCriteria("Clients: a<b & c>d");
    writer.endReportCriteria();
    // The table title goes into a name attribute and the element is left open, so the caller has
    // to close it.
    writer.addReportTableTitle("x\"&<y");
    // Without this end tag the document would be ill-formed and getFinalReport would fail.
    writer.insertData("</QZReportTableTitle>");
    writer.closeFile();

    std::string doc = readFile(m_report);
    EXPECT_NE(
        doc.find("<QZReportTitle>R&amp;D &lt;weekly&gt; &quot;tapes&quot; &amp; &apos;vaults&apos;</QZReportTitle>"),
        std::string::npos)
        << doc;
    EXPECT_NE(doc.find("<QZReportTableTitle name=\"x&quot;&amp;&lt;y\">"), std::string::npos) << doc;

    ASSERT_EQ(writer.getFinalReport(m_report), 0);
    std::string html = readFile(m_report);
    // The check stops before the quotation marks, so it does not pin how the HTML output writes
    // them.
    EXPECT_NE(html.find("R&amp;D &lt;weekly&gt;"), std::string::npos) << html;
    EXPECT_NE(html.find("Clients: a&lt;b &amp; c&gt;d"), std::string::npos) << html;
}

TEST_F(XmlWriterTest, IllFormedFragmentMakesTheTransformFail) {
    genRptXMLBase writer(0, 7767, m_sheet);
    ASSERT_TRUE(writer.initialize(m_report));
    // The bare ampersand passes insertData unchecked. The mistake shows only when the transform
    // parses the document, so callers must supply well-formed fragments.
    writer.insertData("<Broken>a & b</Broken>");
    writer.closeFile();
    EXPECT_NE(writer.getFinalReport(m_report), 0);
}

TEST_F(XmlWriterTest, CopyCarriesTheCurrentModificationTime) {
    // The installed sheet is made decades old, so a copy that kept its source's time would fall
    // far below the time taken before initialize.
    struct utimbuf old = {946684800, 946684800};  // 2000-01-01
    ASSERT_EQ(::utime(m_sheet.c_str(), &old), 0);
    time_t before = std::time(nullptr);
    genRptXMLBase writer(0, 7767, m_sheet);
    ASSERT_TRUE(writer.initialize(m_report));
    struct stat st;
    ASSERT_EQ(::stat(m_home.file("Report_1.xsl").c_str(), &st), 0);
    EXPECT_GE(st.st_mtime, before);
}

TEST_F(XmlWriterTest, WritesWithoutAnOpenDocumentLeaveNoTrace) {
    LogCapture logs;
    // Before initialize.
    genRptXMLBase fresh(0, 7767, m_sheet);
    // The write methods return 0 when no document is open, and they can be called safely in any of
    // the three states tested here: before initialize, after it failed, and after closeFile.
    EXPECT_EQ(fresh.addReportTitle("t"), 0u);
    EXPECT_EQ(fresh.insertData("<a/>"), 0u);
    EXPECT_EQ(fresh.startReportCriteria(), 0u);

    // After a failed initialize (style sheet missing): nothing is written.
    genRptXMLBase failed(0, 7767, m_home.file("missing.xsl"));
    EXPECT_FALSE(failed.initialize(m_report));
    // The match stops at the opening bracket, leaving the system's own error text out of the test.
    EXPECT_TRUE(logs.contains("Failed to copy File = [" + m_home.file("missing.xsl") + "] , error = ["));
    EXPECT_EQ(failed.addReportCriteria("c"), 0u);
    // A failed initialize must not leave an empty or partial report behind.
    EXPECT_FALSE(exists(m_report));

    // After closeFile.
    genRptXMLBase closed(0, 7767, m_sheet);
    ASSERT_TRUE(closed.initialize(m_report));
    closed.closeFile();
    std::string before = readFile(m_report);
    EXPECT_EQ(closed.addReportTitle("late"), 0u);
    EXPECT_EQ(closed.endReportCriteria(), 0u);
    // A second closeFile must do nothing; a repeated root end tag would show in the comparison
    // below.
    closed.closeFile();
    EXPECT_EQ(readFile(m_report), before);
}

TEST_F(XmlWriterTest, DestroyingAnOpenWriterLeavesTheRootOpen) {
    {
        // The inner block runs the destructor before the file is read. The destructor gets the
        // written text to disk but does not end the root, so an abandoned document stays
        // ill-formed and cannot pass for a finished one.
        genRptXMLBase writer(0, 7705, m_sheet);
        ASSERT_TRUE(writer.initialize(m_report));
        writer.addReportTitle("t");
    }
    std::string doc = readFile(m_report);
    EXPECT_EQ(doc.find("</QZReportData>"), std::string::npos);
    EXPECT_NE(doc.find("<QZReportTitle>t</QZReportTitle>\n"), std::string::npos);
}

TEST_F(XmlWriterTest, StyleSheetCopyNameFollowsTheReportName) {
    struct Case {
        std::string report;
        std::string copy;
        std::string href;
    };
    ::mkdir(m_home.file("r.d").c_str(), 0755);
    // The copy takes the report's name with the extension replaced, and href names it relative to
    // the report's folder. For r.d/Report, cutting at the last dot of the whole path would give
    // r.xsl, so only a dot after the last slash counts.
    const Case cases[] = {
        {m_home.file("Report_1.html"), m_home.file("Report_1.xsl"), "./Report_1.xsl"},
        {m_home.file("a.b.html"), m_home.file("a.b.xsl"), "./a.b.xsl"},
        // A dot in a folder name is not the extension.
        {m_home.file("r.d/Report"), m_home.file("r.d/Report.xsl"), "./Report.xsl"},
    };
    for (const auto& c : cases) {
        genRptXMLBase writer(0, 7767, m_sheet);
        ASSERT_TRUE(writer.initialize(c.report)) << c.report;
        writer.closeFile();
        EXPECT_EQ(writer.getStyleSheetPath(), c.copy);
        EXPECT_NE(readFile(c.report).find("<?xml-stylesheet type=\"text/xsl\" href=\"" + c.href + "\"?>\n"),
                  std::string::npos)
            << c.report;
    }
}

TEST_F(XmlWriterTest, StyleSheetAlreadyBesideTheReportIsKept) {
    const std::string beside = m_home.file("Report_1.xsl");
    writeFile(beside, simpleDataSheet());
    // The source sheet and the copy's destination are the same file here. Opening it for writing
    // as a copy target would empty it before it was read, so its content is checked after
    // closeFile.
    genRptXMLBase writer(0, 7767, beside);
    ASSERT_TRUE(writer.initialize(m_report));
    writer.addReportTitle("kept");
    writer.closeFile();
    EXPECT_EQ(readFile(beside), simpleDataSheet());
    EXPECT_EQ(writer.getFinalReport(m_report), 0);
}

TEST(XmlEscape, TableOfCases) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Tab, line feed and carriage return stay, while other control characters are dropped. The
    // explicit length 9 keeps the NUL and what follows it in the input. Each byte that is not part
    // of valid UTF-8 becomes one U+FFFD, so the cut sequence of two bytes gives two.
    const Case cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"a&b", "a&amp;b"},
        {"<tag attr=\"v\">", "&lt;tag attr=&quot;v&quot;&gt;"},
        {"it's", "it&apos;s"},
        {"tab\tline\nret\r", "tab\tline\nret\r"},
        {std::string("nul\0bell\x07", 9), "nulbell"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"latin1 \xE9t\xE9", "latin1 \xEF\xBF\xBDt\xEF\xBF\xBD"},
        {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong \xC0\x80", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) EXPECT_EQ(rptXmlEscape(c.in), c.out) << c.in;
}

TEST(XmlDeclarationRemoval, TableOfCases) {
    // Cases shorter and longer than this 55-character declaration show that the removal looks for
    // the closing mark and does not cut a fixed length.
    const std::string decl55 = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>";
    ASSERT_EQ(decl55.size(), 55u);
    struct Case {
        std::string in;
        std::string out;
    };
    // Declarations go wherever they stand, and one without its closing mark is removed up to the
    // end of the text. The xml-stylesheet instruction begins with the same five characters but
    // must stay.
    const Case cases[] = {
        {decl55 + "<Rpt_Report_TitleInfo title=\"x\"/>\n", "<Rpt_Report_TitleInfo title=\"x\"/>\n"},
        {"<?xml version='1.0'?><a/>\n", "<a/>\n"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" extra=\"padding-beyond-55\"?><a/>", "<a/>"},
        {"<a/><?xml version=\"1.0\"?><b/><?xml version=\"1.0\"?>", "<a/><b/>"},
        {"<a>no declaration</a>", "<a>no declaration</a>"},
        {"<?xml-stylesheet href=\"x\"?><a/>", "<?xml-stylesheet href=\"x\"?><a/>"},
        {"<a/><?xml version=\"1.0\"", "<a/>"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The function edits its argument in place, so it works on a copy and the input remains
        // for the failure message.
        std::string s = c.in;
        rptRemoveXmlDeclarations(s);
        EXPECT_EQ(s, c.out) << c.in;
    }
}

}  // namespace
