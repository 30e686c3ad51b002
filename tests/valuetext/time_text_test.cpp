// Date, time and duration text in the user's patterns (local zone fixed to
// Europe/Berlin by fixed_tz.cpp).
#include <gtest/gtest.h>

#include "fixed_tz.h"
#include "rptValueText.h"

#include <cstring>

namespace {

// 2024-03-05 14:07:09 UTC (15:07:09 in Berlin).
constexpr long long kT = 1709647629;

// Builds a calendar time from plain ints. The fields not set here stay zero through the empty
// braces, and the casts are needed because the fields have 16 bits.
_SYSTEMTIME at(int y, int mo, int d, int h, int mi, int s) {
    _SYSTEMTIME t{};
    t.wYear = static_cast<uint16_t>(y);
    t.wMonth = static_cast<uint16_t>(mo);
    t.wDay = static_cast<uint16_t>(d);
    t.wHour = static_cast<uint16_t>(h);
    t.wMinute = static_cast<uint16_t>(mi);
    t.wSecond = static_cast<uint16_t>(s);
    return t;
}

// Expects success, so patterns that are refused have to call customDateFormat directly. The preset
// "old" would show up in the comparison if the call reported success without writing.
std::string dateText(const _SYSTEMTIME& t, const char* pattern) {
    char buf[64] = "old";
    EXPECT_EQ(rptvt::customDateFormat(t, pattern, buf, sizeof buf), 1) << pattern;
    return buf;
}

// Same scheme for the time part, with 0 as the last argument.
std::string timeText(const _SYSTEMTIME& t, const char* pattern) {
    char buf[64] = "old";
    EXPECT_EQ(rptvt::customTimeFormat(t, pattern, buf, sizeof buf, 0), 1) << pattern;
    return buf;
}

// The pattern selects one of a few fixed layouts; it is not interpreted letter by letter. That is
// why "d/M/yy" still gives two-digit days and the full year. Letter case does not matter for
// "DD/MM/YYYY", and an unknown pattern falls back to year, month, day.
TEST(DateFormat, Selections) {
    const _SYSTEMTIME t = at(2024, 3, 5, 14, 7, 9);
    struct Case {
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {"d/M/yy", "05/03/2024"},     {"M/d/yy", "03/05/2024"},     {"MM/dd/yyyy", "03/05/2024"},
        {"dd-MM-yyyy", "05-03-2024"}, {"dd/MM/yyyy", "05/03/2024"}, {"DD/MM/YYYY", "05/03/2024"},
        {"yyyy/MM/dd", "2024/03/05"}, {"whatever", "2024/03/05"},
    };
    for (const auto& c : cases) EXPECT_EQ(dateText(t, c.pattern), c.text) << c.pattern;
    char buf[16] = "old";
    // An empty or null pattern gives 0 and leaves the buffer alone, so the caller can put its own
    // default there.
    EXPECT_EQ(rptvt::customDateFormat(t, "", buf, sizeof buf), 0);
    EXPECT_EQ(rptvt::customDateFormat(t, nullptr, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "old");
    // The year is never cut to two digits.
    EXPECT_EQ(dateText(at(987, 1, 2, 0, 0, 0), "d/M/yy"), "02/01/987");
}

// On the twelve-hour clock hour 0 is 12 AM, hour 12 is 12 PM, and 14 becomes 02 PM. The hour keeps
// two digits in both clocks. A pattern that is not known, such as "H:M", gives the 24-hour clock
// with seconds.
TEST(TimeFormat, TwelveHourClock) {
    struct Case {
        int h, m, s;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {0, 30, 0, "hh':'mm tt", "12:30 AM"},
        {0, 30, 15, "hh':'mm':'ss tt", "12:30:15 AM"},
        {1, 5, 0, "hh':'mm tt", "01:05 AM"},
        {11, 59, 59, "hh':'mm':'ss tt", "11:59:59 AM"},
        {12, 0, 0, "hh':'mm tt", "12:00 PM"},
        {12, 0, 0, "hh':'mm':'ss tt", "12:00:00 PM"},
        {14, 7, 9, "hh':'mm':'ss tt", "02:07:09 PM"},
        {23, 59, 0, "hh':'mm tt", "11:59 PM"},
        {14, 7, 9, "HH':'mm':'ss", "14:07:09"},
        {14, 7, 9, "HH':'mm", "14:07"},
        {14, 7, 9, "H:M", "14:07:09"},
        {0, 30, 0, "HH':'MM TT", "12:30 AM"},  // letter case is ignored
    };
    for (const auto& c : cases) EXPECT_EQ(timeText(at(2024, 3, 5, c.h, c.m, c.s), c.pattern), c.text) << c.pattern;
    char buf[16] = "old";
    EXPECT_EQ(rptvt::customTimeFormat(at(2024, 1, 1, 0, 0, 0), "", buf, sizeof buf, 0), 0);
    EXPECT_STREQ(buf, "old");
}

// These functions turn the user's selection into the form that the format functions expect. In a
// date, "mm" means the month and becomes "MM". In a time, "hh:mm:ss" without a marker means the
// 24-hour clock despite its small letters. An unknown selection gets a default, "MM/dd/yyyy" or
// the 24-hour time with seconds.
TEST(PatternRewrite, Tables) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case dates[] = {
        {"dd/mm/yyyy", "dd/MM/yyyy"}, {"DD/MM/YYYY", "dd/MM/yyyy"}, {"mm/dd/yyyy", "MM/dd/yyyy"},
        {"yyyy/mm/dd", "yyyy/MM/dd"}, {"d/M/yy", "d/M/yy"},         {"M/d/yy", "M/d/yy"},
        {"dd-MM-yyyy", "dd-MM-yyyy"}, {"dd.MM.yyyy", "MM/dd/yyyy"},
    };
    for (const auto& c : dates) EXPECT_EQ(rptvt::rewriteDatePattern(c.in), c.out) << c.in;
    // A pattern must be rewritten once only. A second pass does not know "hh':'mm tt" and would
    // replace it with the 24-hour default, losing the AM and PM.
    const Case times[] = {
        {"HH:MM:SS am/pm", "hh':'mm':'ss tt"},
        {"HH:MM am/pm", "hh':'mm tt"},
        {"HH:MM tt", "hh':'mm tt"},
        {"H:M tt", "hh':'mm tt"},
        {"HH:MM:SS", "HH':'mm':'ss"},
        {"hh:mm:ss", "HH':'mm':'ss"},
        {"HH:MM", "HH':'mm"},
        {"H:M", "HH':'mm"},
        // The rewritten form itself is not a selection.
        {"hh':'mm tt", "HH':'mm':'ss"},
    };
    for (const auto& c : times) EXPECT_EQ(rptvt::rewriteTimePattern(c.in), c.out) << c.in;
    // A text of 5,000 characters is simply an unknown selection and gets the default.
    EXPECT_EQ(rptvt::rewriteDatePattern(std::string(5000, 'd')), "MM/dd/yyyy");
}

// One loading case: the report options, what the fake fetch returns and writes, and the two
// patterns that must come out.
struct LoadCase {
    const char* name;
    rptvt::DateTimeOptions options;
    int fetchResult;  // -1: the fetch must not run
    rptvt::DateTimePrefRow row;
    const char* date;
    const char* time;
};

rptvt::DateTimeOptions opts(bool set, long long mode, const char* date, const char* time) {
    rptvt::DateTimeOptions o;
    o.modeSet = set;
    o.mode = mode;
    o.datePattern = date;
    o.timePattern = time;
    return o;
}

rptvt::DateTimePrefRow row(int flag, const char* date, const char* time) {
    rptvt::DateTimePrefRow r;
    r.dateTimeFormat = flag;
    r.dateFormat = date;
    r.timeFormat = time;
    return r;
}

// A mode other than 0 in the options settles the matter without a query: 1 takes the date, 2 the
// time, 3 both, and 7 neither. With mode 0 or no mode, the stored row counts only if the fetch
// gives 0 and the row is switched on; its patterns are then used even when empty. In the remaining
// cases the date becomes "MM/dd/yyyy" and the time stays empty.
TEST(PatternLoading, OptionsThenStoredPreference) {
    const LoadCase cases[] = {
        {"options mode 1", opts(true, 1, "dd/mm/yyyy", "HH:MM"), -1, {}, "dd/MM/yyyy", ""},
        {"options mode 2", opts(true, 2, "dd/mm/yyyy", "HH:MM"), -1, {}, "", "HH':'mm"},
        {"options mode 3", opts(true, 3, "d/M/yy", "HH:MM am/pm"), -1, {}, "d/M/yy", "hh':'mm tt"},
        {"options mode 7", opts(true, 7, "d/M/yy", "HH:MM"), -1, {}, "", ""},
        {"mode 0 asks the database", opts(true, 0, "d/M/yy", "HH:MM"), 0, row(1, "dd-MM-yyyy", "HH:MM:SS"),
         "dd-MM-yyyy", "HH':'mm':'ss"},
        {"row with empty patterns", opts(false, 0, "", ""), 0, row(1, "", ""), "", ""},
        {"row switched off", opts(false, 0, "", ""), 0, row(0, "d/M/yy", "HH:MM"), "MM/dd/yyyy", ""},
        {"no row", opts(false, 0, "", ""), 100, {}, "MM/dd/yyyy", ""},
        {"several rows", opts(false, 0, "", ""), 1004, row(1, "d/M/yy", "HH:MM"), "MM/dd/yyyy", ""},
        {"database error", opts(false, 0, "", ""), 3, row(1, "d/M/yy", "HH:MM"), "MM/dd/yyyy", ""},
        {"unknown selections", opts(true, 3, "yy.mm", "HH-MM"), -1, {}, "MM/dd/yyyy", "HH':'mm':'ss"},
    };
    for (const auto& c : cases) {
        std::string date, time;
        bool fetched = false;
        // The row is filled in whatever the result is, so the cases with 1004 and 3 prove that a
        // row from a failed fetch is ignored.
        rptvt::loadDateTimePatterns(date, time, c.options, [&](rptvt::DateTimePrefRow& r) {
            fetched = true;
            r = c.row;
            return c.fetchResult;
        });
        // Checks both ways: the fetch has to run where the options leave the choice open and must
        // not run where they settle it.
        EXPECT_EQ(fetched, c.fetchResult != -1) << c.name;
        EXPECT_EQ(date, c.date) << c.name;
        EXPECT_EQ(time, c.time) << c.name;
    }
}

TEST(DateTimeText, WhatTheUserSees) {
    // UTC form: independent of the machine's zone.
    EXPECT_EQ(rptvt::dateTimeText(kT, true, "", "", 0), "2024/03/05 14:07:09 ");
    // Ten characters of date, a blank, eight of time and a closing blank make 20.
    EXPECT_EQ(rptvt::dateTimeText(kT, true, "", "", 0).size(), 20u);
    EXPECT_EQ(rptvt::dateTimeText(kT, true, "dd/MM/yyyy", "hh':'mm tt", 0), "05/03/2024 02:07 PM ");
    // Each part has its own default: an empty time pattern gives the 24-hour time while the date
    // still follows its pattern.
    EXPECT_EQ(rptvt::dateTimeText(kT, true, "MM/dd/yyyy", "", 0), "03/05/2024 14:07:09 ");
    EXPECT_EQ(rptvt::dateTimeText(kT, true, "", "HH':'mm", 0), "2024/03/05 14:07 ");
    // Local form in the fixed zone (UTC+1 in March).
    EXPECT_EQ(rptvt::dateTimeText(kT, false, "", "", 0), "2024/03/05 15:07:09 ");
    // The smallest time that is printed. One second after the epoch is already 01:00:01 in Berlin.
    EXPECT_EQ(rptvt::dateTimeText(1, false, "", "", 0), "1970/01/01 01:00:01 ");
    // Summer time: UTC+2.
    EXPECT_EQ(rptvt::dateTimeText(1720000000, false, "", "", 0), "2024/07/03 11:46:40 ");
}

// Times of zero or below count as not set. They give 20 blanks, the width of a normal text, and
// the patterns and the zone play no part.
TEST(DateTimeText, ZeroAndNegativeTimesAreBlank) {
    for (long long t : {0LL, -1LL, -1709647629LL}) {
        EXPECT_EQ(rptvt::dateTimeText(t, false, "", "", 0), std::string(20, ' ')) << t;
        EXPECT_EQ(rptvt::dateTimeText(t, true, "d/M/yy", "hh':'mm tt", 0), std::string(20, ' ')) << t;
    }
}

TEST(DateTimeText, FiveDigitYearAndTimeWidth) {
    struct tm t {};
    // The year field of tm counts from 1900 and the month from 0, so this is 1 January 12345. Its
    // date part has eleven characters, one more than usual, and must not lose any.
    t.tm_year = 12345 - 1900;  // a five-digit year fills the date part
    t.tm_mon = 0;
    t.tm_mday = 1;
    EXPECT_EQ(rptvt::formatDateTime(t, "", "", 0), "12345/01/01 00:00:00 ");
    // The time part keeps at most 15 bytes.
    char buf[16];
    // Hour 13 gives "01:00:00 PM", eleven characters, which fit into the 16 bytes with the
    // terminator.
    rptvt::customTimeFormat(at(2024, 1, 1, 13, 0, 0), "hh':'mm':'ss tt", buf, sizeof buf, 0);
    EXPECT_EQ(std::string(buf), "01:00:00 PM");
}

// Hours are not turned into days and may pass two digits: 3725 is 1 hour, 2 minutes and 5 seconds,
// and 360000 is 100 hours. Minutes and seconds keep two digits. The largest value is checked for
// its length only, as it must stay below 100 characters.
TEST(DurationText, LeadingBlanksDroppedAndNegativeNotAvailable) {
    EXPECT_EQ(rptvt::durationText(-1, 0), "N/A");
    EXPECT_EQ(rptvt::durationText(0, 0), "0:00:00");
    EXPECT_EQ(rptvt::durationText(3725, 0), "1:02:05");
    EXPECT_EQ(rptvt::durationText(360000, 0), "100:00:00");
    EXPECT_LE(rptvt::durationText(INT64_MAX, 0).size(), 99u);
}

// Index 7 of the week captions is not a day but the word "Hours". Indexes out of range, such as 8
// or -1, do not fail: they give Friday for the week and January for the month.
TEST(Captions, WeekAndMonthIndexes) {
    EXPECT_EQ(rptvt::weekCaption(0, 0), "Sunday");
    EXPECT_EQ(rptvt::weekCaption(7, 0), "Hours");
    EXPECT_EQ(rptvt::weekCaption(8, 0), "Friday");
    EXPECT_EQ(rptvt::weekCaption(-1, 0), "Friday");
    EXPECT_EQ(rptvt::weekCaption(5, 0), "Friday");
    EXPECT_EQ(rptvt::monthCaption(11, 0), "December");
    EXPECT_EQ(rptvt::monthCaption(12, 0), "January");
    EXPECT_EQ(rptvt::monthCaption(-1, 0), "January");
}

}  // namespace
