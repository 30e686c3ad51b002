// Distance of one client from the update baseline, per agent type: state
// bits (0x1, 0x2, 0x4, 0x8, 0x10, 0x1000, 0x2000; 0 up to date) and the
// missing service packs and updates (owned texts, null when none).
#pragma once

#include "Db/RecordFamily.h"

#define RptGetUpdateBaseline_COLUMNS(C) \
    C(o_node, s, 511)                   \
    C(o_appTypeId, i)                   \
    C(o_appTypeName, s, 256)            \
    C(o_status, i)                      \
    C(o_baselineDeltaSP, s)             \
    C(o_baselineDeltaUpdate, s)         \
    C(o_nodeDisplayName, s, 511)

#define RptGetUpdateBaseline_INPUTS(P) P(clientId, i)

RF_PROC_FAMILY(RptGetUpdateBaseline, "include/Db/Proc/RptGetUpdateBaseline",
               .object("RptGetUpdateBaseline").version("00010008003600050000").structure("s511|i|s256|i|s|s|s511|"))
