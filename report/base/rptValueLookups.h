// Database lookups of the value and time texts.
//
// Each runs one record family on the thread's connection (no transaction)
// and answers with the database layer's result: 0 for exactly one row, 100
// for none, 1004 for more than one, another code for a failure (its text in
// *error when asked for).  The callers treat every result but 0 as "no row".
#pragma once

#include <string>

#include "rptValueText.h"

namespace rptvt_db {

// RptGetDateTimeFormatOptions for a job.
int dateTimePreference(long long jobId, rptvt::DateTimePrefRow& row);
// SchedTimeZone by id: TimeZoneName (and TimeZoneStdName when asked for).
// spaced: the where-text "TimeZoneId = %d" (else "TimeZoneId =%d").
int timeZoneRow(int zoneId, bool spaced, std::string& name, std::string* stdName = nullptr);
// SchedTimeZone by TimeZoneName (bound): its TimeZoneStdName.
int timeZoneStdNameOf(const std::string& name, std::string& stdName);
// GetSchedulePattern(patternId, localeId, 0): o_pattern.
int schedulePattern(long long patternId, long long localeId, std::string& sentence);
// APP_CustomCalendar by id / by schedule id: name.
int calendarById(unsigned long long calendarId, std::string& name, std::string* error = nullptr);
int calendarBySchedule(unsigned long long scheduleId, std::string& name);

}  // namespace rptvt_db

class CNMessageBase;

// Field access by number on a platform message, with the field keys taken
// from the message's own description (so any description of the class
// works).  Absent fields and unknown numbers read as not set, 0, empty.
namespace rptvt_msg {
bool isSet(const CNMessageBase& message, short index);
long long getInt(const CNMessageBase& message, short tag);
std::string getString(const CNMessageBase& message, short index, short tag);
// The sub-message at index (its tag from the description); null when absent.
const CNMessageBase* getObject(const CNMessageBase& message, short index);
}  // namespace rptvt_msg
