// Schedule pattern sentences built from the pattern's fields.
#include "rptValueText.h"

#include <cstdio>

namespace rptvt {

namespace {

// 16 and 32 share a caption, as do 64 and 128: schedPatternText tells them apart by giving the day
// as a number for the first of each pair and as an ordinal with a day selector for the second. 0
// means that no sentence is built.
uint32_t kindCaption(int kind) {
    switch (kind) {
        case 1: return kMsgSchedOnce;
        case 4: return kMsgSchedDaily;
        case 8: return kMsgSchedWeekly;
        case 16:
        case 32: return kMsgSchedMonthly;
        case 64:
        case 128: return kMsgSchedYearly;
        default: return 0;
    }
}

// The blanks at both ends belong to the text, because the caller appends it directly between the
// caption and the day selector. An unknown value adds nothing.
const char* ordinal(int relative) {
    switch (relative) {
        case 1: return " On first ";
        case 2: return " On Second ";
        case 3: return " On Third ";
        case 4: return " On Fourth ";
        case 5: return " On Last ";
        default: return "";
    }
}

// The seven weekday messages have consecutive ids, so selector 3 reads kMsgWeekFirst + 2. That is
// the message which bit 2 of a weekly interval names in schedPatternText.
std::string daySelector(int selector, long long localeId) {
    if (selector >= 1 && selector <= 7) return locText(kMsgWeekFirst + static_cast<uint32_t>(selector - 1), localeId);
    if (selector == 8) return locText(kMsgSelDay, localeId);
    if (selector == 9) return locText(kMsgSelWeekday, localeId);
    if (selector == 10) return locText(kMsgSelWeekendDay, localeId);
    return std::string();
}

// The base id lies one below the first month: month 1 reads 0x3D000405 and month 12 reads
// 0x3D000410. The range check keeps other messages from being read as months.
std::string monthName(int month, long long localeId) {
    if (month < 1 || month > 12) return std::string();
    return locText(0x3D000404 + static_cast<uint32_t>(month), localeId);
}

}  // namespace

// An unset kind leaves text untouched. A known kind replaces it, while an unknown one keeps it,
// and a nonzero start time is still appended.
void schedPatternText(const SchedPatternFields& p, uint64_t startTime, long long localeId,
                      const std::function<std::string(long long)>& timeText, std::string& text) {
    if (!p.kindSet) return;
    const uint32_t caption = kindCaption(p.kind);
    if (caption != 0) {
        text = locText(caption, localeId);
        char buf[64];
        switch (p.kind) {
            case 8:
                if (p.intervalSet) {
                    std::string piece = ", On ";
                    for (int bit = 0; bit < 7; ++bit) {
                        // Each bit stands for one weekday message: an interval of 10 has bits 1
                        // and 3 set and so lists the second and fourth.
                        if (!(p.interval & (1 << bit))) continue;
                        // The opening piece is 5 bytes long, so a size above 6 shows that a day
                        // name of at least two bytes is already there and a comma is due.
                        if (piece.size() > 6) piece += ", ";
                        piece += locText(kMsgWeekFirst + static_cast<uint32_t>(bit), localeId);
                    }
                    text += piece;
                }
                break;
            case 16:
                if (p.intervalSet) {
                    std::snprintf(buf, sizeof buf, " On Day %d", p.interval);
                    text += buf;
                }
                break;
            case 32:
                // With relative 2 and interval 3 this appends " On Second " and the third
                // weekday's name.
                if (p.relativeSet) text += ordinal(p.relative);
                if (p.intervalSet) text += daySelector(p.interval, localeId);
                break;
            case 64:
                if (p.intervalSet) {
                    std::snprintf(buf, sizeof buf, ", On Day %d Of", p.interval);
                    text += buf;
                }
                // With interval 15 and month 3 the caption is followed by ", On Day 15 Of", a
                // blank and the name of the third month.
                if (p.monthSet && p.month >= 1 && p.month <= 12) text += " " + monthName(p.month, localeId);
                break;
            case 128:
                if (p.relativeSet) text += ordinal(p.relative);
                if (p.intervalSet) text += daySelector(p.interval, localeId);
                if (p.monthSet && p.month >= 1 && p.month <= 12) text += " Of " + monthName(p.month, localeId);
                break;
            default: break;
        }
    }
    const long long start = static_cast<long long>(startTime);
    const std::string when = timeText ? timeText(start) : std::string();
    if (startTime != 0) text += locText(kMsgStartTime, localeId) + when;
}

}  // namespace rptvt

// ---------------------------------------------------------------------------
// genReportBase members
// ---------------------------------------------------------------------------

#include "CNMessageBase.h"
#include "DBtable.h"
#include "genReportBase.h"
#include "rptValueLookups.h"

// For kind, interval, relative and month, the index asked for presence is three below the index of
// the value, such as 4 and 7 for the kind; change them together. A field that is not set keeps the
// default of the structure.
rptvt::SchedPatternFields genReportBase::schedPatternFields(const CNMessageBase& pattern) {
    rptvt::SchedPatternFields f;
    f.patternId = rptvt_msg::getInt(pattern, 1);
    f.kindSet = rptvt_msg::isSet(pattern, 4);
    if (f.kindSet) f.kind = static_cast<int>(rptvt_msg::getInt(pattern, 7));
    f.intervalSet = rptvt_msg::isSet(pattern, 6);
    if (f.intervalSet) f.interval = static_cast<int>(rptvt_msg::getInt(pattern, 9));
    f.relativeSet = rptvt_msg::isSet(pattern, 7);
    if (f.relativeSet) f.relative = static_cast<int>(rptvt_msg::getInt(pattern, 10));
    f.monthSet = rptvt_msg::isSet(pattern, 8);
    if (f.monthSet) f.month = static_cast<int>(rptvt_msg::getInt(pattern, 11));
    if (const CNMessageBase* zone = rptvt_msg::getObject(pattern, 21)) {
        f.zoneSet = rptvt_msg::isSet(*zone, 0);
        if (f.zoneSet) f.zoneId = static_cast<int>(rptvt_msg::getInt(*zone, 0));
    }
    return f;
}

// Looks the sentence up by the pattern's id, whereas getSchedPattern builds it from the fields in
// the message. text changes only when the lookup succeeds.
void genReportBase::getSchedulePattern(const CNMessageBase* pattern, std::string& text) {
    if (!pattern) return;
    std::string sentence;
    if (lookupFound(rptvt_db::schedulePattern(rptvt_msg::getInt(*pattern, 1), m_locId, sentence),
                    "genReportBase::getSchedulePattern", "the schedule pattern"))
        text = sentence;
}

void genReportBase::getSchedPattern(const CNMessageBase* pattern, unsigned long long startTime, std::string& text) {
    if (!pattern) return;
    rptvt::schedPatternText(
        schedPatternFields(*pattern), startTime, m_locId,
        [this](long long t) {
            char buf[rptvt::kTextBufSize];
            getTimeStrBig(buf, t);
            return std::string(buf);
        },
        text);
}

bool genReportBase::getCalendarName(unsigned long long calendarId, std::string& name) {
    name.clear();
    std::string found, error;
    const int rc = rptvt_db::calendarById(calendarId, found, &error);
    if (rc != 0) {
        m_event.error("genReportBase::getCalendarName", "failed to get Calendar [%d/%s].", rc, error.c_str());
        // Finding no calendar just returns false with an empty name; any other code is also
        // reported through databaseFailed.
        if (rc != DB_NO_DATA) databaseFailed();
        return false;
    }
    name = found;
    return true;
}

bool genReportBase::getCalendarBySchedId(unsigned long long scheduleId, std::string& name) {
    name.clear();
    std::string found;
    if (!lookupFound(rptvt_db::calendarBySchedule(scheduleId, found), "genReportBase::getCalendarBySchedId",
                     "the calendar of a schedule"))
        return false;
    name = found;
    return true;
}
