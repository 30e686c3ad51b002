// Log ranges of DB2 log backups: per archive file the first and last log
// number and time.
#pragma once

#include "Db/RecordFamily.h"

#define ArchDB2Log_COLUMNS(C) \
    C(archFileId, i)          \
    C(firstLogTime, i)        \
    C(lastLogTime, i)         \
    C(firstLogNumber, i)      \
    C(lastLogNumber, i)       \
    C(hiveCellId, i)

RF_TABLE_FAMILY(ArchDB2Log, "include/Db/Tbl/archDB2Log",
                .object("archDB2Log")
                    .schema("ArchDB2Log")
                    .revisionTag("1.9.210.1")
                    .order("archFileId, hiveCellId")
                    .primaryKey({"archFileId", "hiveCellId"})
                    .foreignKey("archFile", "archFileId", "id")
                    .foreignKey("archFile", "hiveCellId", "hiveCellId")
                    .structure("i|i|i|i|i|i|"))
