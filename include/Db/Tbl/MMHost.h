// Media agent hosts of media management, keyed by their client id.
// IndexCacheUser and IndexCachePassword are credentials: the reports never
// use them, and read MMHost rows through mmhost::forEachHost, which wipes
// both from the row right after each fetch, so they are never logged,
// dumped, copied or written.
#pragma once

#include <cstring>
#include <functional>

#include "Db/RecordFamily.h"

#define MMHost_COLUMNS(C)              \
    C(ClientId, i)                     \
    C(MmHostType, i)                   \
    C(MmHostSoftState, i)              \
    C(MmHostEnabled, i)                \
    C(OfflineReason, i)                \
    C(OfflineTimeStamp, x)             \
    C(PatchLevel, i)                   \
    C(IndexCacheUser, s, 1025)         \
    C(IndexCachePassword, s, 2049)     \
    C(IndexCachePathName, s, 1025)     \
    C(IsIndexShared, i)                \
    C(Attribute, i)                    \
    C(ScanIntervalInSec, i)            \
    C(Descript, u)                     \
    C(MaxReservations, i)              \
    C(RMStatus, i)                     \
    C(RMStatusUpdateTime, i)           \
    C(RolesBitMask, i)

RF_TABLE_FAMILY(MMHost, "include/Db/Tbl/MMHost",
                .object("MMHost")
                    .revisionTag("1.28.294.3")
                    .order("ClientId")
                    .key("ClientId")
                    .primaryKey({"ClientId"})
                    .foreignKey("APP_Client", "ClientId", "id")
                    .structure("i|i|i|i|i|x|i|s1025|s2049|s1025|i|i|i|u|i|i|i|i|"))

namespace mmhost {

// Empties the two credential fields of a row (every byte).
inline void clearCredentials(MMHost_t& row) {
    std::memset(row.IndexCacheUser, 0, sizeof row.IndexCacheUser);
    std::memset(row.IndexCachePassword, 0, sizeof row.IndexCachePassword);
}

// yvdbrow::forEachRow over the record's query, with the credentials wiped
// from the row after each fetch (before each() sees it) and once more at
// the end, whatever the result.
inline int forEachHost(MMHost& rec, const std::function<void(const MMHost_t&)>& each) {
    MMHost_t& row = *rec.getDataPtr();
    const int rc = yvdbrow::forEachRow(rec, &row, [&] {
        clearCredentials(row);
        each(row);
    });
    clearCredentials(row);
    return rc;
}

}  // namespace mmhost
