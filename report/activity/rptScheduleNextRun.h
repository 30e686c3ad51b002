// The next run of a schedule pattern after a moment.
//
// The task manager keeps each sub-task's next run time; once that time has
// passed (the scheduler has not moved it on, or the demo database was made
// before the moment a report is made), the next run is the first run of the
// sub-task's pattern after the moment: the schedule reports show a next run
// that lies after the moment they are made, as the schedule interval
// report's run times do.
//
// The kept next run time is a run of the pattern; the runs after it follow
// the pattern's kind, in the pattern's zone (UTC = local + bias minutes):
//
//   1   once: no run after the kept one (0)
//   4   every freq_interval days (1 when below 1)
//   8   the week days of the bit set freq_interval (bit 0x1 Sunday ... 0x40
//       Saturday), at the kept run's time of day
//   16, 32  every freq_recurrence_factor months (1 when below 1), on the
//       kept run's day of the month (16; the month's last day when it has
//       fewer) or on its week day and week of the month (32: the n-th such
//       day, or the last one when the kept run is its month's last)
//   64, 128 every 12 months, as 16 and 32
//   any other kind: the kept run time as it is
//
// A sub-task without a kept next run time runs first on the pattern's first
// run after the moment, by the rule the task manager's calendar follows
// (platform/include/EvSchedulePattern.h), the period beginning at the
// moment: every freq_interval days counted from the moment's day, every
// freq_recurrence_factor months from the moment's month.  A one-time
// pattern without its kept run has none.
//
// SQLite function for the task-list bodies (db/sqlite/procs/RptGetTaskList.sql,
// TM_GetTaskList.sql):
//
//   RptNextRunTime(freqType, freqInterval, recurrenceFactor, zoneBias,
//                  startTime, relativeInterval, keptNextRun, now)
//
// the kept time when it lies after the moment of the call, else the first
// run after it (from the pattern alone for a NULL or 0 kept time); 0 when
// there is none.  The moment is the body's SQL now (strftime('%s','now')):
// the database's own clock where it keeps one (the demo database), else the
// real clock.  The environment variable RPT_TASK_MANAGER_CLOCK (seconds
// since 1970) sets another, for a test that asks for the runs after a
// moment of its own.
//
// Threading: no state.
#pragma once

#include "EvSchedulePattern.h"

namespace rptsched {

using RunPattern = evschedule::Pattern;

// The first run of `pattern` after `moment`, given its run `kept` (seconds
// since 1970): `kept` itself when it lies after the moment; from the
// pattern alone when `kept` is 0 or less; 0 when the pattern runs no more (a
// one-time pattern whose run has passed or was never kept).
long long nextRunAfter(const RunPattern& pattern, long long kept, long long moment);

}  // namespace rptsched
