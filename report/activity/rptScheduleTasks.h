// What the schedule reports (the schedule list, 7711, and the schedule
// interval report, 7710) share about their tasks: the task kinds a run asks
// for, the task list read through RptGetTaskList, the operation, pattern and
// zone texts of a sub-task, and the job-option summary of a sub-task.
//
//   RptScheduleTasks tasks;                 // one per report object
//   tasks.resetRun();                       // a new run
//   if (tasks.forEachTask(*this, fn, true, RptScheduleTasks::requestedOpTypes(getReportOption()),
//                         [&](const CNMessageBase& task) { ... write its rows ... }) != 0)
//       ...                                 // logged; the report fails
//
// The task list is read task by task (TMMsg::TaskInfo documents): a whole
// domain's list is larger than the caps of one message document, a task is
// not.  Nothing of the task list or of an options document goes to the log
// but its size.
//
// Threading: one object per report object, on its job thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "report/activity/rptScheduleFilters.h"

class genReportBase;

namespace rptsched {

// The field is present; false, and nothing logged, for the empty message
// that member() gives for an absent one.
bool present(const CNMessageBase& m, const char* field);
// The field when present, else an empty message (one without a class: ask
// it through present(), member() and nonZero(), never its own has()).
const CNMessageBase& member(const CNMessageBase& m, const char* field);
// Present and not 0.
bool nonZero(const CNMessageBase& m, const char* field);
// The task member's name ("" without one).
std::string taskName(const CNMessageBase& task);
// The row colour of a task: "#FF99CC" disabled, else "#CCFFCC".
const char* taskColour(const CNMessageBase& task);
// The serialised TMMsg::TaskInfo items of a serialised
// TMMsg::GetTaskListResp, each handed to `each` as a document of its own;
// false for anything else (another root, other content) or when `each`
// refuses an item.
bool splitTaskList(const std::string& xml, const std::function<bool(const std::string&)>& each);

// The items of a serialised message whose only field is a list of messages
// (root element `root`, item elements `item`), given in pieces (cut
// anywhere), each item handed to `each` as a document of its own (root
// element `itemRoot`) as soon as its piece has come; only an item not yet
// whole is kept between pieces.  Such a message may be larger than the caps
// of one message document; an item is not.  An item is handed before what
// follows it is seen, so a text that turns out wrong after some items has
// handed them.
//
//   MessageListSplitter split("TMMsg_GetTaskListResp", "taskInfo", "TMMsg_TaskInfo", each);
//   for (...) if (!split.add(piece.data(), piece.size())) break;
//   if (!split.finish()) ... not such a list, or `each` refused ...
class MessageListSplitter {
public:
    MessageListSplitter(const std::string& root, const std::string& item, const std::string& itemRoot,
                        std::function<bool(const std::string&)> each);
    // False once the text is known to be no such list or `each` refused.
    bool add(const char* data, size_t size);
    // True when the pieces given make a whole list.
    bool finish();

private:
    enum class State { Start, Items, Done, Failed };
    // Hands the whole items of text from its start; the length taken.
    size_t take(const char* text, size_t size, bool last);

    const std::string m_root, m_rootEnd, m_itemTag, m_itemClose, m_itemRoot, m_itemEnd;
    std::function<bool(const std::string&)> m_each;
    State m_state = State::Start;
    std::string m_rest;  // the part of the pieces not yet taken
    std::string m_item;
};

// A serialised TMMsg::GetTaskListResp taken apart into its TMMsg::TaskInfo
// items (splitTaskList over pieces).
class TaskListSplitter : public MessageListSplitter {
public:
    explicit TaskListSplitter(std::function<bool(const std::string&)> each)
        : MessageListSplitter("TMMsg_GetTaskListResp", "taskInfo", "TMMsg_TaskInfo", std::move(each)) {}
};

}  // namespace rptsched

class RptScheduleTasks {
public:
    // The task kinds of the report option's schedule options: [0] for the
    // first choice, else 1, 8, 2000 for the second to fourth (possibly none).
    static std::vector<int64_t> requestedOpTypes(const CNMessageBase& reportOption);

    // Reads the tasks (schedules, or schedule policies) of the kinds and
    // hands them to `each` one at a time, in list order, each read, parsed
    // and let go in its turn, so that neither a large domain's tasks nor the
    // answer's text are ever held whole.  0 read, GEN_REP_DB_ERROR (3) when
    // the database could not be read, 1 any other failure (logged under
    // caller with the design's error lines); when a task or the text after
    // it does not read (or the database fails part way), the tasks before
    // it have been handed.
    int forEachTask(genReportBase& report, const char* caller, bool schedules, const std::vector<int64_t>& opTypes,
                    const std::function<void(const CNMessageBase&)>& each);

    // The operation-type text of a sub-task (TMMsg::SubTaskInfo), with the
    // backup type after ", " for a backup sub-task.
    static std::string operationText(genReportBase& report, const CNMessageBase& subTaskInfo);
    // The pattern and time-zone texts of a sub-task (left unchanged without
    // a pattern or when the formatter gives no text); asked once per
    // pattern and zone id in a run.
    void patternTexts(genReportBase& report, const CNMessageBase& subTaskInfo, std::string& pattern,
                      std::string& zone);
    // The job-option summary of a sub-task's own options (HTML or plain
    // text as the report writes); a failure is recorded on the report by the
    // job-options road and gives an empty text.  Worked out once per options
    // document in a run (a sub-task's row is written once per association,
    // and sub-tasks of many tasks hold the same options); the last
    // kKeptSummaries documents are kept.
    std::string jobOptionsSummary(genReportBase& report, const char* caller, const CNMessageBase& subTaskInfo);

    // The association cells of the standard layout: client and client group
    // (two fields in delimited text; otherwise one cell, the client, " /", a
    // line break and the group), agent, instance, backup set, subclient, and
    // with withPolicy the storage policy and copy.
    static void writeAssociationCells(genReportBase& report, const RptScheduleFilters::AssociationTexts& texts,
                                      const char* colour, bool withPolicy);

    void resetRun() {
        m_patternTexts.clear();
        m_zoneNames.clear();
        m_summaries.clear();
    }

    // The most options documents whose summaries a run keeps at once.
    static constexpr size_t kKeptSummaries = 256;

private:
    // Runs the task list's procedure and hands each task of its answer (a
    // serialised TMMsg::TaskInfo) to `item` as the answer is read; 0, 1 or
    // GEN_REP_DB_ERROR as forEachTask.
    static int readTasks(genReportBase& report, const char* caller, bool schedules,
                         const std::vector<int64_t>& opTypes, const std::function<bool(const std::string&)>& item);

    std::map<int64_t, std::string> m_patternTexts;
    std::map<int64_t, std::string> m_zoneNames;
    std::map<std::string, std::string> m_summaries;  // serialised options -> summary
};
