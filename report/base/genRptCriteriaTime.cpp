// genReportBase: time-period lines and texts, size-change, locale and
// template lines.
#include "genReportBase.h"

#include <climits>

#include "Db/Proc/GetUTCToClientLocalTime.h"
#include "Db/Proc/GetUTCToLocalTime.h"
#include "rptCriteria.h"
#include "rptValueLookups.h"

namespace {

// Relative texts: [kind - 11] = {divisor, look-ahead text, ordinary text}.
struct RelativeText {
    // Number of seconds in one unit of the text, by which toTime is divided.
    long divisor;
    uint32_t lookAhead;
    uint32_t ordinary;
};
// The position in the table is the kind less 11, so the order is fixed: kind 11 counts days, 12
// weeks and 13 hours.
const RelativeText kRelative[3] = {
    {86400, 0x3D00013E, 0x3D00013F}, {604800, 0x3D00099E, 0x3D00054B}, {3600, 0x3D00013C, 0x3D00013D}};

// The zone of a time range: its name and standard name; false when the
// range names no zone.  A zone id without a row gives empty names.
bool rangeZone(const CNMessageBase& range, std::string& name, std::string& stdName) {
    name.clear();
    stdName.clear();
    // A zone id of 0 counts as no zone, the same as a missing field.
    if (!range.has("timeZoneId") || range.getInt("timeZoneId") == 0) return false;
    // A failed lookup still ends in true, so the caller prints its zone line with an empty name.
    if (rptvt_db::timeZoneRow(range.getInt("timeZoneId"), true, name, &stdName) != 0) {
        name.clear();
        stdName.clear();
    }
    return true;
}

// Local time of a UTC time in a zone named by its standard name (bound).
bool utcToZoneLocal(int utc, const std::string& stdName, long long& local) {
    GetUTCToLocalTime rec(nullptr);
    // The values must be set before a row is fetched. The output argument is written only after
    // both steps succeed, so on false the caller's value is unchanged.
    if (rec.setValues(utc, stdName.c_str()) != 0) return false;
    int count = 0;
    if (rec.getNextRow(rec.getDataPtr(), &count) != 0) return false;
    local = rec.getDataPtr()->localTime;
    return true;
}

// Local time of a UTC time at a client.
bool utcToClientLocal(int utc, int clientId, long long& local) {
    GetUTCToClientLocalTime rec(nullptr);
    if (rec.setValues(utc, clientId) != 0) return false;
    int count = 0;
    if (rec.getNextRow(rec.getDataPtr(), &count) != 0) return false;
    local = rec.getDataPtr()->localTime;
    return true;
}

}  // namespace

// Picks the period style from the report type and tracking mode, then hands the range to the
// relative or the absolute writer. When it returns early, the buffer is left untouched.
void genReportBase::insertTimePeriod(CNMessageBase* options, std::string* buffer) {
    CNMessageBase& ro = options ? *options : m_reportOption;
    const int trackingMode = ro.getObject("mediaMovementOptions").getInt("trackingMode");
    const int style = rptcrit::periodStyle(optionsReportType(ro), trackingMode);
    // A negative style means that this report type has no period line.
    if (style < 0) return;
    if (!ro.has("timeRange")) return;
    CNMessageBase* range = ro.object("timeRange");
    if (!range) return;
    // One rule for the period, the lines and the criteria message: no from
    // time, or kind 11-14, is relative.
    const bool relative = rptcrit::isRelativeRange(*range);
    // An XML run or a set m_jobIdFilter suppresses the lines, but the style is still reported
    // below.
    if (!m_isXml && !m_jobIdFilter) {
        if (relative)
            insertRelativeTime(range, style, buffer);
        else
            insertAbsoluteTime(range, style, buffer);
    }
    // The buffer ends up holding the style number as digits, such as "2", in place of any line
    // text the writers put there.
    if (buffer) *buffer = std::to_string(style);
}

// Writes one line such as a number of days. It goes to the first target available: the buffer,
// then the XML writer, then the report file.
void genReportBase::insertRelativeTime(CNMessageBase* range, long periodStyle, std::string* buffer) {
    if (!range) return;
    // The default kind, days, is stored in the range itself, so later readers of the same message
    // see it.
    if (!range->has("kind")) range->setInt64("kind", 11);
    const int kind = range->getInt("kind");
    // The table has three rows, so this test keeps the index within 0 to 2. Kind 14 counts as
    // relative in insertTimePeriod but has no text, so it gives no line.
    if (kind < 11 || kind > 13) return;
    const RelativeText& r = kRelative[kind - 11];
    // In a relative range toTime is a length in seconds, not a date. The division drops the
    // remainder: for kind 11, 172800 gives 2 and 100000 gives 1.
    const long n = static_cast<int32_t>(range->getInt64("toTime")) / r.divisor;
    const std::string text = critText(periodStyle == 2 ? r.lookAhead : r.ordinary, {std::to_string(n)});
    if (buffer) {
        *buffer = std::string(m_listMark) + text + critBufferSeparator();
        return;
    }
    if (m_xmlWriter) {
        xmlAddCriteria(text.c_str());
        return;
    }
    if (!m_reportFile) return;
    writeItems(listLine(text) + m_lineBreak);
}

// Writes up to three lines in order: the zone if one is named, the start and the end. Style 3 with
// both ends open gets a single line in place of start and end.
void genReportBase::insertAbsoluteTime(const CNMessageBase* range, long periodStyle, std::string* buffer) {
    if (buffer) buffer->clear();
    if (!range) return;
    // Text is appended to the buffer rather than assigned, because several lines collect there;
    // this is why the buffer is cleared on entry.
    auto emit = [&](const std::string& text) {
        if (buffer) {
            *buffer += std::string(m_listMark) + text + critBufferSeparator();
        } else if (m_xmlWriter) {
            xmlAddCriteria(text.c_str());
        } else if (m_reportFile) {
            writeItems(listLine(text) + m_lineBreak);
        }
    };

    long long from = static_cast<int32_t>(range->getInt64("fromTime"));
    long long to = static_cast<int32_t>(range->getInt64("toTime"));
    std::string zoneName, stdName;
    if (rangeZone(*range, zoneName, stdName)) {
        emit(locText(0x3D00013B) + " " + zoneName);
        // Shift each time so that the server's local formatting shows the
        // wall-clock time of the chosen zone.  The correction applies only
        // when both conversions of that time answered.
        auto convert = [&](long long& t) {
            // Zero marks an open end and must stay zero, since the tests further down choose their
            // wording by it.
            if (t == 0) return;
            long long serverLocal = 0, zoneLocal = 0;
            // Client id 2 supplies the server's local time.
            const bool haveServer = utcToClientLocal(static_cast<int>(t), 2, serverLocal);
            const bool haveZone = utcToZoneLocal(static_cast<int>(t), stdName, zoneLocal);
            // Take t = 1000000, a server one hour ahead of UTC and a zone two hours ahead.
            // serverLocal is 1003600 and zoneLocal 1007200, so t becomes 1007200 - 3600 = 1003600.
            // Formatting on the server adds its hour again and shows 1007200, the zone's
            // wall-clock time.
            if (haveServer && haveZone) t = zoneLocal + (t - serverLocal);
        };
        convert(from);
        convert(to);
    }
    if (from == 0 && to == 0 && periodStyle == 3) {
        emit(locText(0x3D000BE4));
        return;
    }
    char when[1024];
    // The formatted time is copied into a string because the end time reuses the same character
    // array. An open start takes its wording from the style, with style 1 having its own text.
    const std::string start = from != 0 ? std::string(GetLocYvTime(static_cast<long>(from), when))
                                        : locText(periodStyle == 1 ? 0x3D0001C9 : 0x3D0001C7);
    emit(locText(0x3D00012B) + " " + start);
    const std::string end = to != 0 ? std::string(GetLocYvTime(static_cast<long>(to), when))
                                    : locText(periodStyle == 1 ? 0x3D0001CA : 0x3D0001C8);
    emit(locText(0x3D00012C) + " " + end);
}

// Returns the relative period as bare text, always in the ordinary wording because no style is
// passed in. The pointer refers to the caller's buffer and holds only until that string changes. A
// kind outside 11 to 13 returns null with the buffer empty.
const char* genReportBase::getRelativeTime(CNMessageBase* range, std::string* buffer) {
    if (!buffer) return nullptr;
    buffer->clear();
    if (!range) return nullptr;
    if (!range->has("kind")) range->setInt64("kind", 11);
    const int kind = range->getInt("kind");
    if (kind < 11 || kind > 13) return nullptr;
    const RelativeText& r = kRelative[kind - 11];
    const long n = static_cast<int32_t>(range->getInt64("toTime")) / r.divisor;
    *buffer = critText(r.ordinary, {std::to_string(n)});
    return buffer->c_str();
}

// Null is returned only when there is no buffer; a missing range or zone gives an empty string
// instead.
const char* genReportBase::getTimeZone(const CNMessageBase* range, std::string* buffer) {
    if (!buffer) return nullptr;
    buffer->clear();
    std::string stdName;
    if (range) rangeZone(*range, *buffer, stdName);
    return buffer->c_str();
}

// Returns the start as bare text. The zone shift of insertAbsoluteTime is not applied here, so the
// two can show different times for a range that names a zone.
const char* genReportBase::getFromTime(const CNMessageBase* range, std::string* buffer) {
    if (!buffer) return nullptr;
    const long long from = range ? static_cast<int32_t>(range->getInt64("fromTime")) : 0;
    char when[1024];
    if (from != 0)
        *buffer = GetLocYvTime(static_cast<long>(from), when);
    else
        *buffer = locText(optionsReportType(m_reportOption) == 7705 ? 0x3D0001C9 : 0x3D0001C7);
    return buffer->c_str();
}

const char* genReportBase::getToTime(const CNMessageBase* range, std::string* buffer) {
    if (!buffer) return nullptr;
    // A missing range is treated like an open end.
    const long long to = range ? static_cast<int32_t>(range->getInt64("toTime")) : 0;
    char when[1024];
    if (to != 0)
        *buffer = GetLocYvTime(static_cast<long>(to), when);
    else
        *buffer = locText(optionsReportType(m_reportOption) == 7705 ? 0x3D0001CA : 0x3D0001C8);
    return buffer->c_str();
}

// ---------------------------------------------------------------------------
// Size change, locale and template
// ---------------------------------------------------------------------------

void genReportBase::insertSizeChangeOpt(CNMessageBase* options, std::string* buffer) {
    const CNMessageBase& ro = options ? *options : m_reportOption;
    if (buffer) buffer->clear();
    const long type = optionsReportType(ro);
    if (type != 7715 && type != 7716 && type != 7717 && type != 7744 && type != 7788 && type != 8003) return;
    const CNMessageBase& filter = ro.getObject("jobSelectionOptions").getObject("jobFilter");
    static const struct {
        const char* field;
        uint32_t text;
    } kFilters[] = {{"sizeFilter1", 0x3D00074F}, {"sizeFilter2", 0x3D000750}};
    // Each enabled filter writes its own line, but the buffer is assigned, not appended to, so
    // with both enabled it holds the second text.
    for (const auto& f : kFilters) {
        const CNMessageBase& sf = filter.getObject(f.field);
        if (!rptcrit::counts(sf, "enabled")) continue;
        const std::string text = critText(f.text, {std::to_string(sf.getInt64("value"))});
        if (!m_isXml) critWholeLine(text);
        if (!text.empty() && buffer) *buffer = text;
    }
}

void genReportBase::insertLocale(unsigned int localeId, std::string* buffer) {
    if (buffer) buffer->clear();
    // The locale id is the index into this table, so entries must keep their positions.
    static const uint32_t kNames[14] = {0x3D000809, 0x3D00080A, 0x3D00080C, 0x3D000B03, 0x3D000812,
                                        0x3D00080E, 0x3D00080B, 0x3D00080F, 0x3D000B04, 0x3D00080D,
                                        0x3D000810, 0x3D000AEB, 0x3D000AEC, 0x3D000AED};
    // An id of 14 or more falls back to the first name. The parameter is unsigned, so a negative
    // number passed in becomes a large one and ends there too.
    const std::string value = locText(localeId < 14 ? kNames[localeId] : kNames[0]);
    if (!m_isXml) critBullet(0x3D000813, value, buffer);
    if (!value.empty() && buffer) *buffer = value;
}

void genReportBase::insertTemplateType(std::string* buffer) {
    const std::string value = locText(m_templateType == 0 ? 0x3D000AF0 : 0x3D000AF1);
    // The bullet is given no buffer, so a caller that passes one gets the value in addition to the
    // line.
    if (!m_isXml) critBullet(0x3D000AEF, value, nullptr);
    if (!value.empty() && buffer) *buffer = value;
}
