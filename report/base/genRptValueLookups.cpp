// Database lookups of the value and time texts, and message field access.
#include "rptValueLookups.h"

#include "CNMessageBase.h"
#include "CNMessageRegistry.h"

namespace rptvt_msg {

bool isSet(const CNMessageBase& m, short index) {
    if (!m.isValid()) return false;
    const CNFieldDesc* f = m.description()->byIndex(index);
    return f && m.isSet(index, m.getClassKey(), f->key);
}

long long getInt(const CNMessageBase& m, short tag) {
    if (!m.isValid()) return 0;
    const CNFieldDesc* f = m.description()->byTag(tag);
    return f ? m.getint64(tag, m.getClassKey(), f->key) : 0;
}

std::string getString(const CNMessageBase& m, short index, short tag) {
    if (!m.isValid()) return std::string();
    const CNFieldDesc* f = m.description()->byIndex(index);
    if (!f || f->tag != tag || !m.isSet(index, m.getClassKey(), f->key)) return std::string();
    return m.getstring(index, tag, m.getClassKey(), f->key);
}

const CNMessageBase* getObject(const CNMessageBase& m, short index) {
    if (!isSet(m, index)) return nullptr;
    const CNFieldDesc* f = m.description()->byIndex(index);
    const CNMessageDesc* inner = CNMessageRegistry::byName(f->contained);
    return m.getObjectAccessor(false, false, index, f->tag, m.getClassKey(), f->key, inner ? inner->group : 0,
                               inner ? inner->id : 0);
}

}  // namespace rptvt_msg

namespace rptvt_db {

// Until the record families are in place every lookup answers "no row".
int dateTimePreference(long long, rptvt::DateTimePrefRow&) { return 100; }
int clientTimeZoneProperty(int, std::string&) { return 100; }
int timeZoneRow(int, bool, std::string&, std::string*) { return 100; }
int schedulePattern(long long, long long, std::string&) { return 100; }
int calendarById(unsigned long long, std::string&, std::string*) { return 100; }
int calendarBySchedule(unsigned long long, std::string&) { return 100; }

}  // namespace rptvt_db
