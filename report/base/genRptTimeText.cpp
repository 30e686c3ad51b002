// Date, time and duration text in the user's patterns.
#include "rptValueText.h"

#include "YvDuration.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstring>

namespace rptvt {

namespace {

// The comparison ignores case, so "dd/mm/yyyy" and "dd/MM/yyyy" are one pattern and "hh" cannot be
// told from "HH". The twelve-hour time layouts are therefore recognised by their " tt" ending, not
// by the case of the hours.
bool same(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }
bool same(const char* a, const char* b) { return ::strcasecmp(a, b) == 0; }

}  // namespace

// Maps the user's spelling to one of the six layouts that dateText and DateTimeLayout::choose
// know. Each result maps to itself, so a second pass changes nothing. Any other text, the empty
// string included, becomes "MM/dd/yyyy".
std::string rewriteDatePattern(const std::string& s) {
    if (same(s, "dd/mm/yyyy")) return "dd/MM/yyyy";
    if (same(s, "mm/dd/yyyy")) return "MM/dd/yyyy";
    if (same(s, "yyyy/mm/dd")) return "yyyy/MM/dd";
    if (same(s, "d/M/yy")) return "d/M/yy";
    if (same(s, "M/d/yy")) return "M/d/yy";
    if (same(s, "dd-MM-yyyy")) return "dd-MM-yyyy";
    return "MM/dd/yyyy";
}

// Expects the user's spelling, not its own output: the results carry quoted colons, which none of
// the tests match. "H:M tt" gives "hh':'mm tt", but that result passed in again would reach the
// last return and become the 24-hour layout with seconds.
std::string rewriteTimePattern(const std::string& s) {
    if (same(s, "HH:MM:SS am/pm")) return "hh':'mm':'ss tt";
    if (same(s, "HH:MM am/pm") || same(s, "HH:MM tt") || same(s, "H:M tt")) return "hh':'mm tt";
    if (same(s, "HH:MM:SS")) return "HH':'mm':'ss";
    if (same(s, "HH:MM") || same(s, "H:M")) return "HH':'mm";
    return "HH':'mm':'ss";
}

// Both strings are in-out: whatever no branch assigns keeps the caller's value and is still
// rewritten at the end. Options with a non-zero mode win and the preference row is then not
// fetched; otherwise the row decides, provided the fetch returns 0 and its dateTimeFormat is
// positive.
void loadDateTimePatterns(std::string& datePattern, std::string& timePattern, const DateTimeOptions& options,
                          const DateTimePrefFetch& fetch) {
    if (options.modeSet && options.mode != 0) {
        // Mode 1 takes the date pattern, mode 2 the time pattern and mode 3 both. With mode 1, for
        // example, timePattern stays as the caller passed it.
        if (options.mode == 1 || options.mode == 3) datePattern = options.datePattern;
        if (options.mode == 2 || options.mode == 3) timePattern = options.timePattern;
    } else {
        DateTimePrefRow row;
        if (fetch && fetch(row) == 0 && row.dateTimeFormat > 0) {
            datePattern = row.dateFormat;
            timePattern = row.timeFormat;
        } else {
            datePattern = "MM/dd/yyyy";
        }
    }
    // An empty pattern must stay empty, because the formatters give it a layout of its own: an
    // empty date pattern prints yyyy/MM/dd, while rewriteDatePattern would turn it into
    // "MM/dd/yyyy".
    if (!datePattern.empty()) datePattern = rewriteDatePattern(datePattern);
    if (!timePattern.empty()) timePattern = rewriteTimePattern(timePattern);
}

_SYSTEMTIME toSystemTime(const struct tm& t) {
    _SYSTEMTIME s;
    // struct tm counts years from 1900 and months from 0, while _SYSTEMTIME holds the calendar
    // year and months from 1. March 2024 arrives as 124 and 2 and leaves as 2024 and 3.
    s.wYear = static_cast<uint16_t>(t.tm_year + 1900);
    s.wMonth = static_cast<uint16_t>(t.tm_mon + 1);
    s.wDayOfWeek = static_cast<uint16_t>(t.tm_wday);
    s.wDay = static_cast<uint16_t>(t.tm_mday);
    s.wHour = static_cast<uint16_t>(t.tm_hour);
    s.wMinute = static_cast<uint16_t>(t.tm_min);
    s.wSecond = static_cast<uint16_t>(t.tm_sec);
    s.wMilliseconds = 0;
    return s;
}

namespace {

// printf's "%0<width>d" for the small fields of a date or a time, without
// the formatter; out must hold the digits and a terminating zero.
char* putPadded(char* out, int value, int width) {
    // A negative value keeps printf's form: the sign, then the digits
    // padded to the rest of the width.
    long long magnitude = value;
    // The value is widened to long long first, so that even the smallest int can be negated
    // without overflow. Its ten digits fit the digits array.
    if (magnitude < 0) {
        *out++ = '-';
        magnitude = -magnitude;
        --width;
    }
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    // The width is a minimum: 7 at width 2 gives "07", but 2024 at width 2 is written in full. The
    // digits were collected lowest first, so they are copied out backwards.
    for (int i = n; i < width; ++i) *out++ = '0';
    while (n > 0) *out++ = digits[--n];
    *out = '\0';
    // Returns the position of the terminating zero, so the next write overwrites it and fields can
    // be chained without measuring the text.
    return out;
}

// a sep b sep c, each padded to its width.
char* putThree(char* out, int a, int aw, char sep, int b, int bw, int c, int cw) {
    out = putPadded(out, a, aw);
    *out++ = sep;
    out = putPadded(out, b, bw);
    *out++ = sep;
    return putPadded(out, c, cw);
}

// The date of t in pattern (or the default layout) into text (at least 40 bytes).
void dateText(const _SYSTEMTIME& t, const char* pattern, char* text) {
    const int y = t.wYear, m = t.wMonth, d = t.wDay;
    if (same(pattern, "d/M/yy"))
        putThree(text, d, 2, '/', m, 2, y, 2);
    else if (same(pattern, "M/d/yy"))
        putThree(text, m, 2, '/', d, 2, y, 2);
    else if (same(pattern, "MM/dd/yyyy"))
        putThree(text, m, 2, '/', d, 2, y, 4);
    else if (same(pattern, "dd-MM-yyyy"))
        putThree(text, d, 2, '-', m, 2, y, 4);
    else if (same(pattern, "dd/MM/yyyy"))
        putThree(text, d, 2, '/', m, 2, y, 4);
    else
        putThree(text, y, 4, '/', m, 2, d, 2);
}

// The time of t in pattern into text (at least 64 bytes).
void timeText(const _SYSTEMTIME& t, const char* pattern, char* text, long long localeId) {
    const bool twelveLong = same(pattern, "hh':'mm':'ss tt");
    const bool twelveShort = same(pattern, "hh':'mm tt");
    if (twelveLong || twelveShort) {
        // Twelve-hour clock: hour 0 shows as 12 with the AM text, 12 stays 12 with the PM text,
        // and 13 to 23 lose 12. So 00:05 starts "12:05" with AM and 13:05 starts "01:05" with PM.
        int hour = t.wHour;
        uint32_t marker = kMsgAM;
        if (hour == 0) {
            hour = 12;
        } else if (hour == 12) {
            marker = kMsgPM;
        } else if (hour > 12) {
            hour -= 12;
            marker = kMsgPM;
        }
        char* p = putPadded(text, hour, 2);
        *p++ = ':';
        p = putPadded(p, t.wMinute, 2);
        if (twelveLong) {
            *p++ = ':';
            p = putPadded(p, t.wSecond, 2);
        }
        *p++ = ' ';
        *p = '\0';
        const std::string mark = locText(marker, localeId);
        // The marker is message text of the locale and may have any length, so it is cut to what
        // remains of the 64 bytes. That figure is the size the caller must provide; a smaller
        // array would be overrun.
        std::snprintf(p, 64 - static_cast<size_t>(p - text), "%s", mark.c_str());
    } else if (same(pattern, "HH':'mm")) {
        char* p = putPadded(text, t.wHour, 2);
        *p++ = ':';
        putPadded(p, t.wMinute, 2);
    } else {
        putThree(text, t.wHour, 2, ':', t.wMinute, 2, t.wSecond, 2);
    }
}

}  // namespace

// Returns 0 and leaves the buffer alone when the pattern is null or empty, else 1. A non-empty
// pattern that is not recognised still succeeds, in dateText's yyyy/MM/dd layout.
int customDateFormat(const _SYSTEMTIME& t, const char* pattern, char* buffer, size_t size) {
    if (!pattern || !*pattern) return 0;
    char text[40];
    dateText(t, pattern, text);
    copyOut(buffer, text, size);
    return 1;
}

// Same contract as customDateFormat: 0 for a null or empty pattern, 1 otherwise, with HH:mm:ss for
// a pattern that is not recognised. The locale matters only for the AM and PM texts.
int customTimeFormat(const _SYSTEMTIME& t, const char* pattern, char* buffer, size_t size, long long localeId) {
    if (!pattern || !*pattern) return 0;
    char text[64];
    timeText(t, pattern, text, localeId);
    copyOut(buffer, text, size);
    return 1;
}

// Joins date, blank, time and a trailing blank, as in "03/05/2024 14:07:09 ". With the two cuts
// the text has at most 11 + 1 + 15 + 1 = 28 characters. DateTimeLayout::append must produce the
// same text, trailing blank included, since it is the quicker way to the same result.
std::string formatDateTime(const struct tm& t, const std::string& datePattern, const std::string& timePattern,
                           long long localeId) {
    const _SYSTEMTIME st = toSystemTime(t);
    // The date is cut to 11 characters and the time to 15, as the fixed
    // fields they were always copied into.
    char date[40];
    char time[64];
    dateText(st, datePattern.c_str(), date);
    // A ten-character date already ends before this position and is unaffected; only a longer one,
    // such as one with a five-digit year and a sign, is cut.
    date[11] = '\0';
    if (timePattern.empty())
        putThree(time, st.wHour, 2, ':', st.wMinute, 2, st.wSecond, 2);
    else
        timeText(st, timePattern.c_str(), time, localeId);
    // The temporary string is needed because source and destination are the same array. Size 16 is
    // 15 characters and the terminating zero.
    if (std::strlen(time) > 15) copyOut(time, std::string(time), 16);
    std::string out;
    out.reserve(32);
    out.append(date).append(1, ' ').append(time).append(1, ' ');
    return out;
}

namespace {

// Date layouts in the order customDateFormat tests them; the last is every
// other pattern (and no pattern).
enum DateKind { kDmyShort, kMdyShort, kMdyLong, kDmyDash, kDmyLong, kYmd };
// Time layouts of customTimeFormat; the last is every other pattern (and no
// pattern).
enum TimeKind { kTwelveLong, kTwelveShort, kHms24, kHm24, kHmsDefault };

// The date and time part of a time text (at most "dd/MM/yyyy hh:mm:ss "):
// the same writes as into a string, without its capacity checks.
struct TimeChars {
    char text[40];
    size_t length = 0;
    TimeChars& operator+=(char c) {
        // Characters beyond the capacity are dropped silently. The text has no terminating zero,
        // so it must be read together with length.
        if (length < sizeof text) text[length++] = c;
        return *this;
    }
};

// Writes what putPadded writes at width 2. Values from 0 to 99 take the direct path; anything else
// goes through snprintf, which keeps a sign or extra digits.
inline void put2(TimeChars& out, int v) {
    if (v >= 0 && v < 100) {
        out += static_cast<char>('0' + v / 10);
        out += static_cast<char>('0' + v % 10);
    } else {
        char buf[16];
        const int n = std::snprintf(buf, sizeof buf, "%02d", v);
        for (int i = 0; i < n && i < static_cast<int>(sizeof buf) - 1; ++i) out += buf[i];
    }
}

// Splits the value into two pairs: 2024 becomes 20 and 24. It must not be negative, as both halves
// would then carry a sign; append ensures this by accepting only the years 1000 to 9999.
inline void put4(TimeChars& out, int v) {
    put2(out, v / 100);
    put2(out, v % 100);
}

}  // namespace

// Resolves the patterns and the AM and PM texts once, so that append needs no string comparison or
// message lookup for each time. It must run before append, and again when a pattern or the locale
// changes. The tests must agree with those of dateText and timeText, or the two ways of formatting
// would differ.
void DateTimeLayout::choose(const std::string& datePattern, const std::string& timePattern, long long localeId) {
    m_chosen = true;
    m_datePattern = datePattern;
    m_timePattern = timePattern;
    m_localeId = localeId;
    const char* d = datePattern.c_str();
    if (datePattern.empty())
        m_dateKind = kYmd;
    else if (same(d, "d/M/yy"))
        m_dateKind = kDmyShort;
    else if (same(d, "M/d/yy"))
        m_dateKind = kMdyShort;
    else if (same(d, "MM/dd/yyyy"))
        m_dateKind = kMdyLong;
    else if (same(d, "dd-MM-yyyy"))
        m_dateKind = kDmyDash;
    else if (same(d, "dd/MM/yyyy"))
        m_dateKind = kDmyLong;
    else
        m_dateKind = kYmd;
    const char* t = timePattern.c_str();
    if (timePattern.empty())
        m_timeKind = kHmsDefault;
    else if (same(t, "hh':'mm':'ss tt"))
        m_timeKind = kTwelveLong;
    else if (same(t, "hh':'mm tt"))
        m_timeKind = kTwelveShort;
    else if (same(t, "HH':'mm':'ss"))
        m_timeKind = kHms24;
    else if (same(t, "HH':'mm"))
        m_timeKind = kHm24;
    else
        m_timeKind = kHmsDefault;
    // The date is ten characters, then " hh:mm:ss" (append writes fixed widths).
    m_secondsAt = m_timeKind == kTwelveShort || m_timeKind == kHm24 ? -1 : 17;
    m_am.clear();
    m_pm.clear();
    m_markFits = true;
    if (m_timeKind == kTwelveLong || m_timeKind == kTwelveShort) {
        m_am = locText(kMsgAM, localeId);
        m_pm = locText(kMsgPM, localeId);
        // The time text holds at most 15 bytes ("hh:mm:ss " and the mark).
        const size_t fixed = m_timeKind == kTwelveLong ? 9 : 6;
        // Takes the longer of the two marks, so a layout is accepted or refused as a whole and not
        // by time of day. With seconds a mark may have 6 bytes, without them 9. Longer marks would
        // need the cut that formatDateTime makes, which append does not do.
        m_markFits = fixed + std::max(m_am.size(), m_pm.size()) <= 15;
    }
}


// Appends the same text as formatDateTime, or returns false with the target string untouched, and
// the caller then has to format the slow way. That happens before choose has run, for a year
// outside 1000 to 9999, or when a mark does not fit. With the long day-first date and twelve-hour
// layouts, 5 March 2024 13:05:09 gives "05/03/2024 01:05:09 ", the PM text and a blank.
bool DateTimeLayout::append(std::string& to, const struct tm& tmv) const {
    const int y = tmv.tm_year + 1900, m = tmv.tm_mon + 1, d = tmv.tm_mday;
    if (!m_chosen || y < 1000 || y > 9999 || !m_markFits) return false;
    // Composed in a local buffer and appended once (one text per time cell).
    TimeChars out;
    // Day and month (or month and day) first, the year last.
    auto dayMonthYear = [&out, y](int first, int second, char separator) {
        put2(out, first);
        out += separator;
        put2(out, second);
        out += separator;
        put4(out, y);
    };
    switch (m_dateKind) {
        // The short and long kinds share a branch because dateText also prints the year in full
        // for the short patterns.
        case kDmyShort:
        case kDmyLong: dayMonthYear(d, m, '/'); break;
        case kMdyShort:
        case kMdyLong: dayMonthYear(m, d, '/'); break;
        case kDmyDash: dayMonthYear(d, m, '-'); break;
        default:
            put4(out, y);
            out += '/';
            put2(out, m);
            out += '/';
            put2(out, d);
            break;
    }
    out += ' ';
    const int hour = tmv.tm_hour, minute = tmv.tm_min, second = tmv.tm_sec;
    if (m_timeKind == kTwelveLong || m_timeKind == kTwelveShort) {
        int h = hour;
        const std::string* mark = &m_am;
        if (h == 0) {
            h = 12;
        } else if (h == 12) {
            mark = &m_pm;
        } else if (h > 12) {
            h -= 12;
            mark = &m_pm;
        }
        put2(out, h);
        out += ':';
        put2(out, minute);
        if (m_timeKind == kTwelveLong) {
            out += ':';
            put2(out, second);
        }
        out += ' ';
        // The mark goes straight into the target string, so its length does not count against the
        // 40 characters of TimeChars.
        to.append(out.text, out.length);
        to += *mark;
        to += ' ';
        return true;
    } else {
        put2(out, hour);
        out += ':';
        put2(out, minute);
        // kHms24 and kHmsDefault both print seconds; only kHm24 leaves them out.
        if (m_timeKind != kHm24) {
            out += ':';
            put2(out, second);
        }
    }
    out += ' ';
    to.append(out.text, out.length);
    return true;
}

// Uses the reentrant C library calls, which fill the caller's struct instead of a shared static
// one. Returns false when the time cannot be represented, for example when its year does not fit
// an int.
bool breakDownTime(long long time, bool utc, struct tm& out) {
    std::memset(&out, 0, sizeof out);
    const time_t t = static_cast<time_t>(time);
    return utc ? ::gmtime_r(&t, &out) != nullptr : ::localtime_r(&t, &out) != nullptr;
}

std::string dateTimeText(long long time, bool utc, const std::string& datePattern, const std::string& timePattern,
                         long long localeId) {
    // A time of zero or less means no time and gives 20 blanks, the length of a ten-character date
    // and HH:mm:ss with their two blanks. A time that cannot be broken down gives an empty string
    // instead.
    if (time <= 0) return std::string(20, ' ');
    struct tm t;
    if (!breakDownTime(time, utc, t)) return std::string();
    return formatDateTime(t, datePattern, timePattern, localeId);
}

std::string durationText(long long seconds, long long localeId) {
    if (seconds < 0) return naText(localeId);
    char text[kTextBufSize];
    // Terminated beforehand, so weedOutPrecedingSpace reads a valid string even if nothing is
    // written to the array.
    text[0] = '\0';
    YvDuration(seconds, text, sizeof text);
    char out[100];
    weedOutPrecedingSpace(text, out, sizeof out);
    return out;
}

std::string weekCaption(int index, long long localeId) {
    // The message ids must be consecutive from kMsgWeekFirst, as the index is simply added.
    // Indexes 0 to 7 are accepted, eight captions in all; any other index takes the fixed id.
    uint32_t id = (index >= 0 && index <= 7) ? kMsgWeekFirst + static_cast<uint32_t>(index) : 0x3D00020E;
    return locText(id, localeId);
}

std::string monthCaption(int index, long long localeId) {
    // The index counts from 0, so 2 is the third caption. An index outside 0 to 11 falls back to
    // the first caption instead of reaching an unrelated message id.
    uint32_t id = (index >= 0 && index <= 11) ? kMsgMonthFirst + static_cast<uint32_t>(index) : kMsgMonthFirst;
    return locText(id, localeId);
}

}  // namespace rptvt

// ---------------------------------------------------------------------------
// genReportBase members
// ---------------------------------------------------------------------------

#include "CNMessageBase.h"
#include "DBtable.h"
#include "genReportBase.h"
#include "rptValueLookups.h"

namespace {

// The Windows-style locale identifier of a locale id: the locale ids of this
// platform are LCIDs already; 0 stands for US English.
long lcidForLocale(long localeId) { return localeId > 0 ? localeId : 1033; }

// Must stay equal to the blanks dateTimeText returns, so that a missing time looks the same by
// either route.
const std::string kNoTime(20, ' ');

}  // namespace

rptvt::DateTimeOptions genReportBase::dateTimeOptionsFrom(const CNMessageBase& common) {
    rptvt::DateTimeOptions o;
    o.modeSet = rptvt_msg::isSet(common, 19);
    // The mode is read only when it is set; otherwise it keeps its default and
    // loadDateTimePatterns turns to the stored preference.
    if (o.modeSet) o.mode = rptvt_msg::getInt(common, 25);
    o.datePattern = rptvt_msg::getString(common, 20, 26);
    o.timePattern = rptvt_msg::getString(common, 21, 30);
    return o;
}

// Options given beforehand take precedence over those in the report option message. The result
// lands in m_dateFormat and m_timeFormat, which RptFormatDateTime uses.
void genReportBase::setReportDateTimeFormat() {
    if (m_lcid == 0) m_lcid = lcidForLocale(m_locId);
    if (!m_dateTimeOptionsGiven) {
        // Common options: member 1 of the report option message.
        const CNMessageBase* common = rptvt_msg::getObject(m_reportOption, 1);
        m_dateTimeOptions = common ? dateTimeOptionsFrom(*common) : rptvt::DateTimeOptions();
    }
    rptvt::loadDateTimePatterns(m_dateFormat, m_timeFormat, m_dateTimeOptions, [this](rptvt::DateTimePrefRow& row) {
        int rc = rptvt_db::dateTimePreference(static_cast<long long>(m_jobId), row);
        // No row, or more than one, is not reported as an error. The code is still returned, and
        // any non-zero value makes loadDateTimePatterns use its default date pattern.
        if (rc != 0 && rc != DB_NO_DATA && rc != DB_MORE_THAN_ONE_ROW) {
            m_event.error("genReportBase::setReportDateTimeFormat",
                          "RptGetDateTimeFormatOptions failed [%d]; the default "
                          "date and time patterns are used.",
                          rc);
            databaseFailed();
        }
        return rc;
    });
    // Set even when the preference could not be read, so a failing query is not repeated for each
    // time that is formatted.
    m_dateTimeFormatLoaded = true;
}

char* genReportBase::RptFormatDateTime(const struct tm* t, char* buffer) {
    if (!buffer) return nullptr;
    // The patterns are loaded on first use, so callers need not call setReportDateTimeFormat
    // themselves.
    if (!m_dateTimeFormatLoaded) setReportDateTimeFormat();
    if (!t) {
        buffer[0] = '\0';
        return buffer;
    }
    return rptvt::copyOut(buffer, rptvt::formatDateTime(*t, m_dateFormat, m_timeFormat, m_locId));
}

char* genReportBase::GetLocYvTimeBig(long long time, char* buffer) {
    if (!buffer) return nullptr;
    if (time <= 0) return rptvt::copyOut(buffer, kNoTime);
    // The text of the time's minute, made once per minute, with its seconds.
    int slot;
    if (std::string* text = layoutMinuteTextOf(time, slot)) {
        // A negative slot means the text shows no seconds and is used as it stands. Otherwise the
        // seconds are overwritten in the kept text itself, which is why they must be written on
        // each use. 1700000075 % 60 is 35; this is the local second as long as the zone's offset
        // is in whole minutes.
        if (slot >= 0) putSeconds(&(*text)[0], text->size(), static_cast<int>(time % 60));
        return rptvt::copyOut(buffer, *text);
    }
    struct tm t;
    if (!rptvt::breakDownTime(time, false, t)) {
        buffer[0] = '\0';
        return buffer;
    }
    return RptFormatDateTime(&t, buffer);
}

// Has no per-minute text as GetLocYvTimeBig has: each call breaks the time down and formats it in
// full.
char* genReportBase::GetUtcYvTimeBig(long long time, char* buffer) {
    if (!buffer) return nullptr;
    if (time <= 0) return rptvt::copyOut(buffer, kNoTime);
    struct tm t;
    if (!rptvt::breakDownTime(time, true, t)) {
        buffer[0] = '\0';
        return buffer;
    }
    return RptFormatDateTime(&t, buffer);
}

char* genReportBase::GetLocYvTime(long time, char* buffer) { return GetLocYvTimeBig(time, buffer); }

char* genReportBase::GetUtcYvTime(long time, char* buffer) { return GetUtcYvTimeBig(time, buffer); }

char* genReportBase::getTimeStrBig(char* buffer, long long time) {
    if (!buffer) return nullptr;
    // A missing time gives the locale's not-available text here, while GetLocYvTimeBig by itself
    // would give 20 blanks.
    if (time < 1) return rptvt::copyOut(buffer, rptvt::naText(m_locId));
    return GetLocYvTimeBig(time, buffer);
}

// Gives the same text as getTimeStrBig but skips the intermediate buffer when the minute's text is
// at hand. slot has a value only when a text was returned, so it must not be read before text is
// checked.
void genReportBase::assignTimeStrBig(std::string& out, long long time) {
    int slot;
    std::string* text = time >= 1 ? layoutMinuteTextOf(time, slot) : nullptr;
    // A text that would not fit a kTextBufSize buffer with its terminating zero takes the buffer
    // route below.
    if (text && text->size() < rptvt::kTextBufSize) {
        if (slot >= 0) putSeconds(&(*text)[0], text->size(), static_cast<int>(time % 60));
        out.assign(*text);
        return;
    }
    char buffer[rptvt::kTextBufSize];
    out.assign(getTimeStrBig(buffer, time));
}

char* genReportBase::getUTCTimeStrBig(char* buffer, long long time) {
    if (!buffer) return nullptr;
    if (time < 1) return rptvt::copyOut(buffer, rptvt::naText(m_locId));
    return GetUtcYvTimeBig(time, buffer);
}

char* genReportBase::getTimeStr(char* buffer, long time) { return getTimeStrBig(buffer, time); }

char* genReportBase::getUTCTimeStr(char* buffer, long time) { return getUTCTimeStrBig(buffer, time); }

char* genReportBase::getDate(long time, char* buffer) {
    if (!buffer) return nullptr;
    // Must come before the cut below: the 20 blanks for a missing time begin with a blank and
    // would be cut to an empty string.
    if (time <= 0) return rptvt::copyOut(buffer, rptvt::naText(m_locId));
    GetLocYvTime(time, buffer);
    // No date layout contains a blank, so the first one ends the date. An empty buffer from a
    // failed conversion has none and stays empty.
    if (char* blank = std::strchr(buffer, ' ')) *blank = '\0';
    return buffer;
}

char* genReportBase::getDurationStr(char* buffer, long long seconds) {
    return rptvt::copyOut(buffer, rptvt::durationText(seconds, m_locId));
}

int genReportBase::GetCustomDateFormat(const _SYSTEMTIME* t, const char* pattern, char* buffer, int size) {
    // The size is checked while still signed; a negative one converted to size_t would become a
    // huge limit.
    if (!t || !buffer || size <= 0) return 0;
    return rptvt::customDateFormat(*t, pattern, buffer, static_cast<size_t>(size));
}

int genReportBase::GetCustomTimeFormat(const _SYSTEMTIME* t, const char* pattern, char* buffer, int size) {
    if (!t || !buffer || size <= 0) return 0;
    return rptvt::customTimeFormat(*t, pattern, buffer, static_cast<size_t>(size), m_locId);
}

char* genReportBase::getWeek(char* buffer, int index) {
    return rptvt::copyOut(buffer, rptvt::weekCaption(index, m_locId));
}

// Returns the caption of a month, not a year: index 0 to 11 as in monthCaption.
char* genReportBase::getYear(char* buffer, int index) {
    return rptvt::copyOut(buffer, rptvt::monthCaption(index, m_locId));
}
