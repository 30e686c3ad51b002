// Snapshot reconciliation: snapshots pruned outside the platform (on the
// storage array), one row per snapshot.  Inputs: two numbers and a text
// (the report passes 0, 0 and the empty text: every such snapshot).
#pragma once

#include "Db/RecordFamily.h"

#define RptSnapReconExtPrunedSnaps_COLUMNS(C) \
    C(o_SnapJobId, i)                         \
    C(o_SMVolumeId, i)                        \
    C(o_CopyId, i)                            \
    C(o_SourceClientId, i)                    \
    C(o_SourcePath, u, 4097)                  \
    C(o_SnapTime, i)                          \
    C(o_AppId, i)                             \
    C(o_SMSnapId, i)                          \
    C(o_ControlHostId, i)                     \
    C(o_SnapEngineId, i)                      \
    C(o_CopyName, u, 1021)                    \
    C(o_SPName, u, 1021)                      \
    C(o_ArrayName, u, 1021)                   \
    C(o_SnapEngineName, u, 1021)              \
    C(o_SourceClientName, u, 1021)            \
    C(o_ApplicationName, u, 1021)

#define RptSnapReconExtPrunedSnaps_INPUTS(P) P(first, i) P(second, i) P(filter, s)

RF_PROC_FAMILY(RptSnapReconExtPrunedSnaps, "include/Db/Proc/RptSnapReconExtPrunedSnaps",
               .object("RptSnapReconExtPrunedSnaps")
                   .version("00010001027400030000")
                   .structure("i|i|i|i|u4097|i|i|i|i|i|u1021|u1021|u1021|u1021|u1021|u1021|"))
