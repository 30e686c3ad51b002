// Retention rule step of the data aging simulation: keeps the newest
// deduplication-database backup jobs of each subclient and copy. It works on
// the batch work tables of the report's transaction and answers one row,
// o_retVal 0 when the rule was applied.
#pragma once

#include "Db/RecordFamily.h"

#define DaTSRptApplyDDBBackupRetentionRule_COLUMNS(C) C(o_retVal, i)

#define DaTSRptApplyDDBBackupRetentionRule_INPUTS(P) P(reserved, i)

RF_PROC_FAMILY(DaTSRptApplyDDBBackupRetentionRule, "include/Db/Proc/daTSRptApplyDDBBackupRetentionRule",
               .object("daTSRptApplyDDBBackupRetentionRule").version("00010004005000020000").structure("i|"))
