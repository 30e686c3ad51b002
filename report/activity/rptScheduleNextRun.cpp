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

// The day of the month (1-31) a monthly or yearly pattern runs on in the
// given month, 0 for none.  By date (16, 64): the pattern's day, or the
// month's last day when it has fewer.  By place (32, 128): the pattern's
// week day, day, weekday or weekend day (1-7 Sunday to Saturday, 8, 9, 10)
// in the place 1-4, or the last (5, or 16 as the task manager stores it).
unsigned patternDay(const RunPattern& p, long long year, unsigned month) {
    const unsigned length = daysInMonth(year, month);
    if (p.freqType == 16 || p.freqType == 64) {
        const long long day = p.freqInterval < 1 ? 1 : p.freqInterval;
        return day > length ? length : static_cast<unsigned>(day);
    }
    const long long kind = p.freqInterval;
    const long long place = p.relativeInterval;
    const bool last = place == 5 || place == 16;
    if (kind < 1 || kind > 10 || (!last && (place < 1 || place > 4))) return 0;
    const long long first = daysFromCivil(year, month, 1);
    auto fits = [&](unsigned day) {
        const int wday = weekday(first + day - 1);
        if (kind <= 7) return wday == kind - 1;
        if (kind == 8) return true;
        if (kind == 9) return wday >= 1 && wday <= 5;
        return wday == 0 || wday == 6;
    };
    std::vector<unsigned> days;
    for (unsigned day = 1; day <= length; ++day)
        if (fits(day)) days.push_back(day);
    if (days.empty()) return 0;
    if (last) return days.back();
    return static_cast<size_t>(place) <= days.size() ? days[static_cast<size_t>(place) - 1] : 0;
}

// The first run of a pattern after the moment, from the pattern alone (no
// run kept): its start time of day, in its zone, on the days its kind
// names; every freq_interval days counted from the moment's day, every
// freq_recurrence_factor months from the moment's month, yearly in the month
// freq_recurrence_factor.
long long firstRunAfter(const RunPattern& p, long long moment) {
    const long long bias = p.zoneBias * 60;
    const long long start = p.startTime < 0 || p.startTime >= kDay ? 0 : p.startTime;
    const long long today = floorDiv(moment - bias, kDay);
    switch (p.freqType) {
        case 4:
        case 8:
            for (long long day = today; day <= today + 7; ++day) {
                const long long t = day * kDay + start + bias;
                if (t <= moment) continue;
                if (p.freqType == 4 || (p.freqInterval & (1LL << weekday(day)))) return t;
            }
            return 0;
        case 16:
        case 32:
        case 64:
        case 128: {
            const bool yearly = p.freqType >= 64;
            if (yearly && (p.recurrenceFactor < 1 || p.recurrenceFactor > 12)) return 0;
            const Civil now = civilFromDays(today);
            long long monthIndex = now.year * 12 + (yearly ? p.recurrenceFactor - 1 : now.month - 1);
            if (yearly && monthIndex < now.year * 12 + (now.month - 1)) monthIndex += 12;
            const long long step = yearly ? 12 : (p.recurrenceFactor > 1 ? p.recurrenceFactor : 1);
            for (int i = 0; i < 48; ++i, monthIndex += step) {
                const long long year = floorDiv(monthIndex, 12);
                const unsigned month = static_cast<unsigned>(monthIndex - year * 12) + 1;
                const unsigned day = patternDay(p, year, month);
                if (day == 0) continue;
                const long long t = daysFromCivil(year, month, day) * kDay + start + bias;
                if (t > moment) return t;
            }
            return 0;
        }
        default: return 0;
    }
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
        dbdialect::registerFunction("RptNextRunTime", 7, [](const std::vector<DBBindValue>& a) {
            if (a.size() != 7) return DBBindValue();
            RunPattern p{a[0].number, a[1].number, a[2].number, a[3].number, a[4].number, a[5].number};
            const long long kept = a[6].type == DBBindValue::Null ? 0 : a[6].number;
            return DBBindValue::ofInt(nextRunAfter(p, kept, taskManagerClock()));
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
