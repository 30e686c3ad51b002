// The local time, in seconds, of a UTC time at a client: the client's
// "timezone Id" property names its zone; a client without one keeps the
// management server's local time.
#pragma once

#include "Db/RecordFamily.h"

#define GetUTCToClientLocalTime_COLUMNS(C) C(localTime, i)

#define GetUTCToClientLocalTime_INPUTS(P) \
    P(utcTime, i)                         \
    P(clientId, i)

RF_PROC_FAMILY(GetUTCToClientLocalTime, "include/Db/Proc/GetUTCToClientLocalTime",
               .object("GetUTCToClientLocalTime").version("00010001000000000000").structure("i|"))
