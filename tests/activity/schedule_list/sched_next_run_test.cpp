// The next run of a schedule pattern after a moment: the kept next run time
// while it lies ahead, else the pattern's first run after the moment.
#include <gtest/gtest.h>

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
        {"no kept run", {4, 1, 0, 0}, 0, 0},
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
