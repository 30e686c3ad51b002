// The genReportBase members over the value and time texts: report state
// (format, locale, block counter, patterns, zone cache) is used as it should.
#include <gtest/gtest.h>

#include "CNMessageBase.h"
#include "CNMessageRegistry.h"
#include "fixed_tz.h"
#include "genReportBase.h"

#include <cstring>

namespace {

// 2024-03-05 14:07:09 UTC, 15:07:09 in the fixed zone.
constexpr long kT = 1709647629;

// Builds a schedule pattern message with just the fields a test needs. A negative argument leaves
// its field unset, which is not the same as storing 0. pattern(8, 0x41, 1000) sets kind, interval
// and zone, while pattern(-1, -1, -1) sets none.
CNMessageBase pattern(int kind, int interval, int zoneId) {
    valuetext_test::describeSchedulePattern();
    CNMessageBase p("TMMsg::Pattern");
    const CNMessageDesc* d = p.description();
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // message, so the check is an EXPECT followed by an early return.
    EXPECT_NE(d, nullptr);
    if (!d) return p;
    // Callers give only the position; tag and key come from the field description, so they cannot
    // drift apart from it.
    auto set = [&](short index, long long v) {
        const CNFieldDesc* f = d->byIndex(index);
        p.setint64(index, f->tag, v, p.getClassKey(), f->key);
    };
    if (kind >= 0) set(4, kind);
    if (interval >= 0) set(6, interval);
    if (zoneId >= 0) {
        // The zone is a message inside the message. Its type name is looked up in the registry for
        // the group and id that getObjectForWrite takes, and the zone number then goes into field
        // 0 of the inner message.
        const CNFieldDesc* f = d->byIndex(21);
        const CNMessageDesc* zd = CNMessageRegistry::byName(f->contained);
        CNMessageBase* z = zd ? p.getObjectForWrite(21, f->tag, p.getClassKey(), f->key, zd->group, zd->id) : nullptr;
        EXPECT_NE(z, nullptr);
        if (z) {
            const CNFieldDesc* zf = z->description()->byIndex(0);
            z->setint64(0, zf->tag, zoneId, z->getClassKey(), zf->key);
        }
    }
    return p;
}

// googletest builds a new fixture for each test, so format, block counter and loaded date patterns
// never carry over from one test to another. Within a test they do, which several tests rely on.
// The buffer is shared too, so a text must be checked before the next call overwrites it.
class ReportMembers : public ::testing::Test {
protected:
    genReportBase report{7705, 42};
    char buf[1024];
};

// The format is read at each call: the same report writes 1048577 as "1.00 MB" in format 1 and as
// plain digits after the switch to format 2. The literal suffixes pick the overloads for long
// long, long, int and float.
TEST_F(ReportMembers, NumbersFollowTheReportFormat) {
    report.setFormat(1);
    EXPECT_STREQ(report.getSizeStr(buf, 1048577, 0), "1.00 MB");
    EXPECT_STREQ(report.getNumStr(buf, 1234567LL), "1,234,567");
    EXPECT_STREQ(report.getNumStr(buf, 1234567L), "1,234,567");
    EXPECT_STREQ(report.getNumStr(buf, 1234567), "1,234,567");
    EXPECT_STREQ(report.getNumStr(buf, 2.5f), "2.50");
    report.setFormat(2);
    EXPECT_STREQ(report.getSizeStr(buf, 1048577, 0), "1048577");
    EXPECT_STREQ(report.getNumStr(buf, 1234567), "1234567");
    EXPECT_STREQ(report.getThroughputInGB(buf, 1LL << 30, 3600), "1.000");
    EXPECT_STREQ(report.getThroughputInMB(buf, 1LL << 20, 1), "1.000");
    std::string na;
    EXPECT_STREQ(report.getNAStr(na), "N/A");
}

// The empty label in format 2 still uses up 0, so the first visible block is number 1. The
// overload that takes a message id draws from the same counter and gets 2.
TEST_F(ReportMembers, LabelsShareOneBlockCounter) {
    report.setFormat(2);
    EXPECT_STREQ(report.getSubtitledStr(buf, "Details", true, true), "");
    report.setFormat(1);
    report.getSubtitledStr(buf, "Details", false, true);
    EXPECT_NE(std::strstr(buf, "showdiv(' Details1');"), nullptr);
    report.getSubtitledStr(buf, 0x3D000209u, false, true);
    EXPECT_NE(std::strstr(buf, "<div id=\" Sunday2\""), nullptr);
    // A new report object starts again at 0.
    genReportBase other(7705, 43);
    other.getSubtitledStr(buf, "Details", false, true);
    EXPECT_NE(std::strstr(buf, "showdiv(' Details0');"), nullptr);
}

// Mode 3 takes both patterns from the options. 14:07 UTC becomes 02:07 PM, and the local time one
// hour later 03:07 PM. The time texts end in a space, while getDate returns the date alone.
TEST_F(ReportMembers, TimesInThePatternsOfTheOptions) {
    rptvt::DateTimeOptions o;
    o.modeSet = true;
    o.mode = 3;
    o.datePattern = "dd/mm/yyyy";
    o.timePattern = "HH:MM am/pm";
    report.setDateTimeOptions(o);
    EXPECT_STREQ(report.getUTCTimeStr(buf, kT), "05/03/2024 02:07 PM ");
    EXPECT_STREQ(report.getTimeStr(buf, kT), "05/03/2024 03:07 PM ");
    EXPECT_STREQ(report.getDate(kT, buf), "05/03/2024");
    // Loaded once: later option changes do not reach this report.
    o.datePattern = "d/M/yy";
    // The texts above have already made the report load its patterns, so this second call must
    // have no effect. Options have to be set before the first date or time is written.
    report.setDateTimeOptions(o);
    EXPECT_STREQ(report.getDate(kT, buf), "05/03/2024");
}

// Local times one after the other, as a report writes columns of them:
// seconds of one minute, the next minutes, minutes 4 and 16 apart (the
// latter kept in the same place), and across the change to summer time.
TEST_F(ReportMembers, LocalTimesOneAfterTheOther) {
    struct Case {
        long long time;
        const char* text;
    };
    // The order of the rows matters, because each one meets what the rows before it left in the
    // report. kT + 51 carries the seconds from 09 to 60 and so into the next minute. 1711846800 is
    // 01:00:00 UTC, where local time jumps from 01:59:59 to 03:00:00. The last row goes back to
    // winter time and must not keep the summer offset.
    const Case defaults[] = {
        {kT, "03/05/2024 15:07:09 "},       {kT + 1, "03/05/2024 15:07:10 "},
        {kT + 51, "03/05/2024 15:08:00 "},  {kT + 240, "03/05/2024 15:11:09 "},
        {kT + 2, "03/05/2024 15:07:11 "},   {kT + 241, "03/05/2024 15:11:10 "},
        {kT + 960, "03/05/2024 15:23:09 "}, {kT + 3, "03/05/2024 15:07:12 "},
        {kT + 961, "03/05/2024 15:23:10 "},
        {1711846799, "03/31/2024 01:59:59 "}, {1711846800, "03/31/2024 03:00:00 "},
        {1711846801, "03/31/2024 03:00:01 "}, {kT, "03/05/2024 15:07:09 "},
    };
    for (const Case& c : defaults) EXPECT_STREQ(report.GetLocYvTimeBig(c.time, buf), c.text) << c.time;
    // The same texts assigned to a string, each after the next second's
    // text was made in the buffer (the minute's kept text shows other seconds).
    std::string text = "longer than any time text of the layout";
    for (const Case& c : defaults) {
        // For 1711846799 the next second is already 03:00:00 in summer time, so the string made
        // afterwards has to go back to 01:59:59.
        report.GetLocYvTimeBig(c.time + 1, buf);
        report.assignTimeStrBig(text, c.time);
        EXPECT_EQ(text, c.text) << c.time;
    }
}

// There are two conventions for a missing time. The YvTime members fill the column with 20 blanks,
// the length of "03/05/2024 15:07:09 ", while the others write "N/A". A duration of 0 is valid,
// and only a negative one is not available. A null buffer gives null back.
TEST_F(ReportMembers, ZeroAndNegativeTimes) {
    const std::string na = "N/A";
    EXPECT_STREQ(report.GetLocYvTime(0, buf), std::string(20, ' ').c_str());
    EXPECT_STREQ(report.GetUtcYvTimeBig(-1, buf), std::string(20, ' ').c_str());
    EXPECT_STREQ(report.getTimeStr(buf, 0), na.c_str());
    EXPECT_STREQ(report.getTimeStr(buf, -5), na.c_str());
    EXPECT_STREQ(report.getUTCTimeStrBig(buf, -5), na.c_str());
    std::string text = "03/05/2024 15:07:09 ";
    report.assignTimeStrBig(text, 0);
    EXPECT_EQ(text, na);
    report.assignTimeStrBig(text, -5);
    EXPECT_EQ(text, na);
    EXPECT_STREQ(report.getDate(0, buf), na.c_str());
    EXPECT_EQ(report.getDate(kT, nullptr), nullptr);
    EXPECT_EQ(report.RptFormatDateTime(nullptr, nullptr), nullptr);
    EXPECT_STREQ(report.getDurationStr(buf, -1), na.c_str());
    EXPECT_STREQ(report.getDurationStr(buf, 0), "0:00:00");
}

// Mode 2 takes only the time pattern from the options, and the date falls back to year/month/day.
// A time of 1 is the smallest that counts as set, and shows as 01:00 because the local zone is one
// hour ahead.
TEST_F(ReportMembers, OptionsModeTwoKeepsTheDefaultDate) {
    rptvt::DateTimeOptions o;
    o.modeSet = true;
    o.mode = 2;
    o.timePattern = "HH:MM";
    report.setDateTimeOptions(o);
    EXPECT_STREQ(report.getUTCTimeStr(buf, kT), "2024/03/05 14:07 ");
    EXPECT_STREQ(report.getTimeStr(buf, 1), "1970/01/01 01:00 ");
}

// The custom patterns are looser than they look: "M/d/yy" still gives two-digit months and days
// and a four-digit year. The quoted colon is copied as it stands, and hour 0 with "tt" becomes 12
// AM. The result is 1 on success and 0 for a null time.
TEST_F(ReportMembers, CustomFormatsThroughTheMembers) {
    _SYSTEMTIME t{};
    t.wYear = 2024;
    t.wMonth = 3;
    t.wDay = 5;
    t.wHour = 0;
    t.wMinute = 30;
    EXPECT_EQ(report.GetCustomDateFormat(&t, "M/d/yy", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "03/05/2024");
    EXPECT_EQ(report.GetCustomTimeFormat(&t, "hh':'mm tt", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "12:30 AM");
    EXPECT_EQ(report.GetCustomTimeFormat(nullptr, "hh':'mm tt", buf, sizeof buf), 0);
    EXPECT_STREQ(report.getWeek(buf, 8), "Friday");
    // Months are not numbered here as in the schedule sentences, where 12 is December.
    EXPECT_STREQ(report.getYear(buf, 12), "January");
}

// The report format picks the list mark, "#" in format 2 and "<LI>" in format 1. A bullet title
// can be given as text or as a message id, and catMsgs joins its two messages with one space.
TEST_F(ReportMembers, TextToolsUseTheReportFormatAndListMark) {
    report.setFormat(2);
    char text[64] = "123";
    report.addComma(text, sizeof text, ", ");
    report.addSymbol(text, sizeof text, "*");
    EXPECT_STREQ(text, "123(*)");
    std::string bullet;
    report.getBulletString(bullet, "Name", nullptr);
    EXPECT_EQ(bullet, "#Name: ");
    report.setFormat(1);
    bullet.clear();
    report.getBulletString(bullet, 0x3D000209u, nullptr);
    EXPECT_EQ(bullet, "<LI>Sunday: ");
    char two[2048];
    EXPECT_STREQ(report.catMsgs(two, 0x3D000209, 0x3D00020A), "Sunday Monday");
}

TEST_F(ReportMembers, ScheduleSentenceAndReservedZones) {
    // 0x41 is a set of day bits: 0x01 for Sunday and 0x40 for Saturday. The zone number 1000 does
    // not show in the sentence; it serves the zone name further down.
    CNMessageBase weekly = pattern(8, 0x41, 1000);
    std::string text = "old";
    report.getSchedPattern(&weekly, 0, text);
    EXPECT_EQ(text, "Weekly, On Sunday, Saturday");
    // The start time follows the sentence without a separator. One second after the epoch reads
    // 01:00:01, as local time is an hour ahead of UTC.
    report.getSchedPattern(&weekly, 1, text);
    EXPECT_EQ(text, "Weekly, On Sunday, SaturdayStart Time:01/01/1970 01:00:01 ");  // no stored preference

    std::string zone = "old";
    // Zone numbers 1000 and 1001 give fixed names, and the old text is replaced. With no zone or a
    // null pattern the caller's text is left alone, so callers must set it beforehand.
    report.getTimeZoneName(&weekly, zone);
    EXPECT_EQ(zone, "Client Time Zone");
    CNMessageBase server = pattern(4, -1, 1001);
    report.getTimeZoneName(&server, zone);
    EXPECT_EQ(zone, "Management Server Time Zone");
    // No zone in the pattern: the caller's text stays.
    CNMessageBase noZone = pattern(4, -1, -1);
    zone = "kept";
    report.getTimeZoneName(&noZone, zone);
    EXPECT_EQ(zone, "kept");
    report.getTimeZoneName(nullptr, zone);
    EXPECT_EQ(zone, "kept");
    // No kind: unchanged even with a start time.
    CNMessageBase empty = pattern(-1, -1, -1);
    text = "kept";
    report.getSchedPattern(&empty, 1, text);
    EXPECT_EQ(text, "kept");
}

// EXPECT_STREQ tells null from an empty string, so id 0 must give a real empty text.
TEST_F(ReportMembers, ZoneCacheOfANewReportAnswersClientZeroWithoutLookup) { EXPECT_STREQ(report.getTimeZone(0), ""); }

// The result is the time plus the server's offset minus the offset passed in. With -18000 that is
// 3600 + 18000, or 21600 seconds later; with 3600 the two cancel out. The figures hold only in the
// fixed test zone.
TEST_F(ReportMembers, HiveCellTimeShiftsByTheServerOffset) {
    // The server (this machine, Europe/Berlin) is one hour ahead in March.
    EXPECT_EQ(report.getHiveCellTime(0, static_cast<unsigned long long>(kT)), kT + 3600);
    EXPECT_EQ(report.getHiveCellTime(3600, static_cast<unsigned long long>(kT)), kT);
    EXPECT_EQ(report.getHiveCellTime(-18000, static_cast<unsigned long long>(kT)), kT + 3600 + 18000);
}

}  // namespace

namespace {

// The common options inside the report option message of a report.
CNMessageBase* commonOptions(genReportBase& report) {
    // Taken by reference, as a copy would collect the options without the report ever seeing them.
    // If a description is absent the function returns null, and the caller stops at its ASSERT.
    CNMessageBase& ro = report.m_reportOption;
    const CNFieldDesc* f = ro.description() ? ro.description()->byIndex(1) : nullptr;
    if (!f) return nullptr;
    const CNMessageDesc* d = CNMessageRegistry::byName(f->contained);
    return d ? ro.getObjectForWrite(1, f->tag, ro.getClassKey(), f->key, d->group, d->id) : nullptr;
}

// Mode 1 uses only the date pattern, mode 2 only the time pattern and mode 3 both. An unlisted
// mode such as 9 still counts as set: it uses neither pattern, but gives year/month/day and not
// the month/day/year of an unset mode.
TEST(ReportOptionsPatterns, TheCommonOptionsDecideWhenTheirModeIsSet) {
    struct Case {
        long long mode;  // -1: not set
        const char* date;
        const char* time;
        const char* text;  // UTC text of 2024-03-05 14:07:09
    };
    const Case cases[] = {
        {2, "d/M/yy", "HH:MM", "2024/03/05 14:07 "},
        {1, "d/M/yy", "HH:MM", "05/03/2024 14:07:09 "},
        {3, "dd-MM-yyyy", "HH:MM:SS", "05-03-2024 14:07:09 "},
        {9, "d/M/yy", "HH:MM", "2024/03/05 14:07:09 "},
        // Not set or 0: the stored preference; none here, so the default.
        {0, "d/M/yy", "HH:MM", "03/05/2024 14:07:09 "},
        {-1, "d/M/yy", "HH:MM", "03/05/2024 14:07:09 "},
    };
    for (const auto& c : cases) {
        // A report loads its patterns once, so each row needs its own report; a shared one would
        // repeat the first row's layout.
        genReportBase report(7705, 77);
        CNMessageBase* common = commonOptions(report);
        ASSERT_NE(common, nullptr);
        if (c.mode >= 0) {
            ASSERT_TRUE(common->setInt64("dateTimeMode", c.mode));
        }
        // Both patterns are stored in every row, also where they must be ignored, so that the mode
        // alone decides the result.
        ASSERT_TRUE(common->setString("datePattern", c.date));
        ASSERT_TRUE(common->setString("timePattern", c.time));
        char buf[1024];
        EXPECT_STREQ(report.getUTCTimeStr(buf, kT), c.text) << c.mode;
    }
}

}  // namespace

namespace {

// The suffixes select the unsigned overloads, and 2.5 without one the double overload. The largest
// signed value must still print in full, since the range ends only above it.
TEST(ReportNumbers, EveryIntegerWidthAndDouble) {
    genReportBase report(7705, 1);
    report.setFormat(1);
    char buf[1024];
    EXPECT_STREQ(report.getNumStr(buf, 1234u), "1,234");
    EXPECT_STREQ(report.getNumStr(buf, 1234ul), "1,234");
    EXPECT_STREQ(report.getNumStr(buf, 9223372036854775807ull), "9,223,372,036,854,775,807");
    // Beyond the signed range: not available rather than a wrapped number.
    EXPECT_STREQ(report.getNumStr(buf, 18446744073709551615ull), "N/A");
    EXPECT_STREQ(report.getNumStr(buf, 2.5), "2.50");
}

}  // namespace
