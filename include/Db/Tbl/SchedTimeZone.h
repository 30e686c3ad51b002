// The time zones that schedules, clients and time ranges refer to.
// TimeZoneStdName is the Windows-style standard name of the zone
// ("W. Europe Standard Time"); TimeZoneName is the name reports show.
#pragma once

#include "Db/RecordFamily.h"

#define SchedTimeZone_COLUMNS(C) \
    C(TimeZoneID, i)             \
    C(TimeZoneName, u, 1021)     \
    C(TimeZoneStdName, s, 256)   \
    C(DSTFlag, i)                \
    C(Bias, i)                   \
    C(STDBias, i)                \
    C(STDMonth, i)               \
    C(STDDayOfWeek, i)           \
    C(STDDay, i)                 \
    C(STDSeconds, i)             \
    C(DSTBias, i)                \
    C(DSTMonth, i)               \
    C(DSTDayOfWeek, i)           \
    C(DSTDay, i)                 \
    C(DSTSeconds, i)             \
    C(Flags, i)                  \
    C(WindowsTimeZoneStdName, s, 256)

RF_TABLE_FAMILY(SchedTimeZone, "include/Db/Tbl/SchedTimeZone",
                .object("SchedTimeZone")
                    .revisionTag("1.11.210.3")
                    .order("TimeZoneID")
                    .primaryKey({"TimeZoneID"})
                    .structure("i|u1021|s256|i|i|i|i|i|i|i|i|i|i|i|i|i|s256|"))
