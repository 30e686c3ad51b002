// The task manager's entry point, in the task-manager library
// "libEvTaskMgr.so" (CJyLibrary::GetLibraryNameForName("EvTaskMgr")).
//
//   int controlTaskManager(int operation, int a, int b, int c,
//                          unsigned long classKey, std::string& message,
//                          int d, int e, std::string& error);
//
// The calendar call: operation 2, a = b = c = 1, classKey 215844879 (the
// class key of TMMsg::GetTasksForCalendarReq), d = e = 0.  On entry message
// holds the serialised TMMsg::GetTasksForCalendarReq (the period, absolute
// start and end in its timeRange); on success the call returns 0 and leaves
// the serialised TMMsg::GetTasksForCalendarResp in message: one
// TMMsg::TasksForCalendar per sub-task that runs in the period, with the
// run times in the period (UNIX times, in time order).  Any other call, or
// a request it cannot read, returns non-zero with a reason in error and
// message unchanged: kEvTaskMgrDatabaseError when the schedules could not be
// read from the management database, 1 for every other failure.
//
// Stand-in: a separately built library (CMake target EvTaskMgr, source
// platform/taskmgr/) over the schedule tables of the management database
// (the view TM_SubTaskRunPattern of demo/schema/218_schedules_interval.sql:
// the sub-tasks of the enabled scheduled tasks, with their pattern and the
// pattern's zone).  A one-time pattern (1) runs at the sub-task's next run
// time; every other kind at the runs of its pattern in the period
// (EvSchedulePattern.h: daily, weekly, monthly by date or by place, yearly;
// a day of the month the month lacks is its last day), the rule the
// schedule list's next run follows too.  active_start_time is seconds after
// midnight in the pattern's zone, taken with the zone's standard bias
// (SchedTimeZone.Bias; daylight saving is not applied).  At most 1000 run
// times per sub-task are
// listed (the first ones of the period); times that do not fit an unsigned
// 32-bit value are left out.
//
// Failure injection for tests, settings.ini [TaskManager] "sCalendarFailure":
// "status" makes the call return 1 (error "injected failure"), "unreadable"
// makes it return 0 with a message that is not a calendar; [TaskManager]
// "dCalendarAnswerFile" names a file whose content is answered (return 0)
// in place of the computed calendar.
#pragma once

#include <string>

extern "C" int controlTaskManager(int operation, int a, int b, int c, unsigned long classKey, std::string& message,
                                  int d, int e, std::string& error);

// The class key of TMMsg::GetTasksForCalendarReq.
constexpr unsigned long kEvTaskMgrCalendarRequestKey = 215844879;
// The result of a call that could not read the schedules from the database.
constexpr int kEvTaskMgrDatabaseError = 2;
