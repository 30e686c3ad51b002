// The schedule interval report object on the demo database, in the test
// process, with the task-manager library that the installation's Base
// folder holds: the period's rows in the standard, text and template
// layouts, the period edges, the calendar's edge cases (through a recorded
// answer of the library), the failures and the logs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "IntervalTestSupport.h"
#include "BodyOverride.h"
#include "SqliteExec.h"
#include "ZoneForTest.h"

using namespace intervaltest;

namespace {

std::string scheduleTable(const std::string& html) { return htmlcheck::tableHolding(html, "Task Name"); }

std::string lineHolding(const std::string& text, const std::string& part) {
    const size_t at = text.find(part);
    if (at == std::string::npos) return std::string();
    const size_t begin = text.rfind('\n', at);
    const size_t end = text.find('\n', at);
    return text.substr(begin == std::string::npos ? 0 : begin + 1,
                       end == std::string::npos ? std::string::npos : end - (begin == std::string::npos ? 0 : begin + 1));
}

// Every HTML table row of the schedule table as wide as its header row.
void expectEvenRows(const std::string& table, int width) {
    const std::vector<std::vector<int>> widths = htmlcheck::tableRowWidths(table);
    ASSERT_FALSE(widths.empty());
    for (size_t i = 0; i < widths[0].size(); ++i) EXPECT_EQ(widths[0][i], width) << "row " << i << "\n" << table;
}

// While it lives, the library answers the recorded calendar.
class RecordedCalendar {
public:
    explicit RecordedCalendar(const std::string& answer) {
        installation().writeFile("calendar-answer.xml", answer);
        installation().setSetting("TaskManager", "dCalendarAnswerFile", installation().path("calendar-answer.xml"));
    }
    ~RecordedCalendar() { installation().removeSetting("TaskManager", "dCalendarAnswerFile"); }
};

const char* const kDemoLines = "Nightly file servers";

}  // namespace

TEST(ScheduleIntervalReport, WeekInHtml) {
    ZoneForTest utc("UTC");
    installation();
    const ReportRun run = runReport({});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    const std::string table = scheduleTable(run.output);
    ASSERT_FALSE(table.empty()) << run.output;
    expectEvenRows(table, 13);
    expectGoldenFile("schedule_interval", "week_table.html", table);

    const std::string text = htmlcheck::cellsText(table);
    // The daily pattern at 22:00 in the zone of bias 300 minutes: 03:00 UTC
    // on each of the seven days, joined by line breaks.
    EXPECT_NE(table.find("12/14/2026 03:00:00 (UTC)<BR>12/15/2026 03:00:00 (UTC)<BR>12/16/2026 03:00:00 (UTC)<BR>"),
              std::string::npos)
        << table;
    // The client and its group, captioned by what they hold, the two values
    // apart.
    for (const char* words : {">Client/<BR>Client Group<", ">N/A /<BR>Servers<", ">fileserver01 /<BR>N/A<"})
        EXPECT_NE(table.find(words), std::string::npos) << words;
    // An excluded association: N/A for the run times, the pattern and the zone.
    const std::string excluded = lineHolding(text, "mail01");
    EXPECT_EQ(excluded.substr(0, 6), "N/A | ") << excluded;
    EXPECT_NE(excluded.find("| N/A | N/A"), std::string::npos) << excluded;
    // The monthly pattern by place: its run in the period, the third Tuesday.
    const std::string monthly = lineHolding(text, "Snapshot Inventory");
    EXPECT_NE(monthly.find("12/15/2026 01:30:00 (UTC) | Maintenance"), std::string::npos) << text;
    // Its pattern keeps no zone of its own: N/A, as the text says, not an
    // empty cell.
    EXPECT_NE(monthly.find("| Every month on the third Tuesday at 01:30 | N/A"), std::string::npos) << monthly;
    // No run in the period: not listed; nor the kinds no set holds.
    for (const char* name : {"Data aging every month", "Media export", "Library maintenance", "Virtual machines full"})
        EXPECT_EQ(text.find(name), std::string::npos) << name;
    EXPECT_NE(run.output.find("Excluded from the schedule"), std::string::npos);
}

TEST(ScheduleIntervalReport, WeekAsCommaSeparatedText) {
    ZoneForTest utc("UTC");
    RunSetup setup;
    setup.format = 2;
    setup.jobOptions = true;
    const ReportRun run = runReport(setup);
    ASSERT_EQ(run.status, 0) << run.output;
    const size_t start = run.output.find("Run Times in the Period");
    ASSERT_NE(start, std::string::npos) << run.output;
    const size_t end = run.output.find("\n\n", start);
    const std::string table = run.output.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
    expectGoldenFile("schedule_interval", "week.csv", table);
    const delimited::Records records = delimited::parse(table, ',');
    ASSERT_EQ(records.error, "");
    ASSERT_GT(records.records.size(), 1u);
    // 15 fields in the header and on every line (each ended by the
    // delimiter): client and group apart, the job options last.
    for (size_t n : delimited::fieldCounts(records)) EXPECT_EQ(n, 16u) << table;
    EXPECT_NE(table.find("12/14/2026 03:00:00 (UTC), 12/15/2026 03:00:00 (UTC), "), std::string::npos) << table;
    EXPECT_EQ(table.find("<BR>"), std::string::npos);
    EXPECT_EQ(run.output.find("Sched-Share-Pw-7711"), std::string::npos);
}

TEST(ScheduleIntervalReport, TemplateLayoutHasEightColumns) {
    ZoneForTest utc("UTC");
    RunSetup setup;
    setup.templateType = 1;
    setup.jobOptions = true;
    const ReportRun run = runReport(setup);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    const std::string table = htmlcheck::tableHolding(run.output, "Schedule Name");
    expectEvenRows(table, 8);
    expectGoldenFile("schedule_interval", "template_table.html", table);
    const std::string text = htmlcheck::cellsText(table);
    EXPECT_NE(text.find("Run Times in the Period | Schedule Name | Job Type | Client | Agent type | Subclient | "
                        "Schedule Pattern | Time Zone\n"),
              std::string::npos)
        << text;
    // The excluded association keeps its run times here; the monthly
    // pattern by place has its run of the period from the calendar.
    EXPECT_EQ(lineHolding(text, "mail01").substr(0, 25), "12/14/2026 03:00:00 (UTC)") << text;
    EXPECT_EQ(lineHolding(text, "third Tuesday").substr(0, 28), "12/15/2026 01:30:00 (UTC) | ") << text;
    // The job options name the backup level by its word.
    EXPECT_NE(table.find("<li>Backup level: Incremental</li>"), std::string::npos);
    // A sub-task the calendar leaves out shows its next run time as a number.
    RecordedCalendar calendar(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_GetTasksForCalendarResp>"
        "<tasksForCalendar subTaskId=\"1011\" taskId=\"101\"><runTimes>1797217200</runTimes></tasksForCalendar>"
        "</TMMsg_GetTasksForCalendarResp>");
    const ReportRun recorded = runReport(setup);
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    const std::string recordedText = htmlcheck::cellsText(htmlcheck::tableHolding(recorded.output, "Schedule Name"));
    EXPECT_EQ(lineHolding(recordedText, "third Tuesday").substr(0, 13), "1797298200 | ") << recordedText;
}

TEST(ScheduleIntervalReport, PeriodEdges) {
    ZoneForTest utc("UTC");
    struct Case {
        const char* what;
        std::string period;
        int status;
        std::vector<std::string> listed;     // texts of the rows' lines
        std::vector<std::string> notListed;
    };
    const Case cases[] = {
        // Every next run lies after the end: nothing, though the calendar
        // has the daily runs.
        {"next run after the end", "kind=\"0\" fromTime=\"1796428800\" toTime=\"1796774400\"", 2, {}, {kDemoLines}},
        // Next runs before the start: kept with the calendar's times only.
        {"next run before the start", "kind=\"0\" fromTime=\"1798070400\" toTime=\"1798243200\"", 0,
         {"\"12/24/2026 03:00:00 (UTC), 12/25/2026 03:00:00 (UTC)\",Nightly file servers,"}, {"SQL logs"}},
        // An end of 0 asks the task manager for nothing and filters up to
        // now, the demo's clock (13 December 2026, 12:00 UTC) whatever day the
        // test runs: every next run lies after it (the nightly one on the
        // 14th), so none is listed.
        {"absolute end 0", "kind=\"0\" fromTime=\"1797120000\" toTime=\"0\"", 2, {},
         {"12/14/2026 03:00:00", "12/15/2026 03:00:00"}},
        // A relative period without end: from now to now.
        {"relative without end", "kind=\"14\"", 2, {}, {kDemoLines}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunSetup setup;
        setup.format = 2;
        setup.period = c.period;
        const ReportRun run = runReport(setup);
        EXPECT_EQ(run.status, c.status) << run.output;
        for (const std::string& t : c.listed) EXPECT_NE(run.output.find(t), std::string::npos) << t << "\n" << run.output;
        for (const std::string& t : c.notListed)
            EXPECT_EQ(run.output.find(t), std::string::npos) << t << "\n" << run.output;
    }
}

TEST(ScheduleIntervalReport, RelativeKindsAskForTheNextSpan) {
    ZoneForTest utc("UTC");
    // 86,400 s from now: the daily sub-tasks have exactly one run in it.
    for (const char* kind : {"11", "12", "13", "14"}) {
        SCOPED_TRACE(kind);
        RunSetup setup;
        setup.format = 2;
        setup.period = std::string("kind=\"") + kind + "\" toTime=\"86400\"";
        const ReportRun run = runReport(setup);
        ASSERT_EQ(run.status, 0) << run.output;
        const delimited::Records records = delimited::parse(run.output, ',');
        int daily = 0;
        for (const std::vector<std::string>& r : records.records)
            if (r.size() == 16 && (r[2] == "Incremental every night" || r[2] == "Branch files nightly") &&
                r[0] != "N/A") {
                ++daily;
                EXPECT_EQ(r[0].find(", "), std::string::npos) << r[0];
                EXPECT_EQ(r[0].find("03:00:00 (UTC)"), r[0].size() - 14) << r[0];
            }
        // Task 101's client group and fileserver01 (its excluded client shows
        // N/A); task 103 runs in the remote domain, not in this calendar.
        EXPECT_EQ(daily, 2) << run.output;
    }
}

TEST(ScheduleIntervalReport, CalendarEdgeCases) {
    ZoneForTest utc("UTC");
    // Sub-task 1011 twice (the second entry's times count), a time of 0,
    // and sub-task 1041 of the disabled task with a time although its next
    // run lies before the period (kept, with that time); the period starts
    // after the demo's next runs of both.
    RecordedCalendar calendar(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_GetTasksForCalendarResp>"
        "<tasksForCalendar subTaskId=\"1011\" taskId=\"101\"><runTimes>1797390000</runTimes></tasksForCalendar>"
        "<tasksForCalendar subTaskId=\"1041\" taskId=\"104\"><runTimes>0</runTimes>"
        "<runTimes>1797472800</runTimes></tasksForCalendar>"
        "<tasksForCalendar subTaskId=\"1011\" taskId=\"101\"><runTimes>1797559200</runTimes>"
        "<runTimes>1797303600</runTimes></tasksForCalendar>"
        "</TMMsg_GetTasksForCalendarResp>");
    RunSetup setup;
    setup.period = "kind=\"0\" fromTime=\"1797292800\" toTime=\"1797811200\"";
    const ReportRun run = runReport(setup);
    ASSERT_EQ(run.status, 0);
    const std::string text = htmlcheck::cellsText(scheduleTable(run.output));
    // In calendar order, neither sorted nor filtered again.
    EXPECT_NE(lineHolding(text, "fileserver01").find("12/18/2026 02:00:00 (UTC) 12/15/2026 03:00:00 (UTC) | Nightly"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("12/16/2026 03:00:00"), std::string::npos) << text;
    EXPECT_EQ(lineHolding(text, "SQL logs").substr(0, 31), "N/A 12/17/2026 02:00:00 (UTC) |") << text;
}

// No row: the page is the no-data line with status 2, no empty table and no
// notes (in text too).
TEST(ScheduleIntervalReport, NoTaskKindBitGivesNoRows) {
    for (long format : {1L, 2L}) {
        SCOPED_TRACE(format);
        RunSetup setup;
        setup.flags = 0;
        setup.format = format;
        const ReportRun run = runReport(setup);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
        EXPECT_NE(run.output.find("The report holds no data for the selected criteria."), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("Run Times in the Period"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Row colours show the state of the schedule"), std::string::npos) << run.output;
    }
}

// A failure ends the report with 1 and its notes, balanced (the job road
// removes the file of a run that ends with 1); schedules the database could
// not give (the task manager's calendar, or the task list) end it with 3,
// and no page of headings and notes is left behind.
TEST(ScheduleIntervalReport, FailuresEndTheReportWithItsTableAndNotes) {
    // A library once loaded stays in the process: the missing library and
    // the library without the entry are other Base folders.
    const std::string base = installation().path("Base");
    const std::string view =
        scalarSqlite(databasePath(), "SELECT sql FROM sqlite_master WHERE name = 'TM_SubTaskRunPattern'");
    ASSERT_FALSE(view.empty());
    installation().writeFile("OtherBase/.keep", "");
    ::unlink(installation().path("OtherBase/libEvTaskMgr.so").c_str());
    ASSERT_EQ(::symlink(RPT_LIBRARY_PATH, installation().path("OtherBase/libEvTaskMgr.so").c_str()), 0);
    auto baseFolder = [](const std::string& folder) { installation().setSetting("Platform", "dBaseHome", folder); };
    struct Case {
        const char* what;
        std::function<void()> arrange, restore;
        const char* line;
        int status = 1;
    };
    std::unique_ptr<::BodyOverride> body;
    const Case cases[] = {
        {"library missing", [&] { baseFolder(installation().path("EmptyBase")); }, [&] { baseFolder(base); },
         "CRITICAL ERROR: LoadLibrary() Failed to load ["},
        {"symbol missing", [&] { baseFolder(installation().path("OtherBase")); }, [&] { baseFolder(base); },
         "CRITICAL ERROR: GetProcAddress() Failed to import controlTaskManager()."},
        {"entry fails", [] { installation().setSetting("TaskManager", "sCalendarFailure", "status"); },
         [] { installation().removeSetting("TaskManager", "sCalendarFailure"); },
         "Create Task Request failed injected failure."},
        {"calendar unreadable", [] { installation().setSetting("TaskManager", "sCalendarFailure", "unreadable"); },
         [] { installation().removeSetting("TaskManager", "sCalendarFailure"); },
         "Error. Failed to unserialize GetTasksForCalendarResp"},
        {"task list unreadable",
         [&] { body.reset(new ::BodyOverride(databasePath(), "RptGetTaskList", "SELECT '<TMMsg_GetTaskListResp><tas';")); },
         [&] { body.reset(); }, "Error. Failed to unserialize GetTaskListResp"},
        {"calendar not in the database", [] { exec("DROP VIEW TM_SubTaskRunPattern;"); }, [&] { exec(view + ";"); },
         "Create Task Request failed the schedules cannot be read.", 3},
        {"task list not in the database",
         [&] { body.reset(new ::BodyOverride(databasePath(), "RptGetTaskList", "SELECT * FROM gone;")); },
         [&] { body.reset(); }, "no such table: gone", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        LogCapture logs;
        const ReportRun run = runReport({});
        c.restore();
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(logs.contains(c.line)) << logs.all();
        EXPECT_TRUE(logs.contains("failed to generate schedule details")) << logs.all();
        if (c.status == 3) {
            EXPECT_EQ(run.output, "");
            continue;
        }
        EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
        const std::string text = htmlcheck::cellsText(scheduleTable(run.output));
        EXPECT_EQ(text.find(kDemoLines), std::string::npos) << text;
        EXPECT_NE(run.output.find("Row colours show the state of the schedule"), std::string::npos);
    }
    // Put back as it was: the next run has its rows again.
    EXPECT_EQ(runReport({}).status, 0);
}

TEST(ScheduleIntervalReport, LogsHoldNoDocumentsOrPasswords) {
    installation().setSetting("Reports", "nDebugLevel", "9");
    LogCapture logs;
    RunSetup setup;
    setup.jobOptions = true;
    const ReportRun run = runReport(setup);
    installation().setSetting("Reports", "nDebugLevel", "1");
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(logs.contains("Calendar Resp: ")) << logs.all();
    EXPECT_TRUE(logs.contains("AppTypeId of selected clients: ")) << logs.all();
    // Sizes only for the calendar and the task list; the options document
    // only as the job-options road logs it, redacted.
    for (const char* secret : {"TMMsg_GetTasksForCalendar", "runTimes", "TMMsg_GetTaskList", "<taskInfo",
                               "Sched-Share-Pw-7711"})
        EXPECT_FALSE(logs.contains(secret)) << secret << "\n" << logs.all();
    EXPECT_EQ(logs.count("<networkShare password=\"****\""), logs.count("<networkShare"));
}

TEST(ScheduleIntervalReport, OneTimePatternAndSystemTaskNames) {
    ZoneForTest utc("UTC");
    // A one-time sub-task on 16 December 2026 at 12:00 UTC, of a task that
    // bears the name of a task the system makes.
    exec("INSERT INTO RptSchedTask (taskId, name, description, hiveCellId) "
         "VALUES (190, 'System Created Data Verification Schedule', 'x', 2);"
         "INSERT INTO RptSchedSubTask (taskId, seq, subTaskId, name, subTaskType, opType, patternId, nextRunTime) "
         "VALUES (190, 1, 1901, 'Single run', 0, 2000, 7, 1797422400);");
    RunSetup text;
    text.format = 2;
    const ReportRun standard = runReport(text);
    RunSetup templ;
    templ.templateType = 1;
    const ReportRun templated = runReport(templ);
    exec("DELETE FROM RptSchedSubTask WHERE taskId = 190; DELETE FROM RptSchedTask WHERE taskId = 190;");
    ASSERT_EQ(standard.status, 0);
    EXPECT_NE(standard.output.find("12/16/2026 12:00:00 (UTC),System Created Data Verification Schedule,Single run,"),
              std::string::npos)
        << standard.output;
    ASSERT_EQ(templated.status, 0);
    // The template layout names the system's task after the sub-task.
    EXPECT_NE(htmlcheck::cellsText(templated.output)
                  .find("12/16/2026 12:00:00 (UTC) | Single run(System Created Data Verification Schedule) | "),
              std::string::npos)
        << htmlcheck::cellsText(templated.output);
}
