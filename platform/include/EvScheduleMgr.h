// The schedule manager, as the report server uses it: the calendar fields
// of a time.
//
// Stand-in: the platform's schedule manager converts times in the
// management server's schedule zone; here EvTimeToTm gives the process's
// local calendar time (localtime_r), which mktime turns back into the same
// time.  Construction takes the platform's arguments (a flag and a
// transaction) and reads nothing.
#pragma once

#include <ctime>

class DBtran;

class EvScheduleMgr {
public:
    EvScheduleMgr(int flags, DBtran* transaction);
    // The local calendar fields of t (seconds since 1970); false (out
    // untouched) when the time cannot be converted.
    bool EvTimeToTm(long long t, struct tm* out) const;
};
