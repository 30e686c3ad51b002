// The extended retention bits that occur among the job copies of a data
// aging run kept by extended retention (the reasons the report's notes
// explain).  The input is always 0; o_errorCode is not read.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptGetApplicableExtendedReason_COLUMNS(C) \
    C(o_errorCode, i)                                \
    C(o_extRetentionFlag, i)

#define DaTSRptGetApplicableExtendedReason_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptGetApplicableExtendedReason, "include/Db/Proc/DaTSRptGetApplicableExtendedReason",
               .object("DaTSRptGetApplicableExtendedReason").version("00010004029000020000").structure("i|i|"))
