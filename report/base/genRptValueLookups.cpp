// Database lookups of the value and time texts, and message field access.
#include "rptValueLookups.h"

#include <climits>

#include "CNMessageBase.h"
#include "DBtable.h"
#include "EvDebug.h"
#include "CNMessageRegistry.h"
#include "Db/Proc/GetSchedulePattern.h"
#include "Db/Proc/RptGetDateTimeFormatOptions.h"
#include "Db/Tbl/APP_CustomCalendar.h"
#include "Db/Tbl/SchedTimeZone.h"

namespace rptvt_msg {

// False for an invalid message and for an index that the description does not have, as well as for
// a field that is not set.
bool isSet(const CNMessageBase& m, short index) {
    if (!m.isValid()) return false;
    const CNFieldDesc* f = m.description()->byIndex(index);
    return f && m.isSet(index, m.getClassKey(), f->key);
}

// Finds the field by tag, not by index as isSet does. The 0 for an invalid message or an unknown
// tag cannot be told from a stored 0.
long long getInt(const CNMessageBase& m, short tag) {
    if (!m.isValid()) return 0;
    const CNFieldDesc* f = m.description()->byTag(tag);
    return f ? m.getint64(tag, m.getClassKey(), f->key) : 0;
}

std::string getString(const CNMessageBase& m, short index, short tag) {
    if (!m.isValid()) return std::string();
    const CNFieldDesc* f = m.description()->byIndex(index);
    // Index and tag must name the same field; a mismatched pair yields an empty string instead of
    // another field's text.
    if (!f || f->tag != tag || !m.isSet(index, m.getClassKey(), f->key)) return std::string();
    return m.getstring(index, tag, m.getClassKey(), f->key);
}

const CNMessageBase* getObject(const CNMessageBase& m, short index) {
    if (!isSet(m, index)) return nullptr;
    // isSet has already proved that the message is valid and the descriptor exists, so f needs no
    // null test here. A contained type that the registry does not know is passed on as group 0 and
    // id 0.
    const CNFieldDesc* f = m.description()->byIndex(index);
    const CNMessageDesc* inner = CNMessageRegistry::byName(f->contained);
    return m.getObjectAccessor(false, false, index, f->tag, m.getClassKey(), f->key, inner ? inner->group : 0,
                               inner ? inner->id : 0);
}

}  // namespace rptvt_msg

namespace rptvt_db {

namespace {

// Building a std::string from a null pointer is undefined, so a null column has to become empty
// text here.
std::string textOf(const char* s) { return s ? std::string(s) : std::string(); }

}  // namespace

// Returns the database code, 0 for success. The row is filled only after the fetch has succeeded,
// so a caller's defaults survive a failure.
int dateTimePreference(long long jobId, rptvt::DateTimePrefRow& row) {
    RptGetDateTimeFormatOptions rec;
    int rc = rec.setValues(jobId);
    if (rc != 0) return rc;
    rc = rec.getOneRow(rec.getDataPtr());
    if (rc != 0) return rc;
    const RptGetDateTimeFormatOptions_t* r = rec.getDataPtr();
    row.dateTimeFormat = r->DateTimeFormat;
    row.dateFormat = textOf(r->DateFormat);
    row.timeFormat = textOf(r->TimeFormat);
    return 0;
}

// Both values of spaced select the same row; they differ only in a blank in the statement text.
// name and the optional stdName are written only when the result is 0.
int timeZoneRow(int zoneId, bool spaced, std::string& name, std::string* stdName) {
    SchedTimeZone rec;
    if (spaced)
        rec.setWhere("TimeZoneId = ?");
    else
        rec.setWhere("TimeZoneId =?");
    rec.setWhereValues({DBBindValue::ofInt(zoneId)});
    const int rc = rec.getOneRow(rec.getDataPtr());
    if (rc == 0) {
        name = rec.getDataPtr()->TimeZoneName;
        if (stdName) *stdName = rec.getDataPtr()->TimeZoneStdName;
    }
    return rc;
}

// Goes from the zone's name to its standard name, where timeZoneRow starts from the id. On failure
// stdName keeps its value.
int timeZoneStdNameOf(const std::string& name, std::string& stdName) {
    SchedTimeZone rec;
    rec.setWhere("TimeZoneName = ?");
    rec.setWhereValues({DBBindValue::ofText(name)});
    const int rc = rec.getOneRow(rec.getDataPtr());
    if (rc == 0) stdName = rec.getDataPtr()->TimeZoneStdName;
    return rc;
}

int schedulePattern(long long patternId, long long localeId, std::string& sentence) {
    // The procedure takes 32-bit ids: a larger one would name another row.
    if (patternId < INT_MIN || patternId > INT_MAX || localeId < INT_MIN || localeId > INT_MAX) {
        EvDebug().error("schedulePattern", "Pattern id [%lld] or locale id [%lld] does not fit 32 bits; not looked up.",
                        patternId, localeId);
        return DB_ERR_INPUT;
    }
    GetSchedulePattern rec;
    // The range test above makes both casts exact.
    int rc = rec.setValues(static_cast<int>(patternId), static_cast<int>(localeId), 0);
    if (rc != 0) return rc;
    rc = rec.getOneRow(rec.getDataPtr());
    if (rc == 0) sentence = rec.getDataPtr()->o_pattern;
    return rc;
}

// A row id is a signed 64-bit number: an id above the largest names no row,
// and is not bound as the negative number its bits would make.
static bool fitsRowId(unsigned long long id) { return id <= static_cast<unsigned long long>(LLONG_MAX); }

int calendarById(unsigned long long calendarId, std::string& name, std::string* error) {
    APP_CustomCalendar rec;
    rec.setWhere("id = ?");
    rec.setWhereValues({DBBindValue::ofInt(static_cast<long long>(calendarId))});
    // An id too large for a signed 64-bit number is answered with DB_NO_DATA without running the
    // query, so the negative number that the cast above produced for it never reaches the
    // database.
    const int rc = fitsRowId(calendarId) ? rec.getOneRow(rec.getDataPtr()) : DB_NO_DATA;
    if (rc == 0)
        name = rec.getDataPtr()->name;
    else if (error)
        *error = rec.getErrorStr(rc);
    return rc;
}

// Finds the calendar through the schedule that uses it. Calendar 1 is excluded by the condition,
// so a schedule on it gives no row and leaves name unchanged, the same as a schedule that does not
// exist.
int calendarBySchedule(unsigned long long scheduleId, std::string& name) {
    APP_CustomCalendar rec;
    rec.setWhere("id <> 1 AND id IN (select calendarId from schedule where id = ?)");
    rec.setWhereValues({DBBindValue::ofInt(static_cast<long long>(scheduleId))});
    const int rc = fitsRowId(scheduleId) ? rec.getOneRow(rec.getDataPtr()) : DB_NO_DATA;
    if (rc == 0) name = rec.getDataPtr()->name;
    return rc;
}

}  // namespace rptvt_db
