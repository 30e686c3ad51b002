// The times the schedule reports write for a schedule's runs (the next run
// time of the schedule list, 7711; the run times in the period of the
// schedule interval report, 7710).
//
// A run time is written in the report server's local date and time, in the
// user's date and time pattern, whatever the zone of the schedule's
// pattern; the server's zone at that instant follows it, written as the
// zone names of the time-zone column begin ("(UTC)", "(UTC-05:00)",
// "(UTC+05:30)"), so that a reader tells the server's time from the
// schedule's zone beside it:
//
//   "12/14/2026 03:00:00 (UTC)"   a run of "Every day at 22:00" in
//                                 "(UTC-05:00) Eastern Time (US & Canada)"
//
// A time below 1 is the not-available text alone.
//
// Threading: no state; the zone is the process's (TZ), as for every local
// time the reports write.
#pragma once

#include <string>

class genReportBase;

namespace rptsched {

// The server's zone at the instant (seconds since 1970): "(UTC)" for an
// offset of 0, else "(UTC+hh:mm)" or "(UTC-hh:mm)".
std::string serverZoneLabel(long long time);

// The run time's text as described above.
std::string runTimeText(genReportBase& report, long long time);

}  // namespace rptsched
