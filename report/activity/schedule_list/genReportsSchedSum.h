// The schedule list report (report type 7711): the schedule table (one row
// per kept sub-task of every listed task and association) and the schedule
// policies.  The configuration summary embeds the schedule table through
// insertScheduleInfo(span, true) on its own open file.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "EvAdmTask.h"
#include "genReportBase.h"
#include "report/activity/rptScheduleFilters.h"
#include "report/activity/rptScheduleTasks.h"

class genReportsSchedSum : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: a user who may
    // not see the domain is shown his own schedule tasks.
    bool rowsFollowUserRights() const override { return true; }
    explicit genReportsSchedSum(unsigned long long jobId);
    ~genReportsSchedSum() override;

    // 0, 3 after a failed lookup or read (no report file is left when the
    // schedules themselves could not be read), 1 any other failure, 18
    // after a failed write.
    int32_t generateReport() override;
    // 0 written, 3 the task list could not be read from the database, 1
    // any other failure (the request or the answer).
    int insertScheduleInfo(int span, bool embedded);
    // Rows of the schedule table written by the last insertScheduleInfo.
    int scheduleRows() const { return m_scheduleRows; }
    // 0 when a task had a sub-task, 2 when none had, 3 or 1 as above.
    int genSchedulePoliciesDetails();
    // The task-type condition of the report flag word's task-kind bits, as
    // a where-clause piece ("((T.type & 4)=4) AND "): 0x400 without 0x100
    // the type bit 4, 0x100 without 0x400 the type bit 2, and true; 0x200
    // alone leaves `condition` as it is and answers true; both 0x100 and
    // 0x400, or none of the three, empty it and answer false.
    bool getSchedPolicyTaskType(std::string& condition) const;
    // An administrative task adds nothing to the schedule policies: the
    // text stays as it is.
    void getAdminDetails(EvAdmTask& task, std::string& text) const;

    RptScheduleFilters& filters() { return m_filters; }
    // A user who may not see every entity (canSeeAll) is given only the
    // tasks he owns: the page says that rows were left out.
    bool rowsNarrowedByRights() override { return m_ownTasksOnly; }

private:
    using RowTexts = RptScheduleFilters::AssociationTexts;
    // The tasks (TMMsg::TaskInfo) of the task list for the operation types,
    // handed to each one at a time; 0 read, 3 the database could not be
    // read, 1 any other failure (logged).
    int forEachTask(const char* caller, bool schedules, const std::vector<int64_t>& opTypes,
                    const std::function<void(const CNMessageBase&)>& each);
    std::vector<int64_t> requestedOpTypes(bool embedded) const;
    void prepareFilters();
    void insertSubTaskInfo(const CNMessageBase& task, const RowTexts& texts, const char* colour, int externalId,
                           int span, bool embedded);
    bool getScheduleDetails(const CNMessageBase& subTaskInfo, const char* colour, int span);
    // The operation-type and backup-type text of a sub-task.
    std::string operationText(const CNMessageBase& subTaskInfo);
    // The pattern and time-zone texts of a sub-task (unchanged without a pattern).
    void patternTexts(const CNMessageBase& subTaskInfo, std::string& pattern, std::string& zone);
    void writeCell(const std::string& text, const char* colour);
    void writeNotAvailable(const char* colour);

    RptScheduleFilters m_filters;
    std::string m_notAvailable;
    // The task list, and the pattern and zone texts of this run.
    RptScheduleTasks m_tasks;
    // Rows of the schedule table written by the last insertScheduleInfo.
    int m_scheduleRows = 0;
    // This run gives the user only the tasks he owns.
    bool m_ownTasksOnly = false;
    // The operation, pattern and zone texts of the sub-tasks of the task
    // being written, by the sub-task's place, made at the first row that
    // shows each (the task writes a row per sub-task for each of its
    // associations); emptied at each task.
    // What the rows of a sub-task show, read from it once per task (a task
    // writes a row per sub-task for each of its associations).
    struct SubTaskTexts {
        bool read = false;  // opType, nextRun, name, named
        bool made = false;  // op, pattern, zone
        bool runTimeMade = false;
        int opType = 0;
        long long nextRun = 0;
        bool named = false;  // the sub-task has a name: name is it
        std::string name;    // the sub-task name cell of the standard layout
        std::string op, pattern, zone, runTime;
        // The HTML of the row's cells before and after the association's,
        // made for the colour cellsColour (empty: not made).
        std::string headCells, tailCells, cellsColour;
    };
    std::vector<SubTaskTexts> m_subTaskTexts;
    // The task's own: its name, its domain and its sub-tasks.
    struct TaskTexts {
        bool read = false;
        std::string name;
        int cell = 0;
        const std::vector<CNMessageBase>* subTasks = nullptr;
    };
    TaskTexts m_taskTexts;
};
