// Drops the run work tables of the data aging simulation that exist.  The
// extended-job table and the selected copies stay until the connection ends
// or the next run's create batch drops them.  One row: 0, or the error number
// of the drop that failed.
#pragma once

#include "Db/RecordFamily.h"

// Clears nine work tables from the current connection, one guarded drop after another, and reports
// through a single integer row. The drops do not form one transaction: a failure ends the batch at
// ExitLabel, and what was dropped before it stays dropped. Since absent tables are passed over, a
// later call can go on with the ones that remain. It must run on the connection that made the
// tables, because another connection's # tables are not visible to it.
#define DaTSRptDropTempTbl_COLUMNS(C) C(o_retVal, i)

// Takes no values, so the set of tables to drop can be changed only in the batch text itself.
#define DaTSRptDropTempTbl_INPUTS(P)

// The batch takes no argument and holds no percent sign.
#define DaTSRptDropTempTbl_BATCH                                                                                   \
    "SET NOCOUNT ON \n"                                                                                            \
    "DECLARE @o_retVal int \n"                                                                                     \
    "SET @o_retVal = 0 \n"                                                                                         \
    "if object_id('tempdb.dbo.#ArchAppCopyToBeAged') is not null DROP TABLE #ArchAppCopyToBeAged \n"               \
    "SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel \n"                                                  \
    "if object_id('tempdb.dbo.#ArchSQLJobCopyToBeRetained') is not null DROP TABLE #ArchSQLJobCopyToBeRetained \n" \
    "SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel \n"                                                  \
    "if object_id('tempdb.dbo.#ArchJobCopy') is not null DROP TABLE #ArchJobCopy \n"                               \
    "SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel \n"                                                  \
    "if object_id('tempdb.dbo.#AppIdInfo') is not null DROP TABLE #AppIdInfo \n"                                   \
    "SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel \n"                                                  \
    "if object_id('tempdb.dbo.#CopyIdInfo') is not null DROP TABLE #CopyIdInfo \n"                                 \
    "SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel \n"                                                  \
    "if object_id('tempdb.dbo.#JobVolPruneInfo') is not null DROP TABLE #JobVolPruneInfo \n"                       \
    "SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel \n"                                                  \
    "if object_id('tempdb.dbo.#JobMediaPruneInfo') is not null DROP TABLE #JobMediaPruneInfo \n"                   \
    "SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel \n"                                                  \
    "if object_id('tempdb.dbo.#VolumePruneInfo') is not null DROP TABLE #VolumePruneInfo \n"                       \
    "SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel \n"                                                  \
    "if object_id('tempdb.dbo.#ExpiredManualRetainedJob') is not null DROP TABLE #ExpiredManualRetainedJob \n"     \
    "SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel \n"                                                  \
    "SELECT @o_retVal \n"                                                                                          \
    "RETURN \n"                                                                                                    \
    "ExitLabel: \n"                                                                                                \
    "SELECT @o_retVal \n"                                                                                          \
    "RETURN"

// The error number is saved in @o_retVal before it is tested, because the IF itself resets
// @@ERROR. If the fourth drop, #AppIdInfo, fails, the first three tables are gone, the fourth to
// ninth are left, and the row holds the fourth's error. The tempdb prefix in object_id is needed
// because a bare name would be looked up in the current database. The # is part of the name:
// #ArchAppCopyToBeAged is a different object from ArchAppCopyToBeAged. A table added here needs
// its own guard and test ahead of the final SELECT.
RF_CURSOR_FAMILY(DaTSRptDropTempTbl, "include/Db/Cursor/DaTSRptDropTempTbl",
                 .object("DaTSRptDropTempTbl").structure("i|").batchText(DaTSRptDropTempTbl_BATCH))
