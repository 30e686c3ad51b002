// The schedule list's demo tasks through the host program: every task
// completes with status 0, the HTML renders in headless Chromium, the
// comma-separated run writes its two section files, which read as RFC 4180
// with one field count per table.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DelimitedText.h"
#include "DemoHostFixture.h"
#include "HeadlessBrowser.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "TestFiles.h"

namespace {

struct ScheduleHostTag {
    // Passed to the fixture as a template argument, so the host program's name is fixed at compile
    // time.
    static constexpr const char* kName = "rpt-schedule-list-host";
};
class ScheduleListHost : public DemoHostFixture<ScheduleHostTag> {};

// The size test must come first because the subtraction is unsigned: a 5-character name against
// the 14-character "_Schedules.csv" would wrap around instead of giving false.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), std::string::npos, tail) == 0;
}

}  // namespace

TEST_F(ScheduleListHost, DemoTasksComplete) {
    for (long long task : {77111LL, 77112LL, 77113LL}) {
        SCOPED_TRACE(task);
        const ProgramResult r = runHostJob(s_inst->home(), task, task, 7711);
        // A failure here ends the whole test, so the tasks after it are not run.
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        // With no files the loop below would pass without checking anything.
        ASSERT_FALSE(files.empty()) << r.out;
        size_t sections = 0;
        for (const std::string& f : files) {
            const std::string text = testfiles::readFile(f);
            if (endsWith(f, ".html")) {
                EXPECT_EQ(htmlcheck::balanceProblem(text), "") << f;
                for (const std::vector<int>& widths : htmlcheck::tableRowWidths(text))
                    for (int w : widths) EXPECT_GT(w, 0) << f;
            }
            if (endsWith(f, "_Schedules.csv") || endsWith(f, "_SchedulePolicies.csv")) {
                ++sections;
                const auto parsed = delimited::parse(text, ',');
                EXPECT_EQ(parsed.error, "") << f;
                // Searches the raw text, so the password is found in whichever field it stands.
                EXPECT_EQ(text.find("Sched-Share-Pw-7711"), std::string::npos) << f;
            }
        }
        // Only this task must yield exactly two section files; for the others the count is not
        // checked.
        if (task == 77112) {
            EXPECT_EQ(sections, 2u) << r.out;
        }
    }
}

TEST_F(ScheduleListHost, HtmlRendersInChromium) {
    std::string problem;
    const BrowserPage page =
        hostReportInChromium(s_inst->home(), 77111, 7711, s_inst->path("chromium-profile"), problem);
    ASSERT_EQ(problem, "");
    // The message indexes the first error only on failure, when the list is not empty.
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    // These are matched against the serialised DOM, where text keeps &lt; and &amp; escaped but a
    // quote stands plain, unlike the &quot; in the report's own HTML.
    for (const char* words : {"Schedule Policies", "SQL logs &lt;hourly&gt; &amp; \"R&amp;D\"", "Snapshot Inventory",
                              "N/A /<br>Servers"})
        EXPECT_NE(page.dom.find(words), std::string::npos) << words;
    // An escaped row tag would mean table markup reached the page as text.
    EXPECT_EQ(page.dom.find("&lt;tr"), std::string::npos);
    EXPECT_EQ(page.dom.find("Sched-Share-Pw-7711"), std::string::npos);
}
