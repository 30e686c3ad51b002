// The sweep's "format" check (tests/support/SweepFormat.h) on small HTML and
// delimited-text outputs of one report: each format's own spelling is no
// difference; a value that one format shows and the other does not is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SweepFormat.h"

namespace {

std::string page(const std::string& rows) {
    return "<html><head><title>Readiness</title><style>td{padding:5px}</style></head><body>"
           "<font>Report generated on: 12/15/2026 05:57:29</font>"
           "<table><tr><th>Client</th><th>Subclient</th><th>Size (MB)</th><th>Compression</th></tr>" +
           rows + "</table></body></html>";
}

std::string differences(const std::string& html, const std::string& text) {
    std::string out;
    for (const auto& d : sweep::formatDifferences({html}, {text}, ','))
        out += d.value + (d.inHtml ? " only in HTML; " : " only in text; ");
    return out;
}

}  // namespace

TEST(SweepFormatCheck, SameValuesInEachFormatsSpelling) {
    // Grouped digits, a size in MB against its bytes, a mark in superscript
    // against brackets, N/A against an empty field, trailing zeros, a link
    // against its address, the moment each was made and a style sheet's
    // figures.
    const std::string html = page(
        "<tr><td>sqlprod01<SUP>External</SUP></td><td>db_a</td><td>20,480.00</td><td>N/A</td></tr>"
        "<tr><td>sqlprod01</td><td>db_b</td><td>1,024.00</td><td>40.04%</td></tr>"
        "<tr><td COLSPAN=4><A href = \"http://web01/cistates.jsp?q=cijid:33077871&amp;pageSize=15\">here</A></td></tr>");
    const std::string text =
        "Readiness\n\nReport generated on: 12/15/2026 05:57:31 \n\n"
        "Client,Subclient,Size (MB),Compression,\n"
        "sqlprod01(External),db_a,21474836480,,\n"
        "sqlprod01,db_b,1073741824,40.04%,\n"
        "(Search results) http://web01/cistates.jsp?q=cijid:33077871&pageSize=15,\n";
    EXPECT_EQ(differences(html, text), "");
}

TEST(SweepFormatCheck, ValueShownInOneFormatOnlyIsFlagged) {
    const std::string three = page(
        "<tr><td>sqlprod01</td><td>db_a</td><td>10</td><td>N/A</td></tr>"
        "<tr><td>sqlprod01</td><td>db_b</td><td>10</td><td>N/A</td></tr>"
        "<tr><td>sqlprod01</td><td>db_c</td><td>10</td><td>N/A</td></tr>");
    const struct {
        const char* name;
        const char* text;
        const char* found;
    } cases[] = {
        {"subclients of a group lost in text",
         "Client,Subclient,Size (MB),Compression,\nsqlprod01,db_c,10,N/A,\n",
         "db_a only in HTML; db_b only in HTML; "},
        {"a figure in text where HTML shows N/A",
         "Client,Subclient,Size (MB),Compression,\nsqlprod01,db_a,10,N/A,\nsqlprod01,db_b,10,40.04%,\n"
         "sqlprod01,db_c,10,N/A,\n",
         "40.04% only in text; "},
        {"a figure that differs, not only in its rounding",
         "Client,Subclient,Size (MB),Compression,\nsqlprod01,db_a,10.4,N/A,\nsqlprod01,db_b,10,N/A,\n"
         "sqlprod01,db_c,10,N/A,\n",
         "10.4 only in text; "},
        {"the same rows", "Client,Subclient,Size (MB),Compression,\nsqlprod01,db_a,10,N/A,\nsqlprod01,db_b,10,N/A,\n"
         "sqlprod01,db_c,10.00,N/A,\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(differences(three, c.text), c.found) << c.name;
}

// A missing value reads the same in both formats: an empty HTML cell where
// text writes N/A in the same row and column, or the reverse, is reported.
// The tables need not share every caption: a page may join two captions in
// one cell ("Agent type / Instance") that text writes as two fields.  The
// captions both have are compared, a row by its first cell and its place
// among the rows of that cell.
// A job that has not ended (end time N/A) has run until its page was made:
// the HTML made a second before the text shows a second less.  An ended
// job's elapsed time is a value like any other.
TEST(SweepFormatCheck, ElapsedTimeOfAJobThatRunsIsNoValue) {
    const auto jobs = [](const char* end, const char* elapsed) {
        return std::string("<html><head><title>Jobs</title></head><body><table>"
                           "<tr><th>Job ID</th><th>Status</th><th>End Time</th><th>Elapsed time</th></tr>"
                           "<tr><td>3200009</td><td>Active</td><td>") +
               end + "</td><td>" + elapsed + "</td></tr></table></body></html>";
    };
    const std::string header = "Job ID,Status,End Time,Elapsed time,\n";
    EXPECT_EQ(differences(jobs("N/A", "83:40:59"), header + "3200009,Active,N/A,83:41:00,\n"), "");
    EXPECT_EQ(differences(jobs("12/13/2026 03:20:00", "0:20:00"),
                          header + "3200009,Active,12/13/2026 03:20:00,0:21:00,\n"),
              "21 only in text; ");
}

TEST(SweepFormatCheck, MissingValueEmptyInOneFormatAndNotAvailableInTheOther) {
    const std::string html = page(
        "<tr><td>sqlprod01</td><td>db_a</td><td>10</td><td>&nbsp;</td></tr>"
        "<tr><td>sqlprod02</td><td>db_b</td><td>10</td><td>N/A</td></tr>");
    const std::string jobs =
        "<html><head><title>Jobs</title></head><body><table>"
        "<tr><th>Client</th><th>Agent type / Instance</th><th>Media</th><th>Drive</th></tr>"
        "<tr><td>mgmtsrv01</td><td>Workflow Engine/<BR>default</td><td>&nbsp;</td><td>&nbsp;</td></tr>"
        "<tr><td>mgmtsrv01</td><td>Windows File System/<BR>N/A</td><td>TP0002L6</td><td>Tape1</td></tr>"
        "</table></body></html>";
    // A cell of two values (a job id with its status beneath it), and a
    // table of labels and values, whose first row is no caption row.
    const std::string shared =
        "<html><body><table><tr><th>Client</th><th>Job ID</th><th>Size</th></tr>"
        "<tr><td>fileserver01</td><td>3000301<BR>N/A</td><td>10</td></tr></table></body></html>";
    const std::string labels =
        "<html><body><table><tr><td>Media agent</td><td>N/A</td></tr>"
        "<tr><td>Library</td><td>DiskLib01</td></tr><tr><td>Mount path</td><td>&nbsp;</td></tr>"
        "</table></body></html>";
    const struct {
        const char* name;
        const std::string& html;
        const char* text;
        const char* found;
    } cases[] = {
        {"each missing value read alike", html,
         "Client,Subclient,Size (MB),Compression,\nsqlprod01,db_a,10,,\nsqlprod02,db_b,10,N/A,\n", ""},
        {"empty in HTML, N/A in text", html,
         "Client,Subclient,Size (MB),Compression,\nsqlprod01,db_a,10,N/A,\nsqlprod02,db_b,10,N/A,\n",
         "N/A (Compression of sqlprod01, empty in the other) only in text; "},
        {"N/A in HTML, empty in text", html,
         "Client,Subclient,Size (MB),Compression,\nsqlprod01,db_a,10,,\nsqlprod02,db_b,10,,\n",
         "N/A (Compression of sqlprod02, empty in the other) only in HTML; "},
        {"joined captions, each missing value read alike", jobs,
         "Client,Agent type,Instance,Media,Drive,\nmgmtsrv01,Workflow Engine,default,,,\n"
         "mgmtsrv01,Windows File System,N/A,TP0002L6,Tape1,\n",
         ""},
        {"joined captions, the first job's media and drive N/A in text", jobs,
         "Client,Agent type,Instance,Media,Drive,\nmgmtsrv01,Workflow Engine,default,N/A,N/A,\n"
         "mgmtsrv01,Windows File System,N/A,TP0002L6,Tape1,\n",
         "N/A (Media of mgmtsrv01, empty in the other) only in text; "
         "N/A (Drive of mgmtsrv01, empty in the other) only in text; "},
        {"the status read alike", shared, "Client,Job ID,Size\nfileserver01,3000301 N/A,10\n", ""},
        {"the status N/A beside the job id in HTML, nothing in text", shared,
         "Client,Job ID,Size\nfileserver01,3000301,10\n",
         "N/A (Job ID of fileserver01, empty in the other) only in HTML; "},
        {"labels and values read alike", labels, "Media agent,N/A,\nLibrary,DiskLib01,\nMount path,,\n", ""},
        {"the first label's value N/A in HTML, empty in text", labels,
         "Media agent,,\nLibrary,DiskLib01,\nMount path,,\n", "N/A (Media agent, empty in the other) only in HTML; "},
    };
    for (const auto& c : cases) EXPECT_EQ(differences(c.html, c.text), c.found) << c.name;
}

// The job summaries' pages and text differ in layout: a page groups a
// client's jobs under one cell that spans their rows, a task of other
// options (another section, other columns) shows the same jobs in another
// order, the text writes its job rows into a section file of their own.
// A missing value of the same row still reads alike in both: a row is the
// same row where it is the only one that begins with its cell, or the only
// one of those that shows a value such as its job id.  Rows that nothing
// tells apart are compared only between tasks of the same options, as the
// n-th that begins with the same cell.
TEST(SweepFormatCheck, MissingValueOfTheSameRowAcrossLayouts) {
    const auto page = [](const std::string& rows) {
        return "<html><head><title>Jobs</title></head><body>"
               "<table><tr><td COLSPAN=3>Most Frequent Job Errors</td></tr>"
               "<tr><td>Error Code</td><td>Description</td><td>Occurrences</td></tr>"
               "<tr><td>64</td><td>Job was killed by admin.</td><td>57</td></tr></table>"
               "<table><tr><th>Client</th><th>Job ID</th><th>Storage policy</th><th>Media</th><th>Drive</th></tr>" +
               rows + "</table></body></html>";
    };
    // mgmtsrv01's jobs under one cell; the Workflow Engine job 3000200 has
    // no media and no drive.
    const std::string grouped =
        page("<tr><td ROWSPAN=2>mgmtsrv01</td><td>3000200</td><td>N/A</td><td>&nbsp;</td><td>&nbsp;</td></tr>"
             "<tr><td>3000100</td><td>Server Plan</td><td>TP0002L6</td><td>Tape1</td></tr>"
             "<tr><td>fileserver01</td><td>3000300</td><td>Server Plan</td><td>&nbsp;</td><td>Tape1</td></tr>");
    const std::string header = "Client,Job ID,Storage policy,Media,Drive,\n";
    const std::string alike = header +
                              "mgmtsrv01,3000100,Server Plan,TP0002L6,Tape1,\n"
                              "mgmtsrv01,3000200,N/A,,,\n"
                              "fileserver01,3000300,Server Plan,,Tape1,\n";
    const std::string twoWays = header +
                                "mgmtsrv01,3000100,Server Plan,TP0002L6,Tape1,\n"
                                "mgmtsrv01,3000200,,N/A,N/A,\n"
                                "fileserver01,3000300,Server Plan,N/A,Tape1,\n";
    const std::string mediaTwoWays =
        "N/A (Storage policy of mgmtsrv01, empty in the other) only in HTML; "
        "N/A (Media of mgmtsrv01, empty in the other) only in text; "
        "N/A (Drive of mgmtsrv01, empty in the other) only in text; "
        "N/A (Media of fileserver01, empty in the other) only in text; ";
    // Two jobs of one client that nothing but their place tells apart.
    const std::string twins = page(
        "<tr><td>web01</td><td>N/A</td><td>Server Plan</td><td>&nbsp;</td><td>Tape1</td></tr>"
        "<tr><td>web01</td><td>N/A</td><td>Server Plan</td><td>TP0003L6</td><td>Tape1</td></tr>");
    const std::string twinsText = header + "web01,N/A,Server Plan,N/A,Tape1,\nweb01,N/A,Server Plan,TP0003L6,Tape1,\n";
    const struct {
        const char* name;
        const std::string& html;
        const std::string& text;
        std::string sameOptions;   // formatDifferences' missing values
        std::string otherOptions;  // missingValueDifferences
    } cases[] = {
        {"grouped page, each missing value read alike", grouped, alike, "", ""},
        {"grouped page, a job's media, drive and policy read two ways", grouped, twoWays, mediaTwoWays,
         mediaTwoWays},
        {"rows told apart by their place alone", twins, twinsText,
         "N/A (Media of web01, empty in the other) only in text; ", ""},
    };
    for (const auto& c : cases) {
        std::string same;
        for (const auto& d : sweep::formatDifferences({c.html}, {c.text}, ','))
            if (d.value.rfind("N/A (", 0) == 0) same += d.value + (d.inHtml ? " only in HTML; " : " only in text; ");
        EXPECT_EQ(same, c.sameOptions) << c.name;
        std::string other;
        for (const auto& d : sweep::missingValueDifferences({c.html}, {c.text}, ','))
            other += d.value + (d.inHtml ? " only in HTML; " : " only in text; ");
        EXPECT_EQ(other, c.otherOptions) << c.name;
    }
}

// A path of a file list, a host name and an address are compared as the
// figures are.
TEST(SweepFormatCheck, PathsAndHostNamesAreCompared) {
    const std::string html = page(
        "<tr><td COLSPAN=4><U>Restored files</U>:<LI>C:\\Data\\finance.xlsx<LI>C:\\Data\\payroll.xlsx</td></tr>"
        "<tr><td>esx-dr01.corp.example.net</td><td>ops@example.com</td><td>1</td><td>N/A</td></tr>");
    EXPECT_EQ(differences(html, "(Restored files)  C:\\Data\\payroll.xlsx,esx-dr01.corp.example.net,1,\n"),
              "\\Data\\finance.xlsx only in HTML; ops@example.com only in HTML; ");
}
