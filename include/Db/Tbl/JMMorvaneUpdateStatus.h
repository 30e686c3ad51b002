// Per-client status of jobs that work on a list of clients: one row per
// job and client.  No key and no default order: every reader gives its own
// where-clause.
#pragma once

#include "Db/RecordFamily.h"

#define JMMorvaneUpdateStatus_COLUMNS(C) \
    C(jobId, i)                          \
    C(hiveCellId, i)                     \
    C(clientId, i)                       \
    C(clientName, s, 511)                \
    C(status, i)                         \
    C(category, i)                       \
    C(ostype, i)                         \
    C(discoverPhaseStatus, i)            \
    C(foreignHiveCellName, s, 513)       \
    C(clientRegistry, s)                 \
    C(installedUpdates, s)               \
    C(statusMessage, s, 257)             \
    C(transferStatus, i)

RF_TABLE_FAMILY(JMMorvaneUpdateStatus, "include/Db/Tbl/JMMorvaneUpdateStatus",
                .object("JMMorvaneUpdateStatus")
                    .revisionTag("1.16.14.7")
                    .foreignKey("JMJobStats", "jobId", "jobId")
                    .foreignKey("JMJobStats", "hiveCellId", "hiveCellId")
                    .structure("i|i|i|s511|i|i|i|i|s513|s|s|s257|i|"))
