SET NOCOUNT ON 
DECLARE @o_retVal int 
SET @o_retVal = 0 
if object_id('tempdb.dbo.#DA_AppCopyList') is not null DROP TABLE #DA_AppCopyList 
if object_id('tempdb.dbo.#DA_JobDataStats') is not null DROP TABLE #DA_JobDataStats 
if object_id('tempdb.dbo.#DA_JobCopyList') is not null DROP TABLE #DA_JobCopyList 
if object_id('tempdb.dbo.#DA_ReqFullCycles') is not null DROP TABLE #DA_ReqFullCycles 
if object_id('tempdb.dbo.#DA_CyclesCheck') is not null DROP TABLE #DA_CyclesCheck 
CREATE TABLE #DA_JobDataStats (AppId int, archGrpId int, CopyId int, JobId int, HiveCellId int, DataStatus int, Disabled int, ManualRet int, JobFlags int) 
SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel 
CREATE TABLE #DA_JobCopyList (AppId int, AppFlags bigint, CopyId int, FileType int, JobId int, HiveCellId int, StartTime int, EndTime int, BkpLevel int, JobStatus int, DataStatus int, Disabled int, ManualRet int, RetainForAuxCopy int, ExtendedJob int, OnLinkedSP int, fullCycleNum int, CycleId int, jobRetainReason int, isCWEjobValid int, JobFlags int) 
SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel 
CREATE INDEX Idx_DA_JobCopyList_1 ON #DA_JobCopyList (AppId, CopyId) 
CREATE INDEX Idx_DA_JobCopyList_2 ON #DA_JobCopyList (JobId, HiveCellId, CopyId) 
CREATE INDEX Idx_DA_JobCopyList_3 ON #DA_JobCopyList (StartTime) 
CREATE INDEX Idx_DA_JobCopyList_4 ON #DA_JobCopyList (BkpLevel) 
CREATE TABLE #DA_ReqFullCycles (JobCopyId int IDENTITY(1, 1), AppId int, CopyId int, FileType int, HiveCellId int, JobId int, StartTime int, fullCycleNum int, PRIMARY KEY (JobCopyId)) 
SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel 
SELECT * INTO #DA_AppCopyList FROM ArchAppCopyToBeAged WHERE 1 = 2 
SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel 
SELECT @o_retVal 
RETURN 
ExitLabel: 
SELECT @o_retVal 
RETURN