// Retention rule step of the data aging simulation: the retention of compliance policies.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyCompliancePolicyRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyCompliancePolicyRule_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyCompliancePolicyRule, "include/Db/Proc/daTSRptApplyCompliancePolicyRule",
               .object("daTSRptApplyCompliancePolicyRule").version("00010001029000020000").structure("i|"))
