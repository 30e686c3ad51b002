// Drops the batch work tables of the data aging simulation that exist.  One
// row: 0, or the error number of the drop that failed.
#pragma once

#include "Db/RecordFamily.h"

// Removes up to four work tables in a fixed order, testing for an error after each drop and
// stopping at the first failure. Each drop is guarded by a look-up in tempdb, so a second run on
// the same connection finds nothing to drop and still returns 0.
#define DaDropTempTbl_COLUMNS(C) C(o_retVal, i)

#define DaDropTempTbl_INPUTS(P)

// The batch takes no argument and holds no percent sign.
#define DaDropTempTbl_BATCH                                                                    \
    "SET NOCOUNT ON \n"                                                                        \
    "DECLARE @o_retVal int \n"                                                                 \
    "SET @o_retVal = 0 \n"                                                                     \
    "if object_id('tempdb.dbo.#DA_JobDataStats') is not null DROP TABLE #DA_JobDataStats \n"   \
    "SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel \n"                              \
    "if object_id('tempdb.dbo.#DA_AppCopyList') is not null DROP TABLE #DA_AppCopyList \n"     \
    "SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel \n"                              \
    "if object_id('tempdb.dbo.#DA_JobCopyList') is not null DROP TABLE #DA_JobCopyList \n"     \
    "SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel \n"                              \
    "if object_id('tempdb.dbo.#DA_ReqFullCycles') is not null DROP TABLE #DA_ReqFullCycles \n" \
    "SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel \n"                              \
    "SELECT @o_retVal \n"                                                                      \
    "RETURN \n"                                                                                \
    "ExitLabel: \n"                                                                            \
    "SELECT @o_retVal \n"                                                                      \
    "RETURN"

// When a table is absent its DROP is skipped, the IF leaves @@ERROR at 0, and the batch moves on.
// If dropping #DA_AppCopyList fails, #DA_JobDataStats is already gone while #DA_JobCopyList and
// #DA_ReqFullCycles stay, and the row holds that error number. The indexes on #DA_JobCopyList go
// with their table and need no drop of their own.
RF_CURSOR_FAMILY(DaDropTempTbl, "include/Db/Cursor/DaDropTempTbl",
                 .object("DaDropTempTbl").structure("i|").batchText(DaDropTempTbl_BATCH))
