// The sweep's parse check (SweepParse.h): pages with the parse errors the
// reports wrote are reported as problems of their task, each error with its
// place; a page that parses cleanly is not.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "Sweep.h"
#include "SweepParse.h"
#include "TempInstallation.h"

namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace

TEST(SweepParseCheck, ParseErrorsAreProblemsOfTheirTask) {
    TempInstallation scratch("rpt-sweep-parse");
    const std::string head = "<!DOCTYPE HTML><HTML><HEAD><TITLE>Jobs</TITLE></HEAD>";
    struct Page {
        const char* name;
        std::string html;
        const char* error;  // the parser's code for it; null for a clean page
    };
    const Page pages[] = {
        {"title_before_head.html",
         "<!DOCTYPE HTML><HTML><TITLE>Jobs</TITLE><head><style>li{margin:0}</style></head><HR /></HTML>",
         "(two-heads-are-not-better-than-one)"},
        {"legend_without_row.html",
         head + "<table align=center border=\"1\">\n<td bgcolor=\"#CCFFCC\"><font size=1>Online</font></td>\n</table>"
                "</HTML>",
         "(unexpected-cell-in-table-body)"},
        {"link_closing_no_paragraph.html",
         head + "<table><tr><td><font size=2><a onclick=\"showdiv(' Events1');\">Events</a></p><div id=\" Events1\" "
                "style=\"display:none\"></div></font></td></tr></table></HTML>",
         "Unexpected end tag (p)"},
        {"sheet_head_and_body_out_of_place.html",
         "<!DOCTYPE html SYSTEM \"about:legacy-compat\"><html><BASEFONT SIZE=\"2\"><head><h1><center>Media Movement"
         "</center></h1><HR></head><body><p>Report criteria:</p></body></html>",
         "Unexpected end tag (head)"},
        {"sheet_without_doctype.html", "<html><head><title>Jobs</title></head><body>x</body></html>",
         "(expected-doctype-but-got-start-tag)"},
    };
    sweep::Result r;
    r.tasks.resize(2);
    r.tasks[0].task = 1;
    r.tasks[1].task = 2;
    for (auto& t : r.tasks) t.ran = true;
    for (const auto& p : pages) {
        scratch.writeFile(p.name, p.html);
        r.tasks[0].files.push_back(scratch.path(p.name));
    }
    // A clean page: the head holds the title, the legend's cells stand in a
    // row, the link is parted from its block by a paragraph it opens; and
    // delimited text, which is not parsed.
    scratch.writeFile("clean.html",
                      head + "<table align=center border=\"1\">\n<tr><td bgcolor=\"#CCFFCC\"><font size=1>Online</font>"
                             "</td>\n</tr></table>\n<table><tr><td><font size=2><a>Events</a><p></p><div id=\" Events1\" "
                             "style=\"display:none\"></div></font></td></tr></table></HTML>");
    scratch.writeFile("Reports/clean_section/part.htm", head + "<p>part</p></HTML>");
    scratch.writeFile("jobs.csv", "<td>,</p>\n");
    r.tasks[1].files = {scratch.path("clean.html"), scratch.path("Reports/clean_section"), scratch.path("jobs.csv")};

    const sweep::ParseCount n = sweep::checkParsing(r, 2);
    EXPECT_EQ(joined(r.general), "");
    EXPECT_EQ(n.pages, std::size(pages) + 2);
    EXPECT_EQ(joined(r.tasks[1].problems), "");
    const std::string found = joined(r.tasks[0].problems);
    for (const auto& p : pages) {
        const std::string prefix = std::string("parse: ") + p.name + ":";
        size_t at = found.find(prefix);
        ASSERT_NE(at, std::string::npos) << p.name << "\n" << found;
        bool named = false;
        for (; at != std::string::npos; at = found.find(prefix, at + 1))
            named = named || found.substr(at, found.find('\n', at) - at).find(p.error) != std::string::npos;
        EXPECT_TRUE(named) << p.name << " without " << p.error << "\n" << found;
    }
    EXPECT_EQ(n.errors, r.tasks[0].problems.size());
    // Each error with its place: the second head of the first page, at the
    // end of its start tag.
    EXPECT_NE(found.find("parse: title_before_head.html:1:47: Unexpected start tag head in existing head. Ignored. "
                         "(two-heads-are-not-better-than-one)\n"),
              std::string::npos)
        << found;
}

// A page of many errors shows the first ten and counts the rest; a list
// written alone, without a page around it, is a problem of its own task
// (the archived-message mode's list now stands in a page).
TEST(SweepParseCheck, ManyErrorsAndKnownFaults) {
    TempInstallation scratch("rpt-sweep-parse-many");
    std::string page = "<!DOCTYPE HTML><HTML><HEAD><TITLE>Jobs</TITLE></HEAD>";
    for (int i = 0; i < 12; ++i) page += "<a>Events</a></p>";
    scratch.writeFile("many.html", page + "</HTML>");
    scratch.writeFile("fragment.html", "<BR>Inbox/Quarterly numbers<BR>Inbox/Re: offsite tapes");
    sweep::Result r;
    r.tasks.resize(2);
    r.tasks[0].task = 1;
    r.tasks[0].ran = true;
    r.tasks[0].files = {scratch.path("many.html")};
    r.tasks[1].task = 77885;  // the archived-message mode's list alone
    r.tasks[1].ran = true;
    r.tasks[1].files = {scratch.path("fragment.html")};
    const sweep::ParseCount n = sweep::checkParsing(r, 1);
    EXPECT_EQ(n.errors, 13u);
    ASSERT_EQ(r.tasks[0].problems.size(), 11u) << joined(r.tasks[0].problems);
    EXPECT_EQ(r.tasks[0].problems.back(), "parse: many.html: 2 more parse errors");
    EXPECT_EQ(r.tasks[1].known.size(), 0u);
    ASSERT_EQ(r.tasks[1].problems.size(), 1u);
    EXPECT_EQ(r.tasks[1].problems[0].rfind("parse: fragment.html:1:5: ", 0), 0u) << r.tasks[1].problems[0];
}
