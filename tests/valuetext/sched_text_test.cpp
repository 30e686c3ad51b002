// Schedule sentences built from the pattern fields.
#include <gtest/gtest.h>

#include "fixed_tz.h"
#include "rptValueText.h"

namespace {

// Every value is stored, but a negative one leaves its flag false. Zero counts as set: fields(8,
// 0) has an empty set of days and gives "Weekly, On ", while fields(8) gives "Weekly".
rptvt::SchedPatternFields fields(int kind, int interval = -1, int relative = -1, int month = -1) {
    rptvt::SchedPatternFields p;
    p.kindSet = kind >= 0;
    p.kind = kind;
    p.intervalSet = interval >= 0;
    p.interval = interval;
    p.relativeSet = relative >= 0;
    p.relative = relative;
    p.monthSet = month >= 0;
    p.month = month;
    return p;
}

// The text is passed by value and edited in place, so "old" comes back when nothing was written.
// The lambda replaces real time formatting with "T1" for 1, which keeps the time zone out of these
// tests.
std::string sentence(const rptvt::SchedPatternFields& p, uint64_t start = 0, std::string text = "old") {
    rptvt::schedPatternText(
        p, start, 0, [](long long t) { return t < 1 ? std::string("N/A") : "T" + std::to_string(t); }, text);
    return text;
}

TEST(SchedPattern, Sentences) {
    struct Case {
        rptvt::SchedPatternFields p;
        std::string text;
    };
    // The kind decides how the interval is read. For kind 8 it is a set of bits, 0x22 being Monday
    // (0x02) and Friday (0x20). For 16 and 64 it is the day of the month. For 32 and 128 it is a
    // choice from 1 for Sunday, with 8 to 10 for the day groups. Values out of range drop their
    // words: month 13 leaves "Of" without a name.
    const Case cases[] = {
        {fields(1), "One Time"},
        {fields(4), "Daily"},
        {fields(8, 0x22), "Weekly, On Monday, Friday"},
        {fields(8, 0), "Weekly, On "},
        {fields(8), "Weekly"},
        {fields(8, 0x7F), "Weekly, On Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday"},
        {fields(16, 15), "Monthly On Day 15"},
        {fields(32, 3, 2), "Monthly On Second Tuesday"},
        {fields(32, 8, 1), "Monthly On first Day"},
        {fields(32, 9, 4), "Monthly On Fourth Weekday"},
        {fields(32, 10, 3), "Monthly On Third Weekend Day"},
        {fields(32, 11, 6), "Monthly"},
        {fields(64, 15, -1, 3), "Yearly, On Day 15 Of March"},
        {fields(64, 15, -1, 13), "Yearly, On Day 15 Of"},
        {fields(128, 1, 5, 12), "Yearly On Last Sunday Of December"},
        {fields(128, -1, 2, 0), "Yearly On Second "},
        {fields(2), "old"},
        {fields(-1), "old"},
    };
    for (const auto& c : cases) EXPECT_EQ(sentence(c.p), c.text) << c.text;
}

TEST(SchedPattern, StartTime) {
    // No kind: unchanged, also with a start time.
    EXPECT_EQ(sentence(fields(-1), 1), "old");
    // An unlisted kind keeps the text and appends only the start time.
    EXPECT_EQ(sentence(fields(2), 1), "oldStart Time:T1");
    EXPECT_EQ(sentence(fields(4), 1), "DailyStart Time:T1");
    EXPECT_EQ(sentence(fields(4), 0), "Daily");
}

}  // namespace
