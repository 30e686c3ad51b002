// Copies of the policies of a policy list ("<r>", one
// "<h policyId=\"N\" />" per policy, "</r>"): one row per copy and data
// path, the rows of one copy together, copies in id order.  A copy without
// data path has one row with o_totPathNum 0.
#pragma once

#include "Db/RecordFamily.h"

// Describes the storage policy copies to the record family macro, as 39 columns that join a copy's
// settings with one of its data paths. Rows therefore do not count copies: a copy with two paths
// and a copy with none give three rows. A reader starts a new copy when o_copyId changes and
// checks o_totPathNum for 0 before it treats the path columns as a path.
#define RptGetArchGroupCopyList_COLUMNS(C) \
    C(o_policyId, i)                       \
    C(o_policyName, u, 1021)               \
    C(o_defaultCopy, i)                    \
    C(o_policyFlags, i)                    \
    C(o_copyId, i)                         \
    C(o_copyName, u, 1021)                 \
    C(o_isDefaultCopy, i)                  \
    C(o_sourceCopyId, i)                   \
    C(o_sourceCopyName, u, 1021)           \
    C(o_isExtHiveCell, i)                  \
    C(o_copyType, i)                       \
    C(o_copyFlags, i)                      \
    C(o_dedupeFlags, i)                    \
    C(o_isSnapCopy, i)                     \
    C(o_isActive, i)                       \
    C(o_startTime, i)                      \
    C(o_deferredDays, i)                   \
    C(o_multiplex, i)                      \
    C(o_maxStreamNum, i)                   \
    C(o_encType, i)                        \
    C(o_encKeyLen, i)                      \
    C(o_ValidPeriod, i)                    \
    C(o_calendar, s, 511)                  \
    C(o_hasSchedule, i)                    \
    C(MR_refreshingDays, i)                \
    C(MR_minDaysToRetain, i)               \
    C(MR_usePercentage, i)                 \
    C(o_totPathNum, i)                     \
    C(o_dataPathFlag, i)                   \
    C(o_HWEncryption, i)                   \
    C(o_HWCompression, i)                  \
    C(o_mediaAgentName, s, 511)            \
    C(o_libraryName, u, 1021)              \
    C(o_spareGroupName, u, 1021)           \
    C(o_masterPoolName, u, 1021)           \
    C(o_drivePoolName, u, 1021)            \
    C(o_mediaAgentDisplayName, s, 511)     \
    C(o_ValidPeriodType, i)                \
    C(o_endTime, i)

// The policies come as one text, not as a job id, so the caller decides which are covered; the
// storage policy report passes those left after its filtering of the RptGetArchGroupList rows.
#define RptGetArchGroupCopyList_INPUTS(P) P(policyList, s)

// Position ties this text to the columns: o_calendar is the twenty-third column and s511 the
// twenty-third entry. The last two entries belong to o_ValidPeriodType and o_endTime, which stand
// apart from o_ValidPeriod and o_startTime.
RF_PROC_FAMILY(RptGetArchGroupCopyList, "include/Db/Proc/RptGetArchGroupCopyList",
               .object("RptGetArchGroupCopyList")
                   .version("00010031003600070000")
                   .structure("i|u1021|i|i|i|u1021|i|i|u1021|i|i|i|i|i|i|i|i|i|i|i|i|i|s511|i|i|i|i|i|i|i|i|s511|"
                              "u1021|u1021|u1021|u1021|s511|i|i|"))
