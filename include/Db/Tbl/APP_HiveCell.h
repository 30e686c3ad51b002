// The managed domains: 2 is this server's own, type 100 a domain of
// another management server.
#pragma once

#include "Db/RecordFamily.h"

// Describes the domains as a tree, since parentId holds the id of another row of this same table.
// id and number are separate columns, and it is id that parentId refers to.
#define APP_HiveCell_COLUMNS(C) \
    C(id, i)                    \
    C(number, i)                \
    C(clientId, i)              \
    C(parentId, i)              \
    C(aliasName, s, 513)        \
    C(flags, i)                 \
    C(refTime, x)               \
    C(userName, s, 513)         \
    C(userPassword, s, 2049)    \
    C(smtpServer, s, 513)       \
    C(timeZone, s, 2049)        \
    C(ipAddress, s, 51)         \
    C(modified, x)              \
    C(hcOpMode, i)              \
    C(drIpAddress, s, 51)       \
    C(encNumber, s, 513)        \
    C(hsGUID, s, 81)            \
    C(type, i)

// The foreign key names its own table, so a walk from a domain to its parents stays within
// APP_HiveCell. clientId has no foreign key declared here.
RF_TABLE_FAMILY(APP_HiveCell, "include/Db/Tbl/APP_HiveCell",
                .object("APP_HiveCell")
                    .revisionTag("1.20.278.3")
                    .order("id")
                    .key("id")
                    .serial("id")
                    .primaryKey({"id"})
                    .foreignKey("APP_HiveCell", "parentId", "id")
                    .structure("i|i|i|i|s513|i|x|s513|s2049|s513|s2049|s51|x|i|s51|s513|s81|i|"))
