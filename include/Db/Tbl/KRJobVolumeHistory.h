// Volume history of snapshot-recovery jobs: one row per source and
// destination volume pair of a job.  Identity column id.
#pragma once

#include "Db/RecordFamily.h"

// Describes volume pairs with matching source and destination columns: volume, client, block
// count, block size and device name. A volume's size takes both its block count, of kind b, and
// its block size, of kind i; the product needs a wide type, since 1048576 blocks of 4096 make
// 4294967296, which is beyond 32 bits.
#define KRJobVolumeHistory_COLUMNS(C) \
    C(id, i)                          \
    C(JobId, i)                       \
    C(hiveCellId, i)                  \
    C(SrcVolId, i)                    \
    C(SrcClientId, i)                 \
    C(SrcClientName, s, 256)          \
    C(SrcBlockCount, b)               \
    C(SrcBlockSize, i)                \
    C(SrcDevName, s, 1025)            \
    C(DstVolId, i)                    \
    C(DstClientId, i)                 \
    C(DstClientName, s, 256)          \
    C(DstBlockCount, b)               \
    C(DstBlockSize, i)                \
    C(DstDevName, s, 1025)            \
    C(CostCategoryId, i)              \
    C(UnitType, i)                    \
    C(UnitCost, b)                    \
    C(Flags, i)                       \
    C(pruneTime, i)                   \
    C(modified, i)                    \
    C(copyMgrType, i)                 \
    C(spaceUsed, b)

// The job column is spelt JobId here but jobId in JMJobStats, hence the two spellings in the
// foreign key. pruneTime and modified are plain integers and so give i, not x.
RF_TABLE_FAMILY(KRJobVolumeHistory, "include/Db/Tbl/KRJobVolumeHistory",
                .object("KRJobVolumeHistory")
                    .revisionTag("1.11.56.2")
                    .order("id")
                    .key("id")
                    .serial("id")
                    .primaryKey({"id"})
                    .foreignKey("JMJobStats", "JobId", "jobId")
                    .foreignKey("JMJobStats", "hiveCellId", "hiveCellId")
                    .structure("i|i|i|i|i|s256|b|i|s1025|i|i|s256|b|i|s1025|i|i|b|i|i|i|i|b|"))
