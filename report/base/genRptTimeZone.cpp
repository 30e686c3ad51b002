// Time zones: the client zone cache, the name splitter and the zone rules
// (Windows-style zone names resolved to IANA zones through ICU).
#include "rptValueText.h"

#include "DBdialect.h"
#include "YVDBDataTypeBase.h"

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace rptvt {

// Cuts the first "((...))" out of text: what stands before and after it is joined as the name, and
// the part inside goes to zone. "Paris((GMT+1))x" gives the name "Parisx" and the zone "(GMT+1)".
// If "((" is never closed, the text from there on is dropped and zone stays empty, but the result
// is still 1.
int seperateTZ(const char* text, char* name, size_t nameSize, char* zone, size_t zoneSize) {
    if (!name || !zone || nameSize == 0 || zoneSize == 0) return 0;
    // Both outputs are emptied before text is looked at, so a caller that gets 0 for a missing or
    // empty text still reads terminated strings.
    name[0] = '\0';
    zone[0] = '\0';
    if (!text || !*text) return 0;
    const std::string s = text;
    const size_t open = s.find("((");
    std::string n = open == std::string::npos ? s : s.substr(0, open);
    std::string z;
    if (open != std::string::npos) {
        const size_t close = s.find("))", open + 2);
        if (close != std::string::npos) {
            // Starting one past open and ending on the first closing bracket keeps a single pair
            // of brackets: with open at 5 and close at 12, seven bytes from 6 are taken,
            // "(GMT+1)".
            z = s.substr(open + 1, close - open);
            n += s.substr(close + 2);
        }
    }
    copyOut(name, n, nameSize);
    copyOut(zone, z, zoneSize);
    return 1;
}

// Reads the number at the start of the text and ignores what follows: "12abc" gives 12, and a text
// without a leading number gives 0. Values beyond int are held at its limits, not wrapped.
int leadingInt(const std::string& text) {
    long v = std::strtol(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// A cache of one entry that lives in the caller's two variables. The returned reference is
// cachedName itself, so its text changes once another client is asked for.
const std::string& lookupClientZone(int32_t& cachedId, std::string& cachedName, int clientId,
                                    const ZonePropertyLookup& property, const ZoneNameLookup& zone) {
    if (clientId == cachedId) return cachedName;
    // The previous client's name never survives a change of client.
    cachedId = clientId;
    // The id is stored and the name cleared before the lookups run, so a failed lookup is
    // remembered as an empty name and is not repeated while the same client is asked for.
    cachedName.clear();
    std::string attrVal;
    if (property && property(clientId, attrVal)) {
        std::string zoneName;
        if (zone && zone(leadingInt(attrVal), zoneName)) cachedName = zoneName;
    }
    return cachedName;
}

namespace {

std::unique_ptr<icu::TimeZone> openZone(const std::string& ianaId) {
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(ianaId)));
    // ICU answers an id it does not know with its "unknown" zone, not with null. Without this
    // comparison a misspelt name would pass as a zone at UTC.
    if (!tz || *tz == icu::TimeZone::getUnknown()) return nullptr;
    return tz;
}

}  // namespace

// Tries the name as a Windows zone name first, then as an id that ICU can open itself. "W. Europe
// Standard Time" becomes "Europe/Berlin", while "Europe/Paris" comes back unchanged. An empty
// result means that neither reading worked.
std::string ianaZoneId(const std::string& zoneName) {
    if (zoneName.empty()) return std::string();
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString id;
    icu::TimeZone::getIDForWindowsID(icu::UnicodeString::fromUTF8(zoneName), nullptr, id, status);
    // ICU reports an unmapped Windows name through an empty id without an error status, so both
    // have to be tested.
    if (U_SUCCESS(status) && !id.isEmpty()) {
        std::string out;
        id.toUTF8String(out);
        return out;
    }
    if (openZone(zoneName)) return zoneName;
    return std::string();
}

namespace {

// A zone's rules by the name asked for, opened once per thread and name:
// finding a zone costs ICU far more than its offset at an instant does, and
// a report asks for the same few zones row after row.  Null for a zone no
// rule knows.
const icu::TimeZone* rulesOf(const std::string& zoneName, std::string& iana) {
    struct Rules {
        std::string iana;
        std::unique_ptr<icu::TimeZone> zone;
    };
    // One map per thread needs no lock. It owns the zones, so the pointer handed out must not be
    // deleted or passed to another thread to keep.
    thread_local std::map<std::string, Rules> known;
    auto it = known.find(zoneName);
    if (it == known.end()) {
        // The whole map is dropped before a 65th name goes in, which frees the zones opened so
        // far. A pointer from an earlier call must therefore not be used after a later one.
        if (known.size() >= 64) known.clear();
        Rules r;
        r.iana = ianaZoneId(zoneName);
        if (!r.iana.empty()) r.zone = openZone(r.iana);
        // A name without rules is stored as well, with an empty id and a null zone, so that it is
        // not searched for again on the next row.
        it = known.emplace(zoneName, std::move(r)).first;
    }
    iana = it->second.iana;
    return it->second.zone.get();
}

}  // namespace

ZoneInstant zoneAt(long long utcSeconds, const std::string& zoneName) {
    ZoneInstant zi;
    std::string iana;
    const icu::TimeZone* tz = rulesOf(zoneName, iana);
    if (!tz) return zi;
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // ICU counts time in milliseconds, hence the factor 1000. The false says that the instant is
    // UTC and not local time, so the hour repeated when daylight time ends is not ambiguous.
    tz->getOffset(static_cast<UDate>(utcSeconds) * 1000.0, false, raw, dst, status);
    if (U_FAILURE(status)) return zi;
    zi.known = true;
    zi.ianaId = iana;
    // ICU gives the standard offset and the daylight part separately, in milliseconds: 3600000 +
    // 3600000 for Paris in summer makes 7200 seconds.
    zi.offsetSeconds = (raw + dst) / 1000;
    zi.daylight = dst != 0;
    return zi;
}

// An unknown zone returns the UTC time unchanged, which looks the same as a zone with offset 0.
// Callers that must tell the two apart need zoneAt or zoneLocalTime.
long long utcToZoneLocal(long long utcSeconds, const std::string& zoneName) {
    const ZoneInstant zi = zoneAt(utcSeconds, zoneName);
    return zi.known ? utcSeconds + zi.offsetSeconds : utcSeconds;
}

bool zoneLocalTime(long long utcSeconds, const std::string& zoneName, struct tm& out) {
    const ZoneInstant zi = zoneAt(utcSeconds, zoneName);
    if (!zi.known) return false;
    // The seconds are shifted by the offset first, so that the broken-down fields show the zone's
    // wall clock. The daylight flag and the offset are then set by hand, because the breakdown
    // knows nothing of the zone.
    if (!breakDownTime(utcSeconds + zi.offsetSeconds, true, out)) return false;
    out.tm_isdst = zi.daylight ? 1 : 0;
    out.tm_gmtoff = zi.offsetSeconds;
    // No abbreviation is supplied, so a reader of out must allow for a null tm_zone.
    out.tm_zone = nullptr;
    return true;
}

// Picks the name under which rules can be found: the standard name from the lookup if ICU resolves
// it, else the given name if that resolves, else empty.
std::string zoneRuleName(const std::string& zoneName, const ZoneStdNameLookup& stdNameOf) {
    if (zoneName.empty()) return std::string();
    std::string stdName;
    if (stdNameOf && stdNameOf(zoneName, stdName) && !ianaZoneId(stdName).empty()) return stdName;
    if (!ianaZoneId(zoneName).empty()) return zoneName;
    return std::string();
}

namespace {

// A float is cut toward zero, 1.9 to 1, and a text counts by its leading digits. NULL has to be
// sorted out by the caller beforehand.
long long numberArg(const DBBindValue& v) {
    if (v.type == DBBindValue::Float) return static_cast<long long>(v.real);
    if (v.type == DBBindValue::Text) return std::strtoll(v.text.c_str(), nullptr, 10);
    return v.number;
}

// SQLite functions for the bodies of the local-time procedures:
//   RptUtcToZoneLocal(utcSeconds, zoneName)  local seconds (the UTC time for
//                                            an unknown zone), NULL for NULL
//   RptZoneOffset(utcSeconds, zoneName)      local minus UTC in seconds at
//                                            that instant, NULL when unknown
// zoneName: a Windows-style standard name or an IANA id.
struct ZoneSqlFunctions {
    ZoneSqlFunctions() {
        dbdialect::registerFunction("RptUtcToZoneLocal", 2, [](const std::vector<DBBindValue>& a) {
            if (a.size() != 2 || a[0].type == DBBindValue::Null) return DBBindValue();
            return DBBindValue::ofInt(utcToZoneLocal(numberArg(a[0]), a[1].text));
        });
        dbdialect::registerFunction("RptZoneOffset", 2, [](const std::vector<DBBindValue>& a) {
            if (a.size() != 2 || a[0].type == DBBindValue::Null) return DBBindValue();
            const ZoneInstant zi = zoneAt(numberArg(a[0]), a[1].text);
            return zi.known ? DBBindValue::ofInt(zi.offsetSeconds) : DBBindValue();
        });
    }
};
// Constructing this object registers both functions during static initialization, so
// registerFunction has to work before main starts.
const ZoneSqlFunctions g_zoneSqlFunctions;

}  // namespace

// Seconds east of UTC for the server's own zone at that instant, daylight time included; 0 if the
// time cannot be broken down.
int serverZoneOffset(long long utcSeconds) {
    struct tm t;
    if (!breakDownTime(utcSeconds, false, t)) return 0;
    return static_cast<int>(t.tm_gmtoff);
}

}  // namespace rptvt

// ---------------------------------------------------------------------------
// genReportBase members
// ---------------------------------------------------------------------------

#include "CNMessageBase.h"
#include "genReportBase.h"
#include "rptConfigRecords.h"
#include "rptValueLookups.h"

long long genReportBase::getHiveCellTime(int offset, unsigned long long time) {
    const long long t = static_cast<long long>(time);
    const long long serverOffset = rptvt::serverZoneOffset(t);
    // Moves the time by the gap between the server's offset and the given one: a server at 7200
    // and an offset of 3600 add 3600 seconds.
    return t + (serverOffset - static_cast<long long>(offset));
}

// The returned pointer leads into m_timeZoneName and holds until another client is asked for.
const char* genReportBase::getTimeZone(int clientId) {
    return rptvt::lookupClientZone(
               m_timeZoneClientId, m_timeZoneName, clientId,
               [this](int id, std::string& attrVal) {
                   int zoneId = 0;
                   const bool found = lookupFound(rptcfg::getClientTimeZoneId(id, zoneId),
                                                  "genReportBase::getTimeZone", "the time zone of a client");
                   // lookupClientZone takes the property as text and turns it back into a number
                   // with leadingInt.
                   if (found) attrVal = std::to_string(zoneId);
                   return found;
               },
               [this](int zoneId, std::string& name) {
                   return lookupFound(rptvt_db::timeZoneRow(zoneId, true, name), "genReportBase::getTimeZone",
                                      "a time zone");
               })
        .c_str();
}

// Leaves name as it was if there is no pattern or the pattern has no zone set.
void genReportBase::getTimeZoneName(const CNMessageBase* pattern, std::string& name) {
    if (!pattern) return;
    const rptvt::SchedPatternFields f = schedPatternFields(*pattern);
    if (!f.zoneSet) return;
    // The ids 1000 and 1001 stand for the client's and the server's zone. They get localized texts
    // and are not looked up in the table.
    if (f.zoneId == 1000) {
        name = rptvt::locText(rptvt::kMsgZoneClient, m_locId);
    } else if (f.zoneId == 1001) {
        name = rptvt::locText(rptvt::kMsgZoneServer, m_locId);
    } else {
        std::string zoneName;
        if (lookupFound(rptvt_db::timeZoneRow(f.zoneId, false, zoneName), "genReportBase::getTimeZoneName",
                        "a time zone"))
            name = zoneName;
        else
            name = rptvt::naText(m_locId);
    }
}

int genReportBase::seperateTZ(const char* text, char* name, size_t nameSize, char* zone, size_t zoneSize) {
    return rptvt::seperateTZ(text, name, nameSize, zone, zoneSize);
}
