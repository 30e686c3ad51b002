// Storage policies of a report job: one row per policy the job covers, with
// its names, time zone, flag word, summary flags, user groups and control
// host.  The storage policy report filters them by the user's visibility and
// its options and builds from the survivors the policy list that the later
// sections pass to their own procedures.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetArchGroupList_COLUMNS(C) \
    C(o_archGroupId, i)                \
    C(o_policyName, u, 1021)           \
    C(o_incrSPName, u, 1021)           \
    C(o_defCopyName, u, 1021)          \
    C(o_timeZoneType, i)               \
    C(o_timeZoneName, s, 256)          \
    C(o_policyType, i)                 \
    C(o_policyFlags, i)                \
    C(o_maxStreams, i)                 \
    C(o_enabledCI, i)                  \
    C(o_hasSnapCopy, i)                \
    C(o_hasDedupCopy, i)               \
    C(o_hasMediaPwd, i)                \
    C(o_userGroups, s)                 \
    C(o_controlHostId, i)              \
    C(o_controlHostName, u, 1021)

#define RptGetArchGroupList_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptGetArchGroupList, "include/Db/Proc/RptGetArchGroupList",
               .object("RptGetArchGroupList")
                   .version("00010007020800060000")
                   .structure("i|u1021|u1021|u1021|i|s256|i|i|i|i|i|i|i|s|i|u1021|"))
