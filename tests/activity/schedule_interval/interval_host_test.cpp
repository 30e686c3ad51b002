// The schedule interval report's demo tasks through the host program, with
// the task-manager library that the host's installation links into Base:
// each completes with status 0, the absolute week matches its golden table
// (the zone pinned), the comma-separated run reads as RFC 4180 with one
// field count, and the HTML renders in headless Chromium.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DelimitedText.h"
#include "DemoHostFixture.h"
#include "Golden.h"
#include "HeadlessBrowser.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "TestFiles.h"
#include "ZoneForTest.h"

namespace {

struct IntervalHostTag {
    static constexpr const char* kName = "rpt-schedule-interval-host";
};
class ScheduleIntervalHost : public DemoHostFixture<IntervalHostTag> {};

}  // namespace

TEST_F(ScheduleIntervalHost, DemoTasksComplete) {
    ZoneForTest utc("UTC");
    for (long long task : {77101LL, 77102LL, 77103LL}) {
        SCOPED_TRACE(task);
        const ProgramResult r = runHostJob(s_inst->home(), task, task, 7710);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        const std::string text = testfiles::readFile(files[0]);
        EXPECT_EQ(text.find("Sched-Share-Pw-7711"), std::string::npos);
        if (task == 77102) {
            const delimited::Records records = delimited::parse(text, ',');
            EXPECT_EQ(records.error, "");
            const size_t header = text.find("Run Times in the Period");
            ASSERT_NE(header, std::string::npos) << text;
            const delimited::Records table = delimited::parse(text.substr(header, text.find("\n\n", header) - header + 1));
            // 15 fields and the trailing delimiter on every line.
            for (size_t n : delimited::fieldCounts(table)) EXPECT_EQ(n, 16u);
            EXPECT_GT(table.records.size(), 3u) << text;
            continue;
        }
        EXPECT_EQ(htmlcheck::balanceProblem(text), "");
        const std::string table = htmlcheck::tableHolding(text, "Task Name");
        for (const std::vector<int>& widths : htmlcheck::tableRowWidths(table))
            for (size_t i = 1; i < widths.size(); ++i) EXPECT_EQ(widths[i], 13) << table;
        // The same table as the report object writes in the test process.
        if (task == 77103) expectGoldenFile("schedule_interval", "week_table.html", table);
    }
}

// The schedule list (77111) and the schedule intervals (77103, the week
// after the demo's clock) show the nightly run of fileserver01, at 22:00 in
// the Eastern zone, at one time: the server's, its zone named after it, the
// first run after the demo's clock (13 December 2026, 12:00 UTC).
TEST_F(ScheduleIntervalHost, BothScheduleReportsShowTheSameRunInTheServersNamedZone) {
    struct Case {
        const char* serverZone;
        const char* firstRun;
    };
    const Case cases[] = {
        {"UTC", "12/14/2026 03:00:00 (UTC)"},
        {"Europe/Berlin", "12/14/2026 04:00:00 (UTC+01:00)"},
        {"America/New_York", "12/13/2026 22:00:00 (UTC-05:00)"},
    };
    auto lineOf = [](unsigned long long task, unsigned long long type) {
        const ProgramResult r = runHostJob(s_inst->home(), task, task, type);
        const std::vector<std::string> files = hostReportFiles(r.out);
        if (r.exitCode != 0 || files.size() != 1) return r.out + r.err;
        const std::string text = htmlcheck::cellsText(htmlcheck::tableHolding(testfiles::readFile(files[0]), "Task Name"));
        const size_t at = text.find("fileserver01");
        if (at == std::string::npos) return text;
        const size_t begin = text.rfind('\n', at) + 1;
        return text.substr(begin, text.find('\n', at) - begin);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serverZone);
        ZoneForTest zone(c.serverZone);
        const std::string list = lineOf(77111, 7711);
        const std::string tail = std::string("| Every day at 22:00 | (UTC-05:00) Eastern Time (US & Canada) | ") + c.firstRun;
        EXPECT_EQ(list.size() >= tail.size() ? list.substr(list.size() - tail.size()) : list, tail) << list;
        const std::string intervals = lineOf(77103, 7710);
        EXPECT_EQ(intervals.rfind(std::string(c.firstRun) + " ", 0), 0u) << intervals;
    }
}

TEST_F(ScheduleIntervalHost, HtmlRendersInChromium) {
    std::string problem;
    const BrowserPage page =
        hostReportInChromium(s_inst->home(), 77101, 7710, s_inst->path("chromium-profile"), problem);
    ASSERT_EQ(problem, "");
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    for (const char* words : {"Run Times in the Period", "Incremental every night", "N/A /<br>Servers",
                              "Excluded from the schedule"})
        EXPECT_NE(page.dom.find(words), std::string::npos) << words;
    EXPECT_EQ(page.dom.find("&lt;BR"), std::string::npos);
    EXPECT_EQ(page.dom.find("&lt;tr"), std::string::npos);
}
