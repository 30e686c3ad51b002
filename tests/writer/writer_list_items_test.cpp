// List items of an HTML report stand inside a list: the writer opens one
// around the items of a cell, a row or a row written in pieces that have
// none, where it writes them, and closes it where the element around the
// items ends.
#include <gtest/gtest.h>

#include <string>

#include "WriterTestSupport.h"
#include "rptListItems.h"
#include "rptPageNames.h"

namespace {

const std::string kUl = rptlist::kOpen;

// The writer's protected pieces, for a report written in pieces.
class PieceWriter : public genReportBase {
public:
    using genReportBase::genReportBase;
    using genReportBase::openItemList;
    using genReportBase::writeItems;
    using genReportBase::writeMarkup;
    using genReportBase::writeRaw;
};

}  // namespace

// One fragment of the report's own mark-up: the list opens before the first
// item that stands outside one and ends before the first end tag of an
// element around it, or with the fragment.
TEST(WriterListItems, LooseItemsGetAListAroundThem) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"items of a cell", "<td><font size=2><LI>a<LI>b</font></td>",
         "<td><font size=2>" + kUl + "<LI>a<LI>b</UL></font></td>"},
        {"a caption before them, breaks between",
         "<TD><font size=2><U>Erased media</U>:<BR><LI>TAPE_0007<BR><LI>TAPE_0008</font></TD></TR>",
         "<TD><font size=2><U>Erased media</U>:<BR>" + kUl + "<LI>TAPE_0007<BR><LI>TAPE_0008</UL></font></TD></TR>"},
        {"elements opened inside an item stay inside", "<td><LI><B>x</B> y<LI>z</td>",
         "<td>" + kUl + "<LI><B>x</B> y<LI>z</UL></td>"},
        {"two cells, a list each", "<td><LI>a</td><td><LI>b</td>",
         "<td>" + kUl + "<LI>a</UL></td><td>" + kUl + "<LI>b</UL></td>"},
        {"items of a list pass", "<UL><LI>a<LI>b</UL><ol><li>c</li></ol>", "<UL><LI>a<LI>b</UL><ol><li>c</li></ol>"},
        {"script, style and comments are not mark-up", "<script>if (a<b) s='<li>';</script><!-- <LI> --><p>x</p>",
         "<script>if (a<b) s='<li>';</script><!-- <LI> --><p>x</p>"},
        {"an item at the end of the fragment", "<body><LI>last", "<body>" + kUl + "<LI>last</UL>"},
        {"a tag cut at the end stays as it is", "<LI>a<B", kUl + "<LI>a<B</UL>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rptlist::inList(c.in), c.out);
        EXPECT_EQ(rptlist::holdsItem(c.in), c.in.find("<LI") != std::string::npos ||
                                                c.in.find("<li") != std::string::npos);
    }
    // Tags that only begin like an item are none.
    for (const char* markup : {"<LINK rel=x>", "<Lid>", "&lt;LI&gt;", "<L", ""}) {
        SCOPED_TRACE(markup);
        EXPECT_FALSE(rptlist::holdsItem(markup));
        EXPECT_EQ(rptlist::inList(markup), markup);
    }
}

// A report writes its cells' and rows' list marks inside a list, in the
// file: the cell writers (plain, bold, spanning), the spanning row of
// composed mark-up, mark-up the report composed whole, a row written in
// pieces (the items of several pieces in one list, which the row's end
// closes) and items written into the file past the writer.  A value that
// spells "<LI>" is data and stays escaped.
TEST(WriterListItems, ReportFileHoldsNoLooseItem) {
    writertest::TempHome home;
    PieceWriter rpt(7757, 1);
    rpt.setFormat(1);
    ASSERT_TRUE(rpt.setReportFile(home.file("items.html").c_str()));
    const htmlMarkup erased =
        htmlMarkup::raw("<U>Erased media</U>:").appendRaw("<LI>").appendText("T7").appendRaw("<LI>").appendText("T8");
    rpt.startTable();
    rpt.insertData(erased, "#FFFFFF", "LEFT", 1, 1, false, nullptr);
    rpt.insertData(erased, "#FFFFFF", "LEFT", 1, 1, true, nullptr);
    rpt.insertData(erased, "#FFFFFF", "LEFT", 2, 1, false, nullptr);
    rpt.insertData("<LI>not an item", "#FFFFFF", "LEFT");
    rpt.endRow();
    rpt.htmlInsertDataSpanningRow(erased, 4, "#FFFFFF", "LEFT", false);
    rpt.writeMarkup("<TR><td COLSPAN=4><font size=2><B><LI>x</B> y</font></TD></TR>");
    rpt.writeRaw("<TR><td COLSPAN=4><font size=2><U>Failed files</U>:");
    rpt.writeItems("<LI>a.txt");
    rpt.writeItems("<BR><LI>b.txt");
    rpt.writeRaw("</font></TD></TR>");
    rpt.writeRaw("<TR><td COLSPAN=4><font size=2><U>Restored files</U>:");
    rpt.openItemList();
    rpt.writeItems("<LI>c.txt");
    rpt.writeRaw("</font></TD></TR>");
    rpt.endTable();
    const std::string out = writertest::finish(rpt);
    const std::string items = "<U>Erased media</U>:" + kUl + "<LI>T7<LI>T8</UL>";
    EXPECT_NE(out.find("<font size=2>" + items + "</font></td>"), std::string::npos) << out;
    EXPECT_NE(out.find("<strong>" + items + "</strong></font>"), std::string::npos) << out;
    EXPECT_NE(out.find("<td COLSPAN=2 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FFFFFF\" ><font size=2>" + items +
                       "</font></TD>"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("<font size=2>&lt;LI&gt;not an item</font>"), std::string::npos) << out;
    EXPECT_NE(out.find("<TR><td COLSPAN=4 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FFFFFF\"><font size=2>" + items +
                       "</font></TD></TR>"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("<font size=2><B>" + kUl + "<LI>x</UL></B> y</font>"), std::string::npos) << out;
    EXPECT_NE(out.find("<U>Failed files</U>:" + kUl + "<LI>a.txt<BR><LI>b.txt</UL></font></TD></TR>"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("<U>Restored files</U>:" + kUl + "<LI>c.txt</UL></font></TD></TR>"), std::string::npos) << out;
}

// Items inside the writer's own lists (the criteria's, the notes') get no
// list of their own; a bullet alone gets one, which the end of the file
// closes.
TEST(WriterListItems, WriterListsAndTheEndOfTheFile) {
    writertest::TempHome home;
    {
        // The copy list's notes write a bullet of their own among the
        // notes' items.
        genReportBase rpt(7796, 1);
        rpt.setFormat(1);
        ASSERT_TRUE(rpt.setReportFile(home.file("notes.html").c_str()));
        rpt.startTable();
        rpt.insertTableHeader("Job");
        rpt.endTable();
        rpt.insertNotes(0, nullptr);
        const std::string out = writertest::readFile(home.file("notes.html"));
        EXPECT_NE(out.find("<UL><LI>"), std::string::npos) << out;
        EXPECT_NE(out.find("<LI>Data status abbreviations:\nA - Available"), std::string::npos) << out;
        EXPECT_EQ(out.find(kUl), std::string::npos) << out;
    }
    {
        genReportBase rpt(7715, 1);
        rpt.setFormat(1);
        ASSERT_TRUE(rpt.setReportFile(home.file("criteria.html").c_str()));
        rpt.insertCriteria();
        rpt.insertBulletData("Clients: web01");
        rpt.endReportCriteria();
        const std::string out = writertest::finish(rpt);
        EXPECT_EQ(out.find(kUl), std::string::npos) << out;
        EXPECT_NE(out.find("<UL><LI>Clients: web01\n</UL>"), std::string::npos) << out;
    }
    genReportBase rpt(7715, 1);
    rpt.setFormat(1);
    const std::string path = home.file("alone.html");
    ASSERT_TRUE(rpt.setReportFile(path.c_str()));
    rpt.insertBulletData("one");
    rpt.insertBulletData("two");
    rpt.closeOwnReportFile();
    EXPECT_EQ(writertest::readFile(path), kUl + "<LI>one\n<LI>two\n</UL>");
}

// The names a page shows, as the writer records them: whole names only, the
// escaped form of a name in mark-up, a name dropped with held output and
// shown again later, a name of no pair never.
TEST(WriterPageNames, WholeNamesDroppedAndShownAgain) {
    RptPageNames names;
    names.start(
        [](std::vector<std::pair<std::string, std::string>>& clients,
           std::vector<std::pair<std::string, std::string>>& libraries) {
            clients = {{"web01", "R&D Web"}, {"ma01", "Media Agent 01"}, {"same", "same"}};
            libraries = {{"DiskLib01", "Disk Library 01"}};
        },
        true);
    names.record(std::string("web012, web01.corp.example.net and xweb01"));
    EXPECT_FALSE(names.shownName("web01"));
    names.record(std::string("on web01/C: and R&amp;D Web"));
    EXPECT_TRUE(names.shownName("web01"));
    EXPECT_TRUE(names.shownName("R&D Web"));
    const size_t mark = names.mark();
    names.record(std::string("ma01 (Media Agent 01)"));
    EXPECT_TRUE(names.shownName("ma01") && names.shownName("Media Agent 01"));
    names.dropSince(mark);
    EXPECT_FALSE(names.shownName("ma01") || names.shownName("Media Agent 01"));
    names.record(std::string("ma01"));
    EXPECT_TRUE(names.shownName("ma01"));
    names.record(std::string("same"));
    EXPECT_FALSE(names.shownName("same"));
    ASSERT_EQ(names.clients().size(), 2u);
    EXPECT_TRUE(names.shown(names.clients()[0]));
    EXPECT_FALSE(names.shown(names.clients()[1]));
    EXPECT_FALSE(names.shown(names.libraries()[0]));
}

// A name found wherever it stands in a value, at the ends of 16-byte
// stretches and across them: a whole name after a separator, never after
// or before a byte that continues a word (a letter, digit, '.', '-' or '_').
TEST(WriterPageNames, WholeNamesAtEveryPlaceOfALongValue) {
    struct Case {
        std::string value;
        bool shown;
    };
    const std::string pad15(15, 'x'), pad16(16, 'y'), pad31(31, 'z');
    const Case cases[] = {
        {"fs01", true},
        {pad15 + " fs01", true},                // the name begins the second stretch
        {pad15 + " fs01" + pad16, false},       // goes on into a word
        {pad16 + "fs01", false},                // a word's last bytes
        {pad16 + "/fs01", true},                // after a separator at the stretch's start
        {pad31 + "_fs01 x", false},             // '_' continues a word
        {pad31 + "-fs01", false},               // '-' too
        {pad31 + "(fs01)", true},
        {"x " + pad31 + " fs01", true},         // the last stretch shorter than 16
        {"fs01." + pad31, false},
        {pad16 + pad15 + " fs01" + " " + pad15, true},
        {"\xc3\xa9" "fs01", true},              // after a byte beyond ASCII
        {pad16.substr(0, 13) + " f", false},    // a name's first byte at the very end
    };
    for (const Case& c : cases) {
        RptPageNames names;
        names.start(
            [](std::vector<std::pair<std::string, std::string>>& clients,
               std::vector<std::pair<std::string, std::string>>&) { clients = {{"fs01", "File Server"}}; },
            false);
        names.record(c.value);
        EXPECT_EQ(names.shownName("fs01"), c.shown) << c.value;
    }
}
