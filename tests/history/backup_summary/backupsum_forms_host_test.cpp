// The demo tasks of the replication statistics and of the document forms
// through the host program on the demo database: status 0, the report
// files, the work folder and the fetched lists gone afterwards; the XML
// document, the style-sheet HTML in a browser, the PDF's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BackupSummaryTestSupport.h"
#include "DemoInstallation.h"
#include "HeadlessBrowser.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "HtmlParse.h"
#include "LoopbackServers.h"
#include "TempInstallation.h"
#include "TestFiles.h"

using namespace std::string_literals;

namespace {

// Runs stored tasks of the demo database through the host program and checks the files it leaves
// on disk. The suite builds one installation, held in a static pointer that the tests share, and
// drops it at the end. A test asks runTask for a task and an extension; runTask checks the status
// and the leftovers, then hands back a path, and the test reads that file and searches it. Since
// the reports directory is shared too, a temporary list left by one task also fails the tasks that
// run after it.
class BackupSummaryFormsHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Held by pointer because the suite's set-up is static and runs before a fixture object
        // exists. It is assigned before the database is built, so tear-down still deletes it when
        // that step fails.
        s_inst = new TempInstallation("rpt-backupsum-forms");
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(*s_inst));
        // Points the report spool at the demo files in the source tree, so tests that read spooled
        // lists need no copy of them in the temporary installation.
        s_inst->setSetting("Reports", "dReportInfoSpoolDir",
                           std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool");
    }
    static void TearDownTestSuite() {
        delete s_inst;
        s_inst = nullptr;
    }
    // Runs the task; its one report file with the extension, "" when none.
    static std::string runTask(long long task, int type, const std::string& extension) {
        const ProgramResult r =
            runHostJob(s_inst->home(), static_cast<unsigned long long>(task), static_cast<unsigned long long>(task),
                       static_cast<unsigned long long>(type));
        // EXPECT and not ASSERT: the fatal form returns without a value, which a function
        // returning a string cannot do. The run therefore goes on to the leftover check even after
        // a bad status.
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        std::vector<std::string> left;
        // Looks below the whole reports directory, not just at the files the host reported,
        // because a forgotten temporary list would not be named in the output.
        testfiles::listFilesBelow(s_inst->reportsDir(), left);
        for (const std::string& f : left) {
            EXPECT_EQ(f.find("remoteClientFiles_"), std::string::npos) << f;
            EXPECT_EQ(f.find("replicafailed_"), std::string::npos) << f;
        }
        // The candidates come from the host's printed output, so reports of earlier tasks in the
        // same directory cannot be picked up by mistake.
        const std::string f = testfiles::fileEndingWith(hostReportFiles(r.out), extension);
        if (!f.empty()) return f;
        ADD_FAILURE() << "no " << extension << " file: " << r.out;
        return "";
    }
    static TempInstallation* s_inst;
};
TempInstallation* BackupSummaryFormsHost::s_inst = nullptr;

}  // namespace

TEST_F(BackupSummaryFormsHost, ReplicationTasks) {
    const std::string html = testfiles::readFile(runTask(77923, 7792, ".html"));
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    EXPECT_NE(html.find("Replication Statistics"s), std::string::npos);
    // The stored file name holds <, > and &, so the page has to show them as entities while the
    // backslashes stay as they are.
    EXPECT_NE(html.find("D:\\Shares\\Finance\\q3\\&lt;draft&gt; &amp; notes.txt"), std::string::npos);  // fetched, then gone
    EXPECT_NE(html.find("Destination volume &lt;full&gt; &amp; quota"), std::string::npos);

    // A longer suffix than the plain extension picks this one file by name, whatever other
    // delimited files the task writes.
    const std::string csv = runTask(77924, 7792, "ReplicaStats.csv");
    EXPECT_NE(testfiles::readFile(csv).find("Finance set"), std::string::npos);

    const std::string condensed = testfiles::readFile(runTask(77925, 7792, ".html"));
    EXPECT_EQ(htmlcheck::balanceProblem(condensed), "");
    EXPECT_NE(condensed.find("Mail set"), std::string::npos);
}

TEST_F(BackupSummaryFormsHost, XmlDocuments) {
    for (const auto& [task, type] : {std::pair<long long, int>{77926, 7792}, {80033, 8003}}) {
        SCOPED_TRACE(task);
        const std::string xml = testfiles::readFile(runTask(task, type, ".xml"));
        // 62 is the length of the expected start: 38 for the declaration, 1 line break, 22 for the
        // root tag, 1 line break. A changed root name needs a new count here and in the check of
        // the end.
        EXPECT_EQ(xml.compare(0, 62, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Rpt_BackupJobSummary>\n"), 0);
        // The closing tag has 23 characters. With a shorter document the unsigned subtraction
        // below would wrap and substr would throw, so the test stops here first.
        ASSERT_GT(xml.size(), 23u);
        EXPECT_EQ(xml.substr(xml.size() - 23), "</Rpt_BackupJobSummary>");
        EXPECT_NE(xml.find("<Rpt_BackupJobDetails"), std::string::npos);
    }
}

TEST_F(BackupSummaryFormsHost, StyleSheetHtmlRendersInChromium) {
    const std::string file = runTask(77442, 7744, ".html");
    const std::string html = testfiles::readFile(file);
    // Raw root markup in the page would mean that the document was written out without the style
    // sheet being applied.
    EXPECT_EQ(html.find("<Rpt_BackupJobSummary"), std::string::npos);
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    const BrowserPage page = openInChromium(file, s_inst->path("chromium-profile"));
    ASSERT_TRUE(page.loaded) << page.stderrText;
    // The first console error is read only when the expectation fails, which means the list has an
    // entry.
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    EXPECT_NE(page.dom.find("<table"), std::string::npos);
    // Captions in words, in the order of the report's own tables; the
    // criteria with their labels; the status group in words.
    const std::vector<std::string> summaryOrder = {"<th>Total Jobs</th>",
                                                   "<th>Completed</th>",
                                                   "<th>Completed with errors</th>",
                                                   "<th>Completed with warnings</th>",
                                                   "<th>Killed</th>",
                                                   "<th>Unsuccessful</th>",
                                                   "<th>Running</th>"};
    const std::vector<std::string> jobOrder = {"<th>Client</th>",       "<th>Agent type</th>", "<th>Subclient</th>",
                                               "<th>Job ID</th>",       "<th>Status</th>",     "<th>Status group</th>",
                                               "<th>Backup Level</th>", "<th>Start Time</th>", "<th>End Time</th>"};
    // Each search starts behind the previous hit, so a caption in the wrong place is not found.
    // Whole th elements are compared, which keeps "Completed" from matching "Completed with
    // errors". The position starts again at 0 for the second list.
    for (const auto* order : {&summaryOrder, &jobOrder}) {
        size_t at = 0;
        for (const std::string& caption : *order) {
            const size_t found = html.find(caption, at);
            ASSERT_NE(found, std::string::npos) << caption;
            at = found + caption.size();
        }
    }
    // These are attribute names of the XML; a style sheet that lacks a caption for one would let
    // it through as a heading.
    for (const char* raw : {"<th>committed</th>", "<th>furtherJobs</th>", "<th>groupName</th>", "<th>statusGroup</th>"})
        EXPECT_EQ(html.find(raw), std::string::npos) << raw;
    EXPECT_NE(html.find("<li>Group by: Client</li>"), std::string::npos);
    EXPECT_NE(html.find("<td>Completed</td>"), std::string::npos);
    EXPECT_EQ(html.find("[Message 0x"), std::string::npos);
}

TEST_F(BackupSummaryFormsHost, PdfHoldsTheTitle) {
    const std::string pdf = runTask(77586, 7758, ".pdf");
    // Stops before the converter is started with an empty file name.
    ASSERT_FALSE(pdf.empty());
    std::string text;
    // The "-" sends the converted text to standard output, where it is collected in the string.
    ASSERT_EQ(loopback::runProgram({"pdftotext", pdf, "-"}, text, 120), 0);
    EXPECT_NE(text.find("Backup Job Summary"), std::string::npos) << text;
}

TEST_F(BackupSummaryFormsHost, ArchivedMessagesOfOneJob) {
    const std::string html = testfiles::readFile(runTask(77885, 7788, ".html"));
    EXPECT_NE(html.find("Inbox/Quarterly numbers"), std::string::npos) << html;
    // The list alone, without the report's header, but a page of its own.
    EXPECT_EQ(html.find("Management server"), std::string::npos) << html;
    EXPECT_NE(html.find("<TITLE>Online Content Indexing Job Summary</TITLE>"), std::string::npos) << html;
    EXPECT_EQ(htmlparse::pageErrors(html), "") << html;
}

TEST_F(BackupSummaryFormsHost, VirtualMachineTasks) {
    const std::string file = runTask(77172, 7717, ".html");
    const std::string html = testfiles::readFile(file);
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    EXPECT_NE(html.find("web &lt;prod&gt; &amp; co"), std::string::npos);
    EXPECT_NE(html.find("Snapshot failed: &lt;quiesce&gt; timed out"), std::string::npos);
    const BrowserPage page = openInChromium(file, s_inst->path("chromium-profile"));
    ASSERT_TRUE(page.loaded) << page.stderrText;
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];

    const std::string csv = testfiles::readFile(runTask(77173, 7717, "Details.csv"));
    // The line breaks on both sides require the section title to stand on a line of its own.
    EXPECT_NE(csv.find("\nVirtual Machines\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("db 100%"), std::string::npos);

    const std::string xml = testfiles::readFile(runTask(80034, 8003, ".xml"));
    EXPECT_NE(xml.find("<Rpt_VMSpecDetails"), std::string::npos);
    // XML text may keep a bare >, so only < and & appear as entities here, unlike in the HTML of
    // the same name above.
    EXPECT_NE(xml.find("web &lt;prod> &amp; co"), std::string::npos);
}

TEST_F(BackupSummaryFormsHost, ListColumnsTask) {
    const std::string html = testfiles::readFile(runTask(77164, 7716, ".html"));
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    // The four entries come from different lists, so one missing column is named in the failure.
    // Names with angle brackets must arrive escaped.
    for (const char* entry :
         {"report &lt;draft&gt;.docx", "index &lt;broken&gt;.pst", "2019 budget.xlsx", "Inbox/Quarterly numbers"})
        EXPECT_NE(html.find(entry), std::string::npos) << entry;
}
