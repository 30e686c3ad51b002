// Schedule sentences built from the pattern fields.
#include <gtest/gtest.h>

#include "fixed_tz.h"
#include "rptValueText.h"

using valuetext_test::cat;

namespace {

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

std::string sentence(const rptvt::SchedPatternFields& p, uint64_t start = 0, std::string text = "old") {
    rptvt::schedPatternText(
        p, start, 0, [](long long t) { return t < 1 ? cat(rptvt::kMsgNA) : "T" + std::to_string(t); }, text);
    return text;
}

TEST(SchedPattern, Sentences) {
    struct Case {
        rptvt::SchedPatternFields p;
        std::string text;
    };
    const std::string weekly = cat(rptvt::kMsgSchedWeekly), monthly = cat(rptvt::kMsgSchedMonthly),
                      yearly = cat(rptvt::kMsgSchedYearly);
    const Case cases[] = {
        {fields(1), cat(rptvt::kMsgSchedOnce)},
        {fields(4), cat(rptvt::kMsgSchedDaily)},
        {fields(8, 0x22), weekly + ", On " + cat(0x3D00020A) + ", " + cat(0x3D00020E)},
        {fields(8, 0), weekly + ", On "},
        {fields(8), weekly},
        {fields(8, 0x7F), weekly + ", On " + cat(0x3D000209) + ", " + cat(0x3D00020A) + ", " + cat(0x3D00020B) + ", " +
                              cat(0x3D00020C) + ", " + cat(0x3D00020D) + ", " + cat(0x3D00020E) + ", " +
                              cat(0x3D00020F)},
        {fields(16, 15), monthly + " On Day 15"},
        {fields(32, 3, 2), monthly + " On Second " + cat(0x3D00020B)},
        {fields(32, 8, 1), monthly + " On first " + cat(rptvt::kMsgSelDay)},
        {fields(32, 9, 4), monthly + " On Fourth " + cat(rptvt::kMsgSelWeekday)},
        {fields(32, 10, 3), monthly + " On Third " + cat(rptvt::kMsgSelWeekendDay)},
        {fields(32, 11, 6), monthly},
        {fields(64, 15, -1, 3), yearly + ", On Day 15 Of " + cat(0x3D000407)},
        {fields(64, 15, -1, 13), yearly + ", On Day 15 Of"},
        {fields(128, 1, 5, 12), yearly + " On Last " + cat(0x3D000209) + " Of " + cat(0x3D000410)},
        {fields(128, -1, 2, 0), yearly + " On Second "},
        {fields(2), "old"},
        {fields(-1), "old"},
    };
    for (const auto& c : cases) EXPECT_EQ(sentence(c.p), c.text) << c.text;
}

TEST(SchedPattern, StartTime) {
    // No kind: unchanged, also with a start time.
    EXPECT_EQ(sentence(fields(-1), 1), "old");
    // An unlisted kind keeps the text and appends only the start time.
    EXPECT_EQ(sentence(fields(2), 1), "old" + cat(rptvt::kMsgStartTime) + "T1");
    EXPECT_EQ(sentence(fields(4), 1), cat(rptvt::kMsgSchedDaily) + cat(rptvt::kMsgStartTime) + "T1");
    EXPECT_EQ(sentence(fields(4), 0), cat(rptvt::kMsgSchedDaily));
}

}  // namespace
