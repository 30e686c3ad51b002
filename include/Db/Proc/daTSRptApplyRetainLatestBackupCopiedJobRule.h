// Retention rule step of the data aging simulation: keeps the latest backup job that was copied.
// It works on the work tables of the report's transaction and answers one
// row.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyRetainLatestBackupCopiedJobRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyRetainLatestBackupCopiedJobRule_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyRetainLatestBackupCopiedJobRule, "include/Db/Proc/daTSRptApplyRetainLatestBackupCopiedJobRule",
               .object("daTSRptApplyRetainLatestBackupCopiedJobRule").version("00010001000400040000").structure("i|"))
