#include "fixed_tz.h"

#include "CNMessageRegistry.h"

#include <gtest/gtest.h>

// Set before any test runs (and before gtest's main).
static valuetext_test::FixedZone g_fixedZone;

void valuetext_test::describeSchedulePattern() {
    // The schedule texts read the pattern by the numbers of its shipped
    // description (resources/messages/TMMsg_Schedule.msg).
    if (!CNMessageRegistry::byName("TMMsg::Pattern"))
        ADD_FAILURE() << "TMMsg::Pattern is not described in resources/messages";
}
