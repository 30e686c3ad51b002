// Copies of the storage policies.
#pragma once

#include "Db/RecordFamily.h"

// Describes one copy of a storage policy as a record, with the columns listed first and the family
// call adding ordering, keys and structure. A copy belongs to its policy through archGroupId, so
// one policy id can appear in several rows while the copy's own id is the primary key.
// extendedFlags has type b, whereas flags and dedupeFlags are i, so a mask taken from it should
// not be stored in the type used for the other two.
#define ArchGroupCopy_COLUMNS(C)                    \
    C(id, i)                                        \
    C(archGroupId, i)                               \
    C(copy, i)                                      \
    C(name, u, 257)                                 \
    C(flags, i)                                     \
    C(maxMultiplex, i)                              \
    C(isActive, i)                                  \
    C(type, i)                                      \
    C(startTime, x)                                 \
    C(waitForIfOffline, i)                          \
    C(waitForIfBusy, i)                             \
    C(archCheckStartTime, x)                        \
    C(origHChiveCellID, i)                          \
    C(origHCarchCopyId, i)                          \
    C(sourceCopyId, i)                              \
    C(delayedDays, i)                               \
    C(maxStreamNum, i)                              \
    C(archCheckValidPeriod, i)                      \
    C(calendarId, i)                                \
    C(SIDBStoreId, i)                               \
    C(encType, i)                                   \
    C(encKeyLen, i)                                 \
    C(isSnapCopy, i)                                \
    C(isMirrorCopy, i)                              \
    C(NWWriteSpeed, i)                              \
    C(SIDBSnapIntervalHours, i)                     \
    C(siloAppId, i)                                 \
    C(nDataInstance, i)                             \
    C(description, u)                               \
    C(dedupeFlags, i)                               \
    C(blockCacheValidDays, i)                       \
    C(nSiloStreams, i)                              \
    C(silosInCache, i)                              \
    C(siloRestoreMAClientId, i)                     \
    C(siloRestoreClientId, i)                       \
    C(sealStoreTaskId, i)                           \
    C(extendedFlags, b)                             \
    C(destMediaCopyId, i)                           \
    C(maxCacheDBSizeMB, i)                          \
    C(DDBLimitExtensionTimeStamp, i)                \
    C(DDBLimitExtensionTimeStampEncrypted, s, 2049) \
    C(archCheckValidPeriodType, i)                  \
    C(endTime, x)

// The three foreign keys name three different tables, so none of them competes with another for
// the same target. sourceCopyId, destMediaCopyId and SIDBStoreId have no such declaration and are
// plain columns. In the structure string, u257 is name, the later bare u is description, b is
// extendedFlags and s2049 is DDBLimitExtensionTimeStampEncrypted; these help to find a position
// among the long runs of i.
RF_TABLE_FAMILY(
    ArchGroupCopy, "include/Db/Tbl/archGroupCopy",
    .object("archGroupCopy")
        .schema("ArchGroupCopy")
        .revisionTag("1.66.54.5")
        .order("id")
        .key("id")
        .serial("id")
        .primaryKey({"id"})
        .foreignKey("archGroup", "archGroupId", "id")
        .foreignKey("APP_CustomCalendar", "calendarId", "id")
        .foreignKey("archTask", "sealStoreTaskId", "id")
        .structure("i|i|i|u257|i|i|i|i|x|i|i|x|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|u|i|i|i|i|i|i|i|b|i|i|i|s2049|i|x|"))
