// Every detail-text test runs in one fixed local zone, so that event times
// read the same on every machine.
#include <cstdlib>
#include <ctime>

namespace {
struct FixedZone {
    FixedZone() {
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
    }
};
FixedZone g_fixedZone;
}  // namespace
