// The status tracking grid's days and counters, under a pinned zone
// (Europe/Berlin, with its daylight-saving changes): the cutting of the
// time range into local calendar days, the classification of rows into the
// ten counters and the status totals, and the day cells' colours and texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "HistoryRows.h"
#include "../../report/history/genReportsStatusTracking.h"

namespace {

// Local midnights (Europe/Berlin).
constexpr long kMar28 = 1743116400, kMar29 = 1743202800, kMar30 = 1743289200, kMar31 = 1743372000, kApr1 = 1743458400,
               kApr2 = 1743544800;
constexpr long kOct25 = 1761343200, kOct26 = 1761429600, kOct27 = 1761519600, kOct28 = 1761606000;
constexpr long kJun2 = 1748815200, kJun9 = 1749420000;

using ST = genReportsStatusTracking;

std::vector<long> periodsOf(long from, long to) {
    ST report(7714, 1);
    report.m_fromTime = from;
    report.m_toTime = to;
    std::vector<long> periods;
    report.getPeriods(periods);
    return periods;
}

RptBkpStatusTracking_t row(long start, int status, int level, long end, int isSec = 0, int copyStatus = 100) {
    RptBkpStatusTracking_t r;
    r.o_startTime = static_cast<int>(start);
    r.o_status = status;
    r.o_bkpLevel = level;
    r.o_endTime = static_cast<int>(end);
    r.o_isSecCopy = isSec;
    r.o_copyStatus = copyStatus;
    return r;
}

}  // namespace

TEST(StatusTrackingDays, PeriodsAreLocalMidnights) {
    const struct {
        const char* what;
        long from, to;
        std::vector<long> periods;
    } cases[] = {
        {"shorter than its first day", kJun2 + 10 * 3600, kJun2 + 18 * 3600, {kJun2 + 10 * 3600}},
        {"start 0", 0, kJun9, {0}},
        {"negative start", -5, kJun9, {-5}},
        {"a week from midnight",
         kJun2,
         kJun9 - 1,
         {kJun2, kJun2 + 86400, kJun2 + 2 * 86400, kJun2 + 3 * 86400, kJun2 + 4 * 86400, kJun2 + 5 * 86400,
          kJun2 + 6 * 86400}},
        {"start within a day", kJun2 + 3600, kJun2 + 2 * 86400, {kJun2 + 3600, kJun2 + 86400}},
        {"spring change (23-hour day)", kMar28, kApr2, {kMar28, kMar29, kMar30, kMar31, kApr1}},
        {"autumn change (25-hour day)", kOct25, kOct28, {kOct25, kOct26, kOct27}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(periodsOf(c.from, c.to), c.periods);
    }
    EXPECT_EQ(kMar31 - kMar30, 23 * 3600);
    EXPECT_EQ(kOct27 - kOct26, 25 * 3600);
}

// A row counts in the day its job started in: at a midnight in the day
// that begins there, a second earlier in the day before; before and after
// the range in none.
TEST(StatusTrackingDays, RowsCountInTheDayTheyStarted) {
    const std::vector<long> periods = {kMar28, kMar29, kMar30, kMar31, kApr1};
    const struct {
        long start;
        int day;  // -1: none
    } cases[] = {
        {kMar30, 2}, {kMar30 - 1, 1}, {kMar28, 0}, {kMar28 - 1, -1}, {kApr2 - 1, 4}, {kApr2 + 1, -1}, {kMar31 - 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        ST report(7714, 1);
        report.m_fromTime = kMar28;
        report.m_toTime = kApr2;
        ST::CounterTable counters;
        report.calculateDaySummary(row(c.start, 1, 1, c.start + 60), periods, counters, 0);
        ASSERT_EQ(counters.size(), 1u);
        for (int d = 0; d < 5; ++d) EXPECT_EQ(counters[0][d][0], d == c.day ? 1u : 0u) << d;
    }
}

// The counters of one row: level pairs, finished or not, failed statuses,
// the copy path, a primary row with copy status 0 and a disabled copy
// (counter 0 only).
TEST(StatusTrackingDays, CountersOfOneRow) {
    const long start = kJun2 + 3600;
    const struct {
        const char* what;
        RptBkpStatusTracking_t r;
        std::vector<int> counted;  // counters holding 1
    } cases[] = {
        {"full finished", row(start, 1, 1, start + 9), {0, 1}},
        {"level 1024 running", row(start, 0, 1024, 0), {0, 2}},
        {"incremental failed", row(start, 3, 2, start + 9), {0, 3, 9}},
        {"differential killed", row(start, 4, 4, start + 9), {0, 5, 9}},
        {"other level with errors", row(start, 2, 64, start + 9), {0, 7, 9}},
        {"status 9", row(start, 9, 2, start + 9), {0, 3, 9}},
        {"status 14", row(start, 14, 2, start + 9), {0, 3, 9}},
        {"status 5", row(start, 5, 2, start + 9), {0, 3}},
        {"primary copy status 0", row(start, 1, 1, start + 9, 0, 0), {0}},
        {"secondary copied", row(start, 3, 2, start + 9, 1, 100), {0, 3}},
        {"secondary not copied", row(start, 1, 4, start + 9, 1, 50), {0, 6}},
        {"secondary none", row(start, 1, 4, start + 9, 1, 0), {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ST report(7714, 1);
        report.m_fromTime = kJun2;
        report.m_toTime = kJun9 - 1;
        std::vector<long> periods;
        report.getPeriods(periods);
        ASSERT_EQ(periods.size(), 7u);
        ST::CounterTable counters;
        report.calculateDaySummary(c.r, periods, counters, 0);
        ST::DayCounts expected{};
        for (int k : c.counted) expected[k] = 1;
        EXPECT_EQ(counters[0][0], expected);
    }
    // A disabled copy counts only in counter 0.
    ST report(7714, 1);
    report.m_fromTime = kJun2;
    report.m_toTime = kJun9 - 1;
    std::vector<long> periods;
    report.getPeriods(periods);
    RptBkpStatusTracking_t disabled = row(start, 1, 1, start + 9, 1, 100);
    disabled.o_copyDisabled = 1;
    ST::CounterTable counters;
    report.calculateDaySummary(disabled, periods, counters, 2);  // the table grows to the copy
    ASSERT_EQ(counters.size(), 3u);
    ST::DayCounts onlyFirst{};
    onlyFirst[0] = 1;
    EXPECT_EQ(counters[2][0], onlyFirst);
}

TEST(StatusTrackingDays, DayCellColoursAndTexts) {
    ST report(7714, 1);
    report.setFormat(1);
    auto counts = [](std::initializer_list<std::pair<int, uint64_t>> set) {
        ST::DayCounts c{};
        for (const auto& p : set) c[p.first] = p.second;
        return c;
    };
    const struct {
        const char* what;
        ST::DayCounts c;
        int copyMode;
        std::string html;
        std::string colour;
        std::string word;
    } cases[] = {
        {"one finished full and one running incremental", counts({{0, 2}, {1, 1}, {4, 1}}), 0, " F I<SUP>*</SUP>",
         "#CCFFCC", "No job failed or had errors or warnings"},
        {"all running", counts({{0, 2}, {2, 1}, {8, 1}}), 0, " F<SUP>*</SUP> O<SUP>*</SUP>", "#66ABDD",
         "Active jobs present"},
        {"failed or running", counts({{0, 2}, {3, 1}, {9, 1}, {4, 1}}), 0, " 2I<SUP>*</SUP>", "#FF99CC",
         "No job completed without errors or warnings"},
        {"one failed among finished", counts({{0, 3}, {5, 3}, {9, 1}}), 0, " 3D", "#FFCC99",
         "Some jobs failed or had errors or warnings"},
        {"nothing counted", counts({{0, 1}}), 0, "", "#FFFFFF", "No Activity"},
        {"copy form, all copied", counts({{0, 3}, {1, 2}, {3, 1}}), 1, " 2F I", "#CCFFCC", "The schedule ran"},
        {"copy form, some not copied", counts({{0, 4}, {1, 1}, {2, 2}, {6, 1}}), 1, " F (2F) (D)", "#FF99CC",
         "The schedule did not run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ST::DayCell cell = report.daySummary(c.c, c.copyMode);
        // The open-job mark is the report's own mark-up: raw in HTML.
        EXPECT_EQ(cell.text.html(), c.html);
        EXPECT_EQ(std::string(cell.colour), c.colour);
        EXPECT_EQ(cell.word, c.word);
    }
}
