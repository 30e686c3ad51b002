// The clients (machines) of the managed domain.
#pragma once

#include "Db/RecordFamily.h"

// Describes the client table whose id APP_ClientGroupAssoc, APP_ClientProp and APP_IDAName refer
// to. Points in time such as refTime and offlineTimeStamp have kind x, while clientSkewTime is a
// plain integer.
#define APP_Client_COLUMNS(C)  \
    C(id, i)                   \
    C(name, s, 511)            \
    C(simOperatingSystemId, i) \
    C(net_hostname, s, 511)    \
    C(client_password, s, 511) \
    C(refTime, x)              \
    C(modified, x)             \
    C(offlineEntity, i)        \
    C(offlineTimeStamp, x)     \
    C(hsHostName, s, 511)      \
    C(clientDescription, s)    \
    C(jobResultDir, s, 511)    \
    C(clientSkewTime, i)       \
    C(yvdPort, i)              \
    C(evmgrcPort, i)           \
    C(status, i)               \
    C(releaseId, i)            \
    C(spaceCheckFlags, i)      \
    C(ccpId, i)                \
    C(ccpTime, x)              \
    C(origHCId, i)             \
    C(GUID, s, 65)             \
    C(specialClientFlags, i)   \
    C(displayName, s, 511)

// The structure text repeats the column list in order: id, name and simOperatingSystemId give
// i|s511|i|. A column added or moved in one has to change at the same place in the other.
// clientDescription has no size and so gives a bare s.
RF_TABLE_FAMILY(APP_Client, "include/Db/Tbl/APP_Client",
                .object("APP_Client")
                    .revisionTag("1.63.2.10")
                    .order("id")
                    .key("id")
                    .serial("id")
                    .primaryKey({"id"})
                    .foreignKey("simOperatingSystem", "simOperatingSystemId", "id")
                    .foreignKey("simAllTavolyRel", "releaseId", "id")
                    .structure("i|s511|i|s511|s511|x|x|i|x|s511|s|s511|i|i|i|i|i|i|i|x|i|s65|i|s511|"))
