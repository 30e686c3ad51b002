// The configuration summary's texts for other sections: the task list
// (TM_GetTaskList) and the schedules of a subclient, the global filters,
// the operation windows and their formatters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "DBtable.h"
#include "Db/Proc/TM_GetTaskList.h"
#include "LogCapture.h"
#include "SprocWrapper.h"
#include "ZoneForTest.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

namespace {

// A report set up as the job manager sets it up, in HTML (1) or
// comma-separated text (2), with configuration-summary options `options`
// (e.g. "flag1=\"1\"").
class SummaryUnderTest : public genReportsStorageAssociation {
public:
    SummaryUnderTest(long format, const std::string& options) : genReportsStorageAssociation(nextJob()) {
        cstest::RunSetup setup;
        setup.format = format;
        setup.reportOptionXml = "<configSummaryOptions " + options + "/>";
        cstest::setUp(*this, 7731, setup);
    }
    size_t tasksLoaded() const { return m_taskInfos.size(); }

private:
    static unsigned long long nextJob() {
        static unsigned long long job = 620100;
        return ++job;
    }
};

// The task list of the schedule fixture: a task of the whole domain, one
// of client 3 with two backup schedules of one level and another
// operation, one of another client's subclient, one whose association
// excludes subclient 4, and one of subclient 4 without a task name.
const char* const kTaskList =
    "<TMMsg_GetTaskListResp>"
    "<taskInfo><task taskId=\"1\" taskName=\"Whole domain\"/><associations clientId=\"0\" subclientId=\"0\"/>"
    "<subTasks><subTask subTaskName=\"Domain full\" operationType=\"1\" subTaskType=\"2\"/>"
    "<options><backupOpts backupLevel=\"1\"/></options></subTasks></taskInfo>"
    "<taskInfo><task taskId=\"2\" taskName=\"Client &lt;3&gt;\"/><associations clientId=\"3\"/>"
    "<subTasks><subTask subTaskName=\"Nightly\" operationType=\"1\" subTaskType=\"2\"/>"
    "<options><backupOpts backupLevel=\"2\"/></options></subTasks>"
    "<subTasks><subTask subTaskName=\"Second nightly\" operationType=\"1\" subTaskType=\"2\"/>"
    "<options><backupOpts backupLevel=\"2\"/></options></subTasks>"
    "<subTasks><subTask subTaskName=\"Aging\" operationType=\"2000\" subTaskType=\"0\"/></subTasks></taskInfo>"
    "<taskInfo><task taskId=\"3\" taskName=\"Other client\"/><associations clientId=\"4\" subclientId=\"5\"/>"
    "<subTasks><subTask subTaskName=\"SQL full\" operationType=\"1\" subTaskType=\"2\"/>"
    "<options><backupOpts backupLevel=\"1\"/></options></subTasks></taskInfo>"
    "<taskInfo><task taskId=\"4\" taskName=\"Excluded\"/>"
    "<associations clientId=\"3\" subclientId=\"4\"><flags exclude=\"1\"/></associations>"
    "<subTasks><subTask subTaskName=\"Never\" operationType=\"1\" subTaskType=\"2\"/></subTasks></taskInfo>"
    "<taskInfo><task taskId=\"5\"/><associations clientId=\"3\" applicationId=\"33\" subclientId=\"4\"/>"
    "<subTasks><subTask subTaskName=\"Weekly full\" operationType=\"1\" subTaskType=\"2\"/>"
    "<options><backupOpts backupLevel=\"1\"/></options></subTasks></taskInfo>"
    "</TMMsg_GetTaskListResp>";

std::string taskListBody(const std::string& xml) {
    return "SELECT '" + xml + "' WHERE :userId = 1 AND :localeId = 0 AND :jobId = 0 AND :request LIKE '%taskFilter%';";
}

struct ScheduleTexts {
    bool found = false;
    std::string schedules;
    std::string further;
};

ScheduleTexts schedulesOf(SummaryUnderTest& report, unsigned long client, unsigned long backupSet,
                          unsigned long instance, unsigned long appType, unsigned long subclient, bool text) {
    htmlMarkup schedules = htmlMarkup::text("previous");
    htmlMarkup further = htmlMarkup::text("previous");
    ScheduleTexts out;
    out.found = report.getSchedules(client, backupSet, instance, appType, subclient, schedules, further);
    out.schedules = text ? schedules.plain() : schedules.html();
    out.further = text ? further.plain() : further.html();
    return out;
}

}  // namespace

// The family: no columns, four inputs int, int, text, int; in the old
// layer one values clause whose text is quoted with inner quotes doubled.
TEST(ConfigSummaryTaskList, FamilyConstants) {
    cstest::installation();
    const YVDBFamilyDesc* d = yvdbfamilies::find("TM_GetTaskList");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName, std::string("TM_GetTaskList"));
    EXPECT_EQ(d->versionTag, std::string("00010176004800130000"));
    EXPECT_EQ(d->columnCount, 0);
    ASSERT_EQ(d->inputs.size(), 4u);
    std::string letters;
    for (const auto& input : d->inputs) letters += input.kind;
    EXPECT_EQ(letters, "iisi");
    TM_GetTaskList rec(nullptr);
    const bool saved = DBtable::b_newDBBase;
    DBtable::b_newDBBase = false;
    rec.setValues(5, 0, "<a b='c'/>", 0);
    EXPECT_EQ(rec.getArgumentText(), "5,0,'<a b=''c''/>',0");
    DBtable::b_newDBBase = saved;
}

// The body answers the demo's schedules (not the policies) for the
// summary's request; an empty answer leaves the caller's text as it was.
TEST(ConfigSummaryTaskList, BodyAndEmptyAnswer) {
    cstest::installation();
    SummaryUnderTest report(1, "flag1=\"1\"");
    EXPECT_EQ(report.getScheduleList(), 0);
    EXPECT_EQ(report.tasksLoaded(), 4u);  // tasks 101-104; 105 and 106 are policies

    cstest::BodyOverride empty("TM_GetTaskList", "SELECT 'x' WHERE :userId < 0 AND :request = '';");
    SprocWrapper<TM_GetTaskList, TM_GetTaskList_t> wrapper("test", nullptr);
    wrapper.getCursor()->setValues(1, 0, "<r/>", 0);
    std::string text = "unchanged";
    EXPECT_EQ(wrapper.getXMLFromCursor(text, nullptr, false, true), 0);
    EXPECT_EQ(text, "unchanged");
}

// The list is read only when subclients are listed; a failed read is a
// lookup error of the report (3), an answer that is no task list a failure.
TEST(ConfigSummaryTaskList, Statuses) {
    cstest::installation();
    {
        cstest::BodyOverride failing("TM_GetTaskList", "SELECT abs(-9223372036854775808) WHERE :request <> '';");
        SummaryUnderTest off(1, "flag2=\"1\"");
        LogCapture logs;
        EXPECT_EQ(off.getScheduleList(), 2);
        EXPECT_FALSE(off.hasDatabaseError());
        EXPECT_FALSE(logs.contains("Failed to get Schedule Policy List")) << logs.all();

        SummaryUnderTest on(1, "flag1=\"1\"");
        EXPECT_EQ(on.getScheduleList(), 3);
        EXPECT_TRUE(on.hasDatabaseError());
        EXPECT_TRUE(logs.contains("Error. Failed to get Schedule Policy List for capture")) << logs.all();

        // Through the driver: the report ends with 3 and says which step.
        const cstest::ReportRun run = cstest::runSummaryOption(1, 1);
        EXPECT_EQ(run.status, 3);
        EXPECT_TRUE(logs.contains("failed to getScheduleList")) << logs.all();
    }
    cstest::BodyOverride other("TM_GetTaskList", "SELECT '<Other/>' WHERE :request <> '';");
    SummaryUnderTest report(1, "flag1=\"1\"");
    LogCapture logs;
    EXPECT_EQ(report.getScheduleList(), 1);
    EXPECT_EQ(report.tasksLoaded(), 0u);
    EXPECT_TRUE(logs.contains("Error. Failed to unserialize GetTaskListResp")) << logs.all();
}

// Which tasks apply to a subclient, and where each backup schedule goes.
TEST(ConfigSummarySchedules, TasksThatApply) {
    cstest::installation();
    cstest::BodyOverride list("TM_GetTaskList", taskListBody(kTaskList));
    SummaryUnderTest report(2, "flag1=\"1\"");
    ASSERT_EQ(report.getScheduleList(), 0);
    const struct {
        const char* name;
        unsigned long ids[5];  // client, backup set, instance, agent type, subclient
        bool found;
        const char* schedules;
        const char* further;
    } cases[] = {
        {"subclient 4 of client 3: the client's task and its own, the second of a level further",
         {3, 2, 1, 33, 4},
         true,
         "(Schedules) #Task: Client <3>, Schedule: Nightly, Backup (schedule), Incremental, Start Time: N/A"
         "#Task: N/A, Schedule: Weekly full, Backup (schedule), Full Backup, Start Time: N/A",
         "(Further schedules) #Task: Client <3>, Schedule: Second nightly, Backup (schedule), Incremental, "
         "Start Time: N/A"},
        {"another subclient of client 3: the client's task only",
         {3, 2, 1, 33, 7},
         true,
         "(Schedules) #Task: Client <3>, Schedule: Nightly, Backup (schedule), Incremental, Start Time: N/A",
         "(Further schedules) #Task: Client <3>, Schedule: Second nightly, Backup (schedule), Incremental, "
         "Start Time: N/A"},
        {"the other client's subclient", {4, 1, 2, 81, 5}, true,
         "(Schedules) #Task: Other client, Schedule: SQL full, Backup (schedule), Full Backup, Start Time: N/A", ""},
        {"a subclient without schedules", {9, 1, 1, 29, 11}, false, "N/A", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScheduleTexts got = schedulesOf(report, c.ids[0], c.ids[1], c.ids[2], c.ids[3], c.ids[4], true);
        EXPECT_EQ(got.found, c.found);
        EXPECT_EQ(got.schedules, c.schedules);
        EXPECT_EQ(got.further, c.further);
    }
}

// A schedule's start time is the server's local time, and says which zone
// that is: the pattern's zone beside it is another one.
TEST(ConfigSummarySchedules, StartTimeNamesTheServersZone) {
    cstest::installation();
    const std::string list =
        "<TMMsg_GetTaskListResp><taskInfo><task taskId=\"3\" taskName=\"Other client\"/>"
        "<associations clientId=\"4\" subclientId=\"5\"/>"
        "<subTasks nextRunTime=\"1797217200\"><subTask subTaskName=\"SQL full\" operationType=\"1\" subTaskType=\"2\"/>"
        "<options><backupOpts backupLevel=\"1\"/></options></subTasks></taskInfo></TMMsg_GetTaskListResp>";
    cstest::BodyOverride override("TM_GetTaskList", taskListBody(list));
    const struct {
        const char* zone;
        const char* start;
    } cases[] = {
        {"UTC", "Start Time: 12/14/2026 03:00:00 (UTC)"},
        {"America/New_York", "Start Time: 12/13/2026 22:00:00 (UTC-05:00)"},
        {"Asia/Kolkata", "Start Time: 12/14/2026 08:30:00 (UTC+05:30)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        ZoneForTest zone(c.zone);
        SummaryUnderTest report(2, "flag1=\"1\"");
        ASSERT_EQ(report.getScheduleList(), 0);
        const ScheduleTexts got = schedulesOf(report, 4, 1, 2, 81, 5, true);
        EXPECT_EQ(got.schedules,
                  std::string("(Schedules) #Task: Other client, Schedule: SQL full, Backup (schedule), Full Backup, ") +
                      c.start);
    }
}

// In HTML the entries are list items under the sub-title; names are data.
TEST(ConfigSummarySchedules, HtmlMarkup) {
    cstest::installation();
    cstest::BodyOverride list("TM_GetTaskList", taskListBody(kTaskList));
    SummaryUnderTest report(1, "flag1=\"1\"");
    ASSERT_EQ(report.getScheduleList(), 0);
    const ScheduleTexts got = schedulesOf(report, 4, 1, 2, 81, 5, false);
    EXPECT_EQ(got.schedules, "<U>Schedules</U>:<LI>Task: Other client, Schedule: SQL full, Backup (schedule), Full Backup, Start Time: N/A");
    const ScheduleTexts client3 = schedulesOf(report, 3, 2, 1, 33, 7, false);
    EXPECT_NE(client3.schedules.find("<LI>Task: Client &lt;3&gt;, Schedule: Nightly"), std::string::npos);
}
