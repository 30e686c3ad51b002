SET NOCOUNT ON 
DECLARE @o_retVal int 
SET @o_retVal = 0 
if object_id('tempdb.dbo.#DA_JobDataStats') is not null DROP TABLE #DA_JobDataStats 
SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel 
if object_id('tempdb.dbo.#DA_AppCopyList') is not null DROP TABLE #DA_AppCopyList 
SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel 
if object_id('tempdb.dbo.#DA_JobCopyList') is not null DROP TABLE #DA_JobCopyList 
SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel 
if object_id('tempdb.dbo.#DA_ReqFullCycles') is not null DROP TABLE #DA_ReqFullCycles 
SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel 
SELECT @o_retVal 
RETURN 
ExitLabel: 
SELECT @o_retVal 
RETURN