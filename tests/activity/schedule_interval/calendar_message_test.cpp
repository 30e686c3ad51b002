// The task manager's calendar messages: the request as the schedule
// interval report writes it (the period under the request's platform class
// key) and the answer as the task-manager library leaves it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "CNMessageRegistry.h"

namespace {

const unsigned long kCalendarRequestKey = 215844879;

}  // namespace

TEST(CalendarMessages, RequestCarriesThePeriodUnderThePlatformClassKey) {
    const CNMessageDesc* desc = CNMessageRegistry::byKey(kCalendarRequestKey);
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->name, "TMMsg::GetTasksForCalendarReq");

    CNMessageBase req("TMMsg::GetTasksForCalendarReq");
    // Written by numbers, as a caller that only knows the class key does.
    CNMessageBase* range = req.getObjectForWrite(2, 2, kCalendarRequestKey, 16779630, 18, 49);
    ASSERT_NE(range, nullptr);
    EXPECT_TRUE(range->setInt64("kind", 12));
    EXPECT_TRUE(range->setInt64("fromTime", 1765584000));
    EXPECT_TRUE(range->setInt64("toTime", 1765670400));
    std::string xml;
    ASSERT_EQ(req.serialize(xml), 0);
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
              "<TMMsg_GetTasksForCalendarReq><timeRange fromTime=\"1765584000\" kind=\"12\" "
              "toTime=\"1765670400\"/></TMMsg_GetTasksForCalendarReq>");

    CNMessageBase back("TMMsg::GetTasksForCalendarReq");
    ASSERT_EQ(back.unserialize(xml), 0);
    const CNMessageBase& period = back.getObject("timeRange");
    EXPECT_EQ(period.getInt64("fromTime"), 1765584000);
    EXPECT_EQ(period.getInt64("toTime"), 1765670400);
}

TEST(CalendarMessages, AnswerKeepsEntriesAndRunTimesInCalendarOrder) {
    // Two entries for sub-task 7 (the reader of the calendar decides which
    // counts), a run time of 0 and the largest unsigned 32-bit time.
    const std::string answer =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
        "<TMMsg_GetTasksForCalendarResp>"
        "<tasksForCalendar subTaskId=\"7\" taskId=\"101\"><runTimes>1765591200</runTimes>"
        "<runTimes>0</runTimes></tasksForCalendar>"
        "<tasksForCalendar subTaskId=\"8\" taskId=\"102\"/>"
        "<tasksForCalendar subTaskId=\"7\" taskId=\"101\"><runTimes>4294967295</runTimes>"
        "<runTimes>1765677600</runTimes></tasksForCalendar>"
        "</TMMsg_GetTasksForCalendarResp>";
    CNMessageBase resp("TMMsg::GetTasksForCalendarResp");
    ASSERT_EQ(resp.unserialize(answer), 0);
    const std::vector<CNMessageBase>& entries = resp.getList("tasksForCalendar");
    ASSERT_EQ(entries.size(), 3u);

    const struct {
        int taskId, subTaskId;
        bool hasTimes;
        std::vector<int64_t> times;
    } expected[] = {{101, 7, true, {1765591200, 0}}, {102, 8, false, {}}, {101, 7, true, {4294967295LL, 1765677600}}};
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].getInt("taskId"), expected[i].taskId);
        EXPECT_EQ(entries[i].getInt("subTaskId"), expected[i].subTaskId);
        EXPECT_EQ(entries[i].has("runTimes"), expected[i].hasTimes);
        EXPECT_EQ(entries[i].getIntList("runTimes"), expected[i].times);
    }
    // Read by numbers: the run times are index 3, tag 6.
    EXPECT_EQ(entries[2].getlistint64(3, 6, 399260340, 16779633), expected[2].times);
}

TEST(CalendarMessages, AnswerThatIsNoCalendarIsRefused) {
    const char* const answers[] = {
        "",
        "not a message",
        "<?xml version=\"1.0\" ?><TMMsg_GetTaskListResp/>",
        "<?xml version=\"1.0\" ?><TMMsg_GetTasksForCalendarResp><tasksForCalendar taskId=\"x1\"/>"
        "</TMMsg_GetTasksForCalendarResp>",
    };
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        CNMessageBase resp("TMMsg::GetTasksForCalendarResp");
        EXPECT_NE(resp.unserialize(answer), 0);
        EXPECT_FALSE(resp.has("tasksForCalendar"));
    }
}
