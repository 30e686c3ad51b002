// The schedule interval report (report type 7710): for the report's period,
// one row per kept sub-task of every listed task and association with the
// run times that the task manager's calendar gives for it (the next run
// time when it gives none), and the sub-task's job options under it when
// the report options ask for them.
//
// The calendar is asked once per run from the task-manager library
// (CJyLibrary::GetLibraryNameForName("EvTaskMgr"), loaded by that absolute
// path; platform/include/EvTaskMgr.h) and kept as a map by sub-task id: a
// sub-task shows the run times of the last calendar entry with its id, in
// calendar order.  The tasks come from RptGetTaskList (RptScheduleTasks);
// the filters are the shared ones in their interval kind.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "CNMessageBase.h"
#include "genReportBase.h"
#include "report/activity/rptScheduleFilters.h"
#include "report/activity/rptScheduleTasks.h"

class genReportsSchedule : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: a user who may
    // not see the domain is shown his own schedule tasks.
    bool rowsFollowUserRights() const override { return true; }
    explicit genReportsSchedule(unsigned long long jobId);
    ~genReportsSchedule() override;

    // 0 a row written, 2 none, 1 failure (3 after a failed lookup, 18 after
    // a failed write).  Schedules that could not be read from the database
    // end with 3 and leave no report file.
    int32_t generateReport() override;
    // The calendar, the task list and the data rows; the table is ended on
    // every path.  0, 1 or 2 as above, 3 when the calendar or the task list
    // could not be read from the database.
    int genReportDetail();
    void startScheduleTable();
    // The period's bounds as the row filter takes them: for the relative
    // kinds 11 to 14 from now to now + span (now without a span); otherwise
    // the option's start, and its end when positive, else now.  A bound the
    // option lacks stays as it was.
    void getTimeRangeValue(long long& end, long long& start) const;

    RptScheduleFilters& filters() { return m_filters; }

private:
    using RowTexts = RptScheduleFilters::AssociationTexts;
    struct CalendarEntry {
        std::vector<int64_t> runTimes;
        bool formatted = false;
        htmlMarkup text;
    };
    // Asks the task manager for the calendar of the period; 0, 1, or 3 when
    // the task manager could not read the schedules (logged).
    int readCalendar();
    // Writes the rows of the task's kept sub-tasks; true when one was written.
    bool insertSubTaskInfo(const CNMessageBase& task, const RowTexts& texts, const char* colour);
    // The run times of a sub-task in the calendar, joined for the format
    // (empty when the calendar has none for it).
    const htmlMarkup& getTimeIntervalSchedule(int32_t subTaskId);
    bool getScheduleDetails(const CNMessageBase& subTaskInfo, const char* colour);
    void writeCell(const std::string& text, const char* colour);
    void prepareFilters();
    // Whether the report's user may see every entity of the domain, and so
    // gets every task, not only his own (a check that cannot be answered
    // denies and is noted under `fn`).
    bool seesEveryEntity(const char* fn);
    // A user who may not see every entity is given only the tasks he owns:
    // the page says that rows were left out (asked once per run).
    bool rowsNarrowedByRights() override;
    int m_ownTasksOnly = -1;  // -1 not asked yet

    int m_columns = 13;
    // The schedule table's header is written (startScheduleTable).
    bool m_tableStarted = false;
    RptScheduleFilters m_filters{RptScheduleFilters::Kind::Interval};
    RptScheduleTasks m_tasks;
    std::string m_notAvailable;
    std::unordered_map<int32_t, CalendarEntry> m_calendar;
    htmlMarkup m_noRunTimes;
    // The names of the tasks the system makes itself (template layout).
    std::string m_systemTaskNames[2];
};
