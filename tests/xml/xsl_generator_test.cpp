// Generated style sheets: their exact text and what they make of sample data.
#include <gtest/gtest.h>

#include "HtmlParse.h"
#include "XmlTestSupport.h"
#include "genRptXML.h"
#include "genRptXSL.h"

using namespace xmltest;

namespace {

// Advances by one character after each hit, not by the length of the match, so overlapping hits
// count: "aa" is found twice in "aaa". Callers pass whole tags or sentences, which can't overlap
// themselves.
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// Each test gets a fresh fixture. Its tests write a sheet with writeSheet, then either inspect the
// sheet text itself or pass its path to transform, which builds a data document, applies the sheet
// and returns the HTML page.
class XslGeneratorTest : public ::testing::Test {
protected:
    // 7705 selects the event sheet, and every other type falls through to the media sheet. The
    // generator is destroyed on return, before a caller opens the path.
    std::string writeSheet(uint64_t type) {
        std::string path = m_home.file(type == 7705 ? "event.xsl" : "media.xsl");
        genRptXSL gen(type, 0);
        // EXPECT rather than ASSERT, here and in transform: ASSERT returns without a value, which
        // a function returning a string can't do. A failed initialize is reported and the helper
        // carries on.
        EXPECT_TRUE(gen.initialize(path));
        if (type == 7705)
            gen.writeEventSheet();
        else
            gen.writeMediaMovementSheet();
        return path;
    }
    // Runs a data document with one table fragment through a sheet.
    std::string transform(const std::string& sheet, const std::string& fragment) {
        // The same path serves initialize, getFinalReport and the final read. Tests that transform
        // twice reuse it, so each page is returned as a string before the next run starts.
        std::string report = m_home.file("Report_7.html");
        genRptXMLBase writer(0, 7767, sheet);
        EXPECT_TRUE(writer.initialize(report));
        // Title and criteria go in as plain text with & and < in them; the tests look for them
        // escaped in the page, as "Title &amp; Co".
        writer.addReportTitle("Title & Co");
        writer.addReportTime("2025-01-06 10:00");
        writer.startReportCriteria();
        writer.addReportCriteria("Library: <all>");
        writer.endReportCriteria();
        // The fragment is markup, unlike the title, so its special characters must already be
        // escaped by the test.
        writer.insertData(fragment);
        // The data document is closed before getFinalReport turns it into the page.
        writer.closeFile();
        EXPECT_EQ(writer.getFinalReport(report), 0);
        return readFile(report);
    }
    TempHome m_home;
};

TEST_F(XslGeneratorTest, DefaultSheetsMatchTheirGoldenFiles) {
    EXPECT_EQ(readFile(writeSheet(7705)), readFile(golden("event_sample1.xsl")));
    EXPECT_EQ(readFile(writeSheet(7767)), readFile(golden("media_movement_sample1.xsl")));
}

TEST_F(XslGeneratorTest, TitleRowSpansEveryColumn) {
    // The width must equal the sheet's column count, 6 for events and 15 for media. The row shown
    // for an empty table uses the same two numbers.
    EXPECT_EQ(count(readFile(writeSheet(7705)), "<th colspan=\"6\">"), 1u);
    EXPECT_EQ(count(readFile(writeSheet(7767)), "<th colspan=\"15\">"), 1u);
}

TEST_F(XslGeneratorTest, MediaSheetRendersRowsWithColoursAndValueRules) {
    // Each row takes a different branch of every rule: due back -1, 0 and 5; a policy, a job and
    // neither; job status 2, 12 and 0. The third bar code also checks that an escaped < comes out
    // escaped again.
    const std::string fragment =
        "<VarnokTrackingTable><QZReportTableTitle>Tapes &amp; vaults</QZReportTableTitle>\n"
        "<VTMedia barCode=\"B001\" dueback=\"-1\" duebackTime=\"t1\" policyId=\"3\" policy=\"Offsite\" jobId=\"0\""
        " endTime=\"0\" jobStatus=\"2\"><VTMediaSide status=\"7\"/></VTMedia>\n"
        "<VTMedia barCode=\"B002\" dueback=\"0\" duebackTime=\"t2\" policyId=\"0\" jobId=\"44\""
        " endTime=\"100\" jobStatus=\"12\"><VTMediaSide status=\"6\"/></VTMedia>\n"
        "<VTMedia barCode=\"B&lt;3\" dueback=\"5\" duebackTime=\"Jan 9\" policyId=\"0\" jobId=\"0\""
        " endTime=\"100\" jobStatus=\"0\"><VTMediaSide status=\"1\"/></VTMedia>\n"
        "</VarnokTrackingTable>";
    std::string html = transform(writeSheet(7767), fragment);

    EXPECT_NE(html.find("Title &amp; Co"), std::string::npos) << html;
    EXPECT_NE(html.find("Library: &lt;all&gt;"), std::string::npos);
    EXPECT_NE(html.find("Tapes &amp; vaults"), std::string::npos);
    // Colour rules: status 7 is yellow, status 1 green, status 6 has no rule.
    EXPECT_NE(html.find("<TR bgcolor=\"#FFFF99\">"), std::string::npos) << html;
    EXPECT_NE(html.find("<TR bgcolor=\"#CCFFCC\">"), std::string::npos);
    // The closing bracket matters: only a row tag without attributes matches, so a coloured row
    // can't satisfy this.
    EXPECT_NE(html.find("<TR>"), std::string::npos);
    // Value rules of the first row: due back -1, policy movement, exact status 2.
    size_t b1 = html.find("B001"), b2 = html.find("B002"), b3 = html.find("B&lt;3");
    // Must stop the test here: substr throws when its start is npos, and the lengths below rely on
    // all three positions.
    ASSERT_TRUE(b1 != std::string::npos && b2 != std::string::npos && b3 != std::string::npos) << html;
    // A slice runs from one bar code to the next, so cells written before the bar code belong to
    // the previous slice. The last slice reaches the end of the page, notes included.
    std::string row1 = html.substr(b1, b2 - b1), row2 = html.substr(b2, b3 - b2), row3 = html.substr(b3);
    EXPECT_NE(row1.find("<td>Never</td>"), std::string::npos) << row1;
    EXPECT_NE(row1.find("<td>Offsite</td>"), std::string::npos) << row1;
    EXPECT_NE(row1.find("<td>Waiting</td>"), std::string::npos) << row1;
    // Second row: due back 0, job movement, status 12 with an end time shows bit 4 first.
    EXPECT_NE(row2.find("<td>Now</td>"), std::string::npos) << row2;
    // With policyId 0 the movement cell falls back to the job id, 44; the first row has policyId 3
    // and shows the policy name instead.
    EXPECT_NE(row2.find("<td>44</td>"), std::string::npos) << row2;
    // 12 is 8 + 4, so no exact status matches and the bits decide.
    EXPECT_NE(row2.find("<td>Failed</td>"), std::string::npos) << row2;
    // Third row: due-back time, no movement, no status.
    EXPECT_NE(row3.find("<td>Jan 9</td>"), std::string::npos) << row3;
    // One N/A is for the movement, as policyId and jobId are both 0, the other for job status 0.
    // The count must be exact, so an extra N/A cell anywhere later in the page would fail it too.
    EXPECT_EQ(count(row3, "<td>N/A</td>"), 2u) << row3;
    // Notes: the tape-status key below the table.
    EXPECT_NE(html.find("Notes:"), std::string::npos);
    EXPECT_NE(html.find("Deprecated"), std::string::npos);
}

// Data without a row: one row across the table says so; with rows it is
// not written.
TEST_F(XslGeneratorTest, TableWithoutRowsSaysSo) {
    // For each type: a table with a title only, a table with one row, and the exact cell expected
    // for the first.
    const struct {
        uint64_t type;
        const char* empty;
        const char* withRow;
        const char* line;
    } cases[] = {
        {7705, "<EvMsgTable><QZReportTableTitle>Events</QZReportTableTitle></EvMsgTable>",
         "<EvMsgTable><EVENT_TABLE_DATA severity=\"1\" id=\"E2\"/></EvMsgTable>",
         "<td colspan=\"6\">No events were found for the selected criteria.</td>"},
        {7767, "<VarnokTrackingTable><QZReportTableTitle>Media</QZReportTableTitle></VarnokTrackingTable>",
         "<VarnokTrackingTable><VTMedia barCode=\"B001\"/></VarnokTrackingTable>",
         "<td colspan=\"15\">No media were found for the selected criteria.</td>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string sheet = writeSheet(c.type);
        EXPECT_EQ(count(transform(sheet, c.empty), c.line), 1u);
        // Searches the whole page, so no other text may contain "No " with the space. The heading
        // "Notes:" doesn't match.
        EXPECT_EQ(count(transform(sheet, c.withRow), "No "), 0u);
    }
}

// The page a default sheet makes is a whole HTML page as a browser parses
// it: a doctype, the title in the head, the heading, criteria, table and
// notes (their colour cells in a row) in the body.
TEST_F(XslGeneratorTest, DefaultSheetsMakePagesThatParse) {
    const struct {
        uint64_t type;
        const char* fragment;
    } cases[] = {
        {7705, "<EvMsgTable><EVENT_TABLE_DATA severity=\"3\" id=\"E1\" client=\"c1\"/></EvMsgTable>"},
        {7767, "<VarnokTrackingTable><VTMedia barCode=\"B001\"><VTMediaSide status=\"1\"/></VTMedia>"
               "</VarnokTrackingTable>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string html = transform(writeSheet(c.type), c.fragment);
        // rfind with position 0 can match only at the very start, so nothing may precede the
        // doctype.
        EXPECT_EQ(html.rfind("<!DOCTYPE", 0), 0u) << html.substr(0, 200);
        EXPECT_NE(html.find("<title>Title &amp; Co</title>"), std::string::npos) << html.substr(0, 400);
        // Compares positions: the head must close before the heading. A missing </head> yields
        // npos, the largest value, and fails.
        EXPECT_LT(html.find("</head>"), html.find("<h1>"));
        EXPECT_EQ(htmlparse::pageErrors(html), "");
    }
}

TEST_F(XslGeneratorTest, EventSheetShowsSeverityTexts) {
    // Two severities, 9 and 1, must give the texts Critical and Information.
    const std::string fragment =
        "<EvMsgTable><QZReportTableTitle>Events</QZReportTableTitle>\n"
        "<EVENT_TABLE_DATA severity=\"9\" id=\"E1\" jobId_l=\"17\" timeSource=\"now\" subsystem=\"JobMgr\" "
        "client=\"c1\"/>\n"
        "<EVENT_TABLE_DATA severity=\"1\" id=\"E2\" jobId_l=\"18\" timeSource=\"now\" subsystem=\"JobMgr\" "
        "client=\"c2\"/>\n"
        "</EvMsgTable>";
    std::string html = transform(writeSheet(7705), fragment);
    EXPECT_NE(html.find("<TR bgcolor=\"#FF3366\">"), std::string::npos) << html;
    EXPECT_NE(html.find("<td>Critical</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td>Information</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td>c2</td>"), std::string::npos);
}

TEST(XslBuilders, NotesCellsAndFolders) {
    genRptXSL gen(7767, 0);
    std::string out;
    // Calls append to out, so the three cells are compared as one string. Empty and null text both
    // become &nbsp;, and other text is escaped. No initialize is needed, since nothing goes to a
    // file.
    gen.getNotesTableColumn(out, "", "#CCFFCC", 100);
    gen.getNotesTableColumn(out, nullptr, "#FFCC99", 50);
    gen.getNotesTableColumn(out, "A&B", "#FFFFFF", 10);
    EXPECT_EQ(out,
              "<td bgcolor=\"#CCFFCC\" valign=\"top\" align=\"center\" border=\"0\" width=\"100\"><font "
              "size=\"1\">&nbsp;</font></td>\n"
              "<td bgcolor=\"#FFCC99\" valign=\"top\" align=\"center\" border=\"0\" width=\"50\"><font "
              "size=\"1\">&nbsp;</font></td>\n"
              "<td bgcolor=\"#FFFFFF\" valign=\"top\" align=\"center\" border=\"0\" width=\"10\"><font "
              "size=\"1\">A&amp;B</font></td>\n");
    EXPECT_EQ(GetXSLFolderByReportType(7705), "Event");
    EXPECT_EQ(GetXSLFolderByReportType(7767), "VarnokTracking");
    // A type without its own folder gives an empty name, not an error.
    EXPECT_EQ(GetXSLFolderByReportType(7715), "");
}

TEST(XslBuilders, WritingWithoutInitializeOrAfterEndWritesNothing) {
    TempHome home;
    genRptXSL idle(7705, 0);
    idle.startXSLFile();
    idle.endXSLFile(nullptr);  // no file: nothing happens, nothing crashes

    genRptXSL gen(7705, 0);
    std::string path = home.file("x.xsl");
    ASSERT_TRUE(gen.initialize(path));
    gen.startXSLFile();
    gen.startTable();
    gen.endXSLFile(nullptr);
    // Taken after endXSLFile, so the two calls that follow must leave the file exactly as it is.
    std::string before = readFile(path);
    gen.insertLine();
    gen.endRow();
    EXPECT_EQ(readFile(path), before);
    // endXSLFile without notes: the closing lines follow the last output.
    const std::string tail =
        "<table border=\"1\" cellspacing=\"0\">\n</body>\n</html>\n</xsl:template>\n</xsl:stylesheet>\n";
    // Guards the subtraction below, which would wrap round for a file shorter than the tail.
    ASSERT_GE(before.size(), tail.size());
    EXPECT_EQ(before.substr(before.size() - tail.size()), tail);
}

}  // namespace
