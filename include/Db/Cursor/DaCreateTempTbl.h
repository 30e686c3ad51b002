// The batch work tables of the data aging simulation, made anew for every
// batch of an aging chain (the leftover cycle check table of an earlier batch
// is dropped with them).  One row: 0, or the error number of the statement
// whose error test failed.
#pragma once

#include "Db/RecordFamily.h"

// Builds one connection's set of empty work tables by a single SQL batch. It first drops whatever
// tables an earlier run on the same connection left behind, since a CREATE fails on a name that is
// still there, then creates three tables from written column lists and a fourth from the columns
// of ArchAppCopyToBeAged. Control leaves for ExitLabel at the first error test that finds a
// nonzero number. Tables whose names start with # belong to the connection that made them, so the
// statements that fill and read them must use that same connection.
#define DaCreateTempTbl_COLUMNS(C) C(o_retVal, i)

// Expands to nothing because the batch spells out its table names as literals and has no place for
// a caller's value.
#define DaCreateTempTbl_INPUTS(P)

// The batch takes no argument and holds no percent sign.
#define DaCreateTempTbl_BATCH                                                                                          \
    "SET NOCOUNT ON \n"                                                                                                \
    "DECLARE @o_retVal int \n"                                                                                         \
    "SET @o_retVal = 0 \n"                                                                                             \
    "if object_id('tempdb.dbo.#DA_AppCopyList') is not null DROP TABLE #DA_AppCopyList \n"                             \
    "if object_id('tempdb.dbo.#DA_JobDataStats') is not null DROP TABLE #DA_JobDataStats \n"                           \
    "if object_id('tempdb.dbo.#DA_JobCopyList') is not null DROP TABLE #DA_JobCopyList \n"                             \
    "if object_id('tempdb.dbo.#DA_ReqFullCycles') is not null DROP TABLE #DA_ReqFullCycles \n"                         \
    "if object_id('tempdb.dbo.#DA_CyclesCheck') is not null DROP TABLE #DA_CyclesCheck \n"                             \
    "CREATE TABLE #DA_JobDataStats (AppId int, archGrpId int, CopyId int, JobId int, HiveCellId int, DataStatus int, " \
    "Disabled int, ManualRet int, JobFlags int) \n"                                                                    \
    "SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel \n"                                                      \
    "CREATE TABLE #DA_JobCopyList (AppId int, AppFlags bigint, CopyId int, FileType int, JobId int, HiveCellId int, "  \
    "StartTime int, EndTime int, BkpLevel int, JobStatus int, DataStatus int, Disabled int, ManualRet int, "           \
    "RetainForAuxCopy int, ExtendedJob int, OnLinkedSP int, fullCycleNum int, CycleId int, jobRetainReason int, "      \
    "isCWEjobValid int, JobFlags int) \n"                                                                              \
    "SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel \n"                                                      \
    "CREATE INDEX Idx_DA_JobCopyList_1 ON #DA_JobCopyList (AppId, CopyId) \n"                                          \
    "CREATE INDEX Idx_DA_JobCopyList_2 ON #DA_JobCopyList (JobId, HiveCellId, CopyId) \n"                              \
    "CREATE INDEX Idx_DA_JobCopyList_3 ON #DA_JobCopyList (StartTime) \n"                                              \
    "CREATE INDEX Idx_DA_JobCopyList_4 ON #DA_JobCopyList (BkpLevel) \n"                                               \
    "CREATE TABLE #DA_ReqFullCycles (JobCopyId int IDENTITY(1, 1), AppId int, CopyId int, FileType int, HiveCellId "   \
    "int, JobId int, StartTime int, fullCycleNum int, PRIMARY KEY (JobCopyId)) \n"                                     \
    "SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel \n"                                                      \
    "SELECT * INTO #DA_AppCopyList FROM ArchAppCopyToBeAged WHERE 1 = 2 \n"                                            \
    "SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel \n"                                                      \
    "SELECT @o_retVal \n"                                                                                              \
    "RETURN \n"                                                                                                        \
    "ExitLabel: \n"                                                                                                    \
    "SELECT @o_retVal \n"                                                                                              \
    "RETURN"

// @@ERROR holds the result of the statement just before it, so a test must directly follow the
// statement it covers. The first RETURN keeps a good run from falling into ExitLabel and sending a
// second row. WHERE 1 = 2 copies the columns of ArchAppCopyToBeAged without rows, so that table
// must exist. JobCopyId counts 1, 2, 3 and starts again at 1 with each new table; inserts leave it
// out. A literal that breaks off inside a statement must end in a space, or "HiveCellId " and
// "int" would join into one word.
RF_CURSOR_FAMILY(DaCreateTempTbl, "include/Db/Cursor/DaCreateTempTbl",
                 .object("DaCreateTempTbl").structure("i|").batchText(DaCreateTempTbl_BATCH))
