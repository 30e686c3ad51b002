// Archive files written by jobs (data and log files of a storage policy);
// the name of a DB2 log file carries its node and chain number.
#pragma once

#include "Db/RecordFamily.h"

#define ArchFile_COLUMNS(C) \
    C(id, i)                \
    C(name, u, 8193)        \
    C(hiveCellId, i)        \
    C(archGroupId, i)       \
    C(objName1, s, 2049)    \
    C(flags, i)             \
    C(appId, i)             \
    C(fileType, i)          \
    C(cTime, i)             \
    C(jobId, i)             \
    C(backupLevel, i)       \
    C(isValid, i)           \
    C(cloudId, i)           \
    C(contentIndexTime, i)  \
    C(nPushedItems, i)

RF_TABLE_FAMILY(ArchFile, "include/Db/Tbl/archFile",
                .object("archFile")
                    .schema("ArchFile")
                    .revisionTag("1.55.192.4")
                    .order("id, hiveCellId")
                    .serial("id")
                    .primaryKey({"id", "hiveCellId"})
                    .foreignKey("archGroup", "archGroupId", "id")
                    .structure("i|u8193|i|i|s2049|i|i|i|i|i|i|i|i|i|i|"))
