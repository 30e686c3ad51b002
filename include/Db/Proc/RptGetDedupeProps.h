// Deduplication settings of the deduplicated copies of the policies of a
// policy list, one row per copy, in copy id order.
#pragma once

#include "Db/RecordFamily.h"

// Lists the result columns as name, type letter and, for bounded text, a size, so that whatever
// macro is passed as C can be applied to each in turn. The order matches the structure string
// below.
#define RptGetDedupeProps_COLUMNS(C) \
    C(o_policyId, i)                 \
    C(o_policyName, u, 1021)         \
    C(o_policyFlags, i)              \
    C(o_SIBlockSizeKB, i)            \
    C(o_copyId, i)                   \
    C(o_copyName, u, 1021)           \
    C(o_isPrimaryCopy, i)            \
    C(o_copyFlags, i)                \
    C(o_dedupeFlags, i)              \
    C(o_GDPolicyName, u, 1021)       \
    C(o_siloCopyName, u, 1021)       \
    C(o_silosInCache, i)             \
    C(o_siloRestoreMA, u, 1021)      \
    C(o_siloRestoreDest, u, 1021)    \
    C(o_SIDBStoreFlags, i)           \
    C(o_oldestObjArchiveTime, i)     \
    C(o_sealStoreDataSizeGB, b)      \
    C(o_sealStorePeriodType, i)      \
    C(o_sealStoreNumPeriod, i)

// The single input is text without a size, unlike the bounded name columns.
#define RptGetDedupeProps_INPUTS(P) P(policyList, s)

// The structure text repeats the column list by hand, so change both together: o_policyName, u,
// 1021 appears as "u1021|", and o_sealStoreDataSizeGB as the only "b|".
RF_PROC_FAMILY(RptGetDedupeProps, "include/Db/Proc/RptGetDedupeProps",
               .object("RptGetDedupeProps")
                   .version("00010006019400040000")
                   .structure("i|u1021|i|i|i|u1021|i|i|i|u1021|u1021|i|u1021|u1021|i|i|b|i|i|"))
