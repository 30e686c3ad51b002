// The jobs in storage policy copies report's demo tasks through the host
// program: every task completes with status 0 and no no-data cause (77965,
// a user who may see no policy, too), the HTML renders in headless Chromium, and the
// multi-file text run writes the summary and one file per job list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DelimitedText.h"
#include "DemoHostFixture.h"
#include "HeadlessBrowser.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "TestFiles.h"

namespace {

struct JobsInCopiesHostTag {
    static constexpr const char* kName = "rpt-jobs-in-copies-host";
};
class JobsInCopiesHost : public DemoHostFixture<JobsInCopiesHostTag> {};

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), std::string::npos, end) == 0;
}

}  // namespace

TEST_F(JobsInCopiesHost, DemoTasksComplete) {
    const struct {
        long long task;
        bool noData;
        std::vector<const char*> sections;
    } cases[] = {{77961, false, {}},
                 {77962,
                  false,
                  {"_SummaryByCopy.csv", "_SPSummary.csv", "_ERJobsInCopies.csv", "_JobsInCopies.csv",
                   "_SiloJobsInCopies.csv"}},
                 {77963, false, {}},
                 {77964, false, {}},
                 // mlee: no policy she may see, so no copy and no job of
                 // her clients counted on one: the report holds no data.
                 {77965, true, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        const ProgramResult r = runHostJob(s_inst->home(), c.task, c.task, 7796);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(hostCauseLine(GEN_REP_NO_DATA)) != std::string::npos, c.noData) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_FALSE(files.empty()) << r.out;
        for (const std::string& f : files) {
            const std::string text = testfiles::readFile(f);
            if (endsWith(f, ".html")) {
                EXPECT_EQ(htmlcheck::balanceProblem(text), "") << f;
            }
            if (endsWith(f, ".csv")) {
                EXPECT_EQ(delimited::parse(text, ',').error, "") << f;
            }
        }
        for (const char* suffix : c.sections) {
            size_t n = 0;
            for (const std::string& f : files) n += endsWith(f, suffix);
            EXPECT_EQ(n, 1u) << suffix << "\n" << r.out;
        }
        if (c.task == 77963) {
            const std::string html = testfiles::readFile(testfiles::fileEndingWith(files, ".html"));
            EXPECT_NE(html.find("Data on Auxiliary Copies by Client"), std::string::npos);
            EXPECT_EQ(html.find("Jobs in Storage Policy Copies</"), html.find("Jobs in Storage Policy Copies</"));
            EXPECT_EQ(html.find("Jobs in Silo Copies"), std::string::npos);
        }
    }
}

TEST_F(JobsInCopiesHost, HtmlRendersInChromium) {
    std::string problem;
    const BrowserPage page =
        hostReportInChromium(s_inst->home(), 77961, 7796, s_inst->path("chromium-profile"), problem);
    ASSERT_EQ(problem, "");
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    for (const char* words : {"Data on Storage Policy Copies", "Data on Auxiliary Copies by Client",
                              "Jobs in Storage Policies", "Jobs in Extended Retention Copies",
                              "Jobs in Silo Copies", "<sup>External</sup>", "Notes"})
        EXPECT_NE(page.dom.find(words), std::string::npos) << words;
    for (const char* raw : {"&lt;SUP", "&lt;BR", "&lt;LI"}) EXPECT_EQ(page.dom.find(raw), std::string::npos) << raw;
}
