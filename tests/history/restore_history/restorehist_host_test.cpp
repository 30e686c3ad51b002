// The restore history report through the host program on the demo
// database: every demo task, the report files, the work folder for fetched
// lists, and the pages of 7720 and 8014 as a browser builds them.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "DelimitedText.h"
#include "DemoInstallation.h"
#include "HeadlessBrowser.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "RestoreHistTestSupport.h"
#include "RunProgram.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"

using namespace std::string_literals;

namespace {

using testfiles::baseName;

class RestoreHistoryHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_inst = new TempInstallation("rpt-restorehist-host");
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(*s_inst));
        s_inst->setSetting("Reports", "dReportInfoSpoolDir",
                           std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool");
    }
    static void TearDownTestSuite() {
        delete s_inst;
        s_inst = nullptr;
    }
    static ProgramResult run(long long task, int type) {
        return runHostJob(s_inst->home(), static_cast<unsigned long long>(task), static_cast<unsigned long long>(task),
                          static_cast<unsigned long long>(type));
    }
    static TempInstallation* s_inst;
};
TempInstallation* RestoreHistoryHost::s_inst = nullptr;

}  // namespace

TEST_F(RestoreHistoryHost, EveryDemoTaskWritesItsFilesAndLeavesNoWorkFolder) {
    struct Case {
        long long task;
        int type;
        std::vector<const char*> suffixes;  // of the files written
    };
    const Case cases[] = {
        {77181, 7718, {".html"}}, {77191, 7719, {".html"}},
        {77201, 7720, {".html"}}, {77202, 7720, {"_Summary.csv", "_Details.csv"}},
        {77203, 7720, {".html"}}, {77204, 7720, {"_Summary.xls", "_Details.xls"}},
        {77205, 7720, {".xml"}},  {77206, 7720, {".html"}},
        {77207, 7720, {".html"}}, {77331, 7733, {".html"}},
        {77591, 7759, {".html"}}, {77891, 7789, {".html"}},
        {80141, 8014, {".html"}}, {80142, 8014, {".html"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        const ProgramResult r = run(c.task, c.type);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        // A split text report also leaves its first file (the header part)
        // when it has a header: tab-separated text without header (format
        // 5, ".xls") leaves none.
        const bool headerFile = c.suffixes.size() > 1 && std::string(c.suffixes[0]).find(".csv") != std::string::npos;
        ASSERT_EQ(files.size(), c.suffixes.size() + (headerFile ? 1 : 0)) << r.out;
        for (const char* suffix : c.suffixes) {
            // "<title>_<thread>_<job>_<process>_<time><extension>", or for the
            // files of a split report "<title>_<job>_<process>_<time>_<part><extension>"
            const std::regex name("[A-Za-z]+(_[0-9]+)?_" + std::to_string(c.task) + "_[0-9]+_[0-9]+" +
                                  std::regex_replace(std::string(suffix), std::regex("\\."), "\\."));
            bool found = false;
            for (const std::string& f : files) found = found || std::regex_match(baseName(f), name);
            EXPECT_TRUE(found) << suffix << "\n" << r.out;
        }
        for (const std::string& f : files) {
            const std::string text = testfiles::readFile(f);
            if (f.size() > 5 && f.compare(f.size() - 5, 5, ".html") == 0) {
                EXPECT_EQ(htmlcheck::balanceProblem(text), "") << f;
                // A job without events has no events row: neither the label
                // over nothing nor a row that shows nothing.
                EXPECT_EQ(text.find("Events</U>:</font>"), std::string::npos) << f;
                EXPECT_EQ(htmlcheck::emptyRowCount(text), 0u) << f;
            }
        }
        std::vector<std::string> left;
        testfiles::listFilesBelow(s_inst->reportsDir(), left);
        for (const std::string& f : left) EXPECT_EQ(f.find("remoteClientFiles_"), std::string::npos) << f;
    }
}

TEST_F(RestoreHistoryHost, PagesRenderInChromium) {
    const struct {
        long long task;
        int type;
        std::vector<std::string> shown;
    } cases[] = {
        {77201,
         7720,
         {">Summary<", "Job ID<br>"s, "sqlprod01",
          "C:\\Users\\alice\\Documents\\notes &lt;draft&gt;.txt",  // a restored file of job 3100001, as text
          "Quarterly &lt;restore&gt; test &amp; check",       // a job description, as text
          "Virtual machines: app-vm01, db-vm02", "Notes:"}},  // options: names for GUIDs
        {80141, 8014, {"Replicated virtual machines"s, "app-vm01_DR", "Snapshot of &lt;db-vm02&gt; failed."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        std::string problem;
        const BrowserPage page =
            hostReportInChromium(s_inst->home(), c.task, c.type, s_inst->path("chromium-profile"), problem);
        ASSERT_EQ(problem, "");
        EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
        for (const std::string& text : c.shown) EXPECT_NE(page.dom.find(text), std::string::npos) << text;
        EXPECT_EQ(page.dom.find("Vc-Secret-7"), std::string::npos);
    }
}
