// Takes a job-options XML text and gives it back with every virtual
// machine GUID replaced by the machine's name.  The text is bound, never
// pasted into the call.  An empty result leaves the caller's text as it was
// (getXMLFromCursor).
#pragma once

#include "Db/RecordFamily.h"

#define ReplaceGUIDWithVMName_COLUMNS(C) C(o_jobOptions, s)

#define ReplaceGUIDWithVMName_INPUTS(P) P(jobOptionsXml, s)

RF_PROC_FAMILY(ReplaceGUIDWithVMName, "include/Db/Proc/ReplaceGUIDWithVMName",
               .object("ReplaceGUIDWithVMName").version("00010002008600020000").structure("s|"))
