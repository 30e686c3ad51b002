// Time zones: the name splitter, the client zone cache and the zone rules.
#include <gtest/gtest.h>

#include "fixed_tz.h"
#include "rptValueText.h"

#include <cstring>
#include <map>

namespace {

// The zone sits between double brackets and keeps one pair of them. The name is the text before
// and after joined, so "Zone A((GMT+01:00)) x" gives "Zone A x". Only the first pair is taken out.
// Without a closing pair the rest is dropped from the name and the zone is empty.
TEST(SeperateTZ, Splits) {
    struct Case {
        const char* text;
        int result;
        const char* name;
        const char* zone;
    };
    const Case cases[] = {
        {"Zone A((GMT+01:00)) x", 1, "Zone A x", "(GMT+01:00)"},
        {"Plain name", 1, "Plain name", ""},
        {"Open((GMT only", 1, "Open", ""},
        {"((UTC))", 1, "", "(UTC)"},
        {"a((b))c((d))e", 1, "ac((d))e", "(b)"},
        {"", 0, "", ""},
    };
    for (const auto& c : cases) {
        // Both buffers start filled, because even the empty text, which gives 0, must leave them
        // as empty strings.
        char name[64] = "old", zone[64] = "old";
        EXPECT_EQ(rptvt::seperateTZ(c.text, name, sizeof name, zone, sizeof zone), c.result) << c.text;
        EXPECT_STREQ(name, c.name) << c.text;
        EXPECT_STREQ(zone, c.zone) << c.text;
    }
    char name[8] = "old", zone[8] = "old";
    // A null text still clears the output, while a null output buffer in either place gives 0.
    EXPECT_EQ(rptvt::seperateTZ(nullptr, name, sizeof name, zone, sizeof zone), 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(rptvt::seperateTZ("x", nullptr, sizeof name, zone, sizeof zone), 0);
    EXPECT_EQ(rptvt::seperateTZ("x", name, sizeof name, nullptr, sizeof zone), 0);
}

TEST(SeperateTZ, PartsAreCutToTheirBuffers) {
    // Each buffer has a guard right behind it, so an overrun of the name is caught before it could
    // hide in the zone.
    struct {
        char name[6];
        char guard1[4];
        char zone[5];
        char guard2[4];
    } mem;
    std::memset(&mem, 'G', sizeof mem);
    EXPECT_EQ(
        rptvt::seperateTZ("Central Europe((GMT+01:00)) time", mem.name, sizeof mem.name, mem.zone, sizeof mem.zone), 1);
    // Five characters and the terminator fill the 6 bytes; the zone gets four characters for its 5
    // bytes. A cut part does not count as a failure, so the result above is still 1.
    EXPECT_STREQ(mem.name, "Centr");
    EXPECT_STREQ(mem.zone, "(GMT");
    EXPECT_EQ(std::string(mem.guard1, 4), "GGGG");
    EXPECT_EQ(std::string(mem.guard2, 4), "GGGG");
}

// Reading skips leading blanks and stops at the first character that is not a digit; no digits at
// all give 0. A number too large for 32 bits is held at INT32_MAX instead of wrapping round.
TEST(LeadingInt, DigitsOnly) {
    EXPECT_EQ(rptvt::leadingInt("12abc"), 12);
    EXPECT_EQ(rptvt::leadingInt(""), 0);
    EXPECT_EQ(rptvt::leadingInt("abc"), 0);
    EXPECT_EQ(rptvt::leadingInt(" 7"), 7);
    EXPECT_EQ(rptvt::leadingInt("99999999999"), INT32_MAX);
}

// A small fake of the two lookups that counts its queries.
struct FakeDirectory {
    std::map<int, std::string> props;  // client -> attrVal
    std::map<int, std::string> zones;  // zone id -> name
    int propQueries = 0;
    int zoneQueries = 0;
    std::vector<int> zoneIdsAsked;

    // The returned function keeps a pointer to this object, so it must not outlive the fake. False
    // means that there is no row, and the value is then left alone.
    rptvt::ZonePropertyLookup property() {
        return [this](int client, std::string& value) {
            // Counted before the search, so a query that finds nothing counts as well.
            ++propQueries;
            auto it = props.find(client);
            if (it == props.end()) return false;
            value = it->second;
            return true;
        };
    }
    rptvt::ZoneNameLookup zone() {
        return [this](int id, std::string& name) {
            ++zoneQueries;
            // Keeps the ids in the order asked, which lets a test see how the stored text was
            // turned into a number.
            zoneIdsAsked.push_back(id);
            auto it = zones.find(id);
            if (it == zones.end()) return false;
            name = it->second;
            return true;
        };
    }
};

// The cache is just the caller's id and name, the last client asked for and its zone. A call for
// the same client answers from them; another client replaces both.
TEST(ClientZoneCache, OneEntryThatNeverLeaksBetweenClients) {
    FakeDirectory db;
    db.props = {{5, "12"}, {6, "12abc"}, {8, ""}, {9, "77"}};
    db.zones = {{12, "(GMT+01:00) Amsterdam, Berlin"}, {0, "Zone zero"}};
    // Zero and an empty name are the state of a new report. Client 0 matches that id, so it counts
    // as a hit and no query runs.
    int32_t id = 0;
    std::string name;

    // Client 0 on a new report: empty, no query.
    EXPECT_EQ(rptvt::lookupClientZone(id, name, 0, db.property(), db.zone()), "");
    EXPECT_EQ(db.propQueries + db.zoneQueries, 0);

    // Two rows of one client: the two queries once.
    EXPECT_EQ(rptvt::lookupClientZone(id, name, 5, db.property(), db.zone()), "(GMT+01:00) Amsterdam, Berlin");
    // The second call for client 5 must come from the cache, so both counters below stay at 1.
    EXPECT_EQ(rptvt::lookupClientZone(id, name, 5, db.property(), db.zone()), "(GMT+01:00) Amsterdam, Berlin");
    EXPECT_EQ(db.propQueries, 1);
    EXPECT_EQ(db.zoneQueries, 1);

    // A client without the property: empty, not the previous client's zone.
    EXPECT_EQ(rptvt::lookupClientZone(id, name, 7, db.property(), db.zone()), "");
    // Without the property there is no zone id to ask for, so the second lookup must not run.
    EXPECT_EQ(db.zoneQueries, 1);
    // A client whose zone has no row: empty too.
    EXPECT_EQ(rptvt::lookupClientZone(id, name, 9, db.property(), db.zone()), "");
    // Digits followed by letters: zone 12; an empty value: zone 0.
    EXPECT_EQ(rptvt::lookupClientZone(id, name, 6, db.property(), db.zone()), "(GMT+01:00) Amsterdam, Berlin");
    EXPECT_EQ(rptvt::lookupClientZone(id, name, 8, db.property(), db.zone()), "Zone zero");
    // Client 5 asks for 12 once, client 7 for nothing, client 9 for 77. Client 6 asks for 12
    // again, because the cache is keyed by client and not by zone. The empty value of client 8 is
    // read as 0.
    EXPECT_EQ(db.zoneIdsAsked, (std::vector<int>{12, 77, 12, 0}));
}

// The new id is stored and the old name cleared before the queries run. If the name were cleared
// later, a lookup that throws would leave "Berlin" standing next to client 6.
TEST(ClientZoneCache, AnInterruptedLookupLeavesNoStaleName) {
    FakeDirectory db;
    db.props = {{5, "12"}};
    db.zones = {{12, "Berlin"}};
    int32_t id = 0;
    std::string name;
    rptvt::lookupClientZone(id, name, 5, db.property(), db.zone());
    ASSERT_EQ(name, "Berlin");
    // The return type has to be written out: the body only throws, so it would otherwise be void
    // and not fit the lookup type.
    rptvt::ZonePropertyLookup failing = [](int, std::string&) -> bool { throw std::runtime_error("db"); };
    EXPECT_THROW(rptvt::lookupClientZone(id, name, 6, failing, db.zone()), std::runtime_error);
    EXPECT_EQ(id, 6);
    EXPECT_EQ(name, "");
}

// An IANA name passes through unchanged, and an unknown or empty name gives an empty string. The
// comparison is by exact spelling, so India has to come out as Asia/Calcutta and not as
// Asia/Kolkata.
TEST(ZoneRules, WindowsNamesMapToIana) {
    EXPECT_EQ(rptvt::ianaZoneId("W. Europe Standard Time"), "Europe/Berlin");
    EXPECT_EQ(rptvt::ianaZoneId("Eastern Standard Time"), "America/New_York");
    EXPECT_EQ(rptvt::ianaZoneId("India Standard Time"), "Asia/Calcutta");
    EXPECT_EQ(rptvt::ianaZoneId("Europe/Paris"), "Europe/Paris");
    EXPECT_EQ(rptvt::ianaZoneId("No Such Standard Time"), "");
    EXPECT_EQ(rptvt::ianaZoneId(""), "");
}

TEST(ZoneRules, DaylightSavingFollowsTheInstant) {
    // US Eastern: summer time starts 2024-03-10 07:00 UTC (02:00 local).
    struct Case {
        long long utc;
        int offset;
        bool dst;
        const char* local;
    };
    // Each pair of instants is one second apart, on both sides of a change. In March the local
    // clock jumps from 01:59:59 to 03:00:00. In November it goes back to 01:00:00, so that hour
    // occurs twice and only the UTC instant tells which one is meant.
    const Case eastern[] = {
        {1710053999, -5 * 3600, false, "2024/03/10 01:59:59 "},
        {1710054000, -4 * 3600, true, "2024/03/10 03:00:00 "},
        // Back on 2024-11-03 06:00 UTC (02:00 summer time).
        {1730613599, -4 * 3600, true, "2024/11/03 01:59:59 "},
        {1730613600, -5 * 3600, false, "2024/11/03 01:00:00 "},
    };
    for (const auto& c : eastern) {
        rptvt::ZoneInstant zi = rptvt::zoneAt(c.utc, "Eastern Standard Time");
        ASSERT_TRUE(zi.known);
        EXPECT_EQ(zi.offsetSeconds, c.offset) << c.utc;
        EXPECT_EQ(zi.daylight, c.dst) << c.utc;
        // The result is the instant moved by the offset, a local clock reading held as a number
        // and no longer a UTC time.
        EXPECT_EQ(rptvt::utcToZoneLocal(c.utc, "Eastern Standard Time"), c.utc + c.offset);
        struct tm t;
        // The struct is not initialised, so the test has to stop here if the call fails, before
        // its fields are read.
        ASSERT_TRUE(rptvt::zoneLocalTime(c.utc, "Eastern Standard Time", t));
        EXPECT_EQ(t.tm_isdst, c.dst ? 1 : 0);
        EXPECT_EQ(rptvt::formatDateTime(t, "", "", 0), c.local) << c.utc;
    }
    // The southern hemisphere: summer time in January.
    EXPECT_TRUE(rptvt::zoneAt(1704067200, "AUS Eastern Standard Time").daylight);
    // Ten hours of standard time and one of summer time.
    EXPECT_EQ(rptvt::zoneAt(1704067200, "AUS Eastern Standard Time").offsetSeconds, 11 * 3600);
    EXPECT_FALSE(rptvt::zoneAt(1720000000, "AUS Eastern Standard Time").daylight);
    // A zone without daylight saving, and an unknown one.
    EXPECT_EQ(rptvt::zoneAt(1720000000, "India Standard Time").offsetSeconds, 19800);
    EXPECT_FALSE(rptvt::zoneAt(1720000000, "Nowhere").known);
    // With an unknown zone the time comes back as it went in, so the caller has to look at the
    // known flag to tell this from a zone at UTC.
    EXPECT_EQ(rptvt::utcToZoneLocal(1720000000, "Nowhere"), 1720000000);
}

// The offset in seconds belongs to the instant passed in, not to the moment of the call: one hour
// for the March time, two for the July one.
TEST(ZoneRules, ServerOffsetIsTheMachineZoneAtThatInstant) {
    // The test program runs in Europe/Berlin.
    EXPECT_EQ(rptvt::serverZoneOffset(1709647629), 3600);
    EXPECT_EQ(rptvt::serverZoneOffset(1720000000), 7200);
}

}  // namespace
