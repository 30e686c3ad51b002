// The next run of a schedule pattern after a moment (rptScheduleNextRun.h).
#include "rptScheduleNextRun.h"

#include <cstdlib>
#include <vector>

#include "DBdialect.h"

namespace rptsched {

namespace {

constexpr long long kDay = 86400;
// Enough steps for any pattern over centuries; a kept time further back
// than that gives up rather than loop.
constexpr int kMaxSteps = 200000;
// How far ahead the first run of a pattern without a kept run is looked for.
constexpr long long kSearchYears = 50;

using evschedule::CivilDate;
using evschedule::civilFromDays;
using evschedule::daysFromCivil;
using evschedule::daysInMonth;
using evschedule::floorDiv;
using evschedule::weekday;

// The runs of a monthly kind after the kept one, `months` apart.
long long monthlyAfter(bool relative, long long months, long long keptLocal, long long moment, long long bias) {
    const long long keptDay = floorDiv(keptLocal, kDay);
    const long long timeOfDay = keptLocal - keptDay * kDay;
    const CivilDate kept = civilFromDays(keptDay);
    const int wday = weekday(keptDay);
    const unsigned nth = (kept.day - 1) / 7 + 1;
    const bool last = kept.day + 7 > daysInMonth(kept.year, kept.month);
    long long monthIndex = kept.year * 12 + (kept.month - 1);
    for (int step = 0; step < kMaxSteps; ++step) {
        monthIndex += months;
        const long long year = floorDiv(monthIndex, 12);
        const unsigned month = static_cast<unsigned>(monthIndex - year * 12) + 1;
        const unsigned length = daysInMonth(year, month);
        unsigned day = kept.day;
        if (relative) {
            const long long first = daysFromCivil(year, month, 1);
            day = 1 + static_cast<unsigned>((wday - weekday(first) + 7) % 7);
            if (last) {
                while (day + 7 <= length) day += 7;
            } else {
                day += 7 * (nth - 1);
                if (day > length) continue;  // no such week day this month
            }
        } else if (day > length) {
            day = length;
        }
        const long long t = daysFromCivil(year, month, day) * kDay + timeOfDay + bias;
        if (t > moment) return t;
    }
    return 0;
}

// The first run of a pattern after the moment, from the pattern alone (no
// run kept): the first of its runs in a period that begins just after the
// moment (EvSchedulePattern.h), looked for over enough years for any
// pattern that runs at all.
long long firstRunAfter(const RunPattern& p, long long moment) {
    const std::vector<long long> runs = evschedule::runsBetween(p, moment + 1, moment + kSearchYears * 366 * kDay, 1);
    return runs.empty() ? 0 : runs.front();
}

// The moment the next runs are after (rptScheduleNextRun.h).
long long taskManagerClock(long long sqlNow) {
    if (const char* pinned = std::getenv("RPT_TASK_MANAGER_CLOCK")) {
        char* end = nullptr;
        const long long value = std::strtoll(pinned, &end, 10);
        if (end != pinned && *end == '\0' && value > 0) return value;
    }
    return sqlNow;
}

struct NextRunSqlFunction {
    NextRunSqlFunction() {
        // The arguments are the integer columns of the task-list bodies.
        dbdialect::registerFunction("RptNextRunTime", 8, [](const std::vector<DBBindValue>& a) {
            if (a.size() != 8) return DBBindValue();
            RunPattern p{a[0].number, a[1].number, a[2].number, a[3].number, a[4].number, a[5].number};
            const long long kept = a[6].type == DBBindValue::Null ? 0 : a[6].number;
            return DBBindValue::ofInt(nextRunAfter(p, kept, taskManagerClock(a[7].number)));
        });
    }
};
const NextRunSqlFunction g_nextRunSqlFunction;

}  // namespace

long long nextRunAfter(const RunPattern& pattern, long long kept, long long moment) {
    if (kept <= 0) return firstRunAfter(pattern, moment);
    if (kept > moment) return kept;
    const long long bias = pattern.zoneBias * 60;
    const long long keptLocal = kept - bias;
    switch (pattern.freqType) {
        case 1: return 0;
        case 4: {
            const long long step = (pattern.freqInterval > 1 ? pattern.freqInterval : 1) * kDay;
            return kept + (floorDiv(moment - kept, step) + 1) * step;
        }
        case 8: {
            if ((pattern.freqInterval & 0x7F) == 0) return 0;
            // From the day after the moment's day back by one, day by day.
            long long t = kept + floorDiv(moment - kept, kDay) * kDay;
            for (int i = 0; i < 15; ++i, t += kDay) {
                if (t <= moment) continue;
                if (pattern.freqInterval & (1LL << weekday(floorDiv(t - bias, kDay)))) return t;
            }
            return 0;
        }
        case 16:
        case 32: {
            const long long months = pattern.recurrenceFactor > 1 ? pattern.recurrenceFactor : 1;
            return monthlyAfter(pattern.freqType == 32, months, keptLocal, moment, bias);
        }
        case 64:
        case 128: return monthlyAfter(pattern.freqType == 128, 12, keptLocal, moment, bias);
        default: return kept;
    }
}

}  // namespace rptsched
