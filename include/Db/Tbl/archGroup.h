// Storage policies.  mediaPassword is carried, never logged.
#pragma once

#include "Db/RecordFamily.h"

// Describes the storage policy row and ties it to the archGroup table through the family call
// below. Copies and archive files point back to it: ArchGroupCopy and ArchFile each declare
// archGroupId as a foreign key to its id. The description has no declared length, whereas name is
// limited by its 577.
#define ArchGroup_COLUMNS(C)                         \
    C(id, i)                                         \
    C(defaultCopy, i)                                \
    C(name, u, 577)                                  \
    C(description, u)                                \
    C(maxStreams, i)                                 \
    C(type, i)                                       \
    C(incrSP, i)                                     \
    C(origHChiveCellID, i)                           \
    C(origHCarchGroupId, i)                          \
    C(defaultSnapCopy, i)                            \
    C(SIBlockSizeKB, i)                              \
    C(AuxCopyAlertGB, i)                             \
    C(AuxCopyAlertDays, i)                           \
    C(flags, i)                                      \
    C(mediaPassword, s, 2049)                        \
    C(TimeZoneType, i)                               \
    C(TimeZone, s, 256)                              \
    C(SubclientExtensionTimeStamp, i)                \
    C(SubclientExtensionTimeStampEncrypted, s, 2049) \
    C(logSP, i)

// The record is called ArchGroup but the object is archGroup with a small a, and the schema call
// carries the capitalised spelling. Foreign keys in the other tables use the object spelling, so
// keep the two apart when renaming.
RF_TABLE_FAMILY(ArchGroup, "include/Db/Tbl/archGroup",
                .object("archGroup")
                    .schema("ArchGroup")
                    .revisionTag("1.49.66.4")
                    .order("id")
                    .key("id")
                    .serial("id")
                    .primaryKey({"id"})
                    .structure("i|i|u577|u|i|i|i|i|i|i|i|i|i|i|s2049|i|s256|i|s2049|i|"))
