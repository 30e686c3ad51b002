// The schedule reports' reading of optional task members: a sub-task
// without options, a task without its task member, a report without a time
// range are answered as absent, with nothing logged.
#include <gtest/gtest.h>

#include <string>

#include "CNMessageBase.h"
#include "LogCapture.h"
#include "SchedTestSupport.h"
#include "report/activity/rptScheduleTasks.h"

TEST(ScheduleTaskMembers, AbsentMembersAreAnsweredWithoutErrors) {
    schedtest::installation();
    CNMessageBase task("TMMsg::TaskInfo");
    task.addObject("subTasks");  // no sub-task, no options
    CNMessageBase* second = task.addObject("subTasks");
    second->object("subTask")->setInt64("subTaskType", 2);
    second->object("options")->object("backupOpts")->setInt64("backupLevel", 1);
    const CNMessageBase* bare = &task.getList("subTasks")[0];
    const CNMessageBase* backup = &task.getList("subTasks")[1];

    LogCapture log;
    const CNMessageBase& options = rptsched::member(*bare, "options");
    EXPECT_FALSE(options.isValid());
    EXPECT_FALSE(rptsched::member(options, "backupOpts").isValid());
    EXPECT_FALSE(rptsched::present(options, "backupOpts"));
    EXPECT_FALSE(rptsched::nonZero(rptsched::member(options, "backupOpts"), "backupLevel"));
    EXPECT_FALSE(rptsched::present(rptsched::member(*bare, "subTask"), "subTaskType"));
    EXPECT_EQ(rptsched::taskName(task), "");
    EXPECT_STREQ(rptsched::taskColour(task), "#CCFFCC");

    const CNMessageBase& level = rptsched::member(rptsched::member(*backup, "options"), "backupOpts");
    EXPECT_TRUE(rptsched::present(level, "backupLevel"));
    EXPECT_TRUE(rptsched::nonZero(level, "backupLevel"));
    EXPECT_TRUE(rptsched::present(rptsched::member(*backup, "subTask"), "subTaskType"));

    EXPECT_EQ(log.count("without a class"), 0u) << log.all();
}
