// Custom calendars of schedules and storage policy copies.
#pragma once

#include "Db/RecordFamily.h"

// Describes a calendar by its start, split into three integers (beginYear, beginMonth, beginDate),
// and its length in noOfyears. createdTime and modifiedTime have kind i, unlike the created and
// modified columns of APP_ClientProp, which have kind x.
#define APP_CustomCalendar_COLUMNS(C) \
    C(id, i)                          \
    C(name, s, 2049)                  \
    C(beginYear, i)                   \
    C(beginMonth, i)                  \
    C(beginDate, i)                   \
    C(noOfyears, i)                   \
    C(isDefault, i)                   \
    C(calType, i)                     \
    C(createdTime, i)                 \
    C(modifiedTime, i)                \
    C(origHCId, i)                    \
    C(GUID, s, 65)

// Nine i fields stand between s2049 and s65, one for each column from beginYear to origHCId.
RF_TABLE_FAMILY(APP_CustomCalendar, "include/Db/Tbl/APP_CustomCalendar",
                .object("APP_CustomCalendar")
                    .revisionTag("1.13.2.2")
                    .order("id")
                    .key("id")
                    .serial("id")
                    .primaryKey({"id"})
                    .structure("i|s2049|i|i|i|i|i|i|i|i|i|s65|"))
