// The schedule reports' reading of optional task members: a sub-task
// without options, a task without its task member, a report without a time
// range are answered as absent, with nothing logged; and the task list
// taken apart into its tasks, whole or in pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A task list taken apart as it comes in pieces, cut anywhere (one
// character each, in two at every place, in pieces of seven): the same
// items in the same order as the whole text, and the same verdict.  Items
// before a fault have been handed.
TEST(ScheduleTaskList, PiecesCutAnywhereGiveTheItemsOfTheWholeText) {
    const std::string task1 = "<TMMsg_TaskInfo><task taskId=\"1\" taskName=\"a &lt;b&gt;\"/></TMMsg_TaskInfo>";
    const struct {
        const char* name;
        std::string text;
        bool read;
        std::vector<std::string> items;
    } cases[] = {
        {"tasks",
         "<?xml version='1.0' encoding='utf-8' ?>\n<TMMsg_GetTaskListResp>\n <taskInfo><task taskId=\"1\" "
         "taskName=\"a &lt;b&gt;\"/></taskInfo><taskInfo hiveCell=\"2\"/>\r\n<taskInfo ><subTasks/></taskInfo>"
         " </TMMsg_GetTaskListResp>\n",
         true,
         {task1, "<TMMsg_TaskInfo hiveCell=\"2\"/>", "<TMMsg_TaskInfo ><subTasks/></TMMsg_TaskInfo>"}},
        {"no task", "<TMMsg_GetTaskListResp/>", true, {}},
        {"an empty list", "<TMMsg_GetTaskListResp> </TMMsg_GetTaskListResp>", true, {}},
        {"the empty text", "", false, {}},
        {"another root", "<Other_Message><taskInfo/></Other_Message>", false, {}},
        {"a longer root name", "<TMMsg_GetTaskListRespX></TMMsg_GetTaskListRespX>", false, {}},
        {"text before the root", "x<TMMsg_GetTaskListResp/>", false, {}},
        {"other content", "<TMMsg_GetTaskListResp><taskInfo/><other/></TMMsg_GetTaskListResp>", false,
         {"<TMMsg_TaskInfo/>"}},
        {"a longer item name", "<TMMsg_GetTaskListResp><taskInfos/></TMMsg_GetTaskListResp>", false, {}},
        {"content after the list", "<TMMsg_GetTaskListResp><taskInfo/></TMMsg_GetTaskListResp><x/>", false,
         {"<TMMsg_TaskInfo/>"}},
        {"an item not ended", "<TMMsg_GetTaskListResp><taskInfo><task/></TMMsg_GetTaskListResp>", false, {}},
        {"an item ended after the list",
         "<TMMsg_GetTaskListResp><taskInfo></TMMsg_GetTaskListResp></taskInfo>", false, {}},
        {"a list not ended", "<TMMsg_GetTaskListResp><taskInfo/>", false, {"<TMMsg_TaskInfo/>"}},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<std::string>> cuts;  // the pieces of each way of cutting
        for (size_t at = 0; at <= c.text.size(); ++at) cuts.push_back({c.text.substr(0, at), c.text.substr(at)});
        for (size_t size : {size_t{1}, size_t{7}}) {
            cuts.emplace_back();
            for (size_t at = 0; at < c.text.size(); at += size) cuts.back().push_back(c.text.substr(at, size));
        }
        for (const auto& pieces : cuts) {
            SCOPED_TRACE(std::string(c.name) + ", first piece \"" + (pieces.empty() ? "" : pieces.front()) +
                         "\" of " + std::to_string(pieces.size()));
            std::vector<std::string> items;
            rptsched::TaskListSplitter split([&items](const std::string& item) {
                items.push_back(item);
                return true;
            });
            bool read = true;
            for (const std::string& piece : pieces) read = read && split.add(piece.data(), piece.size());
            read = split.finish() && read;
            EXPECT_EQ(read, c.read);
            EXPECT_EQ(items, c.items);
        }
        std::vector<std::string> whole;
        EXPECT_EQ(rptsched::splitTaskList(c.text, [&whole](const std::string& item) {
                      whole.push_back(item);
                      return true;
                  }),
                  c.read)
            << c.name;
        EXPECT_EQ(whole, c.items) << c.name;
    }
    // An item refused ends the reading there.
    std::vector<std::string> items;
    EXPECT_FALSE(rptsched::splitTaskList(cases[0].text, [&items](const std::string& item) {
        items.push_back(item);
        return false;
    }));
    EXPECT_EQ(items, std::vector<std::string>{task1});
}
