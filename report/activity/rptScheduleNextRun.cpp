// The next run of a schedule pattern after a moment (rptScheduleNextRun.h).
#include "rptScheduleNextRun.h"

#include <cstdlib>
#include <ctime>
#include <vector>

#include "DBdialect.h"

namespace rptsched {

namespace {

constexpr long long kDay = 86400;
// Enough steps for any pattern over centuries; a kept time further back
// than that gives up rather than loop.
constexpr int kMaxSteps = 200000;

long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

struct Civil {
    long long year;
    unsigned month;  // 1-12
    unsigned day;    // 1-31
};

Civil civilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

unsigned daysInMonth(long long year, unsigned month) {
    const long long next = month == 12 ? daysFromCivil(year + 1, 1, 1) : daysFromCivil(year, month + 1, 1);
    return static_cast<unsigned>(next - daysFromCivil(year, month, 1));
}

// 0 Sunday ... 6 Saturday (1 January 1970 was a Thursday).
int weekday(long long days) { return static_cast<int>(((days + 4) % 7 + 7) % 7); }

// The runs of a monthly kind after the kept one, `months` apart.
long long monthlyAfter(bool relative, long long months, long long keptLocal, long long moment, long long bias) {
    const long long keptDay = floorDiv(keptLocal, kDay);
    const long long timeOfDay = keptLocal - keptDay * kDay;
    const Civil kept = civilFromDays(keptDay);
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

// The moment the next runs are after (rptScheduleNextRun.h).
long long taskManagerClock() {
    if (const char* pinned = std::getenv("RPT_TASK_MANAGER_CLOCK")) {
        char* end = nullptr;
        const long long value = std::strtoll(pinned, &end, 10);
        if (end != pinned && *end == '\0' && value > 0) return value;
    }
    return static_cast<long long>(std::time(nullptr));
}

struct NextRunSqlFunction {
    NextRunSqlFunction() {
        // The arguments are the integer columns of the task-list bodies.
        dbdialect::registerFunction("RptNextRunTime", 5, [](const std::vector<DBBindValue>& a) {
            if (a.size() != 5 || a[4].type == DBBindValue::Null) return DBBindValue();
            RunPattern p{a[0].number, a[1].number, a[2].number, a[3].number};
            return DBBindValue::ofInt(nextRunAfter(p, a[4].number, taskManagerClock()));
        });
    }
};
const NextRunSqlFunction g_nextRunSqlFunction;

}  // namespace

long long nextRunAfter(const RunPattern& pattern, long long kept, long long moment) {
    if (kept <= 0) return 0;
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
