// Value and time text: the logic under genReportBase's number, size,
// throughput, date, time, time-zone, schedule-pattern and text-tool members.
//
// Everything here is a free function or a small class so that it can be
// used and tested without a report object: the report's state (locale,
// format code, block counter, date and time patterns, zone cache) is passed
// in.  The genReportBase members forward to these functions and copy the
// result into the caller's buffer.
//
// Texts are std::string inside; buffer forms write at most the documented
// size (1,024 bytes unless a size is passed) and never split a UTF-8
// character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "YvHtml.h"
#include "YvText.h"

// Broken-down time handed to the date and time pattern writers.
#ifndef RPT_SYSTEMTIME_DEFINED
#define RPT_SYSTEMTIME_DEFINED
struct _SYSTEMTIME {
    uint16_t wYear;       // in full
    uint16_t wMonth;      // 1 to 12
    uint16_t wDayOfWeek;  // 0 is Sunday
    uint16_t wDay;        // day of the month
    uint16_t wHour;       // 0 to 23
    uint16_t wMinute;
    uint16_t wSecond;
    uint16_t wMilliseconds;  // always 0
};
#endif

// The size unit a caller asks getSizeStr for; any other value (compared
// unsigned) is automatic.
enum JobSizeUnit : int {
    JOBSIZE_AUTO = 0,
    JOBSIZE_KB = 1,
    JOBSIZE_MB = 2,
    JOBSIZE_GB = 3,
    JOBSIZE_TB = 4,
    JOBSIZE_BYTES = 5,
    JOBSIZE_PB = 6,
};

namespace rptvt {

// Size of the text buffers that callers of the buffer forms provide.
constexpr size_t kTextBufSize = 1024;

// Catalogue ids used by the value and time texts.
enum : uint32_t {
    kMsgNA = 0x3D000171,
    kMsgBytes = 0x3D000277,
    kMsgKB = 0x3D000276,
    kMsgMB = 0x3D000275,
    kMsgGB = 0x3D000274,
    kMsgTB = 0x3D000B35,
    kMsgPB = 0x3D000BE2,
    kMsgEB = 0x3D000BE3,
    kMsgAM = 0x3D0008A9,
    kMsgPM = 0x3D0008AA,
    kMsgWeekFirst = 0x3D000209,   // 0x3D000209 .. 0x3D000210
    kMsgMonthFirst = 0x3D000405,  // 0x3D000405 .. 0x3D000410
    kMsgZoneClient = 0x3D0009BE,  // reserved zone id 1000
    kMsgZoneServer = 0x3D0009F0,  // reserved zone id 1001
    kMsgSchedOnce = 0x3D000975,
    kMsgSchedDaily = 0x3D000976,
    kMsgSchedWeekly = 0x3D000977,
    kMsgSchedMonthly = 0x3D000978,
    kMsgSchedYearly = 0x3D000979,
    kMsgSelDay = 0x3D000972,
    kMsgSelWeekday = 0x3D000974,
    kMsgSelWeekendDay = 0x3D000973,
    kMsgStartTime = 0x3D000906,
};

// ---------------------------------------------------------------------------
// Buffers and catalogue
// ---------------------------------------------------------------------------

// Copies text into buffer (at most size-1 bytes, terminated, never cutting a
// UTF-8 character).  Returns buffer; a null buffer or size 0 writes nothing.
char* copyOut(char* buffer, const std::string& text, size_t size = kTextBufSize);
// Length of the longest prefix of text that fits maxBytes without cutting a
// UTF-8 character (the platform's one cut).
using platform::utf8Prefix;
// printf into a string: the whole text, whatever its length (empty when the
// format cannot be applied).
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The digits "%.*f" gives in the C locale (rounded the same way, "inf" and
// "nan" alike), without the formatter: size, throughput and percentage
// cells are written once per row.
std::string fixedText(double value, int decimals);
void appendFixed(std::string& out, double value, int decimals);

// A catalogue text fetched as the reports fetch it: 1,024-byte buffer, at
// most 1,023 characters.
std::string locText(uint32_t messageId, long long localeId);
std::string naText(long long localeId);

// HTML text and attribute escaping (", ', <, >, &).
using platform::htmlEscape;

// ---------------------------------------------------------------------------
// Numbers, sizes, throughput, labels
// ---------------------------------------------------------------------------

// Size unit asked for: 0 automatic, 1 KB, 2 MB, 3 GB, 4 TB, 5 bytes, 6 PB;
// anything else (compared unsigned) is automatic.
std::string sizeText(long long bytes, int unit, int format, long long localeId);
// The same text of bytes >= 0 in two parts: the number and the catalogue id
// of the unit word written after a blank (0: the number alone), for a caller
// that keeps the unit words it looked up.
struct SizeParts {
    std::string number;
    uint32_t unitWord = 0;
};
SizeParts sizeParts(long long bytes, int unit, int format);
std::string throughputGBText(long long bytes, int seconds);  // GB per hour
std::string throughputMBText(long long bytes, int seconds);  // MB per second
std::string numText64(long long value, int format, long long localeId);
std::string numText32(int value, int format, long long localeId);
std::string numTextFloat(float value, long long localeId);
// The label of a detail block; consumes one number of blockCounter.
std::string subtitledText(const std::string& caption, bool skipInText, bool collapsible, int format, int& blockCounter);
// As subtitledText, but the caption is shortened (never inside a UTF-8
// character) until the label fits maxBytes - 1 bytes.
std::string subtitledTextBounded(const std::string& caption, bool skipInText, bool collapsible, int format,
                                 int& blockCounter, size_t maxBytes);

// ---------------------------------------------------------------------------
// Text tools
// ---------------------------------------------------------------------------

int weedOutSpace(const char* source, char* destination);
int weedOutInvalidPath(const char* source, char* destination);
bool isAsciiStr(const char* text);
int weedOutPrecedingSpace(const char* source, char* destination, int size);
int weedOutAppSymbol(const char* source, char* destination);
// The content-entry tools; destination is written with at most `size`
// bytes (the callers' buffers are 1,024 bytes) and untouched on refusal.
int weedOutMBSymbol(const std::string& entry, char* destination, size_t size = kTextBufSize);
int weedOutDocSymbol(const std::string& entry, char* destination, size_t size = kTextBufSize);
int weedOutSymbol(const std::string& entry, char* destination, size_t size = kTextBufSize);
// String forms of the same (out untouched on refusal).
int weedOutMBSymbol(const std::string& entry, std::string& out);
int weedOutDocSymbol(const std::string& entry, std::string& out);
int weedOutSymbol(const std::string& entry, std::string& out);
int weedOutPath(char* text, char c);
int weedOutPath(std::string& text, char c);
// The char* forms append to a buffer of size bytes: what does not fit is
// cut (never inside a UTF-8 character).
void shouldIAddAnd(char* buffer, size_t size);
void shouldIAddOr(char* buffer, size_t size);
void shouldIAddComma(char* buffer, size_t size);
void shouldIAddComma(std::string& text);
int addCommasToString(char* buffer, int size);
std::string groupThousands(const std::string& digits);
bool isTextFormat(int format);  // 2 and 5
bool isHtmlFormat(int format);  // 1, 3, 4 and 13
char* addSymbol(char* buffer, size_t size, const char* mark, int format);
const char* addSymbol(std::string& text, const char* mark, int format);
char* addComma(char* buffer, size_t size, const char* separator, int format);
const char* addComma(std::string& text, const char* separator, int format);
int getListString(const std::vector<uint64_t>& values, std::string& out, bool flag);
int getListString(const std::list<uint64_t>& values, std::string& out, bool flag);
void convertVec2List(std::list<uint64_t>& out, const std::vector<uint64_t>& values);
std::string catMsgs(uint32_t first, uint32_t second, long long localeId);
std::string& getBulletString(std::string& text, const char* label, const char* marker, const std::string& listMarker);
void myNewStrCpy(char*& target, const char* source);
void myNewSprintf(char*& target, const char* first, const char* second);
void replaceChr(std::string& text, char from, char to);
std::wstring stringReplaceAll(std::wstring text, std::wstring pattern, std::wstring replacement);
// UTF-8 form of a wide text (one code point per wchar_t); empty for null.
std::string wideToUtf8(const wchar_t* text);
// Wide form of a UTF-8 text (one code point per wchar_t); a byte that starts
// no character becomes U+FFFD; empty for null.
std::wstring utf8ToWide(const char* text);

// ---------------------------------------------------------------------------
// Dates, times, durations
// ---------------------------------------------------------------------------

// Date-time choice carried by the report options (common options).
struct DateTimeOptions {
    bool modeSet = false;
    long long mode = 0;
    std::string datePattern;
    std::string timePattern;
};

// One row of the stored preference (RptGetDateTimeFormatOptions).
struct DateTimePrefRow {
    int dateTimeFormat = 0;
    std::string dateFormat;
    std::string timeFormat;
};
// Fetches the preference row of the report's job: 0 for exactly one row.
using DateTimePrefFetch = std::function<int(DateTimePrefRow& row)>;

std::string rewriteDatePattern(const std::string& selection);
std::string rewriteTimePattern(const std::string& selection);
// Chooses and rewrites the user's two patterns (setReportDateTimeFormat
// without the loaded flag): the options decide when their mode is set and
// not 0, else the stored preference row; see genRptTimeText.cpp.
void loadDateTimePatterns(std::string& datePattern, std::string& timePattern, const DateTimeOptions& options,
                          const DateTimePrefFetch& fetch);

_SYSTEMTIME toSystemTime(const struct tm& t);
// 1 after writing (limit size), 0 for a null or empty pattern.
int customDateFormat(const _SYSTEMTIME& t, const char* pattern, char* buffer, size_t size);
int customTimeFormat(const _SYSTEMTIME& t, const char* pattern, char* buffer, size_t size, long long localeId);
// Date, blank, time, blank (RptFormatDateTime) in loaded patterns.
std::string formatDateTime(const struct tm& t, const std::string& datePattern, const std::string& timePattern,
                           long long localeId);
// Re-entrant break-down of a time into local time or UTC.
bool breakDownTime(long long time, bool utc, struct tm& out);

// A date and time pattern pair chosen once (per report): appends the text
// formatDateTime gives for a broken-down time without looking at the
// patterns again.  append returns false, leaving out as it was, for a time
// it leaves to formatDateTime (years outside 1000..9999, a 12-hour mark too
// long for the time text).
class DateTimeLayout {
public:
    void choose(const std::string& datePattern, const std::string& timePattern, long long localeId);
    bool chosenFor(const std::string& datePattern, const std::string& timePattern, long long localeId) const {
        return m_chosen && localeId == m_localeId && datePattern == m_datePattern && timePattern == m_timePattern;
    }
    bool append(std::string& out, const struct tm& t) const;
    // Where the two digits of the seconds stand in what append writes, -1
    // when the chosen layout shows no seconds.
    int secondsAt() const { return m_secondsAt; }

private:
    bool m_chosen = false;
    std::string m_datePattern, m_timePattern;
    long long m_localeId = 0;
    int m_dateKind = 0;
    int m_timeKind = 0;
    int m_secondsAt = 17;  // of the layout chosen (that of time kind 0 before)
    std::string m_am, m_pm;
    bool m_markFits = true;
};
// 20 blanks for a time of 0 or below, empty when the break-down fails.
std::string dateTimeText(long long time, bool utc, const std::string& datePattern, const std::string& timePattern,
                         long long localeId);
std::string durationText(long long seconds, long long localeId);
std::string weekCaption(int index, long long localeId);
std::string monthCaption(int index, long long localeId);

// ---------------------------------------------------------------------------
// Time zones
// ---------------------------------------------------------------------------

// Splits "name((zone))rest" (see genReportBase::seperateTZ).
// name and zone are buffers of nameSize and zoneSize bytes.
int seperateTZ(const char* text, char* name, size_t nameSize, char* zone, size_t zoneSize);
// Leading decimal digits of a text as an integer (atoi); 0 when none.
int leadingInt(const std::string& text);

// Reads the client's "timezone Id" property: true with the value text.
using ZonePropertyLookup = std::function<bool(int clientId, std::string& attrVal)>;
// Reads the zone row: true with its TimeZoneName.
using ZoneNameLookup = std::function<bool(int zoneId, std::string& zoneName)>;

// The one-entry client time-zone cache of a report object (the cached id
// and name live in the report).  A new client id clears the held name before
// any lookup, so a failed or interrupted lookup never shows the previous
// client's zone.
const std::string& lookupClientZone(int32_t& cachedId, std::string& cachedName, int clientId,
                                    const ZonePropertyLookup& property, const ZoneNameLookup& zone);

// Maps a Windows-style zone name ("W. Europe Standard Time") to its IANA id
// ("Europe/Berlin"); an IANA id comes back as given; empty when unknown.
std::string ianaZoneId(const std::string& zoneName);

// The zone's state at one instant.
struct ZoneInstant {
    bool known = false;
    std::string ianaId;
    int offsetSeconds = 0;  // local minus UTC, daylight saving included
    bool daylight = false;  // daylight saving in force at that instant
};
ZoneInstant zoneAt(long long utcSeconds, const std::string& zoneName);
// The local time in the zone as seconds (UTC + offset at that instant);
// the UTC time unchanged for an unknown zone.
long long utcToZoneLocal(long long utcSeconds, const std::string& zoneName);
// The broken-down local time of the zone at that instant (tm_isdst and
// tm_gmtoff set); false for an unknown zone.
bool zoneLocalTime(long long utcSeconds, const std::string& zoneName, struct tm& out);
// Reads the zone table by TimeZoneName: true with its standard name.
using ZoneStdNameLookup = std::function<bool(const std::string& zoneName, std::string& stdName)>;
// The name the zone rules know a zone by, for a zone named as the zone
// table names it ("(UTC-05:00) Eastern Time (US & Canada)": its standard
// name, read through stdNameOf), by its standard name or by an IANA id;
// empty when no rule knows it.  A time labelled with a zone is that zone's
// clock: zoneLocalTime(utc, zoneRuleName(label, ...), tm).
std::string zoneRuleName(const std::string& zoneName, const ZoneStdNameLookup& stdNameOf);
// The management server's offset (local minus UTC, seconds) at an instant.
int serverZoneOffset(long long utcSeconds);

// ---------------------------------------------------------------------------
// Schedule patterns
// ---------------------------------------------------------------------------

// The fields of a schedule pattern message that the texts read.
struct SchedPatternFields {
    long long patternId = 0;
    bool kindSet = false;
    int kind = 0;
    bool intervalSet = false;
    int interval = 0;
    bool relativeSet = false;
    int relative = 0;
    bool monthSet = false;
    int month = 0;
    bool zoneSet = false;  // the pattern carries a time-zone object with an id
    int zoneId = 0;
};

// Builds the schedule sentence (genReportBase::getSchedPattern).  timeText
// writes the start time as getTimeStr does.
void schedPatternText(const SchedPatternFields& pattern, uint64_t startTime, long long localeId,
                      const std::function<std::string(long long)>& timeText, std::string& text);

}  // namespace rptvt
