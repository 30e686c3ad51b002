// Content-indexing settings of the policies of a policy list, one row per
// policy that has them, in the order of the list.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetContentIndexingProp_COLUMNS(C) \
    C(o_archGroupId, i)                      \
    C(o_policyName, u, 1021)                 \
    C(o_serverName, s, 511)                  \
    C(o_sourceCopyName, u, 1021)             \
    C(o_enabled, i)                          \
    C(o_type, i)                             \
    C(o_flags, i)                            \
    C(o_deferredDays, i)                     \
    C(o_retentionDays, i)                    \
    C(o_numPeriod, i)                        \
    C(o_dayNumber, i)                        \
    C(o_minDocSizeKB, i)                     \
    C(o_maxDocSizeKB, i)                     \
    C(o_includeDocTypes, s)                  \
    C(o_excludeDocTypes, s)

#define RptGetContentIndexingProp_INPUTS(P) P(policyList, s)

RF_PROC_FAMILY(RptGetContentIndexingProp, "include/Db/Proc/RptGetContentIndexingProp",
               .object("RptGetContentIndexingProp")
                   .version("00010001027800040000")
                   .structure("i|u1021|s511|u1021|i|i|i|i|i|i|i|i|i|s|s|"))
