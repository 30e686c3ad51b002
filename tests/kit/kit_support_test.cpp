// The checks of the report-kind test support: a checker that passes broken
// output would let every report test pass with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DelimitedText.h"
#include "HeadlessBrowser.h"
#include "HtmlCheck.h"
#include "TempInstallation.h"
#include "TestFiles.h"

namespace {

TEST(KitHtmlCheck, BalanceProblems) {
    struct Case {
        const char* html;
        const char* problem;  // "" : balanced
    };
    const Case cases[] = {
        {"<table><tr><td>a</TD></tr></TABLE>", ""},
        {"<table><tr><td>a<BR>b</td></tr></table><img src=x><br/>", ""},
        {"<!-- <table> --><script>if (a < b) document.write('<tr>');</script>", ""},
        {"<td title=\"a>b\">x</td>", ""},
        {"<table><tr><td>a</td></table>", "</table> at 21 closes <tr> opened at 7"},
        {"<table><tr><td>a</td></tr>", "<table> opened at 0 is not closed"},
        {"a</td>", "</td> at 1 closes nothing"},
        {"<font size=2><b>x</font></b>", "</font> at 17 closes <b> opened at 13"},
    };
    for (const Case& c : cases) EXPECT_EQ(htmlcheck::balanceProblem(c.html), c.problem) << c.html;
}

TEST(KitHtmlCheck, RowWidthsFollowColumnAndRowSpans) {
    const std::string html =
        "<table><tr><td ROWSPAN=2>E</td><td COLSPAN=\"2\">T</td></tr><tr><td>a</td><td>b</td></tr>"
        "<tr><td>x</td><td>y</td></tr><tr><td>short</td></tr></table>"
        "<table><tr><td>outer<table><tr><td>1</td><td>2</td><td>3</td></tr></table></td></tr></table>";
    const std::vector<std::vector<int>> expected = {{3, 3, 2, 1}, {1}, {3}};
    EXPECT_EQ(htmlcheck::tableRowWidths(html), expected);
}

TEST(KitDelimitedText, Rfc4180Records) {
    struct Case {
        const char* text;
        std::vector<std::vector<std::string>> records;
        bool ok;
    };
    const Case cases[] = {
        {"a,b,\n", {{"a", "b", ""}}, true},
        {"\xEF\xBB\xBF"
         "a\r\nb",
         {{"a"}, {"b"}},
         true},
        {"\"x, \"\"y\"\"\nz\",2\n", {{"x, \"y\"\nz", "2"}}, true},
        {"\n\n", {{""}, {""}}, true},
        {"a\"b\n", {}, false},
        {"\"open\n", {}, false},
        {"\"a\"b\n", {}, false},
    };
    for (const Case& c : cases) {
        const delimited::Records r = delimited::parse(c.text);
        EXPECT_EQ(r.error.empty(), c.ok) << c.text << ": " << r.error;
        if (c.ok) {
            EXPECT_EQ(r.records, c.records) << c.text;
        }
    }
    EXPECT_EQ(delimited::fieldCounts(delimited::parse("a\tb\n\tc\td\n", '\t')), (std::vector<size_t>{2, 3}));
}

TEST(KitHeadlessBrowser, ScriptErrorsAndConsoleMessagesAreReported) {
    TempInstallation inst("rpt-kit-browser");
    const std::string page = inst.path("Reports/page.html");
    testfiles::writeFile(page,
                         "<html><body><table><tr><td>cell</td></tr></table>"
                         "<script>console.error('boom'); undefinedFunction();</script></body></html>");
    const BrowserPage p = openInChromium(page, inst.path("chromium-profile"));
    ASSERT_TRUE(p.loaded) << p.stderrText;
    EXPECT_NE(p.dom.find("<td>cell</td>"), std::string::npos) << p.dom;
    ASSERT_EQ(p.consoleErrors.size(), 2u) << p.stderrText;
    EXPECT_NE(p.consoleErrors[0].find("boom"), std::string::npos);
    EXPECT_NE(p.consoleErrors[1].find("undefinedFunction"), std::string::npos);
}

}  // namespace
