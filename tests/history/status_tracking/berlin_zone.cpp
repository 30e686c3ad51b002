// Every test of this program runs in one pinned zone with daylight-saving
// changes (Europe/Berlin), set before any test runs.
#include <cstdlib>
#include <ctime>

namespace {

struct BerlinZone {
    BerlinZone() {
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
    }
} g_berlin;

}  // namespace
