// The job-summary XML-to-HTML conversion, the head fragments of XML-form
// reports and the one process-wide transform lock.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "CNMessageBase.h"
#include "HtmlParse.h"
#include "XmlTestSupport.h"
#include "genReportBase.h"
#include "genRptXML.h"
#include "rptTransformLock.h"

using namespace xmltest;

namespace {

// Removes the transform observer however a test ends.
struct ObserverGuard {
    ~ObserverGuard() { rptSetTransformObserver(nullptr); }
};

// Each test creates the Reports folder, writes the XML data under the .html name with
// writeJobSummary, then runs convertXmltoHtml on that path. The conversion moves the XML to
// Report_1.xml and puts the page in its place, so m_report holds XML before the call and HTML
// after it.
class JobSummaryTransformTest : public ::testing::Test {
protected:
    // The values are already escaped because writeJobSummary copies this text unchanged. The
    // client list reads as R&D <lab> once parsed and must come out escaped again in the page.
    static constexpr const char* kCriteria =
        "<Rpt_Report_Criteria timeRange=\"Last 24 hours\" clients=\"R&amp;D &lt;lab&gt;\"/>\n";
    // Only job 102 carries failureReason, so the rows differ in their fields. The single summary
    // row has a group name with an ampersand, which tells it apart from the job rows in the
    // searches.
    static constexpr const char* kJobs =
        "<Rpt_BackupJobDetails jobId=\"101\" client=\"db&amp;1\" status=\"Completed\"/>\n"
        "<Rpt_BackupJobDetails jobId=\"102\" client=\"fs&lt;2\" status=\"Failed\" failureReason=\"Disk "
        "&lt;full&gt;\"/>\n"
        "<Rpt_BackupSummary groupName=\"All &amp; more\" total=\"2\" success=\"1\"/>\n";

    // A fatal assertion here keeps the test body from running, so a failed sheet installation is
    // not mistaken for a failed conversion. The Reports folder is not made here; the test has to
    // make it before writeJobSummary opens a file in it.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(rptInstallShippedStyleSheets(m_home.path(), &error)) << error;
        m_report = m_home.file("Reports/Report_1.html");
        m_xml = m_home.file("Reports/Report_1.xml");
    }

    // A backup job summary in XML form, as the report writes it: declaration,
    // root, the title and details fragments of the report object, criteria,
    // job and summary messages, end tag.
    void writeJobSummary(const std::string& schedName, const char* criteria = kCriteria, const char* jobs = kJobs) {
        // Opening with "wb" empties the file, so a loop can write a new summary over the HTML of
        // its previous round. The assertion below leaves only this helper, not the test that
        // called it.
        FILE* file = std::fopen(m_report.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        genReportBase report(7715, 1);
        std::strcpy(report.m_reportName, "Backup Job Summary");
        report.m_schedName = schedName;
        report.m_reportTime = 1700000000;
        report.setRptFile(file);
        std::fputs("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Rpt_BackupJobSummary>\n", file);
        report.insertReportTitleXml();
        report.insertReportDetailsXml();
        std::fputs(criteria, file);
        std::fputs(jobs, file);
        std::fputs("</Rpt_BackupJobSummary>", file);
        // The report object lives until the end of the function, so it is detached from the stream
        // before the stream is closed.
        report.setRptFile(nullptr);
        std::fclose(file);
        // The title is taken out of the local report object so that tests can check the plain,
        // unescaped text apart from the escaped text in the file.
        m_reportTitle = report.m_reportTitle;
    }

    TempHome m_home;
    std::string m_report;
    std::string m_xml;
    std::string m_reportTitle;
};

TEST_F(JobSummaryTransformTest, XmlReportBecomesHtmlAndTheXmlStaysBeside) {
    ::mkdir(m_home.file("Reports").c_str(), 0755);
    writeJobSummary("Nightly & <Weekly>");
    EXPECT_EQ(m_reportTitle, "Backup Job Summary - Nightly & <Weekly>");
    // The search below starts at offset 5, past the start of the declaration at offset 0, so only
    // a second declaration further on would be found.
    std::string xml = readFile(m_report);
    // The fragments carry no declaration of their own.
    EXPECT_EQ(xml.find("<?xml", 5), std::string::npos) << xml;

    // A new object does the conversion: the path and the flag are enough, with none of the title
    // or schedule fields set by the writer.
    genReportBase report(7715, 1);
    ASSERT_TRUE(report.convertXmltoHtml(m_report.c_str(), false));
    // The XML beside the page must equal the text read before the conversion, byte for byte.
    EXPECT_EQ(readFile(m_xml), xml);
    std::string html = readFile(m_report);
    EXPECT_NE(html.find("<html>"), std::string::npos) << html;
    EXPECT_NE(html.find("<h1>Backup Job Summary - Nightly &amp; &lt;Weekly&gt;</h1>"), std::string::npos) << html;
    EXPECT_NE(html.find("Version: 11.0.0"), std::string::npos) << html;
    EXPECT_NE(html.find("<li>clients: R&amp;D &lt;lab&gt;</li>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td>db&amp;1</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td>Disk &lt;full&gt;</td>"), std::string::npos) << html;
    // The second job has a field the first lacks: it still gets its column,
    // and the first job N/A there, as the report's text shows it.
    EXPECT_NE(html.find("<th>Failure reason</th>"), std::string::npos) << html;
    // The N/A cell must lie in the first job's own row: the search starts at its client cell and
    // the hit must come before the next row end. If no such cell exists, find gives npos, the
    // largest size_t, and the less-than check fails as it should.
    const size_t first = html.find("<td>db&amp;1</td>");
    const size_t na = html.find("<td>N/A</td>", first);
    EXPECT_LT(na, html.find("</tr>", first)) << html;
    EXPECT_EQ(html.find("<td></td>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td>All &amp; more</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("Jobs: 2"), std::string::npos) << html;
}

// A field the report writes empty in every row gives no column; the
// running-jobs choice is a line of its own, not the time range; without a
// period the page says the report is not bounded in time.
TEST_F(JobSummaryTransformTest, EmptyFieldsAndTheTimeLines) {
    // Each case pairs criteria and row messages with texts the page must hold and texts it must
    // not hold.
    const struct {
        const char* what;
        const char* criteria;
        // In the total-row case the "All" row has no clientName and an empty startTime, while the
        // db1 row has both. The columns therefore exist, and the "All" row must read All, All, 1,
        // N/A.
        const char* jobs;
        std::vector<const char*> present;
        // These texts catch a column made from fields that are empty in every row, and a "Time
        // range:" line shown although a relative or absolute period was given.
        std::vector<const char*> absent;
    } cases[] = {
        {"no period, groups empty in every row",
         "<Rpt_Report_Criteria jobId=\"All\" timeOption=\"Running jobs excluded\"/>\n",
         "<Rpt_BackupJobDetails jobId=\"101\" client=\"db1\" clientGroups=\"\" trueUp=\"\"/>\n"
         "<Rpt_BackupJobDetails jobId=\"102\" client=\"fs2\" clientGroups=\"\" trueUp=\"\"/>\n"
         "<Rpt_BackupSummary groupName=\"All\" total=\"2\" noRun=\"\"/>\n",
         {"<li>Time range: All</li>", "<li>Running jobs excluded</li>", "<th>Client</th>", "<th>Total Jobs</th>"},
         {"Time range: Running", "<th>Client groups</th>", "<th>True-up</th>", "<th>No run</th>"}},
        {"relative period, groups in one row",
         "<Rpt_Report_Criteria relativeTime=\"Last 7 days\" fromTime=\"\" toTime=\"\" timeZone=\"\"/>\n",
         "<Rpt_BackupJobDetails jobId=\"101\" client=\"db1\" clientGroups=\"\"/>\n"
         "<Rpt_BackupJobDetails jobId=\"102\" client=\"fs2\" clientGroups=\"Servers\"/>\n",
         {"<li>Relative time: Last 7 days</li>", "<th>Client groups</th>", "<td>Servers</td>", "<td>N/A</td>"},
         {"Time range:"}},
        {"a total row beside a client's row",
         "<Rpt_Report_Criteria relativeTime=\"Last 7 days\"/>\n",
         "<Rpt_BackupJobDetails jobId=\"101\" client=\"db1\"/>\n"
         "<Rpt_BackupSummary groupName=\"All\" total=\"1\" startTime=\"\"/>\n"
         "<Rpt_BackupSummary groupName=\"db1\" clientName=\"db1\" total=\"1\" startTime=\"12/01/2026 01:00:00\"/>\n",
         {"<td>All</td><td>All</td><td class=\"number\">1</td><td>N/A</td>"},
         {}},
        {"absolute period", "<Rpt_Report_Criteria relativeTime=\"\" fromTime=\"12/01/2026 00:00:00 \"/>\n",
         "<Rpt_BackupJobDetails jobId=\"101\" client=\"db1\"/>\n", {"<li>From: 12/01/2026 00:00:00 </li>"},
         {"Time range:"}},
    };
    ::mkdir(m_home.file("Reports").c_str(), 0755);
    // All cases use the same report path, so from the second round on the conversion also has to
    // cope with the Report_1.xml left by the round before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeJobSummary("", c.criteria, c.jobs);
        genReportBase report(7715, 1);
        ASSERT_TRUE(report.convertXmltoHtml(m_report.c_str(), false));
        const std::string html = readFile(m_report);
        for (const char* text : c.present) EXPECT_NE(html.find(text), std::string::npos) << text << "\n" << html;
        for (const char* text : c.absent) EXPECT_EQ(html.find(text), std::string::npos) << text << "\n" << html;
    }
}

// The second argument of convertXmltoHtml selects the header sheet. The same data then gives the
// summary row but no job row, which is checked by the first job's client name in its escaped form.
TEST_F(JobSummaryTransformTest, HeaderSheetLeavesTheJobsOut) {
    ::mkdir(m_home.file("Reports").c_str(), 0755);
    writeJobSummary("");
    EXPECT_EQ(m_reportTitle, "Backup Job Summary");
    genReportBase report(7715, 1);
    ASSERT_TRUE(report.convertXmltoHtml(m_report.c_str(), true));
    std::string html = readFile(m_report);
    EXPECT_NE(html.find("<td>All &amp; more</td>"), std::string::npos) << html;
    EXPECT_EQ(html.find("db&amp;1"), std::string::npos) << html;
}

// Both shipped sheets make whole HTML pages as a browser parses them, with
// the doctype that keeps the browser in its standard mode.
TEST_F(JobSummaryTransformTest, PagesOfBothSheetsParse) {
    ::mkdir(m_home.file("Reports").c_str(), 0755);
    // The summary is written again in each round because the previous conversion left HTML under
    // the report's name.
    for (bool headerOnly : {false, true}) {
        SCOPED_TRACE(headerOnly ? "header sheet" : "report sheet");
        writeJobSummary("Nightly & <Weekly>");
        genReportBase report(7715, 1);
        ASSERT_TRUE(report.convertXmltoHtml(m_report.c_str(), headerOnly));
        const std::string html = readFile(m_report);
        // With a start position of 0, rfind can match only at the beginning, so this tests that
        // the page starts with the doctype and nothing stands before it.
        EXPECT_EQ(html.rfind("<!DOCTYPE HTML SYSTEM \"about:legacy-compat\">", 0), 0u) << html.substr(0, 200);
        EXPECT_EQ(htmlparse::pageErrors(html), "");
    }
}

// The sheets have to be installed first: without them convertXmltoHtml returns true and leaves the
// file alone, and none of these failures would be reached.
TEST(JobSummaryConversion, FailuresAreReportedAsFailures) {
    TempHome home;
    ASSERT_TRUE(rptInstallShippedStyleSheets(home.path()));
    LogCapture logs;
    genReportBase report(7715, 1);

    // Rename refused: no report file.
    EXPECT_FALSE(report.convertXmltoHtml(home.file("missing.html").c_str(), false));

    // Ill-formed XML: false, the XML keeps the data.
    writeFile(home.file("bad.html"), "<Rpt_BackupJobSummary>a & b</Rpt_BackupJobSummary>");
    // The bare ampersand makes the parse fail after the report was already renamed, which is why
    // the data is looked for in bad.xml.
    EXPECT_FALSE(report.convertXmltoHtml(home.file("bad.html").c_str(), false));
    EXPECT_EQ(readFile(home.file("bad.xml")), "<Rpt_BackupJobSummary>a & b</Rpt_BackupJobSummary>");
    // The spelling is that of the logged message and has to match it letter for letter.
    EXPECT_TRUE(logs.contains("Trasformation is Unsuccessful"));

    // An exception inside the cycle is a failure, and the lock is free after it.
    ObserverGuard guard;
    // Stage 1 is reported while the cycle holds the lock, so an exception thrown there shows
    // whether the lock is released on the way out.
    rptSetTransformObserver([](int stage) {
        if (stage == 1) throw std::runtime_error("injected");
    });
    writeFile(home.file("good.html"), "<Rpt_BackupJobSummary/>");
    EXPECT_FALSE(report.convertXmltoHtml(home.file("good.html").c_str(), false));
    EXPECT_TRUE(logs.contains("Exception during XSL transformation."));
    // The observer has to go before the second attempt, or stage 1 would throw again.
    rptSetTransformObserver(nullptr);
    // This enter is paired with the leave below, so the next conversion finds the lock free.
    ASSERT_TRUE(rptTransformLock().enter(false));
    rptTransformLock().leave();
    // The report is written anew because a failed conversion can leave the data under the .xml
    // name, as the ill-formed case above shows.
    writeFile(home.file("good.html"), "<Rpt_BackupJobSummary/>");
    EXPECT_TRUE(report.convertXmltoHtml(home.file("good.html").c_str(), false));
    // A root with no job elements is valid input: the conversion succeeds and the page says so in
    // words.
    EXPECT_NE(readFile(home.file("good.html")).find("The report holds no jobs."), std::string::npos);
}

// A missing sheet counts as success, not failure. The sheet is looked for before the rename, so
// the report keeps its name and content and no .xml file appears.
TEST(JobSummaryConversion, WithoutTheInstalledSheetTheReportStaysXml) {
    TempHome home;
    LogCapture logs;
    writeFile(home.file("Report_2.html"), "<Rpt_BackupJobSummary/>");
    genReportBase report(7715, 1);
    EXPECT_TRUE(report.convertXmltoHtml(home.file("Report_2.html").c_str(), false));
    EXPECT_EQ(readFile(home.file("Report_2.html")), "<Rpt_BackupJobSummary/>");
    EXPECT_FALSE(exists(home.file("Report_2.xml")));
    EXPECT_TRUE(logs.contains("BackupJobSummaryReport_VUR_0.xsl] doesn't exist. return"));
}

// No setRptFile call is made, so both fragment methods have nowhere to write. The title is still
// worked out, and with no schedule name it is the report name alone, without the " - " part.
TEST(HeadFragments, NothingIsWrittenWithoutAReportFile) {
    TempHome home;
    genReportBase report(7715, 1);
    std::strcpy(report.m_reportName, "Name");
    report.insertReportTitleXml();
    report.insertReportDetailsXml();
    EXPECT_EQ(report.m_reportTitle, "Name");
    report.setTotalItems(12);
    EXPECT_EQ(report.getTotalItems(), 12u);
}

// An uploaded style sheet or a data document cannot pull other files into
// the report: external entities and document() read as empty.
TEST(TransformSafety, NoFileOutsideTheTwoDocumentsIsRead) {
    TempHome home;
    writeFile(home.file("secret.xml"), "<s>TOPSECRET</s>");
    // The sheet puts each source between its own brackets: first what document() returns, then the
    // title. Text drawn in by either route would show up in the page.
    writeFile(home.file("doc.xsl"),
              "<?xml version=\"1.0\"?>\n<xsl:stylesheet version=\"1.0\" "
              "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
              "<xsl:template match=\"/\"><html><body>[<xsl:copy-of select=\"document('" +
                  home.file("secret.xml") +
                  "')\"/>][<xsl:value-of select=\"QZReportData/QZReportTitle\"/>]</body></html></xsl:template>\n"
                  "</xsl:stylesheet>\n");
    // The internal DTD subset declares x as an external entity that points at the secret file, and
    // the title uses it right after the letter t.
    writeFile(home.file("data.xml"), "<?xml version=\"1.0\"?>\n<!DOCTYPE QZReportData [<!ENTITY x SYSTEM \"file://" +
                                         home.file("secret.xml") +
                                         "\">]>\n<QZReportData><QZReportTitle>t&x;</QZReportTitle></QZReportData>\n");
    EvDebug log;
    // The return code is not asserted, because refusing the input is as acceptable as reading the
    // entity as empty. The secret must be absent in both outcomes.
    int rc = rptTransformCycle(home.file("data.xml"), home.file("doc.xsl"), home.file("out.html"), log, "test");
    std::string html = readFile(home.file("out.html"));
    EXPECT_EQ(html.find("TOPSECRET"), std::string::npos) << html;
    if (rc == 0) {
        // When the transform succeeds, the entity has expanded to nothing and "t&x;" leaves just
        // the t between its brackets.
        EXPECT_NE(html.find("[t]"), std::string::npos) << html;
    }
}

// Addresses are compared because two separate locks would each work alone and still let a cycle of
// one class overlap a cycle of the other.
TEST(TransformLock, BothStaticsNameTheOneLock) {
    EXPECT_EQ(&genReportBase::ms_critSect, &rptTransformLock());
    EXPECT_EQ(&genRptXMLBase::ms_critSect, &rptTransformLock());
}

// Two reports finishing together, one through getFinalReport and one through
// convertXmltoHtml, from real threads: their cycles never overlap.  While
// one cycle holds the lock, the observer waits until the other thread has
// asked for it, so an unlocked (or second) lock would show up as two cycles
// inside at once.
TEST(TransformLock, ParallelTransformsRunOneAfterTheOther) {
    TempHome home;
    ASSERT_TRUE(rptInstallShippedStyleSheets(home.path()));
    writeFile(home.file("sheet.xsl"), simpleDataSheet());

    // This mutex guards the four counters below, which the observer changes from both threads. It
    // is separate from the transform lock under test.
    std::mutex m;
    std::condition_variable cv;
    // waitingForLock counts threads that have asked for the lock and not yet got it, inside those
    // within a cycle. maxInside keeps the highest value of inside, and cycles counts all entries.
    int inside = 0, maxInside = 0, waitingForLock = 0, cycles = 0;
    // Declared after the mutex, the condition variable and the counters, the guard is destroyed
    // before them, so the observer is gone before the locals it refers to.
    ObserverGuard guard;
    // Stage 0 comes before a thread asks for the lock, stage 1 once it is inside, and the
    // remaining stage when it leaves.
    rptSetTransformObserver([&](int stage) {
        std::unique_lock<std::mutex> lk(m);
        if (stage == 0) {
            ++waitingForLock;
            cv.notify_all();
        } else if (stage == 1) {
            --waitingForLock;
            ++inside;
            ++cycles;
            // The maximum is taken on entry, under the mutex, so an overlap is recorded even if
            // neither wait below notices it. Both waits release the mutex, without which the other
            // thread could not get through its own observer call.
            maxInside = std::max(maxInside, inside);
            // Give the other thread the chance to come in (bounded wait).
            cv.wait_for(lk, std::chrono::milliseconds(20), [&] { return waitingForLock > 0; });
            // With one working lock this condition stays false and the wait runs its full 20 ms,
            // so the 16 cycles take at least 320 ms together. Without the time limit it would
            // never end.
            cv.wait_for(lk, std::chrono::milliseconds(20), [&] { return inside > 1; });
        } else {
            // The count has to drop before the lock is given up; otherwise the next thread could
            // enter, count two inside and fail the test without a real overlap.
            --inside;
            cv.notify_all();
        }
    });

    const int rounds = 8;
    std::atomic<int> failures{0};
    // This thread takes the getFinalReport path with its own data sheet. Failures are only
    // counted, so the loop goes on to the last round.
    std::thread a([&] {
        for (int i = 0; i < rounds; ++i) {
            std::string report = home.file("A_" + std::to_string(i) + ".html");
            genRptXMLBase writer(0, 7767, home.file("sheet.xsl"));
            if (!writer.initialize(report)) ++failures;
            writer.addReportTitle("A & " + std::to_string(i));
            writer.closeFile();
            if (writer.getFinalReport(report) != 0) ++failures;
        }
    });
    // This thread takes the convertXmltoHtml path, with one report object for all rounds. The A_
    // and B_ file names keep the threads apart, so the lock is what they share.
    std::thread b([&] {
        genReportBase report(7715, 1);
        for (int i = 0; i < rounds; ++i) {
            std::string path = home.file("B_" + std::to_string(i) + ".html");
            writeFile(path, "<Rpt_BackupJobSummary><Rpt_Report_TitleInfo title=\"B &amp; " + std::to_string(i) +
                                "\"/></Rpt_BackupJobSummary>");
            if (!report.convertXmltoHtml(path.c_str(), false)) ++failures;
        }
    });
    // Both threads are joined before the plain int counters are read, so no mutex is needed for
    // the checks below.
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    // Eight rounds in each of two threads make 16 cycles. The count matters because
    // convertXmltoHtml also returns true when it finds no sheet and skips the transform.
    EXPECT_EQ(cycles, 2 * rounds);
    EXPECT_EQ(maxInside, 1);
    // The 7 is the last round, rounds - 1, and has to change together with rounds.
    EXPECT_NE(readFile(home.file("A_7.html")).find("A &amp; 7"), std::string::npos);
    EXPECT_NE(readFile(home.file("B_7.html")).find("B &amp; 7"), std::string::npos);
}

// The cycle's XalanTerminate must not take the XML parser away from another
// thread that parses messages meanwhile.
TEST(TransformLock, ParserStaysUsableForOtherThreadsDuringCycles) {
    TempHome home;
    writeFile(home.file("sheet.xsl"), simpleDataSheet());
    std::atomic<bool> done{false};
    std::atomic<int> parseFailures{0}, parses{0};
    std::thread parser([&] {
        CNMessageBase sample(61, 26);
        sample.setString("title", "x & y");
        std::string xml;
        ASSERT_EQ(sample.serialize(xml, false), 0);
        // The loop runs until the cycles are done and at least 20 parses were made, so the test
        // still parses something if all cycles finish before this thread gets going.
        while (!done.load() || parses.load() < 20) {
            CNMessageBase back(61, 26);
            // The ampersand in the value makes the round trip depend on escaping and unescaping,
            // not just on a successful return code.
            if (back.unserialize(xml) != 0 || back.getString("title") != "x & y") ++parseFailures;
            ++parses;
        }
    });
    for (int i = 0; i < 10; ++i) {
        std::string report = home.file("P_" + std::to_string(i) + ".html");
        genRptXMLBase writer(0, 7767, home.file("sheet.xsl"));
        ASSERT_TRUE(writer.initialize(report));
        writer.closeFile();
        EXPECT_EQ(writer.getFinalReport(report), 0);
    }
    // The flag is set only after the last cycle, so parsing goes on alongside all ten, and it has
    // to be set before the join, because the loop does not end without it.
    done = true;
    parser.join();
    EXPECT_EQ(parseFailures.load(), 0);
}

}  // namespace
