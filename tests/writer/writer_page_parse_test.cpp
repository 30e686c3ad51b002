// Pages as a browser parses them (html5lib, the WHATWG rules): the page
// head, the colour legends and the collapsible link cell each stand where
// the parser expects them, so a page built of them has no parse error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "HtmlParse.h"
#include "WriterTestSupport.h"

using writertest::readFile;
using writertest::TempHome;

namespace {

// Report option field 35: sections that can be shown and hidden (the
// scripted head, collapsible sub-titles).
void askForCollapsibleSections(genReportBase& rpt) {
    CNMessageBase job("TMMsg::JobOption");
    job.object("reportJobOption")->object("reportOption")->setInt64("option35", 1);
    EXPECT_EQ(rpt.setReportOptions(job), 1);
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

class PageParseTest : public ::testing::Test {
protected:
    TempHome home;
};

}  // namespace

// The page opens one head with the title in it, whichever head its type and
// options give it: the plain head, the scripted one, or (a type without the
// scripted head when collapsible sections are asked for) none besides the
// title.
TEST_F(PageParseTest, OneHeadHoldsTheTitle) {
    const struct {
        const char* what;
        long type;
        bool collapsible;
        const char* afterTitle;  // what follows the title
    } cases[] = {
        {"plain head", 7715, false, "</TITLE> \t\t\t\t\t <style type=\"text/css\">"},
        {"scripted head", 7715, true, "</TITLE> \t\t\t\t <style type=\"text/css\">"},
        {"title alone", 7796, true, "</TITLE></HEAD><font face=\"Tahoma\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        genReportBase rpt(c.type, 1);
        rpt.setTitle("Jobs & <more>");
        if (c.collapsible) askForCollapsibleSections(rpt);
        ASSERT_TRUE(rpt.setReportFile(home.file("head.html").c_str()));
        rpt.insertRptHeader();
        rpt.insertNotes(0, nullptr);
        const std::string page = readFile(home.file("head.html"));
        EXPECT_EQ(page.rfind("<!DOCTYPE HTML><HTML><HEAD><TITLE>Jobs &amp; &lt;more&gt;", 0), 0u) << page.substr(0, 120);
        EXPECT_NE(page.find(std::string("Jobs &amp; &lt;more&gt;") + c.afterTitle), std::string::npos)
            << page.substr(0, 200);
        EXPECT_EQ(htmlparse::pageErrors(page), "");
    }
}

// Every colour legend holds its cells in a row of its table.
TEST_F(PageParseTest, LegendCellsStandInARow) {
    using Legend = void (genReportBase::*)();
    const Legend legends[] = {
        &genReportBase::insertNotesColorTblForCalendarReport, &genReportBase::insertNotesLogColorTb1,
        &genReportBase::insertNotesEventColorTbl,             &genReportBase::insertNotesUserColorTbl,
        &genReportBase::insertNotesAlertColorTbl,             &genReportBase::insertNotesDataStatusColorTbl,
        &genReportBase::insertNotesLicenseMatchColorTbl,      &genReportBase::insertNotesIndexEntryTypeColorTbl,
        &genReportBase::insertNotesHCReadinessColorTbl,       &genReportBase::insertNotesMediaStatusColorTbl,
        &genReportBase::insertNotesResourcePoolStatusColorTbl, &genReportBase::insertNotesTapeStatusColorTbl,
        &genReportBase::insertNotesMAPropertyColorTbl,        &genReportBase::insertNotesIDAPropertyColorTbl,
        &genReportBase::insertNotesSubClientColorTbl,         &genReportBase::insertNotesLibraryColorTbl,
        &genReportBase::insertNotesDriveColorTbl,             &genReportBase::insertNotesSPColorTbl,
        &genReportBase::insertNotesSeverityColorTbl,          &genReportBase::insertNotesPruneColorTbl,
        &genReportBase::insertNotesScratchPoolColorTbl,       &genReportBase::insertNotesMediaLocationColorTbl,
    };
    genReportBase rpt(7715, 1);
    rpt.setTitle("Legends");
    ASSERT_TRUE(rpt.setReportFile(home.file("legends.html").c_str()));
    rpt.insertRptHeader();
    rpt.insertNotesColorTbl(false, true, true);  // two tables
    rpt.insertNotesScheduleColorTbl(true);
    for (Legend legend : legends) (rpt.*legend)();
    rpt.insertNotes(0, nullptr);
    const std::string page = readFile(home.file("legends.html"));
    // 22 legends, three of them of two tables, the job legend of two tables
    // and the schedule legend; the notes of the type add theirs.
    const size_t tables = count(page, "<table");
    EXPECT_GE(tables, 28u);
    EXPECT_EQ(count(page, "\">\n<tr><td bgcolor="), tables);
    EXPECT_EQ(count(page, "</td>\n</tr></table>\n"), tables);
    EXPECT_EQ(htmlparse::pageErrors(page), "");
}

// A collapsible sub-title: a link that shows the block under it, parted
// from it by an empty paragraph, in a cell of a row of the job table.
TEST_F(PageParseTest, CollapsibleLinkCellOpensNoParagraphItDoesNotClose) {
    genReportBase rpt(7715, 1);
    rpt.setTitle("Backup Job Summary");
    askForCollapsibleSections(rpt);
    ASSERT_TRUE(rpt.setReportFile(home.file("link.html").c_str()));
    rpt.insertRptHeader();
    rpt.startTable();
    rpt.insertTableHeader("Job ID");
    rpt.insertTableHeader("Client");
    rpt.endRow();
    char label[4096];
    for (const char* caption : {"Events", "Job attempts"}) {
        rpt.startRow("#FFFFFF");
        rpt.getSubtitledStr(label, caption, false, true);
        htmlMarkup cell = htmlMarkup::raw(label);
        cell.append(htmlMarkup::text("attempt 1 of 1")).appendRaw("</div>");
        rpt.insertData(cell, "#FFFFFF", "LEFT", 2);
        rpt.endRow();
    }
    rpt.endTable();
    rpt.insertNotes(0, nullptr);
    const std::string page = readFile(home.file("link.html"));
    EXPECT_EQ(count(page, "Events</a><p></p>"), 1u) << page;
    EXPECT_EQ(count(page, "</p>"), count(page, "<p>"));
    EXPECT_EQ(htmlparse::pageErrors(page), "");
}
