// The runs of a schedule pattern, as the task manager works them out: the
// one rule behind a sub-task's next run (the schedule list) and the calendar
// of a period (the task manager's calendar, the schedule interval report).
//
// A pattern runs at its start time (active_start_time, seconds after local
// midnight) in its zone (UTC = local + bias minutes), on the days its kind
// names:
//
//   4    every freq_interval days (1 when below 1), counted from the first
//        day of the period asked for
//   8    the week days of the bit set freq_interval (bit 0x1 Sunday ...
//        0x40 Saturday)
//   16   the day freq_interval of every freq_recurrence_factor months (1
//        when below 1) counted from the period's first month; the month's
//        last day when it has fewer
//   32   in those months, the place freq_relative_interval (1-4; 5, or 16
//        as the task manager stores it, the last) of the week day, day,
//        weekday or weekend day freq_interval (1-7 Sunday to Saturday, 8, 9,
//        10)
//   64, 128  as 16 and 32, every year in the month freq_recurrence_factor
//        (1-12)
//   any other kind (1, once): no runs of its own; its run is the one the
//        task manager keeps
//
// Threading: no state.
#pragma once

#include <cstddef>
#include <vector>

namespace evschedule {

struct Pattern {
    long long freqType = 0;
    long long freqInterval = 0;
    long long recurrenceFactor = 0;
    long long zoneBias = 0;          // minutes, UTC = local + bias
    long long startTime = 0;         // seconds after local midnight (active_start_time)
    long long relativeInterval = 0;  // the place of a run by place (freq_relative_interval)
};

// The runs of `pattern` from `from` to `to` (seconds since 1970, both
// included), earliest first, at most `limit`.
std::vector<long long> runsBetween(const Pattern& pattern, long long from, long long to, size_t limit);

// Calendar helpers (proleptic Gregorian).
struct CivilDate {
    long long year;
    unsigned month;  // 1-12
    unsigned day;    // 1-31
};
long long daysFromCivil(long long year, unsigned month, unsigned day);  // days since 1970-01-01
CivilDate civilFromDays(long long days);
unsigned daysInMonth(long long year, unsigned month);
int weekday(long long days);  // 0 Sunday ... 6 Saturday
long long floorDiv(long long a, long long b);  // b > 0

}  // namespace evschedule
