// The next run of a schedule pattern after a moment: the kept next run time
// while it lies ahead, else the pattern's first run after the moment.
#include <gtest/gtest.h>

#include <vector>

#include "EvSchedulePattern.h"
#include "report/activity/rptScheduleNextRun.h"

using rptsched::nextRunAfter;
using rptsched::RunPattern;

TEST(ScheduleNextRun, PatternsMoveOnPastTheMoment) {
    // Tuesday 15 December 2026, 05:30 UTC.
    const long long now = 1797312600;
    const struct {
        const char* name;
        RunPattern pattern;  // kind, interval, recurrence, bias (minutes)
        long long kept;
        long long next;
    } cases[] = {
        {"kept run still ahead", {4, 1, 0, 300}, 1797400000, 1797400000},
        {"every day at 22:00 Eastern (03:00 UTC), kept 12/14", {4, 1, 0, 300}, 1797217200, 1797390000},
        {"every third day", {4, 3, 0, 0}, 1797217200, 1797476400},
        {"Sunday and Saturday at 01:00 Eastern, kept Sunday 12/13", {8, 65, 0, 300}, 1797141600, 1797660000},
        {"the first of every month at 02:00 UTC, kept 12/01", {16, 1, 1, 0}, 1796090400, 1798768800},
        {"the 31st of every month, kept 10/31 (November's run is on its 30th, passed)", {16, 31, 1, 0},
         1793404800, 1798675200},
        {"the third Tuesday at 01:30 UTC, kept 11/17 (December's, the 15th, passed)", {32, 3, 1, 0}, 1794879000,
         1800322200},
        {"the year end at 23:00 UTC, kept 31 December 2025", {64, 31, 12, 0}, 1767222000, 1798758000},
        {"once, passed", {1, 0, 0, 0}, 1797217200, 0},
        {"no kept run: the pattern's first, at midnight UTC", {4, 1, 0, 0}, 0, 1797379200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const long long next = nextRunAfter(c.pattern, c.kept, now);
        EXPECT_EQ(next, c.next);
        if (c.next != 0) {
            EXPECT_GT(next, now);
        }
    }
}

// A sub-task without a kept next run: the pattern's own first run after the
// moment, at its start time in its zone, on the day its kind names; a day of
// the month the month lacks is its last day.
TEST(ScheduleNextRun, WithoutAKeptRunThePatternGivesIt) {
    // Tuesday 15 December 2026, 05:30 UTC.
    const long long december = 1797312600;
    const struct {
        const char* name;
        RunPattern pattern;  // kind, interval, recurrence, bias (minutes), start (seconds), place
        long long now;
        long long next;
    } cases[] = {
        {"every day at 22:00 Eastern", {4, 1, 0, 300, 79200, 0}, december, 1797390000},
        {"Sunday and Saturday at 01:00 Eastern", {8, 65, 0, 300, 3600, 0}, december, 1797660000},
        {"the first of every month at 02:00 Amsterdam", {16, 1, 1, -60, 7200, 0}, december, 1798765200},
        {"the 31st of every month, in December", {16, 31, 1, 0, 7200, 0}, december, 1798682400},
        {"the 31st of every month, in November: its 30th", {16, 31, 1, 0, 7200, 0}, 1794744000, 1796004000},
        {"the 30th of every month, in February 2027: its 28th", {16, 30, 1, 0, 7200, 0}, 1802260800, 1803780000},
        {"the 31st of every month, in February 2028: its 29th", {16, 31, 1, 0, 7200, 0}, 1833796800, 1835402400},
        {"the 15th every three months at 06:00, today still ahead", {16, 15, 3, 0, 21600, 0}, december, 1797314400},
        {"the third Tuesday at 01:30, December's passed", {32, 3, 1, 0, 5400, 3}, december, 1800322200},
        {"the last Friday", {32, 6, 1, 0, 0, 5}, december, 1798156800},
        {"the last weekday (stored as 16)", {32, 9, 1, 0, 0, 16}, december, 1798675200},
        {"the second weekend day, December's passed", {32, 10, 1, 0, 0, 2}, december, 1798934400},
        {"the year end at 23:00", {64, 31, 12, 0, 82800, 0}, december, 1798758000},
        {"29 February every year, in 2027: the 28th", {64, 29, 2, 0, 0, 0}, december, 1803772800},
        {"the first Monday of March every year", {128, 2, 3, 0, 0, 1}, december, 1803859200},
        {"once, never kept", {1, 0, 0, 0, 3600, 0}, december, 0},
        {"a fifth Tuesday is no place", {32, 3, 1, 0, 0, 6}, december, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nextRunAfter(c.pattern, 0, c.now), c.next);
    }
}

// The runs of a pattern in a period, the task manager's calendar and the
// next run above alike: month ends, leap Februaries, a period across the
// year's end, a period that begins on another day in the pattern's zone.
TEST(ScheduleNextRun, RunsOfAPatternInAPeriod) {
    const struct {
        const char* name;
        RunPattern pattern;  // kind, interval, recurrence, bias (minutes), start (seconds), place
        long long from, to;
        size_t limit;
        std::vector<long long> runs;
    } cases[] = {
        {"the 31st at 02:00, November to February: each month's last day", {16, 31, 1, 0, 7200, 0}, 1793491200,
         1803859200, 10, {1796004000, 1798682400, 1801360800, 1803780000}},
        {"the 30th, leap February 2028: its 29th", {16, 30, 1, 0, 0, 0}, 1831507200, 1836691200, 10,
         {1832803200, 1835395200}},
        {"29 February every year, 2027 and 2028", {64, 29, 2, 0, 0, 0}, 1798761600, 1861920000, 10,
         {1803772800, 1835395200}},
        {"the first at 02:00 Amsterdam, 28 December to 4 January", {16, 1, 1, -60, 7200, 0}, 1798416000,
         1799020800, 10, {1798765200}},
        {"the first at 02:00 Amsterdam, from 00:30 there on the first", {16, 1, 1, -60, 7200, 0}, 1798759800,
         1798765200, 10, {1798765200}},
        {"the first at 02:00 Amsterdam, ending a second before", {16, 1, 1, -60, 7200, 0}, 1798759800, 1798765199, 10,
         {}},
        {"the last Friday, December and January", {32, 6, 1, 0, 0, 5}, 1796083200, 1801440000, 10,
         {1798156800, 1801180800}},
        {"the 15th every three months from the period's month", {16, 15, 3, 0, 21600, 0}, 1796083200, 1814400000, 10,
         {1797314400, 1805090400, 1813039200}},
        {"the year end at 23:00, two years", {64, 31, 12, 0, 82800, 0}, 1796083200, 1830297600, 10,
         {1798758000, 1830294000}},
        {"every other day from the period's day", {4, 2, 0, 0, 0, 0}, 1797312600, 1797811200, 10,
         {1797465600, 1797638400, 1797811200}},
        {"every day, the first two", {4, 1, 0, 0, 0, 0}, 1797312600, 1797811200, 2, {1797379200, 1797465600}},
        {"no week day", {8, 0, 0, 0, 0, 0}, 1796083200, 1830297600, 10, {}},
        {"once: the task manager's kept run only", {1, 0, 0, 0, 3600, 0}, 1796083200, 1830297600, 10, {}},
        {"an end before the start", {4, 1, 0, 0, 0, 0}, 1797811200, 1797312600, 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(evschedule::runsBetween(c.pattern, c.from, c.to, c.limit), c.runs);
    }
}
