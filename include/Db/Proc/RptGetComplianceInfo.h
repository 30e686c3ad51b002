// The compliance objects of the domain: category, name, state, creator.
// No inputs: the summary runs it without binding anything.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetComplianceInfo_COLUMNS(C) \
    C(o_category, s, 256)               \
    C(o_name, s, 256)                   \
    C(o_status, i)                      \
    C(o_creator, s, 256)

#define RptGetComplianceInfo_INPUTS(P)

RF_PROC_FAMILY(RptGetComplianceInfo, "include/Db/Proc/RptGetComplianceInfo",
               .object("RptGetComplianceInfo").version("00010004027400020000").structure("s256|s256|i|s256|"))
