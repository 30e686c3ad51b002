#include "fixed_tz.h"

#include "CNMessageRegistry.h"

// Set before any test runs (and before gtest's main).
static valuetext_test::FixedZone g_fixedZone;

void valuetext_test::describeSchedulePattern() {
    if (CNMessageRegistry::byName("TMMsg::Pattern")) return;
    CNMessageRegistry::addDescriptions(
        "message TMMsg::TimeZone 250 202 9250202\n"
        "field 0 0 9250300 int32 TimeZoneID\n"
        "message TMMsg::Pattern 250 201 9250201\n"
        "field 1 1 9250101 int64 patternId\n"
        "field 4 7 9250104 int32 freq_type\n"
        "field 6 9 9250106 int32 freq_interval\n"
        "field 7 10 9250107 int32 freq_relative_interval\n"
        "field 8 11 9250108 int32 freq_month\n"
        "field 21 27 9250121 object:TMMsg::TimeZone timeZone\n",
        "valuetext test");
}
