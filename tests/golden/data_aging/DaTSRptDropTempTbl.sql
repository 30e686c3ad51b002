SET NOCOUNT ON 
DECLARE @o_retVal int 
SET @o_retVal = 0 
if object_id('tempdb.dbo.#ArchAppCopyToBeAged') is not null DROP TABLE #ArchAppCopyToBeAged 
SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel 
if object_id('tempdb.dbo.#ArchSQLJobCopyToBeRetained') is not null DROP TABLE #ArchSQLJobCopyToBeRetained 
SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel 
if object_id('tempdb.dbo.#ArchJobCopy') is not null DROP TABLE #ArchJobCopy 
SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel 
if object_id('tempdb.dbo.#AppIdInfo') is not null DROP TABLE #AppIdInfo 
SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel 
if object_id('tempdb.dbo.#CopyIdInfo') is not null DROP TABLE #CopyIdInfo 
SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel 
if object_id('tempdb.dbo.#JobVolPruneInfo') is not null DROP TABLE #JobVolPruneInfo 
SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel 
if object_id('tempdb.dbo.#JobMediaPruneInfo') is not null DROP TABLE #JobMediaPruneInfo 
SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel 
if object_id('tempdb.dbo.#VolumePruneInfo') is not null DROP TABLE #VolumePruneInfo 
SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel 
if object_id('tempdb.dbo.#ExpiredManualRetainedJob') is not null DROP TABLE #ExpiredManualRetainedJob 
SET @o_retVal = @@ERROR IF @o_retVal <> 0 GOTO ExitLabel 
SELECT @o_retVal 
RETURN 
ExitLabel: 
SELECT @o_retVal 
RETURN