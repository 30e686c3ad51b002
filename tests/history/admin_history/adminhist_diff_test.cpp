// The replication-pair difference files of 7786 read by a report object:
// tokens, attribute letters, line breaks, the age cut-off, element names,
// and files that declare a document type or an entity (refused; nothing
// outside the file is read).
#include <gtest/gtest.h>

#include <iconv.h>

#include <ctime>
#include <string>
#include <vector>

#include "AdminHistTestSupport.h"
#include "DelimitedText.h"
#include "DemoInstallation.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "report/history/admin_history/genReportsAdminHistory.h"

using namespace std::string_literals;

using namespace ahtest;

namespace {

// A file time (100-ns ticks since 1601) of a Unix time.
std::string fileTime(long long unixTime) { return std::to_string((unixTime * 10000000LL) + 116444736000000000LL); }

std::string fileElement(const std::string& why, const std::string& srcTime, const char* name = "File") {
    return std::string("<") + name + " PairId=\"7\" Why=\"" + why +
           "\"><Source FullItemName=\"C:\\a.txt\" FileSize=\"10\" CompressedFileSize=\"5\" LastWriteTime=\"" + srcTime +
           "\" Attributes=\"33\"/><Destination FullItemName=\"D:\\a.txt\" FileSize=\"11\" " +
           "CompressedFileSize=\"6\" LastWriteTime=\"0\" Attributes=\"0\"/></" + name + ">";
}

std::string repeat(const std::string& text, size_t times) {
    std::string out;
    while (times--) out += text;
    return out;
}

// The text in the EBCDIC code page IBM037 (through iconv).
std::string inIbm037(const std::string& text) {
    iconv_t cd = ::iconv_open("IBM037", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
    std::string in = text, out(text.size() * 2, '\0');
    char* from = &in[0];
    char* to = &out[0];
    size_t left = in.size(), room = out.size();
    const size_t rc = ::iconv(cd, &from, &left, &to, &room);
    ::iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) return std::string();
    out.resize(out.size() - room);
    return out;
}

}  // namespace

TEST(AdminHistoryDiff, TokensAndAttributeLetters) {
    ReportJobRunner runner("rpt-adminhist-diff-texts");
    genReportsAdminHistory report(7786, 1);
    EXPECT_EQ(report.DVGetDifferences("DiffSize DiffWriteTime"), "Size differs, "s + "Last write time differs"s);
    EXPECT_EQ(report.DVGetDifferences("absentsrc"), "Absent on the source"s);
    EXPECT_EQ(report.DVGetDifferences("diffsize"), "diffsize");  // not a known token: itself
    EXPECT_EQ(report.DVGetDifferences("  "), "");
    EXPECT_EQ(report.DVGetAttributesString(33), "RA");
    EXPECT_EQ(report.DVGetAttributesString(161), "RA+0x80");
    EXPECT_EQ(report.DVGetAttributesString(128), "0x80");
    EXPECT_EQ(report.DVGetAttributesString(0), "Not known"s);
}

TEST(AdminHistoryDiff, RowsOfAFile) {
    ReportJobRunner runner("rpt-adminhist-diff-rows");
    const std::string secret = runner.installation().home() + "/secret.xml";
    testfiles::writeFile(secret, "<File/>");
    const long long now = demoClock();  // the page's now
    const std::string pair = "<Pair PairId=\"7\" State=\"Active\" SrcPath=\"C:\\\" DstPath=\"D:\\\"/>";
    const std::string twoFiles = fileElement("DiffSize", fileTime(now - 2 * 3600)) +
                                 fileElement("DiffSize", fileTime(now - 2 * 86400)) + fileElement("DiffAttr", "0");
    struct Case {
        const char* what;
        std::string file;
        bool pairs;
        int rows;  // -1: refused
    };
    const Case cases[] = {
        {"pairs on one line", "<Job>" + pair + pair + "</Job>", true, 2},
        {"pairs with CRLF", "<Job>\r\n" + pair + "\r\n" + pair + "\r\n</Job>\r\n", true, 2},
        {"pairs indented with spaces", "<Job>\n  " + pair + "\n\t" + pair + "\n</Job>", true, 2},
        {"\"pair\" is no pair", "<Job><pair PairId=\"1\" State=\"a\" SrcPath=\"b\" DstPath=\"c\"/></Job>", true, 0},
        {"a pair without its state", "<Job><Pair PairId=\"1\" SrcPath=\"b\" DstPath=\"c\"/>" + pair + "</Job>", true,
         1},
        {"no File element: one line", "<Job>" + pair + "</Job>", false, 1},
        {"24 hours: two hours old left out, two days old and time 0 listed", "<Job>" + twoFiles + "</Job>", false, 2},
        {"a file written before 1970 is listed", "<Job>" + fileElement("DiffSize", "100000000000000000") + "</Job>",
         false, 1},
        {"\"file\" is a file", "<job>" + fileElement("DiffSize", "0", "file") + "</job>", false, 1},
        {"copies with whitespace between",
         "<Job><File PairId=\"7\" Why=\"DiffSize\">\n  <Source FullItemName=\"a\" "
         "FileSize=\"1\" CompressedFileSize=\"1\" LastWriteTime=\"0\" Attributes=\"1\"/>"
         "\n  <Destination FullItemName=\"b\" FileSize=\"1\" CompressedFileSize=\"1\" "
         "LastWriteTime=\"0\" Attributes=\"1\"/>\n</File></Job>",
         false, 1},
        {"a DOCTYPE", "<!DOCTYPE Job [<!ELEMENT Job ANY>]><Job>" + pair + "</Job>", true, -1},
        {"an external entity",
         "<!DOCTYPE Job [<!ENTITY x SYSTEM \"file://" + secret + "\">]><Job>&x;" + fileElement("DiffSize", "0") +
             "</Job>",
         false, -1},
        {"not XML", "<Job><Pair", true, -1},
        // A document type in another encoding passes no byte search: it is
        // refused after the parse, and its entities never multiply.
        {"a DOCTYPE with nested entities in IBM037",
         inIbm037("<?xml version=\"1.0\" encoding=\"IBM037\"?><!DOCTYPE Job [<!ENTITY a \"aaaaaaaaaa\">"
                  "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                  "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]><Job><Pair PairId=\"&d;\" State=\"&d;\" "
                  "SrcPath=\"&d;\" DstPath=\"&d;\"/></Job>"),
         true, -1},
        {"a pair in IBM037", inIbm037("<?xml version=\"1.0\" encoding=\"IBM037\"?><Job>" + pair + "</Job>"), true, 1},
        {"elements nested deeper than a difference file has",
         "<Job>" + repeat("<a>", 20) + repeat("</a>", 20) + "</Job>", true, -1},
        {"another root", "<Pairs>" + pair + "</Pairs>", true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        genReportsAdminHistory report(7786, 1);
        report.reportOptionForUpdate().object("jobSelectionOptions")->object("columns")->setInt64("column39", 24);
        EXPECT_EQ(report.parseXMLForDVReport(33077861, c.file, c.pairs), c.rows);
    }
}

// A difference file above the size cap is refused unread; one that lists
// more files than the row cap gives that many rows and a log line.
TEST(AdminHistoryDiff, SizeAndRowCaps) {
    ReportJobRunner runner("rpt-adminhist-diff-caps");
    const std::string pair = "<Pair PairId=\"7\" State=\"Active\" SrcPath=\"C:\\\" DstPath=\"D:\\\"/>";
    {
        genReportsAdminHistory report(7786, 1);
        // Filled with comments of 1 KB: one value of the whole size would
        // pass the cap of one value.
        const size_t cap = genReportsAdminHistory::kDifferenceFileMaxBytes;
        const std::string comment = "<!--" + std::string(1017, 'x') + "-->";
        std::string big = "<Job>" + pair;
        while (big.size() + comment.size() + 13 <= cap) big += comment;
        big += "<!--";
        big.resize(cap - 9, 'x');
        big += "--></Job>";
        EXPECT_EQ(report.parseXMLForDVReport(1, big, true), 1);  // at the cap
        big.insert(5, "  ");
        LogCapture log;
        EXPECT_EQ(report.parseXMLForDVReport(2, big, true), -1);
        EXPECT_EQ(log.count("Refused the difference file of job [2]: [8388610] bytes, more than [8388608]."), 1u)
            << log.all();
    }
    genReportsAdminHistory report(7786, 1);
    report.reportOptionForUpdate().object("jobSelectionOptions")->object("columns")->setInt64("column39", 24);
    const std::string files =
        "<Job>" + repeat(fileElement("DiffSize", "0"), genReportsAdminHistory::kDifferenceRowsMax + 5) + "</Job>";
    ASSERT_LT(files.size(), genReportsAdminHistory::kDifferenceFileMaxBytes);
    LogCapture log;
    EXPECT_EQ(report.parseXMLForDVReport(3, files, false), genReportsAdminHistory::kDifferenceRowsMax);
    EXPECT_EQ(log.count("The difference file of job [3] lists more than [20000] files; the rest are left out."), 1u)
        << log.all().substr(0, 2000);
}

// A difference file that is not shown whole says so in the job's line of
// the table, and why: refused (a document type, too large, another root) in
// both tables, logged once for the report; cut at the row cap after the
// rows it gave.  Delimited text keeps each table's width.
TEST(AdminHistoryDiff, AFileNotShownWholeSaysSoOnItsJobsLine) {
    ReportJobRunner runner("rpt-adminhist-diff-said");
    const std::string pair = "<Pair PairId=\"7\" State=\"Active\" SrcPath=\"C:\\\" DstPath=\"D:\\\"/>";
    std::string tooLarge = "<Job>" + pair + "<!--";
    tooLarge.resize(genReportsAdminHistory::kDifferenceFileMaxBytes + 1, 'x');
    const std::string cut =
        "<Job>" + repeat(fileElement("DiffSize", "0"), genReportsAdminHistory::kDifferenceRowsMax + 1) + "</Job>";
    const struct {
        const char* what;
        std::string file;
        std::vector<bool> passes;  // pair table (5 fields), difference table (13)
        const char* said;          // the job's line after its id
        const char* logged;        // once
    } cases[] = {
        {"a document type", "<!DOCTYPE Job [<!ELEMENT Job ANY>]><Job>" + pair + "</Job>", {true, false},
         "The difference file of this job was not read: document type declarations are not accepted.",
         "Refused the difference file of job [77]: document type declarations are not accepted."},
        {"larger than the cap", tooLarge, {true, false},
         "The difference file of this job was not read: it is larger than 8 MB.",
         "Refused the difference file of job [77]: [8388609] bytes, more than [8388608]."},
        {"another root", "<Pairs>" + pair + "</Pairs>", {true, false},
         "The difference file of this job was not read: it is not a difference file (its root element is not Job).",
         "Invalid xml file, tag not found"},
        {"more files than the cap", cut, {false},
         "Only the first 20000 differing files of this job are listed; the rest are left out.",
         "The difference file of job [77] lists more than [20000] files; the rest are left out."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = runner.installation().home() + "/differences.csv";
        LogCapture log;
        {
            genReportsAdminHistory report(7786, 1);
            report.setFormat(2);
            report.setTextDelim(",");
            ASSERT_TRUE(report.setReportFile(path.c_str()));
            for (bool pairs : c.passes) EXPECT_NE(report.parseXMLForDVReport(77, c.file, pairs), 0);
            report.closeReportFile();
        }
        const std::string text = testfiles::readFile(path);
        std::remove(path.c_str());
        const delimited::Records records = delimited::parse(text, ',');
        ASSERT_EQ(records.error, "");
        // The job's line in each table, as wide as the table (with the
        // trailing empty field of every line).
        std::vector<size_t> widths;
        for (const auto& r : records.records)
            if (r.size() > 1 && r[0] == "77" && r[1] == c.said) widths.push_back(r.size());
        std::vector<size_t> expected;
        for (bool pairs : c.passes) expected.push_back(pairs ? 6u : 14u);
        EXPECT_EQ(widths, expected) << text.substr(text.size() > 600 ? text.size() - 600 : 0);
        EXPECT_EQ(log.count(c.logged), 1u) << log.all().substr(0, 2000);
    }
}

// The demo replication jobs of task 77861 (difference files in
// demo/spool/ReportInfoSpool): a file with CRLF line ends, attribute words
// 0, 33, 128 and 161, a time 0 and a hexadecimal time, tokens in both cases
// and mark-up in names (33077861); pairs without files (33077863); a file
// that declares a document type (33077864: refused, logged once, its line
// in both tables says so; the report goes on).  HTML (task 77861) and text
// (77862).
TEST(AdminHistoryDiff, DemoPairAndDifferenceTables) {
    ReportJobRunner runner("rpt-adminhist-diff-demo");
    runner.installation().setSetting("Reports", "dReportInfoSpoolDir",
                                     std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool");
    long long job = 935200;
    const TaskOutput html = runTask(runner, job, 7786, 77861);
    EXPECT_EQ(htmlcheck::balanceProblem(html.html), "");
    for (const auto& widths : htmlcheck::tableRowWidths(html.html))
        for (int w : widths) EXPECT_EQ(w, widths[0]) << html.html;
    expectGoldenFile("adminhist", "pairs_7786.html", tableHolding(html.html, "Difference Summary"s));
    expectGoldenFile("adminhist", "differences_7786.html", tableHolding(html.html, "Difference Details"s));
    const std::string refused =
        "The difference file of this job was not read: document type declarations are not accepted.";
    for (const char* table : {"Difference Summary", "Difference Details"}) {
        const std::string t = tableHolding(html.html, table);
        const size_t line = t.find(refused);
        ASSERT_NE(line, std::string::npos) << table << "\n" << t;
        EXPECT_NE(t.rfind(">33077864<", line), std::string::npos) << table;
    }
    EXPECT_EQ(runner.logs().count("Refused the difference file of job [33077864]"), 1u) << runner.logs().all();

    const TaskOutput text = runTask(runner, job, 7786, 77862);
    const size_t from = text.details.find("Difference Summary"s);
    ASSERT_NE(from, std::string::npos) << text.details;
    const std::string tables = text.details.substr(from);
    expectGoldenFile("adminhist", "differences_7786.csv", tables);
    // Every line of a table has its header's field count, the line of a
    // job without differing files too.
    EXPECT_EQ(delimitedWidthProblem(tables), "") << tables;
}
