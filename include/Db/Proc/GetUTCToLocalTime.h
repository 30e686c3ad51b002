// The local time, in seconds, of a UTC time in a time zone named by its
// standard name ("Tokyo Standard Time").  No row for an unknown zone.
#pragma once

#include "Db/RecordFamily.h"

#define GetUTCToLocalTime_COLUMNS(C) C(localTime, i)

#define GetUTCToLocalTime_INPUTS(P) \
    P(utcTime, i)                   \
    P(zoneStdName, s)

RF_PROC_FAMILY(GetUTCToLocalTime, "include/Db/Proc/GetUTCToLocalTime",
               .object("GetUTCToLocalTime").version("00010001000000000000").structure("i|"))
