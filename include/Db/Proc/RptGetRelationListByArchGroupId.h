// Copy chains of a storage policy under its control host: one row per
// chain of two or three copies.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetRelationListByArchGroupId_COLUMNS(C) \
    C(o_primaryCopyID, i)                          \
    C(o_primaryCopyName, u, 1021)                  \
    C(o_secondaryCopyID, i)                        \
    C(o_secondaryCopyType, i)                      \
    C(o_secondaryCopyName, u, 1021)                \
    C(o_thirdCopyID, i)                            \
    C(o_thirdCopyType, i)                          \
    C(o_thirdCopyName, u, 1021)                    \
    C(o_copyCount, i)

#define RptGetRelationListByArchGroupId_INPUTS(P) P(policyId, i)

RF_PROC_FAMILY(RptGetRelationListByArchGroupId, "include/Db/Proc/RptGetRelationListByArchGroupId",
               .object("RptGetRelationListByArchGroupId")
                   .version("00010002021000020000")
                   .structure("i|u1021|i|i|u1021|i|i|u1021|i|"))
