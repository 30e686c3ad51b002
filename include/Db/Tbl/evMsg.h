// Event messages; a job id is kept in two 32-bit halves.
#pragma once

#include "Db/RecordFamily.h"

// Lists the event table's columns once as an X-macro, applying whatever macro is passed as C to
// each name, kind letter and, for some text columns, a size. The family declaration that follows
// spells out the same kinds again as a string, so the two have to change together.
#define EvMsg_COLUMNS(C)   \
    C(id, i)               \
    C(timeSource, x)       \
    C(timeServer, x)       \
    C(severity, i)         \
    C(ack, i)              \
    C(acked, i)            \
    C(type, i)             \
    C(paramNum, i)         \
    C(messageId, i)        \
    C(jobId_h, i)          \
    C(jobId_l, i)          \
    C(clientID, i)         \
    C(hiveCellID, i)       \
    C(userID, i)           \
    C(subsystemID, i)      \
    C(client, s, 129)      \
    C(hiveCell, s, 129)    \
    C(userName, s, 129)    \
    C(subsystem, s, 129)   \
    C(msgEnglish, s, 1025) \
    C(repeatCount, i)      \
    C(lastOccurrence, x)   \
    C(nextPost, x)         \
    C(mediaId, i)          \
    C(driveId, i)          \
    C(libraryId, i)        \
    C(maClientId, i)       \
    C(entityId, i)         \
    C(entityType, i)       \
    C(anomalous, i)

// The structure string follows column order: C(client, s, 129) is the sixteenth column and so the
// sixteenth entry, s129.
RF_TABLE_FAMILY(EvMsg, "include/Db/Tbl/evMsg",
                .object("evMsg")
                    .schema("EvMsg")
                    .revisionTag("1.24.200.10")
                    .structure("i|x|x|i|i|i|i|i|i|i|i|i|i|i|i|s129|s129|s129|s129|s1025|i|x|x|i|i|i|i|i|i|i|"))
