// The task-list procedure RptGetTaskList on the demo database: a request
// built with the message framework, an answer that unserialises, and what
// the user, locale, job and operation types of the request choose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "Db/Proc/RptGetTaskList.h"
#include "SchedTestSupport.h"
#include "SprocWrapper.h"

namespace {

struct Request {
    std::vector<long long> opTypes{0};
    int schedules = 1;
    long long entityClientId = -1;
    std::string entityText{};  // a text field of the request's entity
};

std::string requestXml(const Request& r) {
    CNMessageBase req("TMMsg::GetTaskListReq");
    CNMessageBase* filter = req.object("taskFilter");
    filter->setInt64("withSubTasks", 1);
    filter->setInt64("schedulesNotPolicies", r.schedules);
    for (long long t : r.opTypes) filter->addInt64("operationTypes", t);
    if (r.entityClientId >= 0) filter->object("entity")->setInt64("clientId", r.entityClientId);
    if (!r.entityText.empty()) filter->object("entity")->setString("clientName", r.entityText);
    std::string xml;
    EXPECT_EQ(req.serialize(xml), 0);
    return xml;
}

// 0 with the answer, or the wrapper's -1.
int call(int user, int locale, int job, const std::string& request, std::string& answer) {
    SprocWrapper<RptGetTaskList, RptGetTaskList_t> w("sched_procedure_test", nullptr);
    w.getCursor()->setValues(user, locale, job, request.c_str());
    answer.clear();
    return w.getXMLFromCursor(answer, nullptr, false, true);
}

std::vector<int> taskIds(const std::string& answer) {
    CNMessageBase resp("TMMsg::GetTaskListResp");
    EXPECT_EQ(resp.unserialize(answer), 0) << answer;
    std::vector<int> ids;
    if (resp.has("taskInfo"))
        for (const CNMessageBase& t : resp.getList("taskInfo")) ids.push_back(t.getObject("task").getInt("taskId"));
    return ids;
}

}  // namespace

TEST(ScheduleProcedure, RequestChoosesTheTasks) {
    schedtest::installation();
    const struct {
        const char* name;
        int user;
        Request request;
        std::vector<int> tasks;
    } cases[] = {
        {"every kind", 1, {}, {101, 102, 103, 104}},
        {"backups", 1, {{1}}, {101, 103, 104}},
        {"administrative jobs", 1, {{2000}}, {102}},
        {"no kind", 1, {{}}, {}},
        {"schedule policies", 1, {{0}, 0}, {105, 106}},
        {"a user who may not see everything: his own tasks", 2, {}, {104}},
        {"a user without tasks", 3, {}, {}},
        {"an unknown user", 77, {}, {}},
        {"one client", 1, {{0}, 1, 3}, {101}},
        {"a text with a quote, < and %: data", 1, {{0}, 1, -1, "O'Brien <b> 100% ' OR 1=1 --"}, {101, 102, 103, 104}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string answer;
        ASSERT_EQ(call(c.user, 0, 1, requestXml(c.request), answer), 0);
        EXPECT_EQ(answer.rfind("<?xml version='1.0' encoding='utf-8' ?>", 0), 0u);
        EXPECT_EQ(taskIds(answer), c.tasks);
    }
}

TEST(ScheduleProcedure, AnswerCarriesTheTaskFieldsEscaped) {
    schedtest::installation();
    std::string answer;
    ASSERT_EQ(call(1, 1031, 1, requestXml({{0}, 0}), answer), 0);
    CNMessageBase resp("TMMsg::GetTaskListResp");
    ASSERT_EQ(resp.unserialize(answer), 0);
    const CNMessageBase& policy = resp.getList("taskInfo")[0];
    EXPECT_EQ(policy.getObject("task").getString("description"), "Plan für Server");
    EXPECT_EQ(policy.getObject("task").getInt("runCount"), 12);
    EXPECT_EQ(policy.getObject("agentTypeFilter").getList("appTypeList").size(), 1u);
    EXPECT_EQ(policy.getList("subTasks").size(), 3u);

    ASSERT_EQ(call(1, 0, 1, requestXml({{1}}), answer), 0);
    resp = CNMessageBase("TMMsg::GetTaskListResp");
    ASSERT_EQ(resp.unserialize(answer), 0);
    const CNMessageBase& sql = resp.getList("taskInfo")[2];
    EXPECT_EQ(sql.getObject("task").getString("taskName"), "SQL logs <hourly> & \"R&D\"");
    EXPECT_EQ(sql.getObject("task").getObject("taskFlags").getInt("disabled"), 1);
    const CNMessageBase& first = resp.getList("taskInfo")[0];
    EXPECT_EQ(first.getList("associations")[2].getObject("flags").getInt("exclude"), 1);
    EXPECT_EQ(first.getObject("hiveCell").getInt("hiveCellId"), 2);
    EXPECT_EQ(resp.getList("taskInfo")[1].getObject("hiveCell").getInt("hiveCellId"), 5);
}

// A text holding characters XML 1.0 cannot carry (a control character, a
// byte that is no UTF-8) loses them: the task is answered, never a document
// that does not read.
TEST(ScheduleProcedure, TextsLoseTheCharactersXmlCannotCarry) {
    schedtest::installation();
    const std::string name = schedtest::scalar("SELECT name FROM RptSchedTask WHERE taskId = 101");
    const std::string subclient =
        schedtest::scalar("SELECT subclientName FROM RptSchedAssoc WHERE taskId = 101 AND seq = 2");
    schedtest::exec(
        "UPDATE RptSchedTask SET name = 'Nightly' || char(1) || ' <a&b>' WHERE taskId = 101;"
        "UPDATE RptSchedAssoc SET subclientName = 'Pro' || char(11) || 'jects' || CAST(X'FF' AS TEXT) "
        "WHERE taskId = 101 AND seq = 2;");
    std::string answer;
    const int rc = call(1, 0, 1, requestXml({}), answer);
    schedtest::exec("UPDATE RptSchedTask SET name = '" + name +
                    "' WHERE taskId = 101;"
                    "UPDATE RptSchedAssoc SET subclientName = '" +
                    subclient + "' WHERE taskId = 101 AND seq = 2;");
    ASSERT_EQ(rc, 0);
    CNMessageBase resp("TMMsg::GetTaskListResp");
    ASSERT_EQ(resp.unserialize(answer), 0);
    const CNMessageBase& task = resp.getList("taskInfo")[0];
    EXPECT_EQ(task.getObject("task").getString("taskName"), "Nightly <a&b>");
    EXPECT_EQ(task.getList("associations")[1].getString("subclientName"), "Projects\xEF\xBF\xBD");
}

// An association's attributes as the answer writes them: a NULL value leaves
// its attribute out, a text is escaped, a number is written as SQLite writes
// it (a fraction too), in the order of the message's fields.
TEST(ScheduleProcedure, AssociationWritesItsValuesThatAreNotNull) {
    schedtest::installation();
    const struct {
        const char* name;
        const char* set;  // of association 101/3
        const char* element;
    } cases[] = {
        {"as in the demo", "",
         "<associations clientId=\"5\" clientName=\"mail01\"><flags exclude=\"1\"/></associations>"},
        {"a text to escape and a fraction",
         "instanceName = 'in \"a\" & <b> it''s', backupsetId = 2.5, subclientId = 7",
         "<associations backupsetId=\"2.5\" clientId=\"5\" clientName=\"mail01\" "
         "instanceName=\"in &quot;a&quot; &amp; &lt;b&gt; it&apos;s\" subclientId=\"7\">"
         "<flags exclude=\"1\"/></associations>"},
        {"every value NULL", "clientId = NULL, clientName = NULL, excluded = 0", "<associations/>"},
        {"empty texts", "clientName = '', appName = ''", "<associations appName=\"\" clientId=\"5\" clientName=\"\">"
         "<flags exclude=\"1\"/></associations>"},
    };
    const std::string keep = "UPDATE RptSchedAssoc SET instanceName = NULL, backupsetId = NULL, subclientId = NULL, "
                             "clientId = 5, clientName = 'mail01', appName = NULL, excluded = 1 "
                             "WHERE taskId = 101 AND seq = 3";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.set) schedtest::exec(std::string("UPDATE RptSchedAssoc SET ") + c.set + " WHERE taskId = 101 AND seq = 3");
        std::string answer;
        const int rc = call(1, 0, 1, requestXml({}), answer);
        schedtest::exec(keep);
        ASSERT_EQ(rc, 0);
        // The task's third association.
        size_t at = answer.find(" taskId=\"101\"");
        for (int i = 0; i < 3 && at != std::string::npos; ++i) at = answer.find("<associations", at + 1);
        ASSERT_NE(at, std::string::npos) << answer;
        EXPECT_EQ(answer.substr(at, std::strlen(c.element)), c.element) << answer;
    }
}

TEST(ScheduleProcedure, JobSelectionNarrowsTheTasks) {
    schedtest::installation();
    schedtest::exec("INSERT INTO RptJobSelectionIds (reportJobId, kind, id) VALUES (771199, 9, 102)");
    std::string answer;
    ASSERT_EQ(call(1, 0, 771199, requestXml({}), answer), 0);
    EXPECT_EQ(taskIds(answer), std::vector<int>{102});
    schedtest::exec("DELETE FROM RptJobSelectionIds WHERE reportJobId = 771199");
}

TEST(ScheduleProcedure, RequestThatIsNoTaskListRequestIsAnError) {
    schedtest::installation();
    for (const std::string& request : {std::string(), std::string("<x/>"), std::string("not xml"),
                                      std::string("<TMMsg_JobOption/>")}) {
        SCOPED_TRACE(request);
        std::string answer = "kept";
        EXPECT_EQ(call(1, 0, 1, request, answer), -1);
        EXPECT_EQ(answer, "");
    }
}

// The answer comes in rows, read in order: the list's start tag, each task
// whole in a row of its own, the list's end tag; a reader never needs the
// whole domain's list at once.
TEST(ScheduleProcedure, AnswerComesTaskByTaskInRows) {
    schedtest::installation();
    const struct {
        const char* name;
        Request request;
        std::vector<std::string> taskIds;
    } cases[] = {
        {"every kind", {}, {"101", "102", "103", "104"}},
        {"no kind", {{}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SprocWrapper<RptGetTaskList, RptGetTaskList_t> w("sched_procedure_test", nullptr);
        w.getCursor()->setValues(1, 0, 1, requestXml(c.request).c_str());
        std::vector<std::string> rows;
        std::string error;
        ASSERT_EQ(w.forEachText(
                      [&rows](std::string& row) {
                          rows.push_back(row);
                          return true;
                      },
                      &error),
                  0)
            << error;
        ASSERT_EQ(rows.size(), c.taskIds.size() + 2);
        EXPECT_EQ(rows.front(), "<TMMsg_GetTaskListResp>");
        EXPECT_EQ(rows.back(), "</TMMsg_GetTaskListResp>");
        for (size_t i = 0; i < c.taskIds.size(); ++i) {
            const std::string& row = rows[i + 1];
            EXPECT_EQ(row.rfind("<taskInfo><task ", 0), 0u) << row;
            EXPECT_NE(row.find(" taskId=\"" + c.taskIds[i] + "\""), std::string::npos) << row;
            EXPECT_EQ(row.find("</taskInfo>"), row.size() - 11) << row;
        }
    }
}

// The next run time the task list answers lies after the task manager's
// clock: the kept one while it lies ahead, else the first run of its pattern
// after the clock (the demo keeps the runs after 13 December 2026, 12:00 UTC);
// none for a disabled task or a task of another domain.
TEST(ScheduleProcedure, NextRunTimesLieAfterTheClock) {
    schedtest::installation();
    setenv("RPT_TASK_MANAGER_CLOCK", "1797312600", 1);  // Tuesday 15 December 2026, 05:30 UTC
    std::string answer;
    const int rc = call(1, 0, 1, requestXml({}), answer);
    unsetenv("RPT_TASK_MANAGER_CLOCK");  // back to the database's clock
    ASSERT_EQ(rc, 0);
    CNMessageBase resp("TMMsg::GetTaskListResp");
    ASSERT_EQ(resp.unserialize(answer), 0);
    std::map<long long, long long> next;  // sub-task id -> next run time (0: none)
    for (const CNMessageBase& task : resp.getList("taskInfo"))
        for (const CNMessageBase& sub : task.getList("subTasks"))
            next[sub.getObject("subTask").getInt64("subTaskId")] =
                sub.has("nextRunTime") ? sub.getInt64("nextRunTime") : 0;
    const std::map<long long, long long> want = {
        {1011, 1797390000},  // every day 22:00 Eastern: 12/14 03:00 UTC passed, 12/16 03:00
        {1012, 1797660000},  // Sunday and Saturday 01:00 Eastern: 12/19 06:00 UTC still ahead
        {1013, 1797424200},  // once, 12/16 12:30 UTC: ahead
        {1021, 1800322200},  // the third Tuesday 01:30 UTC: 12/15 passed, 19 January 2027
        {1022, 1798765200},  // none kept: the pattern's, the first of January 02:00 Amsterdam
        {1023, 1797424200},
        {1031, 0},  // a task of the remote domain: it runs there
        {1041, 0},  // a disabled task has no next run
    };
    EXPECT_EQ(next, want);
}
