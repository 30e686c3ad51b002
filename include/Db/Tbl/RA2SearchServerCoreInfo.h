// One row per search-engine core: its cloud, the client that hosts it, its
// roles (bit mask; 8 and 16 are the roles of an index-server node) and its
// figures.  The cloud's number of indexed objects adds CollectionSize,
// numFiles and numEmails of its cores (skippedItems and failedItems are
// counts of items that were not indexed, not objects of the index);
// OccupiedSpace is the node's index size in bytes.
#pragma once

#include "Db/RecordFamily.h"

#define RA2SearchServerCoreInfo_COLUMNS(C) \
    C(CoreId, i)                           \
    C(CoreName, s, 513)                    \
    C(HiveCellId, i)                       \
    C(CloudId, i)                          \
    C(ClientId, i)                         \
    C(CreateTime, t)                       \
    C(SoftState, i)                        \
    C(Enabled, i)                          \
    C(Attributes, i)                       \
    C(ServiceLink, s, 2001)                \
    C(CoreRoles, i)                        \
    C(CollectionSize, b)                   \
    C(FreeSpace, b)                        \
    C(OccupiedSpace, b)                    \
    C(Description, s)                      \
    C(skippedItems, b)                     \
    C(failedItems, b)                      \
    C(numFiles, b)                         \
    C(numEmails, b)                        \
    C(status, i)                           \
    C(CloudType, i)                        \
    C(PortNo, i)                           \
    C(NodeProps, s)                        \
    C(modifiedTime, i)                     \
    C(TotalSpace, b)

RF_TABLE_FAMILY(RA2SearchServerCoreInfo, "include/Db/Tbl/RA2SearchServerCoreInfo",
                .object("RA2SearchServerCoreInfo")
                    .revisionTag("1.4.200.6")
                    .order("CoreId")
                    .key("CoreId")
                    .serial("CoreId")
                    .primaryKey({"CoreId"})
                    .structure("i|s513|i|i|i|t|i|i|i|s2001|i|b|b|b|s|b|b|b|b|i|i|i|s|i|b|"))
