// The storage policy copies of a report job whose data lies on managed NAS
// storage, with the control host and storage-manager server that manage it
// and the relation and node whose resource pools the media information
// report asks for.  Inputs: the report job's id and 0.
#pragma once

#include "Db/RecordFamily.h"

#define RptOptGetStoragePoliciesForResourcePoolRequest_COLUMNS(C) \
    C(o_policyId, i)                                              \
    C(o_policyName, u, 1021)                                      \
    C(o_copyId, i)                                                \
    C(o_copyName, u, 1021)                                        \
    C(o_copyType, i)                                              \
    C(o_controlHostId, i)                                         \
    C(o_DFM, u, 4097)                                             \
    C(o_ExtRelationId, i)                                         \
    C(o_NodeId, i)

#define RptOptGetStoragePoliciesForResourcePoolRequest_INPUTS(P) P(jobId, i) P(second, i)

RF_PROC_FAMILY(RptOptGetStoragePoliciesForResourcePoolRequest,
               "include/Db/Proc/RptOptGetStoragePoliciesForResourcePoolRequest",
               .object("rptOptGetStoragePoliciesForResourcePoolRequest")
                   .version("00010005006000050000")
                   .structure("i|u1021|i|u1021|i|i|u4097|i|i|"))
