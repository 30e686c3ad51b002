// The task-manager stand-in library as the report finds it: its name under
// the installation's Base folder, and the calendar its entry answers for a
// period from the demo's schedule patterns.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CJyLibrary.h"
#include "CNMessageBase.h"
#include "EvTaskMgr.h"
#include "IntervalTestSupport.h"
#include "SqliteExec.h"

namespace {

using Entry = int (*)(int, int, int, int, unsigned long, std::string&, int, int, std::string&);

Entry calendarEntry() {
    const std::string path = CJyLibrary(false).GetLibraryNameForName("EvTaskMgr");
    void* handle = ::dlopen(path.c_str(), RTLD_LAZY);
    EXPECT_NE(handle, nullptr) << path << ": " << ::dlerror();
    return handle ? reinterpret_cast<Entry>(::dlsym(handle, "controlTaskManager")) : nullptr;
}

std::string request(long long from, long long to) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_GetTasksForCalendarReq><timeRange "
           "fromTime=\"" + std::to_string(from) + "\" kind=\"0\" toTime=\"" + std::to_string(to) +
           "\"/></TMMsg_GetTasksForCalendarReq>";
}

// The run times the library answers for a period, by sub-task.
std::map<int, std::vector<int64_t>> calendarOf(Entry entry, long long from, long long to) {
    std::string message = request(from, to);
    std::string error;
    std::map<int, std::vector<int64_t>> bySubTask;
    EXPECT_EQ(entry(2, 1, 1, 1, 215844879, message, 0, 0, error), 0) << error;
    CNMessageBase response("TMMsg::GetTasksForCalendarResp");
    EXPECT_EQ(response.unserialize(message), 0) << message;
    for (const CNMessageBase& e : response.getList("tasksForCalendar"))
        bySubTask[e.getInt("subTaskId")] = e.getIntList("runTimes");
    return bySubTask;
}

}  // namespace

TEST(TaskManagerLibrary, NamedUnderBaseOnly) {
    intervaltest::installation();
    const CJyLibrary lib(false);
    EXPECT_EQ(lib.GetLibraryNameForName("EvTaskMgr"), intervaltest::installation().path("Base/libEvTaskMgr.so"));
    for (const char* name : {"", "../EvTaskMgr", "a/b", "/tmp/x", "Ev TaskMgr", "EvTaskMgr\n"})
        EXPECT_EQ(lib.GetLibraryNameForName(name), "") << name;
}

TEST(TaskManagerLibrary, CalendarOfAWeekFromThePatterns) {
    intervaltest::installation();
    const Entry entry = calendarEntry();
    ASSERT_NE(entry, nullptr);
    const std::map<int, std::vector<int64_t>> bySubTask =
        calendarOf(entry, intervaltest::kWeekStart, intervaltest::kWeekEnd);
    // Daily at 22:00 in a zone of bias 300 minutes: 03:00 UTC, seven days.
    std::vector<int64_t> daily;
    for (int d = 0; d < 7; ++d) daily.push_back(1797217200LL + d * 86400LL);
    const std::map<int, std::vector<int64_t>> expected = {
        {1011, daily},
        {1012, {1797660000, 1797746400}},  // Saturday and Sunday at 01:00 in that zone
        {1013, {1797424200}},              // once: its next run time
        {1021, {1797298200}},              // the third Tuesday at 01:30 UTC
        {1023, {1797424200}},
    };
    // Not listed: the monthly data aging (the first of the month), the
    // disabled task's sub-task, the sub-task of the remote domain's task 103
    // (it runs there) and the schedule policies.
    EXPECT_EQ(bySubTask, expected);
}

// Every kind of pattern has its runs in the calendar, by the pattern's own
// rule: the monthly data aging on the first at 02:00 Amsterdam in a period
// across the year's end, none in a period that ends before it.
TEST(TaskManagerLibrary, CalendarAcrossTheYearEndHasTheMonthlyRuns) {
    intervaltest::installation();
    const Entry entry = calendarEntry();
    ASSERT_NE(entry, nullptr);
    const struct {
        const char* name;
        long long from, to;
        std::vector<int64_t> dataAging;  // sub-task 1022
        std::vector<int64_t> thirdTuesday;  // sub-task 1021
    } cases[] = {
        {"28 December 2026 to 4 January 2027", 1798416000, 1799020800, {1798765200}, {}},
        {"to a second before the first", 1798416000, 1798765199, {}, {}},
        {"1 December 2026 to 1 February 2027 01:00 UTC", 1796083200, 1801443600,
         {1796086800, 1798765200, 1801443600}, {1797298200, 1800322200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int, std::vector<int64_t>> bySubTask = calendarOf(entry, c.from, c.to);
        EXPECT_EQ(bySubTask[1022], c.dataAging);
        EXPECT_EQ(bySubTask[1021], c.thirdTuesday);
    }
}

// Schedules that cannot be read from the database are told apart from the
// other failures: the report ends with a database error for them.
TEST(TaskManagerLibrary, SchedulesTheDatabaseCannotGiveAreADatabaseError) {
    const std::string db = intervaltest::databasePath();
    const std::string view = scalarSqlite(db, "SELECT sql FROM sqlite_master WHERE name = 'TM_SubTaskRunPattern'");
    ASSERT_FALSE(view.empty());
    const Entry entry = calendarEntry();
    ASSERT_NE(entry, nullptr);
    intervaltest::exec("DROP VIEW TM_SubTaskRunPattern;");
    std::string message = request(intervaltest::kWeekStart, intervaltest::kWeekEnd);
    const std::string sent = message;
    std::string error;
    const int rc = entry(2, 1, 1, 1, 215844879, message, 0, 0, error);
    intervaltest::exec(view + ";");
    EXPECT_EQ(rc, kEvTaskMgrDatabaseError);
    EXPECT_EQ(error, "the schedules cannot be read");
    EXPECT_EQ(message, sent);
    message = sent;
    EXPECT_EQ(entry(2, 1, 1, 1, 215844879, message, 0, 0, error), 0) << error;
}

TEST(TaskManagerLibrary, RefusesOtherCallsAndEmptyPeriods) {
    intervaltest::installation();
    const Entry entry = calendarEntry();
    ASSERT_NE(entry, nullptr);
    std::string error;
    std::string message = request(intervaltest::kWeekStart, intervaltest::kWeekEnd);
    EXPECT_EQ(entry(2, 1, 1, 1, 215844880, message, 0, 0, error), 1);
    EXPECT_EQ(entry(3, 1, 1, 1, 215844879, message, 0, 0, error), 1);
    message = "<TMMsg_GetTaskListReq/>";
    EXPECT_EQ(entry(2, 1, 1, 1, 215844879, message, 0, 0, error), 1);
    EXPECT_EQ(message, "<TMMsg_GetTaskListReq/>");
    // An end before the start (an absolute end of 0 sent unchanged): an
    // empty calendar.
    message = request(intervaltest::kWeekStart, 0);
    ASSERT_EQ(entry(2, 1, 1, 1, 215844879, message, 0, 0, error), 0) << error;
    CNMessageBase response("TMMsg::GetTasksForCalendarResp");
    ASSERT_EQ(response.unserialize(message), 0) << message;
    EXPECT_FALSE(response.has("tasksForCalendar"));
}
