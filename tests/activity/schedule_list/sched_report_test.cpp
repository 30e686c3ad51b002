// The schedule list report object on the demo database, in the test
// process: the schedule table in its standard, text, template and embedded
// layouts, the policy section and who gets it, the failure paths and the
// logs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "SchedTestSupport.h"

using namespace schedtest;

namespace {

std::string scheduleTable(const std::string& html) { return htmlcheck::tableHolding(html, "Task Name"); }
std::string policyTable(const std::string& html) { return htmlcheck::tableHolding(html, "Number of Runs"); }

// Every HTML table row as wide as the table's header row.
void expectEvenRows(const std::string& table) {
    for (const std::vector<int>& widths : htmlcheck::tableRowWidths(table))
        for (size_t i = 1; i < widths.size(); ++i) EXPECT_EQ(widths[i], widths[0]) << "row " << i << "\n" << table;
}

// A golden answer of the task list (a fixed body): one task without
// associations whose sub-tasks are of several kinds.
const char* const kOneTaskBody =
    "SELECT '<TMMsg_GetTaskListResp><taskInfo><task taskId=\"1\" taskName=\"Only\"/>"
    "<subTasks nextRunTime=\"1765407600\"><subTask operationType=\"2000\" subTaskName=\"Aging\"/></subTasks>"
    "<hiveCell hiveCellId=\"2\"/></taskInfo></TMMsg_GetTaskListResp>';";

}  // namespace

TEST(ScheduleListReport, HtmlScheduleTable) {
    installation();
    const ReportRun run = runReport({});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    const std::string table = scheduleTable(run.output);
    ASSERT_FALSE(table.empty());
    expectEvenRows(table);
    expectGoldenFile("schedule_list", "schedule_table.html", table);

    const std::string text = tableText(table);
    // The header: title, then the client / client group cell in one.
    EXPECT_NE(text.find("Schedules\nTask Name | Schedule Name | Job Type | Client/ Client Group | "
                        "Agent type | Instance | Backup set | Subclient | Storage Policy | Copy | Schedule Pattern | "
                        "Time Zone | Next Run Time\n"),
              std::string::npos)
        << text;
    // The client group (client id 0) and the client share one cell.
    EXPECT_NE(text.find("Nightly file servers | Incremental every night | Backup (schedule), Incremental | N/A / Servers | "),
              std::string::npos);
    // An excluded association: three N/A in place of the schedule.
    EXPECT_NE(text.find("Nightly file servers | Incremental every night | Backup (schedule), Incremental | mail01 / N/A | "
                        "N/A | N/A | N/A | N/A | N/A | N/A | N/A | N/A | N/A\n"),
              std::string::npos)
        << text;
    // A task without associations: N/A in every association column; 4003
    // without a name is named by its snapshot choice; the other domain's
    // task has no next run here.
    EXPECT_NE(text.find("Maintenance | Snapshot Inventory | Inventory | N/A / N/A | N/A | N/A | N/A | N/A | N/A | N/A | "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Remote branch backups | Branch files nightly | Backup (schedule), Incremental | N/A / N/A | "
                        "N/A | N/A | N/A | N/A | N/A | N/A | Every day at 22:00 | (UTC-05:00) Eastern Time (US & "
                        "Canada) | Runs in another managed domain\n"),
              std::string::npos)
        << text;
    // Never listed: 1004, 4012; 5 is in no task kind.
    for (const char* name : {"Media export", "Library maintenance", "Virtual machines full"})
        EXPECT_EQ(text.find(name), std::string::npos) << name;
    // The task name is data.
    EXPECT_NE(table.find("SQL logs &lt;hourly&gt; &amp; &quot;R&amp;D&quot;"), std::string::npos);
}

// A sub-task without a next run says why in its next-run cell, in HTML and
// in text alike: the remote domain's task runs there, the SQL logs task is
// disabled, and a one-time pattern whose run the task manager does not hold
// has none.  The monthly data aging, whose run the task manager does not
// hold either, runs on its pattern's next first of the month (02:00
// Amsterdam).
TEST(ScheduleListReport, SubTaskWithoutNextRunSaysWhy) {
    installation();
    struct Case {
        const char* task;
        const char* subTask;
        const char* says;
    };
    const auto expectNextRuns = [](const std::vector<Case>& cases) {
        const ReportRun html = runReport({});
        ASSERT_EQ(html.status, 0);
        RunSetup textSetup;
        textSetup.format = 2;
        const ReportRun text = runReport(textSetup);
        ASSERT_EQ(text.status, 0);
        ASSERT_EQ(text.sections.count("Schedules"), 1u) << text.output;
        const auto grid = htmlcheck::tableCells(scheduleTable(html.output));
        ASSERT_FALSE(grid.empty());
        const delimited::Records parsed = delimited::parse(text.sections.at("Schedules"), ',');
        ASSERT_EQ(parsed.error, "");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.subTask);
            // The next run is the last cell of the sub-task's row in HTML, the
            // field before the job options in text.
            std::vector<std::string> htmlCells, textCells;
            for (const auto& row : grid[0])
                if (row.size() > 2 && row[0] == c.task && row[1] == c.subTask) htmlCells.push_back(row.back());
            for (const auto& row : parsed.records)
                if (row.size() > 14 && row[0] == c.task && row[1] == c.subTask) textCells.push_back(row[13]);
            EXPECT_EQ(htmlCells, std::vector<std::string>{c.says});
            EXPECT_EQ(textCells, std::vector<std::string>{c.says});
        }
    };
    expectNextRuns({
        {"Remote branch backups", "Branch files nightly", "Runs in another managed domain"},
        {"SQL logs <hourly> & \"R&D\"", "Logs every hour", "Task disabled"},
        {"Maintenance", "Data aging every month", "01/01/2027 01:00:00 (UTC)"},
    });
    // The data aging on the one-time pattern of the media export instead.
    exec("UPDATE RptSchedSubTask SET patternId = 7 WHERE name = 'Data aging every month'");
    struct Restore {
        ~Restore() { exec("UPDATE RptSchedSubTask SET patternId = 3 WHERE name = 'Data aging every month'"); }
    } restore;
    expectNextRuns({{"Maintenance", "Data aging every month", "No run scheduled"}});
}

// Rows of one task share runs of cells (a sub-task's in the rows of each
// association, an association's in the rows of each sub-task): each row
// holds its own sub-task's and association's cells, all in its
// association's colour, an excluded association between two others too.
TEST(ScheduleListReport, RowsOfATaskHoldTheirOwnCellsInTheirAssociationsColour) {
    installation();
    const char* const body =
        "SELECT '<TMMsg_GetTaskListResp><taskInfo><task taskId=\"1\" taskName=\"Three\"/>"
        "<associations clientId=\"2\" clientName=\"alpha\"/>"
        "<associations clientId=\"3\" clientName=\"beta\"><flags exclude=\"1\"/></associations>"
        "<associations clientId=\"4\" clientName=\"gamma\" subclientName=\"g1\"/>"
        "<subTasks nextRunTime=\"1765407600\"><subTask operationType=\"2000\" subTaskName=\"First\"/>"
        "<pattern patternId=\"1\"/></subTasks>"
        "<subTasks nextRunTime=\"1765494060\"><subTask operationType=\"2000\" subTaskName=\"Second\"/>"
        "<pattern patternId=\"2\"/></subTasks>"
        "<hiveCell hiveCellId=\"2\"/></taskInfo></TMMsg_GetTaskListResp>';";
    RunSetup setup;
    setup.jobOptions = false;
    ReportRun run;
    {
        schedtest::BodyOverride override("RptGetTaskList", body);
        run = runReport(setup);
    }
    ASSERT_EQ(run.status, 0);
    const std::string table = scheduleTable(run.output);
    expectEvenRows(table);
    const std::string na6 = " | N/A | N/A | N/A | N/A | N/A | N/A | ";
    // A schedule without a time zone reads N/A, on the page as in text.
    const std::string first = "Every day at 22:00 | N/A | 12/10/2025 23:00:00 (UTC)\n";
    const std::string second = "Every week on Sunday, Saturday at 01:00 | N/A | 12/11/2025 23:01:00 (UTC)\n";
    EXPECT_NE(tableText(table).find("Three | First | Data Aging (schedule) | alpha / N/A" + na6 + first +
                                    "Three | Second | Data Aging (schedule) | alpha / N/A" + na6 + second +
                                    "Three | First | Data Aging (schedule) | beta / N/A" + na6 + "N/A | N/A | N/A\n" +
                                    "Three | Second | Data Aging (schedule) | beta / N/A" + na6 + "N/A | N/A | N/A\n" +
                                    "Three | First | Data Aging (schedule) | gamma / N/A | N/A | N/A | N/A | g1 | N/A | "
                                    "N/A | " + first +
                                    "Three | Second | Data Aging (schedule) | gamma / N/A | N/A | N/A | N/A | g1 | N/A | "
                                    "N/A | " + second),
              std::string::npos)
        << tableText(table);
    // The cells' colours, row by row after the header.
    std::vector<std::string> colours;
    for (size_t row = table.find("<tr", table.find("Three") - 600); row != std::string::npos;
         row = table.find("<tr", row + 3)) {
        const size_t end = table.find("</tr>", row);
        std::string kinds;
        for (size_t at = table.find("<td COLSPAN=1 bgcolor=\"", row); at < end;
             at = table.find("<td COLSPAN=1 bgcolor=\"", at + 1)) {
            const std::string colour = table.substr(at + 23, 7);
            if (kinds.find(colour) == std::string::npos) kinds += colour;
        }
        if (!kinds.empty()) colours.push_back(kinds);
    }
    EXPECT_EQ(colours, (std::vector<std::string>{"#CCFFCC", "#CCFFCC", "#FFFFCC", "#FFFFCC", "#CCFFCC", "#CCFFCC"}));

    // The same rows in comma-separated text.
    setup.format = 2;
    {
        schedtest::BodyOverride override("RptGetTaskList", body);
        run = runReport(setup);
    }
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.sections.count("Schedules"), 1u) << run.output;
    const std::string na7 = ",N/A,N/A,N/A,N/A,N/A,N/A,N/A,";
    const std::string firstText = "Every day at 22:00,N/A,12/10/2025 23:00:00 (UTC),N/A,\n";
    const std::string secondText = "\"Every week on Sunday, Saturday at 01:00\",N/A,12/11/2025 23:01:00 (UTC),N/A,\n";
    EXPECT_NE(run.sections.at("Schedules")
                  .find("Three,First,Data Aging (schedule),alpha" + na7 + firstText +
                        "Three,Second,Data Aging (schedule),alpha" + na7 + secondText +
                        "Three,First,Data Aging (schedule),beta" + na7 + "N/A,N/A,N/A,N/A,\n" +
                        "Three,Second,Data Aging (schedule),beta" + na7 + "N/A,N/A,N/A,N/A,\n" +
                        "Three,First,Data Aging (schedule),gamma,N/A,N/A,N/A,N/A,g1,N/A,N/A," + firstText +
                        "Three,Second,Data Aging (schedule),gamma,N/A,N/A,N/A,N/A,g1,N/A,N/A," + secondText),
              std::string::npos)
        << run.sections.at("Schedules");
}

TEST(ScheduleListReport, TextTableHasTwoClientFieldsAndTheJobOptions) {
    installation();
    RunSetup setup;
    setup.format = 2;
    const ReportRun run = runReport(setup);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.sections.count("Schedules"), 1u) << run.output;
    ASSERT_EQ(run.sections.count("SchedulePolicies"), 1u);
    const std::string& schedules = run.sections.at("Schedules");
    expectGoldenFile("schedule_list", "schedules.csv", schedules);
    const delimited::Records parsed = delimited::parse(schedules, ',');
    ASSERT_EQ(parsed.error, "");
    const auto& rows = parsed.records;
    ASSERT_GE(rows.size(), 2u);
    // No title in clean text: the header first.
    size_t header = 0;
    while (header < rows.size() && (rows[header].empty() || rows[header][0] != "Task Name")) ++header;
    ASSERT_LT(header, rows.size()) << schedules;
    EXPECT_EQ(rows[header],
              (std::vector<std::string>{"Task Name", "Schedule Name", "Job Type", "Client", "Client Group",
                                        "Agent type", "Instance", "Backup set", "Subclient", "Storage Policy", "Copy",
                                        "Schedule Pattern", "Time Zone", "Next Run Time", "Job options", ""}));
    for (size_t i = header + 1; i < rows.size(); ++i)
        if (rows[i].size() > 1) {
            EXPECT_EQ(rows[i].size(), rows[header].size()) << "line " << i;
        }
    // The options of the sub-task with a network share: the password masked;
    // the backup level by its word, as the job type column names it.
    EXPECT_EQ(schedules.find("Sched-Share-Pw-7711"), std::string::npos);
    EXPECT_NE(schedules.find("\"Backup (schedule), Incremental\","), std::string::npos) << schedules;
    EXPECT_NE(schedules.find("Backup level: Incremental "), std::string::npos) << schedules;
    EXPECT_EQ(schedules.find("Backup level: 2"), std::string::npos) << schedules;
    EXPECT_NE(schedules.find("nas01"), std::string::npos) << schedules;
    expectGoldenFile("schedule_list", "schedule_policies.csv", run.sections.at("SchedulePolicies"));
}

TEST(ScheduleListReport, TemplateLayoutHasNineColumns) {
    installation();
    RunSetup setup;
    setup.templateType = 1;
    const ReportRun run = runReport(setup);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    const std::string table = scheduleTable(run.output);
    expectGoldenFile("schedule_list", "template_table.html", table);
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_FALSE(widths.empty());
    EXPECT_EQ(widths[0][0], 9);
    const std::string text = tableText(table);
    EXPECT_EQ(text.rfind("Task Name | Schedule Name | Job Type | Client | Agent type | Subclient | Schedule Pattern | "
                         "Time Zone | Next Run Time\n",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.find("Schedules\n"), std::string::npos) << "no title";
    // The excluded association shows its schedule here; the client group
    // column is not there.
    EXPECT_NE(text.find("Nightly file servers | Incremental every night | Backup (schedule), Incremental | mail01 | "
                        "N/A | N/A | Every day at 22:00 | "),
              std::string::npos)
        << text;
}

TEST(ScheduleListReport, PolicySectionOnlyForAUserWhoMaySeeEverything) {
    installation();
    // mlee (3) owns no task and may not see everything: no schedule and no
    // policy, the page is the no-data line (status 2).
    const struct {
        long user;
        bool policies;
        int status;  // -1: not asked here
    } cases[] = {{1, true, 0}, {3, false, 2}, {0, false, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        RunSetup setup;
        setup.userId = c.user;
        const ReportRun run = runReport(setup);
        if (c.status >= 0) {
            EXPECT_EQ(run.status, c.status);
        }
        EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
        EXPECT_EQ(!policyTable(run.output).empty(), c.policies);
    }
    // Every row of the policy section is ended, in every format that is not
    // delimited text.
    for (long format : {3L, 6L, 14L}) {
        SCOPED_TRACE(format);
        RunSetup setup;
        setup.format = format;
        const ReportRun other = runReport(setup);
        EXPECT_EQ(other.status, 0);
        EXPECT_EQ(htmlcheck::balanceProblem(other.output), "");
        expectEvenRows(policyTable(other.output));
    }
    const ReportRun run = runReport({});
    const std::string policies = policyTable(run.output);
    expectEvenRows(policies);
    expectGoldenFile("schedule_list", "policy_table.html", policies);
    const std::string text = tableText(policies);
    EXPECT_EQ(text.rfind("Schedule Policies\nSchedule Policy | Agent type | Description | Job Type and Backup Type | "
                         "Number of Runs | Schedule Pattern | Time Zone\n",
                         0),
              0u)
        << text;
    // Operation type 5 of sub-task type 2: the backup type alone; a task
    // without a count shows 0.
    EXPECT_NE(text.find("Server backup policy | Protected Files,Linux File System,Windows File System,SQL Server"
                        " | Plan for servers | Full Backup | 12 | "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Data aging policy | All | Aging every year end | Data Aging (schedule) | 0 | "),
              std::string::npos)
        << text;
}

// A user who may see no schedule: the page is the no-data line alone (no
// empty table, no notes), and its status says so; in text the line stands
// in the schedules' section file and no policy file is written.
TEST(ScheduleListReport, NoScheduleToShowIsTheNoDataLine) {
    installation();
    for (long format : {1L, 2L}) {
        SCOPED_TRACE(format);
        RunSetup setup;
        setup.userId = 3;
        setup.format = format;
        const ReportRun run = runReport(setup);
        EXPECT_EQ(run.status, 2);
        std::string page = run.output;
        for (const auto& section : run.sections) page += section.second;
        EXPECT_NE(page.find("The report holds no data for the selected criteria."), std::string::npos) << page;
        EXPECT_EQ(page.find("Schedule Pattern"), std::string::npos) << page;
        EXPECT_EQ(page.find("Notes"), std::string::npos) << page;
        if (format == 1) {
            EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
            EXPECT_TRUE(scheduleTable(run.output).empty());
        } else {
            EXPECT_EQ(run.sections.count("SchedulePolicies"), 0u);
            ASSERT_EQ(run.sections.count("Schedules"), 1u);
            EXPECT_NE(run.sections.at("Schedules").find("The report holds no data"), std::string::npos);
        }
    }
}

TEST(ScheduleListReport, RightsCheckThatCannotBeAnsweredDeniesAndEndsWith3) {
    installation();
    const std::string view = scalar("SELECT sql FROM sqlite_master WHERE name = 'rpt_user_live_groups'");
    ASSERT_FALSE(view.empty());
    ReportRun run;
    {
        schedtest::BodyOverride body("RptGetTaskList", kOneTaskBody);
        exec("DROP VIEW rpt_user_live_groups");
        run = runReport({});
        exec(view);
    }
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(run.databaseError);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    EXPECT_TRUE(policyTable(run.output).empty());
    EXPECT_NE(tableText(scheduleTable(run.output)).find("Only | Aging"), std::string::npos);
}

// A task list that does not read ends the report with 1 and its table
// balanced; a task list the database could not give ends it with 3 and
// leaves no file (a page of headings and notes is no report), embedded or
// not.
TEST(ScheduleListReport, FailuresEndTheTableWithStatus1OrTheDatabaseErrorWith3) {
    installation();
    const struct {
        const char* name;
        const char* body;
        const char* line;
        int status;
    } cases[] = {
        {"the read", "SELECT * FROM no_such_table;", "Error. Failed to get Schedule Policy List for capture", 3},
        {"the answer", "SELECT '<Other_Message/>';", "Error. Failed to unserialize GetTaskListResp", 1},
        {"an empty answer", "SELECT '';", "Error. Failed to unserialize GetTaskListResp", 1},
        {"a task that does not read", "SELECT '<TMMsg_GetTaskListResp><taskInfo><task taskId=\"x\"/></taskInfo>"
                                      "</TMMsg_GetTaskListResp>';", "Error. Failed to unserialize GetTaskListResp", 1},
        {"other content", "SELECT '<TMMsg_GetTaskListResp><other/></TMMsg_GetTaskListResp>';",
         "Error. Failed to unserialize GetTaskListResp", 1},
    };
    for (const auto& c : cases) {
        for (long format : {1L, 6L, 2L}) {
            SCOPED_TRACE(std::string(c.name) + " format " + std::to_string(format));
            schedtest::BodyOverride body("RptGetTaskList", c.body);
            LogCapture log;
            RunSetup setup;
            setup.format = format;
            const ReportRun run = runReport(setup);
            EXPECT_EQ(run.status, c.status);
            EXPECT_TRUE(log.contains(c.line)) << log.all();
            if (c.status == 3) {
                EXPECT_EQ(run.output, "");
                EXPECT_TRUE(run.sections.empty());
                continue;
            }
            if (format == 2) continue;
            // What was written is balanced (the job road removes the file of
            // a run that ends with 1).
            EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
            EXPECT_TRUE(policyTable(run.output).empty());
        }
        schedtest::BodyOverride body("RptGetTaskList", c.body);
        RunSetup embedded;
        embedded.embedded = true;
        EXPECT_EQ(runReport(embedded).status, c.status) << c.name;
    }
}

TEST(ScheduleListReport, EmbeddedTableIsReducedAndLeftOpen) {
    installation();
    RunSetup setup;
    setup.embedded = true;
    setup.span = 10;
    const ReportRun run = runReport(setup);
    ASSERT_EQ(run.status, 0);
    expectGoldenFile("schedule_list", "embedded.html", run.output);
    const std::string text = tableText(run.output);
    for (const char* absent : {"Schedules", "Task Name", "Storage Policy", "Copy", "Nightly file servers",
                               "Incremental every night", "</table>"})
        EXPECT_EQ(run.output.find(absent), std::string::npos) << absent;
    // Only the tasks without associations, only the administrative kinds.
    EXPECT_NE(text.find("Snapshot Inventory | Inventory | N/A / N/A | N/A | N/A | N/A | N/A | "), std::string::npos)
        << text;
    EXPECT_NE(text.find("Data aging every month | Data Aging (schedule) | "), std::string::npos) << text;
    EXPECT_EQ(text.find("Branch files nightly"), std::string::npos);
    EXPECT_EQ(text.find("Library maintenance"), std::string::npos);
}

TEST(ScheduleListReport, LogsHoldNoOptionsDocumentTaskListOrPassword) {
    installation();
    // At the default level a run without a fault logs no options document
    // (and may log nothing at all); at level 10 the debug lines show the
    // options only redacted, and never the task list.
    for (const char* level : {"", "10"}) {
        if (*level) installation().setSetting("Reports", "nDebugLevel", level);
        for (long format : {1L, 2L}) {
            SCOPED_TRACE(std::string(level) + " " + std::to_string(format));
            LogCapture log;
            RunSetup setup;
            setup.format = format;
            const ReportRun run = runReport(setup);
            ASSERT_EQ(run.status, 0);
            if (*level) {
                EXPECT_FALSE(log.lines().empty());
            }
            for (const char* secret : {"Sched-Share-Pw-7711", "<TMMsg_GetTaskListResp", "<TMMsg_GetTaskListReq"})
                EXPECT_FALSE(log.contains(secret)) << secret << "\n" << log.all();
            if (!*level) {
                EXPECT_FALSE(log.contains("<TMMsg_JobOption")) << log.all();
            }
        }
    }
    installation().removeSetting("Reports", "nDebugLevel");
}

// A sub-task's row is written once per association, and many sub-tasks hold
// the same options: the summary of one options document is worked out once
// in a run (one "Summary API input" line for it), and every row still gets
// it.  Three tasks of four associations each, their sub-tasks of one level
// no demo sub-task has.
TEST(ScheduleListReport, OneOptionsDocumentIsSummarisedOnceForAllItsRows) {
    installation();
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) "
         "INSERT INTO RptSchedTask (taskId, name, hiveCellId, isPolicy, ownerUserId) "
         "SELECT 910000 + i, 'Shared options ' || i, 2, 0, 1 FROM n;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3), "
         "k(j) AS (VALUES (1), (2), (3), (4)) "
         "INSERT INTO RptSchedAssoc (taskId, seq, clientId, clientName, appTypeId, appName) "
         "SELECT 910000 + i, j, 3, 'fileserver01', 33, 'Windows File System' FROM n, k;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) "
         "INSERT INTO RptSchedSubTask (taskId, seq, subTaskId, name, subTaskType, opType, patternId, nextRunTime, "
         "backupLevel) SELECT 910000 + i, 1, 9100000 + i, 'Shared sub-task', 0, 1, 1, 1765407600, 3 FROM n;");
    installation().setSetting("Reports", "nDebugLevel", "10");
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    for (long format : {1L, 2L}) {
        SCOPED_TRACE(format);
        LogCapture log;
        RunSetup setup;
        setup.format = format;
        const ReportRun run = runReport(setup);
        ASSERT_EQ(run.status, 0);
        size_t summarised = 0;
        for (const std::string& line : log.lines())
            if (line.find("Summary API input : [") != std::string::npos &&
                line.find("backupLevel=\"3\"") != std::string::npos)
                ++summarised;
        EXPECT_EQ(summarised, 1u) << log.all();
        const std::string& written = format == 1 ? run.output : run.sections.at("Schedules");
        EXPECT_EQ(count(written, "Shared sub-task"), 12u);
        EXPECT_EQ(count(written, "Backup level: Differential"), 12u) << written;
    }
    installation().removeSetting("Reports", "nDebugLevel");
    exec("DELETE FROM RptSchedTask WHERE taskId > 910000; DELETE FROM RptSchedAssoc WHERE taskId > 910000;"
         "DELETE FROM RptSchedSubTask WHERE taskId > 910000;");
}

// A domain's task list is larger than the caps of one message document: it is
// read task by task.
TEST(ScheduleListReport, LargeTaskListIsReadTaskByTask) {
    installation();
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
         "INSERT INTO RptSchedTask (taskId, name, hiveCellId, isPolicy, ownerUserId) "
         "SELECT 900000 + i, 'Bulk ' || i, 2, 0, 1 FROM n;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500), k(j) AS (VALUES (1), (2)) "
         "INSERT INTO RptSchedAssoc (taskId, seq, clientId, clientName, appTypeId, appName) "
         "SELECT 900000 + i, j, 3, 'fileserver01', 33, 'Windows File System' FROM n, k;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
         "INSERT INTO RptSchedSubTask (taskId, seq, subTaskId, name, subTaskType, opType, patternId, nextRunTime) "
         "SELECT 900000 + i, 1, 9000000 + i, 'Bulk sub-task', 0, 1, 1, 1765407600 FROM n;");
    RunSetup setup;
    setup.jobOptions = false;
    const ReportRun run = runReport(setup);
    exec("DELETE FROM RptSchedTask WHERE taskId > 900000; DELETE FROM RptSchedAssoc WHERE taskId > 900000;"
         "DELETE FROM RptSchedSubTask WHERE taskId > 900000;");
    ASSERT_EQ(run.status, 0);
    const std::string text = tableText(scheduleTable(run.output));
    size_t rows = 0;
    for (size_t at = text.find("Bulk sub-task"); at != std::string::npos; at = text.find("Bulk sub-task", at + 1))
        ++rows;
    EXPECT_EQ(rows, 3000u);
}

TEST(ScheduleListReport, JobIdAboveThe32BitRangeIsRefused) {
    installation();
    RunSetup setup;
    setup.jobId = 2147483648ULL;
    const ReportRun run = runReport(setup);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
}

#include "report/activity/schedule_list/genReportsSchedSum.h"

// The task-type condition of the policy section's task-kind bits, for every
// combination of 0x100, 0x200 and 0x400; the administrative details add
// nothing.
TEST(ScheduleListReport, PolicyTaskTypeConditionOfTheKindBits) {
    const struct {
        uint64_t flags;
        const char* condition;  // the condition after the call, given "kept"
        bool chosen;
    } cases[] = {
        {0, "", false},
        {0x100 | 0x400, "", false},
        {0x100 | 0x200 | 0x400, "", false},
        {0x400, "((T.type & 4)=4) AND ", true},
        {0x200 | 0x400, "((T.type & 4)=4) AND ", true},
        {0x100, "((T.type & 2)=2) AND ", true},
        {0x100 | 0x200, "((T.type & 2)=2) AND ", true},
        {0x200, "kept", true},
        {0x800 | 0x200, "kept", true},
        {0x800, "", false},
    };
    genReportsSchedSum report(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags);
        report.setReportFlags(c.flags);
        std::string condition = "kept";
        EXPECT_EQ(report.getSchedPolicyTaskType(condition), c.chosen);
        EXPECT_EQ(condition, c.condition);
    }
    EvAdmTask task(1, 0, nullptr);
    std::string text = "as it was";
    report.getAdminDetails(task, text);
    EXPECT_EQ(text, "as it was");
}
