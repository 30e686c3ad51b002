/*
 * Converts a time_t value to local calendar fields, filling the caller's struct only when the
 * conversion succeeds.
 */
#include "EvScheduleMgr.h"

EvScheduleMgr::EvScheduleMgr(int /*flags*/, DBtran* /*transaction*/) {}

bool EvScheduleMgr::EvTimeToTm(long long t, struct tm* out) const {
    if (!out) return false;
    const time_t value = static_cast<time_t>(t);
    struct tm fields {};
    if (!localtime_r(&value, &fields)) return false;
    *out = fields;
    return true;
}
