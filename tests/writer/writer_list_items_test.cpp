// List items of an HTML report stand inside a list: the writer opens one
// around items that have none and closes it where the element around the
// items ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "WriterTestSupport.h"
#include "rptListItems.h"

namespace {

std::string fixed(const std::string& html, size_t piece = std::string::npos) {
    RptListItems items;
    std::string out;
    for (size_t at = 0; at < html.size(); at += piece == std::string::npos ? html.size() : piece)
        items.feed(html.data() + at, std::min(piece, html.size() - at), out);
    items.finish(out);
    return out;
}

const std::string kUl = RptListItems::kOpen;

}  // namespace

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
        {"an item at the end of the page", "<body><LI>last", "<body>" + kUl + "<LI>last</UL>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fixed(c.in), c.out);
        // The same, fed a byte at a time (a tag cut between two writes).
        EXPECT_EQ(fixed(c.in, 1), c.out);
    }
}

// A report writes its cells' list marks inside a list, in the file.
TEST(WriterListItems, ReportFileHoldsNoLooseItem) {
    writertest::TempHome home;
    genReportBase rpt(7757, 1);
    rpt.setFormat(1);
    ASSERT_TRUE(rpt.setReportFile(home.file("items.html").c_str()));
    rpt.startTable();
    rpt.insertData(htmlMarkup::raw("<U>Erased media</U>:<LI>TAPE_0007<LI>TAPE_0008", "Erased media: TAPE_0007"),
                   "#FFFFFF", "LEFT", 1, 1, false, nullptr);
    rpt.endRow();
    rpt.endTable();
    const std::string out = writertest::finish(rpt);
    EXPECT_NE(out.find("<U>Erased media</U>:" + kUl + "<LI>TAPE_0007<LI>TAPE_0008</UL></font>"), std::string::npos)
        << out;
}
