// Content-indexing rules of the storage policies: one row per policy and
// operation type.  enabled > 0: content indexing is on; retentionDays below
// 1: kept without limit.
#pragma once

#include "Db/RecordFamily.h"

// Describes the content-indexing rules by a key of two columns, so archGroupId alone can match
// several rows. type and operationType are separate columns, and it is operationType that belongs
// to the key. Period limits such as startPeriod and nextPeriodEnd have kind x, while numPeriod and
// dayNumber are plain integers.
#define ArchContentIndexingRules_COLUMNS(C) \
    C(archGroupId, i)                       \
    C(enabled, i)                           \
    C(type, i)                              \
    C(flags, i)                             \
    C(cloudId, i)                           \
    C(startTime, x)                         \
    C(sourceCopyId, i)                      \
    C(deferredDays, i)                      \
    C(retentionDays, i)                     \
    C(numPeriod, i)                         \
    C(dayNumber, i)                         \
    C(startPeriod, x)                       \
    C(nextPeriod, x)                        \
    C(calendarId, i)                        \
    C(minDocSizeKB, i)                      \
    C(maxDocSizeKB, i)                      \
    C(includeDocTypes, s)                   \
    C(excludeDocTypes, s)                   \
    C(entityIds, s)                         \
    C(prevPeriodBegin, x)                   \
    C(nextPeriodEnd, x)                     \
    C(filterSelected, i)                    \
    C(operationType, i)

// key() and order() take both columns as one comma-separated text, whereas primaryKey() takes them
// as separate names; a change of key has to reach all three. The object name starts with a small
// a, unlike the family name. There is no serial column.
RF_TABLE_FAMILY(ArchContentIndexingRules, "include/Db/Tbl/ArchContentIndexingRules",
                .object("archContentIndexingRules")
                    .revisionTag("1.14.2.3")
                    .order("archGroupId, operationType")
                    .key("archGroupId, operationType")
                    .primaryKey({"archGroupId", "operationType"})
                    .foreignKey("archGroup", "archGroupId", "id")
                    .structure("i|i|i|i|i|x|i|i|i|i|i|x|x|i|i|i|s|s|s|x|x|i|i|"))
