// The agents a readiness request covered: one row, one serialised
// Rpt::RptHCRIDAApplicationCheck message.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetHCRIDAApplicationCheck_COLUMNS(C) C(response, s)

#define RptGetHCRIDAApplicationCheck_INPUTS(P) P(hcrId, i)

RF_PROC_FAMILY(
    RptGetHCRIDAApplicationCheck, "include/Db/Proc/RptGetHCRIDAApplicationCheck",
    .object("RptGetHCRIDAApplicationCheck").version("00010001000200060000").selectList("response").structure("s|"))
