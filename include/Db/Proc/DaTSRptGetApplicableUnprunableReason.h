// The not-prunable reason bits that occur among the job copies of a data
// aging run (the reasons the report's notes explain).  The input is always
// 0; o_errorCode is not read.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptGetApplicableUnprunableReason_COLUMNS(C) \
    C(o_errorCode, i)                                  \
    C(o_jobRetainReason, i)

#define DaTSRptGetApplicableUnprunableReason_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptGetApplicableUnprunableReason, "include/Db/Proc/DaTSRptGetApplicableUnprunableReason",
               .object("DaTSRptGetApplicableUnprunableReason").version("00010002030200010000").structure("i|i|"))
