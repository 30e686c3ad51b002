// The runs of a schedule pattern (EvSchedulePattern.h).
#include "EvSchedulePattern.h"

namespace evschedule {

namespace {

constexpr long long kDay = 86400;

// The day of the month (1-31) a monthly or yearly pattern runs on in the
// given month, 0 for none.
unsigned patternDay(const Pattern& p, long long year, unsigned month) {
    const unsigned length = daysInMonth(year, month);
    // Types 16 and 64 name a fixed day, held to the month's length: day 31 gives 30 in April, and
    // anything below 1 gives 1.
    if (p.freqType == 16 || p.freqType == 64) {
        const long long day = p.freqInterval < 1 ? 1 : p.freqInterval;
        return day > length ? length : static_cast<unsigned>(day);
    }
    const long long kind = p.freqInterval;
    const long long place = p.relativeInterval;
    const bool last = place == 5 || place == 16;
    // The other types pick the n-th matching day, with place 1 to 4 counted from the front and 5
    // or 16 both meaning the last one. A kind or place outside these has no day.
    if (kind < 1 || kind > 10 || (!last && (place < 1 || place > 4))) return 0;
    const long long first = daysFromCivil(year, month, 1);
    auto fits = [&](unsigned day) {
        const int wday = weekday(first + day - 1);
        // weekday() counts from 0 for Sunday, so kind 1 is Sunday and kind 7 is Saturday.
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

}  // namespace

// Rounds down rather than toward zero, for a positive b: floorDiv(-1, 86400) is -((1 + 86399) /
// 86400) = -1, where plain division gives 0. Times before 1970 need this to land on the right day.
long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Days since 1 January 1970. The year is taken to begin in March, which puts the leap day last,
// and is split into eras of 400 years with 146097 days each. For 1 January 1970, y becomes 1969,
// era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 = 0.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of daysFromCivil, through the same March-based years; the last line moves January and
// February back into the next calendar year.
CivilDate civilFromDays(long long z) {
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

// 1 January 1970 was a Thursday.
int weekday(long long days) { return static_cast<int>(((days + 4) % 7 + 7) % 7); }

// Gives the runs in ascending order, with both ends of the period included and at most `limit` of
// them. An unknown type or an unusable field gives an empty list.
std::vector<long long> runsBetween(const Pattern& p, long long from, long long to, size_t limit) {
    std::vector<long long> runs;
    if (to < from || limit == 0) return runs;
    // Seconds to add to a time in the pattern's zone to reach the scale of `from` and `to`. With
    // zoneBias 300 and a start at 3600, a run falls 21600 seconds after day * kDay.
    const long long bias = p.zoneBias * 60;
    const long long start = p.startTime < 0 || p.startTime >= kDay ? 0 : p.startTime;
    // The period's first day in the pattern's zone: a run on the day before
    // lies before `from`.
    const long long firstDay = floorDiv(from - bias, kDay);
    auto add = [&](long long t) {
        if (t >= from && t <= to) runs.push_back(t);
    };
    switch (p.freqType) {
        case 4:
        case 8: {
            const long long step = p.freqType == 4 && p.freqInterval > 1 ? p.freqInterval : 1;
            // Without a weekday bit no day can match, so the walk up to `to` is spared. Bit 0 is
            // Sunday; 62 is Monday to Friday.
            if (p.freqType == 8 && (p.freqInterval & 0x7F) == 0) break;
            for (long long day = firstDay; runs.size() < limit; day += step) {
                const long long t = day * kDay + start + bias;
                if (t > to) break;
                if (p.freqType == 8 && !(p.freqInterval & (1LL << weekday(day)))) continue;
                add(t);
            }
            break;
        }
        case 16:
        case 32:
        case 64:
        case 128: {
            const bool yearly = p.freqType >= 64;
            if (yearly && (p.recurrenceFactor < 1 || p.recurrenceFactor > 12)) break;
            const CivilDate first = civilFromDays(firstDay);
            const long long firstMonth = first.year * 12 + (first.month - 1);
            // Months are counted through from year 0, so stepping needs no carry. For a period
            // starting in May 2024, firstMonth is 24292; a yearly run in March gives 24290, which
            // has passed, and moves on to 24302, March 2025.
            long long monthIndex = yearly ? first.year * 12 + (p.recurrenceFactor - 1) : firstMonth;
            if (monthIndex < firstMonth) monthIndex += 12;
            const long long step = yearly ? 12 : (p.recurrenceFactor > 1 ? p.recurrenceFactor : 1);
            for (; runs.size() < limit; monthIndex += step) {
                const long long year = floorDiv(monthIndex, 12);
                const unsigned month = static_cast<unsigned>(monthIndex - year * 12) + 1;
                // Ends the loop even when no month yields a day, since `limit` would then never be
                // reached.
                if (daysFromCivil(year, month, 1) * kDay + bias > to) break;
                const unsigned day = patternDay(p, year, month);
                if (day != 0) add(daysFromCivil(year, month, day) * kDay + start + bias);
            }
            break;
        }
        default: break;
    }
    return runs;
}

}  // namespace evschedule
