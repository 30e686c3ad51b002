// Retention rule step of the data aging simulation: keeps the virtual-machine jobs linked to kept jobs.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyVSAJobLinkRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyVSAJobLinkRule_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyVSAJobLinkRule, "include/Db/Proc/daTSRptApplyVSAJobLinkRule",
               .object("daTSRptApplyVSAJobLinkRule").version("00010002005600020000").structure("i|"))
