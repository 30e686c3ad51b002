// HTML primitives, the table writer's cell forms and the delimited-text
// field writer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>

#include <sys/mman.h>
#include <unistd.h>

#include "HtmlCheck.h"
#include "WriterTestSupport.h"
#include "ZoneForTest.h"

using writertest::finish;
using writertest::TempHome;

namespace {

class HtmlFixture : public ::testing::Test {
protected:
    std::string run(long type, const std::function<void(genReportBase&)>& body, long format = 1,
                    const char* delimiter = nullptr) {
        genReportBase rpt(type, 1);
        writertest::setUpOutput(rpt, format, delimiter);
        EXPECT_TRUE(rpt.setReportFile(home.file("out").c_str()));
        body(rpt);
        std::string out = finish(rpt);
        if (format == 2 && delimiter && std::strcmp(delimiter, ",") == 0) out.erase(0, 3);  // BOM
        return out;
    }
    TempHome home;
};

TEST(WriterWords, LongWordRule) {
    const std::string w30(30, 'x'), w31(31, 'x');
    EXPECT_FALSE(consecutiveNameTooLong(w30.c_str()));
    EXPECT_TRUE(consecutiveNameTooLong(w31.c_str()));
    EXPECT_FALSE(consecutiveNameTooLong((w30 + " " + w30).c_str()));
    // The characters after the "<" of "<BR>" count into the new run.
    EXPECT_FALSE(consecutiveNameTooLong((w30 + "<BR>" + std::string(27, 'y')).c_str()));
    EXPECT_TRUE(consecutiveNameTooLong((w30 + "<BR>" + std::string(28, 'y')).c_str()));
    EXPECT_FALSE(consecutiveNameTooLong(nullptr));
    // A long run at the very end of a long text, after many short ones.
    std::string words;
    for (int i = 0; i < 20; ++i) words += "ab ";
    EXPECT_TRUE(consecutiveNameTooLong((words + w31).c_str()));
    EXPECT_FALSE(consecutiveNameTooLong((words + w30).c_str()));
    EXPECT_TRUE(consecutiveNameTooLong(("a<SUP>" + w31).c_str()));

    // Each break, alone or beside another, at every place in texts of 31 to
    // 80 bytes: the rule holds wherever the text's blocks start and end.
    auto longestRun = [](const std::string& t) {
        size_t best = 0, run = 0;
        for (size_t i = 0; i < t.size(); ++i) {
            const bool tag = t.compare(i, 4, "<BR>") == 0 || t.compare(i, 5, "<SUP>") == 0;
            run = (std::strchr(" \t\n\v\f\r", t[i]) || tag) ? 0 : run + 1;
            best = std::max(best, run);
        }
        return best;
    };
    const char* const seps[] = {" ", "\t", "\r", "\v", "<BR>", "<SUP>", "<B>", "\x08", "\x0e", "\xc3\xa9", "<"};
    for (size_t length = 31; length <= 80; ++length)
        for (size_t at = 0; at <= length; ++at)
            for (const char* sep : seps)
                for (const char* second : {"", " ", "<BR>"}) {
                    std::string t = std::string(at, 'x') + sep + std::string(length - at, 'y');
                    t.insert(t.size() > 47 ? 47 : t.size() / 2, second);
                    EXPECT_EQ(consecutiveNameTooLong(t.c_str()), longestRun(t) > 30) << '[' << t << ']';
                }

    EXPECT_TRUE(hasHTMLTag("a <b>x"));
    EXPECT_FALSE(hasHTMLTag("a > b < c"));
    EXPECT_FALSE(hasHTMLTag("a < 5 >"));

    std::string out;
    std::string in = std::string(65, 'z');
    const char* p = in.c_str();
    substituteIfTooLong(&p, out);
    EXPECT_EQ(std::string(p), std::string(31, 'z') + "<BR>" + std::string(30, 'z') + "<BR>" + std::string(4, 'z'));
    const char* q = "short";
    substituteIfTooLong(&q, out);
    EXPECT_STREQ(q, "short");
}

TEST_F(HtmlFixture, GeneralCellForms) {
    const std::string w31(31, 'w');
    std::string out = run(7715, [&](genReportBase& r) {
        r.htmlInsertColumn("", "#FFFFFF", "LEFT", true, 2, nullptr);
        r.htmlInsertColumn("a", "#FFFFFF", "LEFT", true, 1, nullptr);
        r.htmlInsertColumn(w31.c_str(), "#FFFFFF", "LEFT", false, 1, nullptr);
        r.htmlInsertColumn("100%", "#FFFFFF", "LEFT", false, 1, "x");
    });
    EXPECT_EQ(
        out,
        "<td COLSPAN=2 bgcolor=\"#FFFFFF\" valign=\"top\" align=\"LEFT\"  border=0 style=\"line-height: "
        "20px;\"><font size=2>&nbsp;</font></td>\n"
        "<td COLSPAN=1 bgcolor=\"#FFFFFF\" valign=\"top\" align=\"LEFT\"  border=0 style=\"line-height: "
        "20px;\"><font size=2><strong>a</strong></font></td>\n"
        "<td COLSPAN=1 bgcolor=\"#FFFFFF\" valign=\"top\" align=\"LEFT\" border=0 style=\"line-height: 20px;\">"
        "<div style=\"word-break:break-all;\"><font size=2>" +
            w31 +
            "</font></div></td>\n"
            "<td COLSPAN=1 bgcolor=\"#FFFFFF\" valign=\"top\" align=\"LEFT\" border=0 style=\"line-height: 20px;\">"
            "<div style=\"word-break:break-all;\"><font size=2>100%</font></div></td>\n");
}

TEST_F(HtmlFixture, LineFeedsInReadinessCells) {
    std::string readiness =
        run(7791, [](genReportBase& r) { r.htmlInsertColumn("a\nb", "#FFFFFF", "LEFT", false, 1, nullptr); });
    EXPECT_NE(readiness.find("<font size=2>a<BR>b</font>"), std::string::npos);
    std::string other =
        run(7715, [](genReportBase& r) { r.htmlInsertColumn("a\nb", "#FFFFFF", "LEFT", false, 1, nullptr); });
    EXPECT_NE(other.find("<font size=2>a\nb</font>"), std::string::npos);
    std::string users = run(7799, [](genReportBase& r) { r.insertData("a\nb", "#FFFFFF", "LEFT"); });
    EXPECT_NE(users.find("<font size=2>a<BR>b</font>"), std::string::npos);
}

// Groups of rows in HTML: insertEmptyRow writes no row; the next row of
// cells opens the group, a rule along the top of each of its cells (first
// in the style the cell has), a row group with a spanning cell included; a
// boundary followed by a full-width row or the table's end shows nothing.
TEST_F(HtmlFixture, GroupBoundariesWithoutEmptyRows) {
    auto row = [](genReportBase& r, const char* a, const char* b) {
        r.startRow(nullptr);
        r.insertData(a, "#FFFFFF", "LEFT");
        r.insertData(b, "#FFFFFF", "LEFT");
        r.endRow();
    };
    const struct {
        const char* what;
        std::function<void(genReportBase&)> rows;
        std::vector<size_t> groupRows;  // of the table: the header, then the rows
        size_t rules;                   // cells with the rule
    } cases[] = {
        {"between two rows",
         [&](genReportBase& r) {
             row(r, "a", "1");
             row(r, "b", "2");
             r.insertEmptyRow(2, nullptr);
             row(r, "c", "3");
         },
         {3},
         2},
        {"two boundaries at one place",
         [&](genReportBase& r) {
             row(r, "a", "1");
             r.insertEmptyRow(2, nullptr);
             r.insertEmptyRow(2, "#FFFFFF");
             row(r, "b", "2");
         },
         {2},
         2},
        {"before the table's end", [&](genReportBase& r) {
             row(r, "a", "1");
             r.insertEmptyRow(2, nullptr);
         },
         {},
         0},
        {"before a full-width row",
         [&](genReportBase& r) {
             row(r, "a", "1");
             r.insertEmptyRow(2, nullptr);
             r.insertDataSpanningRow("Total: 2", "#CCCCCC", 2, false, false);
             row(r, "b", "2");
         },
         {},
         0},
        {"a row group with a spanning cell",
         [&](genReportBase& r) {
             row(r, "a", "1");
             r.insertEmptyRow(2, nullptr);
             r.beginRowGroup();
             r.startRow(nullptr);
             r.insertGroupSpanningData("G", "#FFFFFF", "LEFT");
             r.insertData("x", "#FFFFFF", "LEFT");
             r.endRow();
             r.startRow(nullptr);
             r.insertData("y", "#FFFFFF", "LEFT");
             r.endRow();
             r.endRowGroup();
         },
         {2},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string html = run(7732, [&](genReportBase& r) {
            r.startTable();
            r.insertTableHeader("A", 1, 1);
            r.insertTableHeader("B", 1, 1);
            r.endRow();
            c.rows(r);
            r.endTable();
        });
        EXPECT_EQ(htmlcheck::balanceProblem(html), "") << html;
        EXPECT_EQ(html.find("&nbsp;"), std::string::npos) << html;
        EXPECT_EQ(htmlcheck::emptyRowCount(html), 0u) << html;
        EXPECT_EQ(htmlcheck::groupRows(html), (std::vector<std::vector<size_t>>{c.groupRows})) << html;
        size_t rules = 0;
        for (size_t at = html.find("border-top:3px solid #808080"); at != std::string::npos;
             at = html.find("border-top:3px solid #808080", at + 1))
            ++rules;
        EXPECT_EQ(rules, c.rules) << html;
        for (const auto& widths : htmlcheck::tableRowWidths(html))
            for (int width : widths) EXPECT_EQ(width, 2) << html;
    }
    // The rule comes first in a style the cell has.
    const std::string html = run(7732, [&](genReportBase& r) {
        r.startTable();
        r.insertTableHeader("A", 1, 1);
        r.insertTableHeader("B", 1, 1);
        r.endRow();
        row(r, "a", "1");
        r.insertEmptyRow(2, nullptr);
        row(r, "b", "2");
        r.endTable();
    });
    EXPECT_NE(html.find("border=0 style=\"border-top:3px solid #808080;line-height: 20px;\"><font size=2>b</font>"),
              std::string::npos)
        << html;
}

TEST_F(HtmlFixture, FixedFragments) {
    EXPECT_EQ(run(7715, [](genReportBase& r) { r.htmlInsertEmptyRow(4, nullptr); }),
              "<TR><td COLSPAN=4 BGCOLOR=\"#CCCCCC\">&nbsp;</TD></TR>");
    EXPECT_EQ(run(7715, [](genReportBase& r) { r.htmlAddCenter("T", ""); }),
              "<font face=\"Tahoma\" size=\"+3\" color=\"#000080\"><CENTER>T</CENTER></font>");
    EXPECT_EQ(run(7715, [](genReportBase& r) { r.htmlAddCenter("T", "S"); }),
              "<font face=\"Tahoma\" size=\"+3\" color=\"#000080\"><CENTER>T<BR><font "
              "size=\"+2\">S</font></CENTER></font>");
    // In text a message stands on a line of its own: a file that holds no
    // text yet begins with it, after text it begins a new line.
    EXPECT_EQ(run(
                  7715, [](genReportBase& r) { r.htmlInsertMessage("m", "#FF0000"); }, 2, "\t"),
              "m");
    EXPECT_EQ(run(
                  7715,
                  [](genReportBase& r) {
                      r.htmlInsertMessage("m", "#FF0000");
                      r.htmlInsertMessage("n", "#FF0000");
                  },
                  2, "\t"),
              "m\nn");
    EXPECT_EQ(run(7715, [](genReportBase& r) { r.htmlSetNotesFontSize(); }), "\n<font size=1>");
    EXPECT_EQ(run(7715, [](genReportBase& r) { r.htmlInsertPartSpanningRow("t", 3, "#FFFFFF", "LEFT", nullptr); }),
              "<td COLSPAN=3 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FFFFFF\" ><font size=2>t</font></TD>");
    EXPECT_EQ(run(7715, [](genReportBase& r) { r.htmlInsertSpanningData("", 2, 3, "#FFFFFF", "LEFT", "s"); }),
              "<td COLSPAN=2 ROWSPAN=3 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FFFFFF\" style=\"s\"><font "
              "size=2>&nbsp;</font></TD>");
    EXPECT_EQ(run(7715, [](genReportBase& r) { r.htmlInsertDataSpanningRow("t", 2, "#FFFFFF", "LEFT", true); }),
              "<TR><td COLSPAN=2 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FFFFFF\"><font "
              "size=2><strong>t</strong></font></TD></TR>\n");
    std::string head8010 = run(8010, [](genReportBase& r) { r.htmlInsertHead(); });
    std::string head = run(7715, [](genReportBase& r) { r.htmlInsertHead(); });
    EXPECT_NE(head8010.find(".subheader"), std::string::npos);
    EXPECT_EQ(head.find(".subheader"), std::string::npos);
}

TEST_F(HtmlFixture, SpanFormsOfTheCellBuilder) {
    // A header with rows 3 is a row-spanning cell without top alignment; a
    // data cell with the same spans is top-aligned.
    EXPECT_EQ(run(7715, [](genReportBase& r) { r.insertTableHeader("H", 1, 3); }),
              "<td ROWSPAN=3 ALIGN=\"CENTER\" BGCOLOR=\"#CCCCCC\"><font size=2>H</font></TD>");
    EXPECT_EQ(run(7715, [](genReportBase& r) { r.insertData("D", "#FFFFFF", "LEFT", 1, 3); }),
              "<td ROWSPAN=3 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FFFFFF\"><font size=2>D</font></TD>");
    EXPECT_EQ(run(7715, [](genReportBase& r) { r.insertData("", "#FFFFFF", "LEFT", 1, 1, true); }),
              "<td COLSPAN=1 bgcolor=\"#FFFFFF\" valign=\"top\" align=\"LEFT\" border=0 style=\"line-height: "
              "20px;\"><font size=2><strong></strong></font></td>\n");
    EXPECT_EQ(run(7715, [](genReportBase& r) { r.insertData("n", "#FFFFFF", "LEFT", 1, 1, false, true); }),
              "<td COLSPAN=1 bgcolor=\"#FFFFFF\" valign=\"top\" align=\"LEFT\" border=0 style=\"line-height: "
              "20px;\"><font size=2><A name=n> n</A></font></td>\n");
}

TEST_F(HtmlFixture, ValuesAreEscapedInAttributesAndLinks) {
    std::string out = run(7715, [](genReportBase& r) {
        r.insertData("x y\" onclick=\"e", "#FFFFFF", "LEFT", 1, 1, false, true);
        r.insertAndLinkLogMonitoringData("t", "#FFF\" onload=\"e", "LEFT", 1, 1, false, false, true,
                                         "javascript\" x=\"");
    });
    genReportBase rpt(7715, 1);
    std::string form;
    rpt.htmlHyperlinkInputData(form, "n\"", "<v>");
    EXPECT_EQ(form, "<INPUT TYPE=\"hidden\" NAME=\"n&quot;\" VALUE=\"&lt;v&gt;\">\n");
    EXPECT_EQ(out.find("\" onclick=\""), std::string::npos) << out;
    EXPECT_EQ(out.find("\" onload=\""), std::string::npos) << out;
    EXPECT_EQ(out.find("\" x=\""), std::string::npos) << out;
    EXPECT_NE(out.find("<A name=\"x y&quot; onclick=&quot;e\"> "), std::string::npos) << out;
}

// A plain cell's value is escaped whole; a count (digits and separators)
// goes in as it is, and a value of digits with anything else is escaped.
TEST_F(HtmlFixture, PlainCellValuesAreEscapedUnlessOnlyDigits) {
    const struct {
        const char* value;
        const char* written;
    } cases[] = {
        {"1,234,567", "1,234,567"}, {"12<3", "12&lt;3"}, {"4>5", "4&gt;5"}, {"1&2", "1&amp;2"},
        {"0\"", "0&quot;"},         {"9'", "9&#39;"},    {"7\x01", "7"},    {"3.5", "3.5"},
    };
    const std::string out = run(7715, [&](genReportBase& r) {
        for (const auto& c : cases) r.insertData(c.value, "#FFFFFF", "RIGHT");
    });
    std::string expected;
    for (const auto& c : cases)
        expected += std::string(
                        "<td COLSPAN=1 bgcolor=\"#FFFFFF\" valign=\"top\" align=\"RIGHT\" border=0 "
                        "style=\"line-height: 20px;\"><font size=2>") +
                    c.written + "</font></td>\n";
    EXPECT_EQ(out, expected);
}

TEST_F(HtmlFixture, TableSequenceHtmlAndText) {
    auto body = [](genReportBase& r) {
        r.startTable();
        r.insertTableHeader("A", 1, 1);
        r.insertTableHeader("B", 1, 1);
        r.endRow();
        r.startRow(nullptr);
        r.insertData("1", "#FFFFFF", "LEFT");
        r.insertData("2", "#FFFFFF", "LEFT");
        r.endRow();
        r.endTable();
    };
    EXPECT_EQ(run(7715, body, 2, ","), "\nA,B,\n1,2,\n\n");
    std::string html = run(7715, body);
    EXPECT_EQ(html.rfind("<BR><table style=\"max-width:100%;\" align=center", 0), 0u) << html;
    EXPECT_NE(html.find("<tr bgcolor=\"#CCCCCC\" >"), std::string::npos);
    EXPECT_NE(html.find("<tr bgcolor=\"#FFFFFF\" >"), std::string::npos);
    EXPECT_EQ(html.substr(html.size() - 13), "</table>\n<BR>");
}

// Delimited text: a row is one line.  The rows of a table follow one
// another without an empty record between them, whether each is opened
// with startRow or not; a table or section that follows a row (its title,
// header or subtitle line) keeps the empty line that sets it apart.  HTML:
// a full-width row without text is not written.
TEST_F(HtmlFixture, RowsOfATableFollowOneAnother) {
    auto row = [](genReportBase& r, const char* a, const char* b) {
        r.startRow(nullptr);
        r.insertData(a, "#FFFFFF", "LEFT");
        r.insertData(b, "#FFFFFF", "LEFT");
        r.endRow();
    };
    auto header = [](genReportBase& r, const char* a, const char* b) {
        r.startRow(nullptr);
        r.insertTableHeader(a, 1, 1);
        r.insertTableHeader(b, 1, 1);
        r.endRow();
    };
    struct Case {
        const char* name;
        std::function<void(genReportBase&)> body;
        const char* text;
    };
    const Case cases[] = {
        {"rows opened with startRow under a title",
         [&](genReportBase& r) {
             r.insertTableTitle("Errors", 2);
             header(r, "Code", "Count");
             row(r, "62", "28");
             row(r, "63", "48");
             row(r, "64", "57");
             r.endTable();
         },
         "Errors\nCode,Count,\n62,28,\n63,48,\n64,57,\n\n"},
        {"a title after a row",
         [&](genReportBase& r) {
             row(r, "a", "1");
             r.insertTableTitle("Errors", 2);
             header(r, "Code", "Count");
         },
         "\na,1,\n\nErrors\nCode,Count,\n"},
        {"a second table's header right after a row",
         [&](genReportBase& r) {
             header(r, "Library", "Drives");
             row(r, "TapeLib01", "3");
             header(r, "Library", "Model");
             row(r, "TapeLib01", "TL-2000");
         },
         "\nLibrary,Drives,\nTapeLib01,3,\n\nLibrary,Model,\nTapeLib01,TL-2000,\n"},
        {"a header cell in the captions' colour",
         [&](genReportBase& r) {
             row(r, "a", "1");
             r.startRow(nullptr);
             r.insertMsgData(0x3D000171, "#CCCCCC", "LEFT", 1, 1);
             r.endRow();
         },
         "\na,1,\n\nN/A,\n"},
        {"a subtitle line after a row",
         [&](genReportBase& r) {
             row(r, "a", "1");
             r.startRow(nullptr);
             r.insertSubtitleRow("Licence usage", 2);
             r.endRow();
         },
         "\na,1,\n\nLicence usage\n\n"},
        {"an empty row stays an empty line",
         [&](genReportBase& r) {
             row(r, "a", "1");
             r.insertEmptyRow(2, nullptr);
             row(r, "b", "2");
         },
         "\na,1,\n\nb,2,\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(7715, c.body, 2, ","), c.text) << c.name;

    const std::string html = run(7715, [&](genReportBase& r) {
        r.startTable();
        r.insertTableHeader("A", 1, 1);
        r.insertTableHeader("B", 1, 1);
        r.endRow();
        row(r, "a", "1");
        r.htmlInsertDataSpanningRow("", 2, "#CCFFCC", "LEFT", false);
        r.htmlInsertDataSpanningRow(htmlMarkup(), 2, "#CCFFCC", "LEFT", false);
        row(r, "b", "2");
        r.htmlInsertDataSpanningRow("Job options: none", 2, "#CCFFCC", "LEFT", false);
        r.endTable();
    });
    EXPECT_EQ(html.find("&nbsp;"), std::string::npos) << html;
    EXPECT_EQ(html.find("COLSPAN=2"), html.rfind("COLSPAN=2")) << html;
    EXPECT_NE(html.find("<font size=2>Job options: none</font></TD></TR>"), std::string::npos) << html;
}

TEST_F(HtmlFixture, OpenTablesAreClosed) {
    std::string out = run(7715, [](genReportBase& r) {
        r.startTable();
        r.insertTableHeader("A");
        r.insertTableTitle("T", 2);
        r.startRow();
        r.insertData("x");
        r.closeOpenTables();  // a report that stopped half-way
    });
    auto count = [&](const std::string& s) {
        size_t n = 0;
        for (size_t p = out.find(s); p != std::string::npos; p = out.find(s, p + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("<table"), count("</table>"));
    EXPECT_EQ(count("<tr"), count("</tr>"));
}

// A cell spanning a group gets the number of rows actually written.
TEST_F(HtmlFixture, RowGroupSpanCountsWrittenRows) {
    auto group = [](genReportBase& r, int rows) {
        r.beginRowGroup();
        for (int i = 0; i < rows; ++i) {
            r.startRow();
            if (i == 0) r.insertGroupSpanningData("client\x01<b>", "#FFFFFF", "LEFT");
            r.insertData(std::to_string(i).c_str());
            r.endRow();
        }
        return r.endRowGroup();
    };
    std::string html = run(7715, [&](genReportBase& r) {
        EXPECT_EQ(group(r, 3), 3);
        EXPECT_EQ(group(r, 0), 0);
    });
    EXPECT_EQ(html.rfind("<tr bgcolor=\"#FFFFFF\" ><td ROWSPAN=3 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FFFFFF\"><font "
                         "size=2>client&lt;b&gt;</font></TD>",
                         0),
              0u)
        << html;
    size_t rows = 0;
    for (size_t p = html.find("<tr "); p != std::string::npos; p = html.find("<tr ", p + 1)) ++rows;
    EXPECT_EQ(rows, 3u);
    std::string text = run(
        7715, [&](genReportBase& r) { group(r, 2); }, 2, ",");
    EXPECT_EQ(text, "\nclient\x01<b>,0,\n1,\n");
}

// Nested groups: an outer cell spans every row of its group, an inner cell
// the rows of its own group, each from the rows written; an inner group
// without rows writes nothing, and a cell of the outer level written in an
// inner group's first row still spans the outer group.
TEST_F(HtmlFixture, NestedRowGroupsSpanTheirOwnRows) {
    auto cell = [](genReportBase& r, const char* text, int level) {
        r.insertGroupSpanningData(htmlMarkup::text(text), "#FFCC99", "CENTER", false, level);
    };
    std::string html = run(7715, [&](genReportBase& r) {
        r.startTable();  // its first row is the header row
        for (const char* h : {"store", "volume", "job"}) r.insertTableHeader(h);
        r.endRow();
        r.beginRowGroup(0);  // store A: volumes 1 (2 rows) and 2 (1 row)
        r.beginRowGroup(1);
        for (int i = 0; i < 2; ++i) {
            r.startRow();
            if (i == 0) {
                cell(r, "A", 0);
                cell(r, "v1", 1);
            }
            r.insertData("j");
            r.endRow();
        }
        r.beginRowGroup(1);  // ends volume 1
        r.startRow();
        cell(r, "v2", 1);
        r.insertData("j");
        r.endRow();
        r.beginRowGroup(1);  // a volume without rows
        cell(r, "empty", 1);
        r.beginRowGroup(0);  // ends store A and its volume
        r.beginRowGroup(1);
        r.startRow();
        cell(r, "B", 0);
        cell(r, "v3", 1);
        r.insertData("j");
        r.endRow();
        r.endRowGroups(0);
        EXPECT_EQ(r.openRowGroups(), 0);
        r.endTable();
    });
    auto spanOf = [&](const std::string& text) {
        const size_t at = html.find("><font size=2>" + text + "</font>");
        if (at == std::string::npos) return std::string("missing");
        const size_t rs = html.rfind("ROWSPAN=", at);
        return html.substr(rs + 8, html.find(' ', rs) - rs - 8);
    };
    EXPECT_EQ(spanOf("A"), "3") << html;
    EXPECT_EQ(spanOf("v1"), "2");
    EXPECT_EQ(spanOf("v2"), "1");
    EXPECT_EQ(spanOf("B"), "1");
    EXPECT_EQ(spanOf("v3"), "1");
    EXPECT_EQ(html.find("empty"), std::string::npos);
    EXPECT_EQ(html.find('\x01'), std::string::npos);
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    for (const auto& table : htmlcheck::tableRowWidths(html))
        for (int width : table) EXPECT_EQ(width, 3) << html;
}

// Groups whose rows outgrow the memory they may keep go on in a temporary
// file: the page is the same bytes, whatever the bound, with every span's
// count, also where a count's place falls across two pieces read back.
TEST_F(HtmlFixture, RowGroupsOutgrowingMemoryWriteTheSameBytes) {
    auto page = [&](size_t inMemory) {
        return run(7739, [&](genReportBase& r) {
            r.setHeldBytesInMemory(inMemory);
            r.startTable();
            for (const char* h : {"policy", "copy", "job"}) r.insertTableHeader(h);
            r.endRow();
            for (int policy = 0; policy < 2; ++policy) {
                r.beginRowGroup(0);
                for (int copy = 0; copy < 3; ++copy) {
                    r.beginRowGroup(1);
                    for (int job = 0; job < copy * 4; ++job) {  // the first copy has no rows
                        r.startRow();
                        if (job == 0) {
                            r.insertGroupSpanningData(htmlMarkup::text("policy " + std::to_string(policy)),
                                                      "#FFCC99", "CENTER", false, 0);
                            r.insertGroupSpanningData(htmlMarkup::text("copy " + std::to_string(copy)), "#FFCC99",
                                                      "CENTER", false, 1);
                        }
                        r.insertData(std::string(static_cast<size_t>(job % 7), 'j').c_str());
                        r.endRow();
                    }
                }
            }
            r.endRowGroups(0);
            r.endTable();
        });
    };
    const std::string inMemory = page(RptHeldOutput::kInMemory);
    EXPECT_NE(inMemory.find("ROWSPAN=12 ALIGN=\"CENTER\" VALIGN=TOP BGCOLOR=\"#FFCC99\"><font size=2>policy 1<"),
              std::string::npos)
        << inMemory;
    EXPECT_NE(inMemory.find("ROWSPAN=8 ALIGN=\"CENTER\" VALIGN=TOP BGCOLOR=\"#FFCC99\"><font size=2>copy 2<"),
              std::string::npos);
    EXPECT_EQ(inMemory.find('\x01'), std::string::npos);
    for (size_t bound : {1, 2, 3, 5, 7, 64, 1000}) EXPECT_EQ(page(bound), inMemory) << "bound " << bound;
}

// The held bytes come back whole and in order, from memory and the file;
// a file that cannot be made says so and keeps what it held.
TEST(HeldOutput, BytesComeBackInOrderAcrossMemoryAndFile) {
    TempHome home;
    const std::string bytes = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (size_t bound : {1, 4, 10, 35, 36, 100}) {
        RptHeldOutput held(home.path(), bound);
        for (size_t at = 0; at < bytes.size(); at += 3) ASSERT_TRUE(held.append(bytes.data() + at, 3));
        EXPECT_EQ(held.spilled(), bound <= bytes.size()) << bound;
        EXPECT_EQ(held.size(), bytes.size());
        std::string back;
        size_t pieces = 0;
        ASSERT_TRUE(held.forEachPiece([&](const char* p, size_t n) {
            back.append(p, n);
            ++pieces;
        }));
        EXPECT_EQ(back, bytes) << bound;
        RptHeldOutput moved(std::move(held));
        back.clear();
        ASSERT_TRUE(moved.forEachPiece([&](const char* p, size_t n) { back.append(p, n); }));
        EXPECT_EQ(back, bytes) << "moved, bound " << bound;
    }
    RptHeldOutput nowhere(home.path() + "/missing", 4);
    EXPECT_TRUE(nowhere.append("abc", 3));
    EXPECT_FALSE(nowhere.append("de", 2));
    std::string back;
    ASSERT_TRUE(nowhere.forEachPiece([&](const char* p, size_t n) { back.append(p, n); }));
    EXPECT_EQ(back, "abcde");
}

// A row in progress is written before whatever follows it: other writer
// output, bytes written straight to the report file, a row group.
TEST_F(HtmlFixture, RowInProgressComesBeforeWhatFollows) {
    const std::string cell =
        "<td COLSPAN=1 bgcolor=\"#FFFFFF\" valign=\"top\" align=\"LEFT\" border=0 "
        "style=\"line-height: 20px;\"><font size=2>a</font></td>\n";
    auto fields = [](genReportBase& r) {
        r.startRow();
        r.insertData("a", "#FFFFFF", "LEFT");
        r.insertData(5, "#FFFFFF", "LEFT");
    };
    auto straight = [](genReportBase& r) { std::fputs("Z", r.getRptFile()); };
    struct Case {
        const char* name;
        long format;
        std::function<void(genReportBase&)> body;
        std::string expected;
    } cases[] = {
        {"text, then plain data", 2,
         [&](genReportBase& r) {
             fields(r);
             r.insertPlainData("P");
         },
         "\na,5,P"},
        {"text, then the file", 2,
         [&](genReportBase& r) {
             fields(r);
             straight(r);
         },
         "\na,5,Z"},
        {"text, a row begun without fields, then the file", 2,
         [&](genReportBase& r) {
             r.startRow();
             straight(r);
             r.startRow();
             r.insertData("b", "#FFFFFF", "LEFT");
             r.endRow();
         },
         "\nZ\nb,\n"},
        {"html, then the file", 1,
         [&](genReportBase& r) {
             r.startRow();
             r.insertData("a", "#FFFFFF", "LEFT");
             straight(r);
         },
         "<tr bgcolor=\"#FFFFFF\" >" + cell + "Z"},
        {"html, then a row group", 1,
         [&](genReportBase& r) {
             r.startRow();
             r.insertData("a", "#FFFFFF", "LEFT");
             r.beginRowGroup();
             straight(r);
             r.endRowGroup();
         },
         "<tr bgcolor=\"#FFFFFF\" >" + cell + "Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(7715, c.body, c.format, c.format == 2 ? "," : nullptr), c.expected);
    }
}

// A cell's opening follows the colour and alignment texts as they are when
// the cell is written, also when they come from the same buffers as a cell
// before with other texts in them (the openings are found by the texts'
// addresses first), and when one text starts the other.
TEST_F(HtmlFixture, CellOpeningsFollowTheTextsInTheirBuffers) {
    char colour[8] = "#FFFFFF";
    char align[8] = "LEFT";
    const std::string out = run(7715, [&](genReportBase& r) {
        r.startRow();
        r.insertData("a", colour, align);
        r.insertData("b", colour, "RIGHT");
        std::strcpy(colour, "#FF0000");
        r.insertData("c", colour, align);
        std::strcpy(align, "LEFTX");
        r.insertData("d", colour, align);
        r.insertData("e", colour, "RIGHT");
        std::strcpy(align, "LEF");
        r.insertData("f", colour, align);
    });
    auto cell = [](const char* colourText, const char* alignText, const char* value) {
        return std::string("<td COLSPAN=1 bgcolor=\"") + colourText + "\" valign=\"top\" align=\"" + alignText +
               "\" border=0 style=\"line-height: 20px;\"><font size=2>" + value + "</font></td>\n";
    };
    EXPECT_EQ(out, "<tr bgcolor=\"#FFFFFF\" >" + cell("#FFFFFF", "LEFT", "a") + cell("#FFFFFF", "RIGHT", "b") +
                       cell("#FF0000", "LEFT", "c") + cell("#FF0000", "LEFTX", "d") + cell("#FF0000", "RIGHT", "e") +
                       cell("#FF0000", "LEF", "f"));
}

// Colours of up to 15 bytes, of 16 and longer, one the start of another,
// each given from a string and from the last bytes of a page whose next page
// cannot be read: every cell opened with its own colour, and no byte past
// the page read.
TEST_F(HtmlFixture, CellOpeningsOfColoursOfEveryLengthAndAtAPageEnd) {
    const long page = sysconf(_SC_PAGESIZE);
    // Two pages to write in, each followed by one that cannot be read.
    char* pages = static_cast<char*>(mmap(nullptr, 4 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);
    ASSERT_EQ(mprotect(pages + 3 * page, page, PROT_NONE), 0);
    auto atPageEnd = [&](const std::string& text, int which) {
        char* at = pages + (2 * which + 1) * page - text.size() - 1;
        std::memcpy(at, text.c_str(), text.size() + 1);
        return at;
    };
    const std::string colours[] = {"",
                                   "#F",
                                   "#FFFFFF",
                                   "#FFFFFF0",
                                   "0123456789ABCDE",
                                   "0123456789ABCDX",
                                   "0123456789ABCDEF",
                                   "0123456789ABCDEF0",
                                   "0123456789ABCDE",
                                   "#FFFFFF"};
    std::string expected = "<tr bgcolor=\"#FFFFFF\" >";
    const std::string out = run(7715, [&](genReportBase& r) {
        r.startRow();
        for (const std::string& c : colours)
            for (const char* align : {"LEFT", "RIGHT"}) {
                r.insertData("s", c.c_str(), align);
                r.insertData("p", atPageEnd(c, 0), atPageEnd(align, 1));
                for (const char* value : {"s", "p"})
                    expected += "<td COLSPAN=1 bgcolor=\"" + c + "\" valign=\"top\" align=\"" + align +
                                "\" border=0 style=\"line-height: 20px;\"><font size=2>" + value + "</font></td>\n";
            }
    });
    EXPECT_EQ(out, expected);
    munmap(pages, 4 * page);
}

// A list coloured per row with cells of three alignments: more pairs of
// colour and alignment than the report keeps openings for, each cell still
// opened with its own (written twice, one pair after another and back).
TEST_F(HtmlFixture, CellOpeningsOfManyColoursAndAlignments) {
    const char* aligns[] = {"LEFT", "CENTER", "RIGHT"};
    std::vector<std::string> colours;
    for (int i = 0; i < 70; ++i) {
        char c[8];
        std::snprintf(c, sizeof c, "#%06X", i * 0x10203);
        colours.push_back(c);
    }
    std::vector<std::pair<size_t, size_t>> order;
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < colours.size(); ++i)
            for (size_t a = 0; a < 3; ++a) order.emplace_back(round ? colours.size() - 1 - i : i, a);
    const std::string out = run(7715, [&](genReportBase& r) {
        r.startRow();
        for (const auto& [c, a] : order) r.insertData("v", colours[c].c_str(), aligns[a]);
    });
    std::string expected = "<tr bgcolor=\"#FFFFFF\" >";
    for (const auto& [c, a] : order)
        expected += "<td COLSPAN=1 bgcolor=\"" + colours[c] + "\" valign=\"top\" align=\"" + aligns[a] +
                    "\" border=0 style=\"line-height: 20px;\"><font size=2>v</font></td>\n";
    EXPECT_EQ(out, expected);
}

struct FieldCase {
    const char* name;
    long type;
    const char* delimiter;
    const char* text;
    bool last;
    const char* expected;
};

TEST_F(HtmlFixture, DelimitedFields) {
    const FieldCase cases[] = {
        {"plain", 7715, ",", "a", false, "a,"},
        {"last", 7715, ",", "a", true, "a"},
        {"empty", 7715, ",", "", false, "N/A,"},
        {"angle brackets alone are data", 7715, ",", "<BR>", false, "<BR>,"},
        {"null", 7715, ",", nullptr, false, "N/A,"},
        {"two lines", 7715, ",", "Line 1\nLine 2", false, "Line 1 Line 2,"},
        {"tag-like data stays whole", 7715, ",", "<font size=2>5 MB</font>", false, "<font size=2>5 MB</font>,"},
        {"data with a tag and an ampersand", 7715, ",", "Logs <b>&</b> traces", false, "Logs <b>&</b> traces,"},
        {"lone lt", 7715, ",", "a <b x", false, "a <b x,"},
        {"comma", 7715, ",", "x,y", false, "\"x,y\","},
        {"quote", 7715, ",", "say \"hi\"", false, "\"say \"\"hi\"\"\","},
        {"tab commas", 7715, "\t", "x,y", false, "x,y\t"},
        {"anchor", 7715, ",", "<A HREF = #n>t</A>", false, "<n>t,"},
        {"script", 7715, ",", "<script>x</script>", false, "<script>x</script>,"},
        {"config summary", 7731, ",", "x,y", false, "\"x;y\","},
        {"quote between edge breaks", 7715, ",", "\n a\"b \r", false, "\"a\"\"b\","},
        {"inner return and comma", 7715, ",", "a\r,b", false, "\"a ,b\","},
        {"quote inside tags", 7715, ",", "<b>x\"y</b>", false, "\"<b>x\"\"y</b>\","},
        {"blank delimiter", 7715, " ", " a b ", false, "\"a b\" "},
        // Longer values are looked at sixteen bytes at a time: what needs
        // work is found in the first block, the second and the last bytes.
        {"long clean", 7715, ",", "/data/volume7/folder/file123456.dat", false, "/data/volume7/folder/file123456.dat,"},
        {"comma opens the second block", 7715, ",", "0123456789abcdef,x", false, "\"0123456789abcdef,x\","},
        {"quote as the 33rd byte", 7715, ",", "0123456789abcdef0123456789abcdef\"", false,
         "\"0123456789abcdef0123456789abcdef\"\"\","},
        {"line break in the last bytes", 7715, ",", "0123456789abcdef01\n3", false, "0123456789abcdef01 3,"},
        {"tag in the first block", 7715, ",", "<b>0123456789abcdef0123</b>", false, "<b>0123456789abcdef0123</b>,"},
        // Shorter values are looked at in pieces: the first, middle and last
        // byte (up to 3), two words of 4 bytes (up to 7) or of 8 (up to 15).
        {"comma as the middle of 3", 7715, ",", "b,c", false, "\"b,c\","},
        {"comma last of 2", 7715, ",", "a,", false, "\"a,\","},
        {"quote last of 3", 7715, ",", "ab\"", false, "\"ab\"\"\","},
        {"comma first of 5", 7715, ",", ",bcde", false, "\",bcde\","},
        {"comma last of 5", 7715, ",", "abcd,", false, "\"abcd,\","},
        {"line break as the 4th of 7", 7715, ",", "abc\ndef", false, "abc def,"},
        {"comma as the 8th of 15", 7715, ",", "abcdefg,ijklmno", false, "\"abcdefg,ijklmno\","},
        {"comma as the 9th of 15", 7715, ",", "abcdefgh,jklmno", false, "\"abcdefgh,jklmno\","},
        {"quote last of 9", 7715, ",", "abcdefgh\"", false, "\"abcdefgh\"\"\","},
        {"clean 15", 7715, ",", "abcdefghijklmno", false, "abcdefghijklmno,"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = run(
            c.type,
            [&](genReportBase& r) {
                r.setDelimRegExists(c.type == 7731);
                r.setSingleFieldDelimeter(";");
                r.textInsertData(c.text, c.last);
            },
            2, c.delimiter);
        EXPECT_EQ(out, c.expected);
    }
}

// A value the row may not have, through insertValue: a value shows as it
// is; none, empty or blanks alone are missing, and read alike on the page
// and in delimited text: "N/A", or with RptMissing::Empty an empty cell and
// an empty field (never a skipped one).
TEST_F(HtmlFixture, MissingValuesReadAlikeOnThePageAndInText) {
    struct ValueCase {
        const char* name;
        const char* value;
        bool markup;
        RptMissing missing;
        const char* cell;   // the HTML cell's content
        const char* field;  // the delimited-text field
    };
    const ValueCase cases[] = {
        {"value", "7 GB", false, RptMissing::NotAvailable, "7 GB", "7 GB"},
        {"value in an empty row", "7 GB", false, RptMissing::Empty, "7 GB", "7 GB"},
        {"none", nullptr, false, RptMissing::NotAvailable, "N/A", "N/A"},
        {"empty", "", false, RptMissing::NotAvailable, "N/A", "N/A"},
        {"blanks", " \t\r\n ", false, RptMissing::NotAvailable, "N/A", "N/A"},
        {"composed without text", "", true, RptMissing::NotAvailable, "N/A", "N/A"},
        {"composed", "a<b", true, RptMissing::NotAvailable, "a&lt;b", "a<b"},
        {"empty in an empty row", "", false, RptMissing::Empty, "&nbsp;", ""},
        {"blanks in an empty row", "  ", false, RptMissing::Empty, "&nbsp;", ""},
        {"composed in an empty row", " ", true, RptMissing::Empty, "&nbsp;", ""},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = [&](genReportBase& r) {
            r.startRow("#FFFFFF");
            r.insertData("a", "#FFFFFF", "LEFT");
            if (c.markup)
                r.insertValue(htmlMarkup::text(c.value), "#FFFFFF", "LEFT", 3, 1, c.missing);
            else
                r.insertValue(c.value, "#FFFFFF", "LEFT", 3, 1, c.missing);
            r.insertData("b", "#FFFFFF", "LEFT");
            r.endRow();
        };
        const std::string html = run(7715, row);
        EXPECT_NE(html.find(std::string("<td COLSPAN=3 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FFFFFF\" ><font size=2>") +
                            c.cell + "</font></TD>"),
                  std::string::npos)
            << html;
        EXPECT_EQ(run(7715, row, 2, ","), std::string("\na,") + c.field + ",b,\n");
    }
    // The missing cell on its own.
    EXPECT_EQ(run(7715, [](genReportBase& r) { r.insertMissing("#FFFFFF", "LEFT", 1, 1, RptMissing::Empty); }, 2,
                  ","),
              ",");
    EXPECT_EQ(run(7715, [](genReportBase& r) { r.insertMissing("#FFFFFF"); }, 2, ","), "N/A,");
}

// Counts as delimited fields: plain digits in format 2 (32- and 64-bit
// values), grouped in format 5, quoted where the delimiter is among them.
TEST_F(HtmlFixture, CountsAsDelimitedFields) {
    const long long values[] = {0, 7, 10, 99, 100, 4294967295LL, 4294967296LL, 9223372036854775807LL, -1};
    auto fields = [&](long format, const char* delimiter) {
        return run(
            7715,
            [&](genReportBase& r) {
                for (long long v : values) r.insertData(v, "#FFFFFF", "RIGHT");
            },
            format, delimiter);
    };
    EXPECT_EQ(fields(2, ","), "0,7,10,99,100,4294967295,4294967296,9223372036854775807,N/A,");
    EXPECT_EQ(fields(2, "9"), "0979109\"99\"91009\"4294967295\"9\"4294967296\"9\"9223372036854775807\"9N/A9");
    EXPECT_EQ(fields(5, ","),
              "\xEF\xBB\xBF"
              "0,7,10,99,100,\"4,294,967,295\",\"4,294,967,296\",\"9,223,372,036,854,775,807\",N/A,");
    // Every length of digits, at both ends.
    std::string expected;
    std::vector<long long> edges;
    for (long long p = 10;; p *= 10) {
        edges.push_back(p - 1);
        edges.push_back(p);
        if (p == 1000000000000000000LL) break;  // the last power below 2^63
    }
    for (long long v : edges) expected += std::to_string(v) + ",";
    const std::string out = run(
        7715,
        [&](genReportBase& r) {
            for (long long v : edges) r.insertData(v, "#FFFFFF", "RIGHT");
        },
        2, ",");
    EXPECT_EQ(out, expected);
    // Grouped, with a first group of one, two and three digits.
    const std::string groups = run(
        7715,
        [&](genReportBase& r) {
            for (long long v : {999LL, 1000LL, 9999LL, 10000LL, 99999LL, 100000LL, 999999LL, 1000000LL, 123456789012LL})
                r.insertData(v, "#FFFFFF", "RIGHT");
        },
        5, ";");
    EXPECT_EQ(groups, "999;1,000;9,999;10,000;99,999;100,000;999,999;1,000,000;123,456,789,012;");
    // The same counts as HTML cells, grouped, and the not-available text
    // below zero.
    const std::string cells = run(7715, [&](genReportBase& r) {
        for (long long v : {0LL, 999LL, 1000LL, 1000000LL, 9223372036854775807LL, -1LL})
            r.insertData(v, "#FFFFFF", "RIGHT");
    });
    std::string expectedCells;
    for (const char* text : {"0", "999", "1,000", "1,000,000", "9,223,372,036,854,775,807", "N/A"})
        expectedCells += std::string("<td COLSPAN=1 bgcolor=\"#FFFFFF\" valign=\"top\" align=\"RIGHT\" border=0 "
                                     "style=\"line-height: 20px;\"><font size=2>") +
                         text + "</font></td>\n";
    EXPECT_EQ(cells, expectedCells);
}

// Time fields come from the text of their minute with the seconds written
// in; every second across changes of the clock, and times that take turns
// in the same cached slot, must read as the local clock does.
TEST(WriterFields, TimesReadAsTheLocalClockAcrossOffsetChanges) {
    struct Case {
        const char* zone;
        long long from;  // a few minutes before a change of offset
        const char* timePattern;
    } cases[] = {
        {"Europe/Berlin", 1774746000 - 150, ""},                // clocks go forward an hour
        {"Europe/Berlin", 1792890000 - 150, "HH:MM:SS am/pm"},  // and back, on a 12-hour clock
        {"Australia/Lord_Howe", 1775314800 - 150, ""},          // half an hour back
        {"Africa/Monrovia", 63591870 - 150, "HH:MM:SS"},        // an offset of whole seconds, then none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.timePattern);
        ZoneForTest zone(c.zone);
        TempHome home;
        genReportBase rpt(7715, 1);
        writertest::setUpOutput(rpt, 2, "\t");
        rptvt::DateTimeOptions options;
        options.modeSet = true;
        options.mode = *c.timePattern ? 2 : 0;
        options.timePattern = c.timePattern;
        rpt.setDateTimeOptions(options);
        ASSERT_TRUE(rpt.setReportFile(home.file("t.txt").c_str()));
        std::vector<long long> times;
        for (long long t = c.from; t < c.from + 300; ++t) {
            times.push_back(t);
            times.push_back(t + 240);  // the same slot, another minute
        }
        for (long long t : times) rpt.insertTimeBig(t, "#FFFFFF", "LEFT");
        rpt.endRow();
        std::string out = finish(rpt);
        if (out.rfind("\xEF\xBB\xBF", 0) == 0) out.erase(0, 3);
        // Only the time pattern is given in mode 2; the date keeps its own form.
        const std::string datePattern = *c.timePattern ? "" : "MM/dd/yyyy";
        const std::string timePattern = *c.timePattern ? rptvt::rewriteTimePattern(c.timePattern) : "";
        size_t at = 0, mismatches = 0;
        for (long long t : times) {
            const size_t tab = out.find('\t', at);
            ASSERT_NE(tab, std::string::npos);
            std::string expected = rptvt::dateTimeText(t, false, datePattern, timePattern, 0);
            while (!expected.empty() && expected.back() == ' ') expected.pop_back();
            if (out.compare(at, tab - at, expected) != 0 && ++mismatches <= 3)
                ADD_FAILURE() << t << ": " << out.substr(at, tab - at) << " != " << expected;
            at = tab + 1;
        }
        EXPECT_EQ(mismatches, 0u);
    }
}

TEST(WriterFields, SingleFieldDelimiterSetting) {
    TempHome home("[Reports]\nsTextReportDelimiter=\n");
    genReportBase rpt(7731, 1);
    writertest::setUpOutput(rpt, 2, ",");
    ASSERT_TRUE(rpt.setReportFile(home.file("c.csv").c_str()));
    rpt.readTextReportDelimiter();
    EXPECT_TRUE(rpt.getDelimRegExists());
    rpt.textInsertData("x,y", true);
    EXPECT_EQ(finish(rpt), "\xEF\xBB\xBF\"x:y\"");

    TempHome other("[Reports]\n");
    genReportBase plain(7731, 1);
    plain.readTextReportDelimiter();
    EXPECT_FALSE(plain.getDelimRegExists());
}

TEST(WriterFields, MarkupTagStripping) {
    std::string out = "keep";
    EXPECT_FALSE(weedOutHtmlTags("", out));
    EXPECT_EQ(out, "keep");
    EXPECT_TRUE(weedOutHtmlTags("\n <b>x</b> <SUP>1</SUP> \r", out));
    EXPECT_EQ(out, "x 1");
    EXPECT_TRUE(weedOutHtmlTags("a<x>b<script>", out));
    EXPECT_EQ(out, "a<x>b<script>");

    // Known tags go wherever they stand; anything else stays byte for byte.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<b><i>x</i></b>", "x"},
        {"<B>x</B><br/>y<BR >z", "xyz"},
        {"a < b > c", "a < b > c"},
        {"<<b>>", "<>"},
        {"x<b", "x<b"},
        {"<b>x<i", "x<i"},
        {"<td class=\"c\">v</td> <tt>", "v "},
        {"<bx>y</bigger>", "<bx>y</bigger>"},
        {"<font color=red>1 < 2</font>", "1 < 2"},
        {"<h1>t</h1><h7>", "t<h7>"},
        {"<>", "<>"},
    };
    for (const auto& c : cases) EXPECT_EQ(stripMarkupTags(c.in), c.out) << c.in;
}

TEST(WriterEscape, HtmlTextEscapesAValueWhole) {
    // No tag and no entity in data passes through as mark-up, however
    // harmless it looks.
    EXPECT_EQ(htmlText("a<BR>b<sup>1</sup>&nbsp;"), "a&lt;BR&gt;b&lt;sup&gt;1&lt;/sup&gt;&amp;nbsp;");
    EXPECT_EQ(htmlText("<b>x</b><i>y</i><LI>z</li>"), "&lt;b&gt;x&lt;/b&gt;&lt;i&gt;y&lt;/i&gt;&lt;LI&gt;z&lt;/li&gt;");
    EXPECT_EQ(htmlText("&amp;"), "&amp;amp;");
    EXPECT_EQ(htmlText("<br onclick=x>"), "&lt;br onclick=x&gt;");
    EXPECT_EQ(htmlText("<img src=x>"), "&lt;img src=x&gt;");
    EXPECT_EQ(htmlText("R&D 'q' \"d\""), "R&amp;D &#39;q&#39; &quot;d&quot;");
    EXPECT_EQ(htmlText("&#65; &#x41; &bogus;"), "&amp;#65; &amp;#x41; &amp;bogus;");
    EXPECT_EQ(htmlAttr("#FFFFFF"), "#FFFFFF");
    EXPECT_EQ(delimitedField("a\nb", ","), "\"a\nb\"");
    EXPECT_EQ(delimitedField("ab", ""), "ab");
}

}  // namespace
