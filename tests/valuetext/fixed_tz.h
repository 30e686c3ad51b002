// Every valuetext test program runs with one fixed local zone, so that the
// local-time texts are the same on every machine.
#pragma once

#include <cstdlib>
#include <ctime>

namespace valuetext_test {

// Central European time: +01:00 in winter, +02:00 in summer.
inline const char* kFixedZone = "Europe/Berlin";

struct FixedZone {
    FixedZone() {
        ::setenv("TZ", kFixedZone, 1);
        ::tzset();
    }
};

// Checks that the schedule pattern message (TMMsg::Pattern with its
// TMMsg::TimeZone) is described by the shipped message descriptions.
void describeSchedulePattern();

}  // namespace valuetext_test
