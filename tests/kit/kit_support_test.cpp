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

TEST(KitHeadlessBrowser, PagesInOneSessionKeepTheirOwnMessages) {
    // Several pages through the one browser of this process: each page gets
    // its own document and only its own messages, and a page that cannot load
    // leaves the next one working.
    TempInstallation inst("rpt-kit-browser-pages");
    const std::string noisy = inst.path("Reports/noisy.html");
    const std::string quiet = inst.path("Reports/quiet page.html");
    testfiles::writeFile(noisy,
                         "<html><body><p>noisy</p><script>console.log('first', 2); "
                         "throw new Error('caf\\u00e9 \\ud83d\\ude00');</script></body></html>");
    testfiles::writeFile(quiet, "<html><head><meta charset=\"utf-8\"></head><body><p>quiet \xC3\xA9</p></body></html>");
    const struct {
        std::string path;
        bool loaded;
        const char* shows;
        std::vector<std::string> messages;  // a text each message holds, in order
    } cases[] = {
        {noisy, true, "<p>noisy</p>", {"first 2", "Error: caf\xC3\xA9 \xF0\x9F\x98\x80"}},
        {quiet, true, "<p>quiet \xC3\xA9</p></body></html>", {}},
        {inst.path("Reports/missing.html"), false, "", {}},
        {quiet, true, "<p>quiet \xC3\xA9</p>", {}},
        {noisy, true, "<p>noisy</p>", {"first 2", "Uncaught"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const BrowserPage p = openInChromium(c.path, inst.path("chromium-profile"));
        ASSERT_EQ(p.loaded, c.loaded) << p.stderrText;
        EXPECT_NE(p.dom.find(c.shows), std::string::npos) << p.dom;
        ASSERT_EQ(p.consoleErrors.size(), c.messages.size()) << p.stderrText;
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_NE(p.consoleErrors[i].find(c.messages[i]), std::string::npos) << p.consoleErrors[i];
    }
}

}  // namespace
