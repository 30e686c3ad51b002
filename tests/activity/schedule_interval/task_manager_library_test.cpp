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
    std::string message = request(intervaltest::kWeekStart, intervaltest::kWeekEnd);
    std::string error;
    ASSERT_EQ(entry(2, 1, 1, 1, 215844879, message, 0, 0, error), 0) << error;
    CNMessageBase response("TMMsg::GetTasksForCalendarResp");
    ASSERT_EQ(response.unserialize(message), 0) << message;
    std::map<int, std::vector<int64_t>> bySubTask;
    for (const CNMessageBase& e : response.getList("tasksForCalendar"))
        bySubTask[e.getInt("subTaskId")] = e.getIntList("runTimes");
    // Daily at 22:00 in a zone of bias 300 minutes: 03:00 UTC, seven days.
    std::vector<int64_t> daily;
    for (int d = 0; d < 7; ++d) daily.push_back(1797217200LL + d * 86400LL);
    const std::map<int, std::vector<int64_t>> expected = {
        {1011, daily},
        {1012, {1797660000, 1797746400}},  // Saturday and Sunday at 01:00 in that zone
        {1013, {1797424200}},              // once: its next run time
        {1023, {1797424200}},
    };
    // Not listed: the monthly and yearly patterns, the disabled task's
    // sub-task, the sub-task of the remote domain's task 103 (it runs
    // there) and the schedule policies.
    EXPECT_EQ(bySubTask, expected) << message;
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
