// Retention rule step of the Documentum data chain; the second input is the
// aging-as-of days.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyDocumentumDataRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyDocumentumDataRule_INPUTS(P) \
    P(reserved, i)                               \
    P(agingAsOfDays, i)

RF_PROC_FAMILY(DaTSRptApplyDocumentumDataRule, "include/Db/Proc/daTSRptApplyDocumentumDataRule",
               .object("daTSRptApplyDocumentumDataRule").version("00010003020600020000").structure("i|"))
