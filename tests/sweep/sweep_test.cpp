// The sweep over every demo task (tests/support/Sweep.h), and the checks it
// makes, each shown on a small output that has the fault and one that has
// not.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "DemoInstallation.h"
#include "RunProgram.h"
#include "Sweep.h"
#include "SweepKinds.h"
#include "TempInstallation.h"

namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// Whether one of the runs still shows a known fault (a mended one must
// leave its table).
bool showsKnown(const std::vector<sweep::Result>& runs, const sweep::KnownFault& k) {
    for (const auto& r : runs)
        for (const auto& t : r.tasks)
            if (t.task == k.task)
                for (const auto& known : t.known)
                    if (known.rfind(std::string(k.check) + ":", 0) == 0) return true;
    return false;
}

}  // namespace

TEST(SweepChecks, DelimitedTables) {
    struct Case {
        const char* name;
        const char* text;
        bool good;
    };
    const Case cases[] = {
        {"title, criteria and two tables", "Title\n\nReport criteria:\n#All\n\nA,B,\n1,2,\n3,4,\n\nX,Y,Z,\n5,6,7,\n", true},
        {"tables of one width under titles", "Client a\nA,B,\n1,2,\n\nClient b\nA,B,\n3,4,\n", true},
        {"a header repeated after a blank line", "A,B,\n1,2,\n\nA,B,\n3,4,\n", true},
        {"two tables of one width", "A,B,\n1,2,\n3,4,\n\n\nC,D,\n5,6,\n", true},
        {"a quoted field with the delimiter and a line break", "A,B,\n\"1,5\",\"two\nlines\",\n", true},
        {"a row one field wider than its header", "A,B,\n1,2,x,\n", false},
        {"a row with a last field its header has no caption for", "A,B,\n1,2,x\n", false},
        {"a row without its trailing delimiter", "A,B,\n1,2\n", true},
        {"a blank line after every row", "A,B,\n\n1,2,\n\n3,4,\n", false},
        {"a blank line before the last row", "A,B,\n1,2,\n\n3,4,\n", false},
        {"a blank line under the header", "A,B,\n\n1,2,\n3,4,\n", false},
        {"a blank line between rows of a long table", "A,B,\n1,2,\n3,4,\n\n5,6,\n7,8,\n", false},
        {"a blank line before a second table of one width", "A,B,\n1,2,\n3,4,\n\nC,D,\n5,6,\n7,8,\n", true},
        {"a stray quote", "A,B,\n1\"2,3,\n", false},
        {"an empty first line", "\nA,B,\n1,2,\n", false},
        {"an empty first line after the byte-order mark", "\xEF\xBB\xBF\nA,B,\n1,2,\n", false},
        {"the header right after the byte-order mark", "\xEF\xBB\xBFA,B,\n1,2,\n", true},
    };
    for (const auto& c : cases) {
        const std::string what = sweep::checkDelimited(c.text, ',');
        EXPECT_EQ(what.empty(), c.good) << c.name << ": " << what;
    }
    // A listed file, whether a section file (its name ends with the
    // section) or a report file (with the time): a file without the header
    // block begins with its first section's first line too.
    const struct {
        const char* name;
        const char* text;
        const char* found;
    } files[] = {
        {"BackupJobSummary_77152_1_1797437062_Details.csv", "\xEF\xBB\xBFA,B,\n1,2,\n", ""},
        {"BackupJobSummary_77152_1_1797437062_Details.csv", "\xEF\xBB\xBF\nA,B,\n1,2,\n",
         "BackupJobSummary_77152_1_1797437062_Details.csv: the text begins with an empty line"},
        {"MediaInformation_2181019328_77665_1_1797438254.txt", "You may see less.\nA\tB\t\n1\t2\t\n", ""},
        {"MediaInformation_2181019328_77665_1_1797438254.txt", "\nYou may see less.\nA\tB\t\n1\t2\t\n",
         "MediaInformation_2181019328_77665_1_1797438254.txt: the text begins with an empty line"},
        {"RestoreJobSummary_1_77204_1_1797438372.xls", "\n\nThe report holds no data.",
         "RestoreJobSummary_1_77204_1_1797438372.xls: the text begins with an empty line"},
    };
    for (const auto& f : files)
        EXPECT_EQ(sweep::checkTextFile(f.name, f.text, f.name[0] == 'B' ? ',' : '\t'), f.found) << f.text;
    EXPECT_EQ(sweep::checkDelimited("A\tB\t\n1\t2\t\n", '\t'), "");
    EXPECT_EQ(sweep::checkDelimited("A,B,\n1,2,x,\n", ','), "line 2 has 3 fields, the header of its table (line 1) 2");
}

TEST(SweepChecks, HtmlTablesAndMarkup) {
    EXPECT_EQ(sweep::checkHtml("<html><body><table><tr><td>1</td><td>2</td></tr><tr><td colspan=\"2\">x</td></tr>"
                               "</table></body></html>"),
              "");
    EXPECT_EQ(sweep::checkHtml("<table><tr><td>1</td><td>2</td></tr><tr><td>x</td></tr></table>"),
              "table 1: row 2 is 1 cells wide, row 1 2");
    EXPECT_NE(sweep::checkHtml("<table><tr><td>1</td></tr>"), "");
    EXPECT_NE(sweep::checkHtml("<ul><li>a</li></table>"), "");

    EXPECT_EQ(sweep::shownMarkup("F<SUP>*</SUP> &lt;north&gt; &amp;lt;b&amp;gt;"), "");
    for (const char* shown : {"F&lt;SUP&gt;*", "&lt;/sup&gt;", "&lt;LI&gt;item", "a&lt;BR&gt;b", "&lt;br/&gt;",
                              "&lt;B&gt;bold"})
        EXPECT_NE(sweep::shownMarkup(std::string("x ") + shown), "") << shown;

    EXPECT_EQ(sweep::checkXml("<?xml version=\"1.0\"?><a b=\"1\"><c/></a>"), "");
    EXPECT_NE(sweep::checkXml("<a><b></a>"), "");
    EXPECT_NE(sweep::checkXml(""), "");
}

// A column empty in every row of a table of five rows or more, and a bare
// number under a caption that names a kind: in HTML tables and in the
// tables of delimited text, as the restore and administrative summaries
// showed them.
TEST(SweepChecks, EmptyColumnsAndNumbersForWords) {
    const std::string restoreRow =
        "<TR><TD>8121</TD><TD>fileserver01</TD><TD>&nbsp;</TD><TD>Completed</TD></TR>\n";
    std::string restore =
        "<html><body><TABLE><TR><TD colspan=\"4\">Summary</TD></TR><TR><TH>Job ID</TH><TH>Client</TH>"
        "<TH>Media description</TH><TH>Status</TH></TR>\n";
    for (int i = 0; i < 5; ++i) restore += restoreRow;
    restore += "</TABLE></body></html>";
    std::string fourRows = restore;
    fourRows.erase(fourRows.find(restoreRow), restoreRow.size());
    std::string described = restore;
    described.replace(described.find("&nbsp;"), 6, "<FONT>Tape 000123</FONT>");

    struct Case {
        const char* name;
        std::vector<sweep::Table> tables;
        std::string empty, word;
    };
    const Case cases[] = {
        {"the restore table", sweep::htmlTables(restore), "column \"Media description\" is empty in all 5 rows", ""},
        {"four rows", sweep::htmlTables(fourRows), "", ""},
        {"one cell of the column filled", sweep::htmlTables(described), "", ""},
        {"a text table", sweep::textTables("Title\n\nJob ID,Size Change,Job Type,\n1,,Backup,\n2,,Backup,\n3,,Backup,\n"
                                           "4,,Backup,\n5,,Backup,\n", ','),
         "column \"Size Change\" is empty in all 5 rows", ""},
        {"a column without caption", sweep::textTables("Job ID,,\n1,,\n2,,\n3,,\n4,,\n5,,\n", ','), "", ""},
        {"a status as a number", sweep::textTables("Job ID\tStatus\n1\tCompleted\n2\tCompleted\n3\t9\n", '\t'), "",
         "\"Status\" reads 9 in row 3"},
        {"an allocation policy as a number",
         sweep::htmlTables("<table><tr><th>Mount Path</th><th>Mount Path Allocation Policy</th></tr>"
                           "<tr><td>/mnt/a</td><td>4</td></tr></table>"),
         "", "\"Mount Path Allocation Policy\" reads 4 in row 1"},
        {"a level in words, a number under another caption",
         sweep::textTables("Backup level,Type count,Job ID\nFull,2,17\nIncremental,3,18\n", ','), "", ""},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.tables.empty()) << c.name;
        std::string empty, word;
        for (const auto& t : c.tables) {
            if (empty.empty()) empty = sweep::emptyColumn(t);
            if (word.empty()) word = sweep::numberForWord(t);
        }
        EXPECT_EQ(empty, c.empty) << c.name;
        EXPECT_EQ(word, c.word) << c.name;
    }
    // The header of an HTML table is its first row of two cells or more;
    // rows of another width (a spanning total) are not counted.
    const auto tables = sweep::htmlTables(restore + "<table><tr><td>x</td></tr></table>");
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].header, (std::vector<std::string>{"Job ID", "Client", "Media description", "Status"}));
    EXPECT_EQ(tables[0].rows.size(), 5u);
}

// Run as a user, a column empty in all of his rows is a problem unless the
// administrator's run of the task leaves it empty in rows of its own (a
// disk job's drive: the getter has nothing to give such a row).
TEST(SweepChecks, EmptyColumnOfAUsersRowsWeighedAgainstTheAdministrators) {
    const auto table = [](std::vector<std::string> drives) {
        sweep::Table t;
        t.header = {"Job ID", "Media", "Drive"};
        for (size_t i = 0; i < drives.size(); ++i) t.rows.push_back({std::to_string(i + 1), "Disk Media", drives[i]});
        return t;
    };
    struct Case {
        const char* name;
        std::vector<sweep::Table> admin;  // the administrator's tables of the task
        bool made;                        // whether his run could be made
        bool problem;
    };
    const Case cases[] = {
        {"the administrator's rows leave it empty too", {table({"", "", "RemoteTape0"})}, true, false},
        {"the administrator's rows all name a drive", {table({"Tape1", "Tape1", "RemoteTape0"})}, true, true},
        {"the same captions in another order", {[&] {
             sweep::Table t = table({"", ""});
             std::swap(t.header[1], t.header[2]);
             return t;
         }()},
         true, true},
        {"no table of those captions", {}, true, true},
        {"no run of the administrator", {table({""})}, false, true},
    };
    for (const auto& c : cases) {
        sweep::Result result;
        result.user = 3;
        sweep::TaskOutcome o;
        o.task = 77151;
        o.emptyColumns.push_back({"BackupJobSummary.html", {"Job ID", "Media", "Drive"}, 2,
                                  "BackupJobSummary.html, table 3: column \"Drive\" is empty in all 337 rows"});
        result.tasks.push_back(o);
        sweep::AdminRun admin;
        admin.made = c.made;
        admin.tables[77151].push_back({"BackupJobSummary_1.html", c.admin});
        sweep::checkEmptyColumnsAsUser(result, admin);
        const std::vector<std::string> want =
            c.problem
                ? std::vector<std::string>{"column: BackupJobSummary.html, table 3: column \"Drive\" is empty in all 337 rows"}
                : std::vector<std::string>{};
        EXPECT_EQ(result.tasks[0].problems, want) << c.name;
    }
}

// An HTML page is whole: <html>, <head> and a <title> that says something.
TEST(SweepChecks, WholePages) {
    struct Case {
        const char* page;
        const char* what;
    };
    const Case cases[] = {
        {"<HTML><HEAD><TITLE>Media Movement</TITLE></HEAD><BODY>x</BODY></HTML>", ""},
        {"<html lang=\"en\"><head>\n<title>\nRestore Job Summary</title></head><body></body></html>", ""},
        {"<HTML><HEAD><STYLE></STYLE></HEAD><BODY><H1>Media Movement</H1></BODY></HTML>", "no <title>"},
        {"<HTML><HEAD><TITLE> </TITLE></HEAD><BODY></BODY></HTML>", "an empty <title>"},
        {"<BODY><TABLE><TR><TD>Online Content Indexing Job Summary</TD></TR></TABLE></BODY>", "no <html>"},
        {"<HTML><BODY><TITLE>x</TITLE></BODY></HTML>", "no <head>"},
        {"<HTML><HEADER>x</HEADER><BODY></BODY></HTML>", "no <head>"},
    };
    for (const auto& c : cases) EXPECT_EQ(sweep::checkPage(c.page), c.what) << c.page;
}

// Rows and cells outside a table, as the readiness page wrote one after the
// end of its replication table.
TEST(SweepChecks, RowsOutsideTables) {
    struct Case {
        const char* page;
        bool good;
    };
    const Case cases[] = {
        {"<table><tr><td>1</td></tr></table>", true},
        {"<TABLE><TR><TD><table><tr><th>a</th></tr></table></TD></TR></TABLE>", true},
        {"<p>&lt;tr&gt; is data</p><!-- <tr> --><table></table>", true},
        {"<TABLE><TR><TD>pair</TD></TR></TABLE><tr><TD COLSPAN = 9>", false},
        {"<table><tr><td>1</td></tr></table></table><td>x</td>", false},
        {"<body><th>Client</th></body>", false},
    };
    for (const auto& c : cases) EXPECT_EQ(sweep::rowOutsideTable(c.page).empty(), c.good) << c.page;
    EXPECT_EQ(sweep::rowOutsideTable("<TABLE></TABLE><tr><TD COLSPAN = 9>"),
              "a row or cell outside a table: \"<TABLE></TABLE><tr><TD COLSPAN = 9>\"");
}

// List items without a list around them, as cells wrote their entries
// (a compliance block, a restore job's file list, a library's attributes).
TEST(SweepChecks, ListItemsOutsideLists) {
    struct Case {
        const char* page;
        bool good;
    };
    const Case cases[] = {
        {"<UL><LI>a<LI>b</UL>", true},
        {"<ol><li>a<ul><li>b</li></ul><li>c</li></ol>", true},
        {"<td><font size=2><U>Attributes</U>:<UL style=\"margin:0\"><LI>x</UL></font></td>", true},
        {"<p>&lt;LI&gt; is data</p><!-- <li> --><script>var s = '<li>';</script>", true},
        {"<td><font size=2><LI>Items Found: 0<LI>Start Time: N/A</font></td>", false},
        {"<UL><LI>a</UL><LI>b", false},
        {"</ul><li>after a stray end</li>", false},
    };
    for (const auto& c : cases) EXPECT_EQ(sweep::itemOutsideList(c.page).empty(), c.good) << c.page;
    EXPECT_EQ(sweep::itemOutsideList("<td><U>Restored files</U>:<LI>/home/a.odt</td>"),
              "a list item outside a list: \"<td><U>Restored files</U>:<LI>/home/a.odt</td>\"");
}

// A label in brackets that begins an entry and has nothing after it (an
// attempt's places that the job never reached); a label with its value, a
// note in brackets after a value and a label before a nested caption are
// not.
TEST(SweepChecks, LabelsWithNothingAfterThem) {
    struct Case {
        const char* text;
        bool good;
    };
    const Case cases[] = {
        {"Backup (1) [12/08/2026]: (Data size) 0; (Media Agent) ma01; (Drive) Drive 1 ", true},
        {"(Throughput (GB/Hour)) 0.5; (Library) TapeLib01;", true},
        {"01/01/2027 01:00:00 (UTC)", true},
        {"fileserver01(Servers); Windows File System (Default)", true},
        {"(Content Indexing Rule) Index every 1 weeks on Wednesday,", true},
        {"(Data size) 0; (Media Agent) ; (Library) TapeLib01", false},
        {"(Library) N/A; (Drive Pool) ;", false},
        {"(Throughput (GB/Hour)) ; (Drive) x", false},
        {"Backup (1): (Drive) \n(Job attempts) Backup (2)", false},
    };
    for (const auto& c : cases) EXPECT_EQ(sweep::labelWithoutValue(c.text).empty(), c.good) << c.text;
    EXPECT_EQ(sweep::labelWithoutValue("(Media Agent) ma01; (Library) ; (Drive) d"),
              "a label with nothing after it: \"(Media Agent) ma01; (Library) ; (Drive) d\"");
}

// Empty rows between groups of rows (7770's copies, 7732's source
// clients) and a table of captions with no row under them (77503 for a
// reader who may see no storage policy); a group's first row drawn with a
// rule, a row of a value and empty cells, a spacer image, a table of
// captions in one table and rows in the next cell's table are rows.
TEST(SweepChecks, EmptyRowsAndTablesOfCaptionsOnly) {
    struct Case {
        const char* page;
        bool good;
    };
    const Case cases[] = {
        {"<table><tr><th>Client</th><th>Size</th></tr><tr><td>fs01</td><td>1 GB</td></tr>"
         "<tr><td style=\"border-top:3px solid #808080\">nas01</td><td>&nbsp;</td></tr></table>",
         true},
        {"<table><tr><td bgcolor=\"#CCCCCC\">Job</td></tr><tr><td><img src=\"bar.png\"></td></tr></table>", true},
        {"<TABLE><TR><TD BGCOLOR=\"#CCCCCC\">Pair</TD><TD><table><tr><td>x</td></tr></table></TD></TR></TABLE>", true},
        {"<table><tr><th>Client</th><th>Size</th></tr><tr><td>fs01</td><td>1</td></tr>"
         "<TR><td COLSPAN=2 BGCOLOR=\"#CCCCCC\">&nbsp;</TD></TR><tr><td>nas01</td><td>2</td></tr></table>",
         false},
        {"<table><tr><td>a</td><td>b</td></tr><tr><td> </td><td><font size=2>&#160;</font></td></tr></table>", false},
        {"<table><tr><td>a</td></tr><tr></tr></table>", false},
        {"<table><tr><th>Storage Policy</th><th>Copy</th></tr></table><p>No storage policy.</p>", false},
        {"<table><tr><td bgcolor=\"#CCCCCC\">Storage Policy</td><td BGCOLOR=#cccccc>Copy</td></tr></table>", false},
    };
    for (const auto& c : cases) EXPECT_EQ(sweep::emptyTableRow(c.page).empty(), c.good) << c.page;
    EXPECT_EQ(sweep::emptyTableRow("<table><tr><td>a</td></tr></table><table><tr><td>1</td></tr>"
                                   "<TR><td COLSPAN=1 BGCOLOR=\"#CCCCCC\">&nbsp;</TD></TR></table>"),
              "table 2: row 2 shows nothing (1 cells: \"&nbsp;\")");
    EXPECT_EQ(sweep::emptyTableRow("<table><tr><th>Storage Policy</th><th>Copy</th></tr></table>"),
              "table 1 has captions (Storage Policy, Copy) and no row");
}

// A file left by a job whose status says no report was made (77661 with
// no media agent: status 32 and its empty page); a report (0, no data
// completing with 0) and a report whose delivery failed keep theirs.
TEST(SweepChecks, FilesLeftByJobsThatMadeNoReport) {
    const std::vector<std::string> page{"/r/Reports/MediaInformation_1_77661_1_2.html"};
    struct Case {
        const char* what;
        int status;
        std::vector<std::string> causes;
        bool good;
    };
    const Case cases[] = {
        {"no media agent", 32,
         {"0x230001EC The report was not generated: no media agent is installed in the managed domain."}, false},
        {"a file that could not be written", 18, {"0x230001E7 The report file could not be created in the report folder."},
         false},
        {"a report as far as the database could be read", 3,
         {"0x230001E3 The report could not read the management database."}, true},
        {"a failed report", 1, {"0x230001E1 The report could not be generated."}, false},
        {"a report", 0, {}, true},
        {"a report without data", 0, {"0x230001E2 The report holds no data for the selected criteria."}, true},
        {"a report whose mail was not sent", 1, {"0x23000547 The report was written, but the report mail could not be sent."}, true},
        {"a report whose copy failed", 38, {"0x230001F0 The report could not be copied to the destination."}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sweep::leftover(c.status, c.causes, page).empty(), c.good);
        EXPECT_EQ(sweep::leftover(c.status, c.causes, {}), "");
    }
    EXPECT_EQ(sweep::leftover(32, cases[0].causes, page),
              "MediaInformation_1_77661_1_2.html left by a job whose status 32 says that no report was made");
}

// A listed report file that is no report: an empty folder, the style-sheet
// store; a file, or a folder that holds the files of a report, is one.
// ERROR lines in the log of a job that ended 0 (check "log"): the kind
// field of a line counts, not the word in a message; a line the exception
// table lists for the task or type is no problem when the job's page says
// what the exception's words say.
TEST(SweepChecks, ErrorLinesInTheLogOfAJobThatEndedWell) {
    const std::string columnSwitch =
        "16709 414e 12/15 05:27:43 1 ERROR CNMessageBase() - has: no field [column0] in [TMMsg::RptColumnSwitches]";
    const std::string log =
        "16709 414e 12/15 05:27:43 1 DEBUG EvReportMgr::onGenerateReport() - Report job: report type [7715]\n" +
        columnSwitch + "\n" +
        "16709 414e 12/15 05:27:43 1 DEBUG genReportsBackupHistory() - the text ERROR in a message\n"
        "16709 414e 12/15 05:27:44 1 DEBUG LaunchScheduledReportJobThreadProc() - Finished with status [0].\n";
    EXPECT_EQ(sweep::unlistedErrorLines(log, 77151, 7715), std::vector<std::string>{columnSwitch});
    EXPECT_TRUE(sweep::unlistedErrorLines("16709 414e 12/15 05:27:43 1 DEBUG x() - ERROR\n", 77151, 7715).empty());
    // A listed error of a job that ended 0 is said on its page: the words of
    // its exception in one of the job's outputs, as written or escaped.
    const std::string refused =
        "16709 414e 12/15 05:27:43 1 ERROR parseXMLForDVReport() - Refused the difference file of job [33077864]: "
        "document type declarations are not accepted.";
    const std::string words = "The difference file of this job was not read: document type declarations are not "
                              "accepted.";
    EXPECT_TRUE(sweep::unlistedErrorLines(refused + "\n", 77861, 7786).empty());
    const struct {
        const char* what;
        std::vector<std::string> outputs;
        size_t unsaid;
    } pages[] = {{"no output says it", {"<td>33077864</td><td>Completed</td>"}, 1},
                 {"the HTML page says it", {"<p>x</p>", "<td>" + words + "</td>"}, 0},
                 {"the text says it", {"33077864," + words + ",N/A,"}, 0}};
    for (const auto& c : pages) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sweep::unsaidErrorLines(refused + "\n", 77861, 7786, c.outputs).size(), c.unsaid);
    }
    // Every listed exception has a reason, and holds for the lines it names.
    for (const auto& e : sweep::logExceptions()) {
        EXPECT_NE(std::string(e.reason), "") << e.line;
        EXPECT_TRUE(e.task != 0 || e.type != 0) << "an exception names its task or report type: " << e.line;
    }
}

TEST(SweepChecks, ListedFilesThatAreNoReports) {
    TempInstallation scratch("rpt-sweep-listed");
    scratch.writeFile("Reports/Backup.html", "<html></html>");
    scratch.writeFile("Reports/XSLs/0/Tracking/Tracking.xsl", "<xsl/>");
    scratch.writeFile("Reports/remoteClientFiles_1_77872/client.csv", "a,b\n");
    scratch.writeFile("Reports/remoteClientFiles_1_77871/x", "");
    std::remove(scratch.path("Reports/remoteClientFiles_1_77871/x").c_str());
    EXPECT_EQ(sweep::notAReport(scratch.path("Reports/Backup.html")), "");
    EXPECT_EQ(sweep::notAReport(scratch.path("Reports/remoteClientFiles_1_77872")), "");
    EXPECT_EQ(sweep::notAReport(scratch.path("Reports/remoteClientFiles_1_77871")), "is a folder without files");
    EXPECT_EQ(sweep::notAReport(scratch.path("Reports/XSLs")), "is the style-sheet store");
}

// The rights check's matching: a hidden name counts as a whole word only,
// not inside a longer name the user may see, and also in its escaped forms.
TEST(SweepChecks, HiddenNamesAsWholeWords) {
    struct Case {
        const char* output;
        std::set<std::string> hidden, visible;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"<td>mail01</td>", {"mail01"}, {}, {"mail01"}},
        {"mail01.corp.example.net", {"mail01"}, {}, {"mail01"}},
        {"Client,mail01,\n", {"mail01"}, {}, {"mail01"}},
        {"mail011 xmail01 mail01_b", {"mail01"}, {}, {}},
        {"<td>laptop_01</td>", {"laptop"}, {"laptop_01"}, {}},
        {"<td>laptop</td><td>laptop_01</td>", {"laptop"}, {"laptop_01"}, {"laptop"}},
        {"Server Plan 2", {"Server Plan"}, {"Server Plan 2"}, {}},
        {"Server Plan 2, Server Plan", {"Server Plan"}, {"Server Plan 2"}, {"Server Plan"}},
        {"Server Plans", {"Server Plan"}, {}, {}},
        {"<td>Mail&nbsp;01</td>", {"Mail 01"}, {}, {"Mail 01"}},
        {"<td>Mail&#160;01</td>", {"Mail 01"}, {}, {"Mail 01"}},
        {"<td>R&amp;D Files</td>", {"R&D Files"}, {}, {"R&D Files"}},
        {"<td>R&amp;D Files 2</td>", {"R&D Files"}, {"R&D Files 2"}, {}},
        {"<a title=\"O&#39;Brien PC\">O&apos;Brien PC</a>", {"O'Brien PC"}, {}, {"O'Brien PC"}},
        {"ora%db,", {"ora%db", "oradb"}, {}, {"ora%db"}},
        {"fileserver01 and laptop_01 only", {"mgmtsrv01", "Mail 01"}, {"fileserver01", "laptop_01"}, {}},
        {"Mail 01 on ma01", {"ma01", "Mail 01"}, {}, {"Mail 01", "ma01"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sweep::hiddenNamesIn(c.output, c.hidden, c.visible), c.found) << c.output;
}

// The rights check reads every kind of entity in every report kind: a user
// or user group named in a job's row counts as in a list of the domain's
// users, and so do a medium, a drive and a mount path the user may not see.
TEST(SweepChecks, RightsReadsEveryKindOfNameInEveryReport) {
    sweep::DomainNames names;
    names.hidden = {{"jsmith", "user"},      {"Disabled Group", "user group"}, {"TP0001L6", "medium"},
                    {"Tape1", "drive"},      {"/mnt/disk02/vol1", "mount path"}};
    names.visible = {"mlee", "admin"};
    struct Case {
        std::string output, shown;
    } cases[] = {
        // A backup job summary's row: the user who started the job, its
        // media and drive.
        {"<tr><td>3000301</td><td>jsmith</td><td>TP0001L6</td><td>Tape1</td></tr>",
         "medium TP0001L6, drive Tape1, user jsmith"},
        {"3000301,Completed,admin,Hidden from this user,", ""},
        {"Readiness: Mount path /mnt/disk02/vol1 is offline.", "mount path /mnt/disk02/vol1"},
        {"Recipient user groups - Disabled Group; Recipient users - mlee", "user group Disabled Group"},
    };
    for (const auto& c : cases) EXPECT_EQ(sweep::hiddenNamesShown(c.output, names), c.shown) << c.output;
}

// Run as a user, the sweep finds a user or user group he may not see in
// every report kind (a job's row of the backup summary named atorres to
// jsmith unseen, where only the configuration summary and the user
// capabilities were read for users); a page of end-user security names in
// its criteria line the users and groups it is made for and sent to, and
// nothing else of theirs.
TEST(SweepChecks, RightsReadUsersInEveryKindAndEndUserSecurityPagesTheirOwnEntry) {
    sweep::DomainNames names;
    names.hidden = {{"atorres", "user"}, {"Report Viewers", "user group"}};
    names.visible = {"jsmith"};
    struct Case {
        long long task, type;
        std::string output, shown;
    } cases[] = {
        {77151, 7715, "<tr><td>3000301</td><td>atorres</td></tr>", "user atorres"},
        {77841, 7784, "3200001,Completed,Report Viewers,", "user group Report Viewers"},
        {77311, 7731, "<td>atorres</td><td>jsmith</td>", "user atorres"},
        {150, 7713, "<LI>User or user group:  atorres\n<LI>Language: English", ""},
        {152, 7713, "<LI>User or user group:  Report Viewers\n<td>atorres</td>", "user atorres"},
    };
    for (const auto& c : cases) {
        std::vector<size_t> excepted;
        EXPECT_EQ(sweep::namesShownAgainstRights(c.output, names, c.task, c.type, &excepted), c.shown) << c.output;
    }
}

// A medium that the media reports' rule hides from the user is found in
// every kind, whatever RPT_SWEEP_STRICT names: a restore's media list, a
// copy's media.
TEST(SweepChecks, RightsReadMediaInEveryKind) {
    const char* before = std::getenv("RPT_SWEEP_STRICT");
    const std::string kept = before ? before : "";
    ::unsetenv("RPT_SWEEP_STRICT");
    sweep::DomainNames names;
    names.hidden = {{"TP0002L6", "medium"}};
    names.visible = {"DISK_V01"};
    EXPECT_EQ(sweep::namesShownAgainstRights("<td>DISK_V01, TP0002L6</td>", names, 77181, 7718), "medium TP0002L6");
    EXPECT_EQ(sweep::namesShownAgainstRights("Offsite Tape,TP0002L6,", names, 77502, 7750), "medium TP0002L6");
    EXPECT_EQ(sweep::namesShownAgainstRights("<td>DISK_V01, Hidden from this user</td>", names, 77181, 7718), "");
    if (before) ::setenv("RPT_SWEEP_STRICT", kept.c_str(), 1);
}

// The names the rights check looks for are those of every entity a page can
// name: besides clients, media agents, storage policies and libraries (by
// name and alias), the copies of a policy (a copy name that several
// policies carry names none), deduplication stores by their copy's policy,
// drive pools by their media agent, mount paths and drives by their
// library, media by their library and their copy's policy, client
// groups by the clients the user may see in them or his right on them, media
// agents by a right on them or the client rule, and users and user groups of
// other owners (holding grants on nothing the user may see).
TEST(SweepChecks, RightsNamesOfEveryEntity) {
    const std::string db = demoTemplateDatabase();
    struct Case {
        long long user;
        std::vector<std::pair<std::string, std::string>> hidden;  // name, kind
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {3,
         {{"Tape Library 01", "library"},
          {"SP1_Primary_Store", "deduplication store"},
          {"Offsite Tape", "storage policy copy"},
          {"DrivePool(ma01)", "drive pool"},
          {"jsmith", "user"},
          {"Disabled Group", "user group"},
          {"Data Movers", "client group"},
          {"/mnt/disk02/vol1", "mount path"},
          {"TP0001L6", "medium"},
          {"Tape1", "drive"}},
         // A client group by the clients she may see (Servers by
         // fileserver01, Databases by sqlprod01) or her right (Laptops).
         {"Report Viewers", "mlee", "Administrator", "ma02", "Servers", "Databases", "Laptops"}},
        {2, {{"Maria Lee", "user"}, {"SP3_Primary_Store", "deduplication store"}, {"Snap", "storage policy copy"},
             {"Laptops", "client group"}},
         {"SP1_Primary_Store", "Offsite Tape", "John Smith", "DrivePool(ma02)", "Servers", "/mnt/disk02/vol1"}},
        // CORP\duser: ma01 through his right on the client group Data Movers.
        {7, {{"Laptops", "client group"}, {"TapeLib01", "library"}}, {"ma01", "ma02", "Data Movers", "sqlprod01"}},
        // The administrator sees every medium and drive.
        {1, {}, {"TP0001L6", "DISK_V01", "Tape1", "/mnt/disk02/vol1"}},
        {6, {{"Servers", "client group"}, {"Databases", "client group"}}, {"Laptops", "laptop_01"}},
    };
    for (const auto& c : cases) {
        const sweep::DomainNames names = sweep::domainNames(db, c.user);
        for (const auto& h : c.hidden) {
            const auto found = names.hidden.find(h.first);
            ASSERT_NE(found, names.hidden.end()) << "user " << c.user << ": " << h.first;
            EXPECT_EQ(found->second, h.second) << h.first;
        }
        for (const auto& n : c.seen) EXPECT_TRUE(names.visible.count(n) && !names.hidden.count(n)) << n;
        // A copy name that copies of several policies carry is no hit.
        EXPECT_FALSE(names.hidden.count("Primary") || names.visible.count("Primary")) << "user " << c.user;
    }
}

// Every report task of the demo database through the host, each in its own
// format; the lines are those of scripts/sweep.sh.
TEST(Sweep, EveryDemoTaskAsExpected) {
    TempInstallation scratch("rpt-sweep");  // only for a unique, cleaned-up folder
    const sweep::Result r = sweep::run(scratch.path("home"), 4);
    std::vector<std::string> lines;
    for (const auto& t : r.tasks) lines.push_back(t.line());
    std::printf("%s", joined(lines).c_str());
    EXPECT_GE(r.tasks.size(), 150u);
    EXPECT_GE(r.secrets, 10u);
    EXPECT_EQ(joined(r.problems()), "");
    // A task whose known fault is gone must leave the table of known faults.
    for (const auto& k : sweep::knownFaults())
        EXPECT_TRUE(showsKnown({r}, k)) << "task " << k.task << " no longer shows its known " << k.check << " fault (issue "
                          << k.issue << "): remove it from sweep::knownFaults";
}

// Every report task as each user of the demo database, as an id that names
// no user and as an id past 32 bits (whose low 32 bits are the
// administrator's): the statuses that differ by user are listed with their
// reasons, and no output names a client, storage policy, library or media
// agent the user may not see.  One test per user, so that they run apart;
// they share one prepared installation per test program.
class SweepAsUser : public ::testing::TestWithParam<long long> {
protected:
    static std::string preparedHome() {
        static TempInstallation* prepared = [] {
            auto* inst = new TempInstallation("rpt-sweep-prepared");
            const ProgramResult r = runProgram({RPT_HOST_PATH, "prepare", "--home", inst->path("home")}, 600);
            EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
            return inst;
        }();
        return prepared->path("home");
    }
};

TEST_P(SweepAsUser, EveryDemoTask) {
    const long long user = GetParam();
    TempInstallation scratch("rpt-sweep-user");
    const sweep::Result r = sweep::run(scratch.path("home"), 4, user, preparedHome());
    std::vector<std::string> lines;
    for (const auto& t : r.tasks) lines.push_back(t.line());
    std::printf("as user %lld:\n%s", user, joined(lines).c_str());
    EXPECT_GE(r.tasks.size() + r.sameAsStored, 150u);
    EXPECT_EQ(joined(r.problems()), "");

    const sweep::DomainNames names = sweep::domainNames(scratch.path("home") + "/db/management.db", user);
    EXPECT_EQ(r.hiddenNames, names.hidden.size());
    // What the demo's rights views give the two users with narrow rights:
    // mlee (3, a report reader who may see four clients) and jsmith (2, a
    // backup operator); an id that names no user sees nothing.
    struct Names {
        long long user;
        std::vector<std::string> seen, hidden;
    };
    const Names known[] = {
        {3, {"fileserver01", "Laptop 01", "laptopx01", "sqlprod01", "ma02", "mgmtsrv01-lab"},
         {"mgmtsrv01", "Mail 01", "ora%db", "Server Plan", "TapeLib01", "DiskLib01", "ma01"}},
        {2, {"sqlprod01", "Server Plan", "DiskLib01", "ma02"}, {"fileserver01", "laptop_01", "File Archive", "TapeLib01"}},
        {sweep::kPast32Bits, {}, {"fileserver01", "ma01", "ma02", "Server Plan", "DiskLib01", "TapeLib01"}},
    };
    for (const Names& k : known) {
        if (k.user != user) continue;
        for (const auto& n : k.seen) EXPECT_TRUE(names.visible.count(n) && !names.hidden.count(n)) << n;
        for (const auto& n : k.hidden) EXPECT_TRUE(names.hidden.count(n) && !names.visible.count(n)) << n;
    }
    // A fault of this user that is mended must leave the table.
    for (const auto& k : sweep::knownFaultsAsUser()) {
        if (k.user == user) {
            EXPECT_TRUE(showsKnown({r}, k)) << "task " << k.task << " no longer shows its known " << k.check
                                            << " fault (issue " << k.issue << "): remove it from sweep::knownFaultsAsUser";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DemoUsers, SweepAsUser, ::testing::ValuesIn(sweep::sweptUsers(demoTemplateDatabase())),
                         [](const ::testing::TestParamInfo<long long>& info) {
                             return "user_" + std::to_string(info.param);
                         });
