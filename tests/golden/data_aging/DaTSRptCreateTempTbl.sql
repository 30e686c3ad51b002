SET NOCOUNT ON 
DECLARE @retVal int 
SET @retVal = 0 
if object_id('tempdb.dbo.#ArchAppCopyToBeAged') is not null DROP TABLE #ArchAppCopyToBeAged 
SELECT * INTO #ArchAppCopyToBeAged FROM ArchAppCopyToBeAged WHERE 1 = 2 
SET @retVal = @@ERROR IF @retVal <> 0 GOTO ExitLabel 
if object_id('tempdb.dbo.#archJobCopyExtendedRpt') is not null DROP TABLE #archJobCopyExtendedRpt 
SELECT * INTO #archJobCopyExtendedRpt FROM archJobCopyExtended WHERE 1 = 2 
CREATE INDEX Idx_tmpArchJobCopyExtended_1 ON #archJobCopyExtendedRpt (AppId, CopyId) 
CREATE INDEX Idx_tmpArchJobCopyExtended_2 ON #archJobCopyExtendedRpt (jobId, copyId, dataType, hiveCellId) 
SET @retVal = @@ERROR IF @retVal <> 0 GOTO ExitLabel 
if object_id('tempdb.dbo.#ArchJobCopy') is not null DROP TABLE #ArchJobCopy 
CREATE TABLE #ArchJobCopy (pruneStatus int, AppId int, AppFlags bigint, CopyId int, FileType int, JobId int, HiveCellId int, HiveCellName nvarchar(512), StartTime int, EndTime int, BkpLevel int, JobStatus int, DataStatus int, Disabled int, ManualRet int, RetainForAuxCopy int, ExtendedJob int, OnLinkedSP int, fullCycleNum int, cyclesequence int, CycleId int, extRetentionFlags int, jobRetainReason int, retentionDays bigint, estimatedAgingDate bigint, BkpAttributes bigint, JobFlags int, AppFlagsExt int, oldestJobId int, TimeZoneToHonor nvarchar(1024), retainedByJobIds varchar(max)) 
if object_id('tempdb.dbo.#ArchSQLJobCopyToBeRetained') is not null DROP TABLE #ArchSQLJobCopyToBeRetained 
SELECT * INTO #ArchSQLJobCopyToBeRetained FROM ArchSQLJobCopyToBeRetained WHERE 1 = 2 
SET @retVal = @@ERROR IF @retVal <> 0 GOTO ExitLabel 
CREATE INDEX Idx_tmpArchSQLJobCopyToBeRetained_1 ON #ArchSQLJobCopyToBeRetained (jobId, hiveCellId, copyId, fileType) 
CREATE INDEX Idx_tmpArchSQLJobCopyToBeRetained_2 ON #ArchSQLJobCopyToBeRetained (appId, copyId, fileType) 
if object_id('tempdb.dbo.#AppIdInfo') is not null DROP TABLE #AppIdInfo 
CREATE TABLE #AppIdInfo (AppId int, SubclientName nvarchar(256), AppType int, AppTypeName varchar(255), ClientId int, ClientName nvarchar(256), instanceId int, InstanceName nvarchar(512), backupSetId int, BackupSetName nvarchar(256), ClientDisplayName nvarchar(256), PRIMARY KEY (AppId)) 
SET @retVal = @@ERROR IF @retVal <> 0 GOTO ExitLabel 
if object_id('tempdb.dbo.#tmpSelectedCopies') is not null DROP TABLE #tmpSelectedCopies 
CREATE TABLE #tmpSelectedCopies (copyId int, PRIMARY KEY (CopyId)) 
if object_id('tempdb.dbo.#CopyIdInfo') is not null DROP TABLE #CopyIdInfo 
CREATE TABLE #CopyIdInfo (PolicyId int, PrimaryCopyId int, CopyId int, CopyType int, RetentionCycles int, RetentionDays int, PolicyName nvarchar(512), CopyName nvarchar(512), AgingRuleFlags int, isActive int, PRIMARY KEY (CopyId)) 
SET @retVal = @@ERROR IF @retVal <> 0 GOTO ExitLabel 
if object_id('tempdb.dbo.#JobMediaPruneInfo') is not null DROP TABLE #JobMediaPruneInfo 
CREATE TABLE #JobMediaPruneInfo (PruneStatus int, JobId int, HiveCellId int, AppId int, AppFlags bigint, CopyId int, VolumeId int, BarCode nvarchar(1024), MediaTypeId int, MountPathTypeId int, VolumeEstAgingDate bigint, MediaPruneStatus int, LibraryId int, LibraryName nvarchar(128), NumJobonVolCopy int, volumeFlags int, mediaId int, mediaSideId int, MediaLocationId int, ExportlocationId int, ContainerId int, SIDBStoreId int, SIDBStoreName nvarchar(256), SIDBStatus int, SIDBFlags int, StoreEstAgingDate bigint, StorePruneStatus int, NumJobonStoreCopy int, PRIMARY KEY (JobId, HiveCellId, AppFlags, CopyId, VolumeId)) 
SET @retVal = @@ERROR IF @retVal <> 0 GOTO ExitLabel 
if object_id('tempdb.dbo.#VolumePruneInfo') is not null DROP TABLE #VolumePruneInfo 
CREATE TABLE #VolumePruneInfo (PruneStatus int, BarCode nvarchar(1024), VolumeFlags int, MediaId int, MediaTypeId int, MountPathTypeId int, PolicyId int, PrimaryCopyId int, CopyId int, CopyType int, RetentionCycles int, RetentionDays int, PolicyName nvarchar(512), CopyName nvarchar(512), AgingRuleFlags int, MagSizeToFree bigint, MagSizeToKeep bigint, LibraryId int, LibraryName nvarchar(128), MediaLocationId int, ExportlocationId int, ExportLocation varchar(512), ContainerId int, ContainerName nvarchar(256), MediaEstAgingDate bigint, hiveCellId int, SIDBStoreId int, SIDBStoreName nvarchar(256), SIDBStatus int, SIDBFlags int, StoreEstAgingDate bigint, StorePruneStatus int) 
SET @retVal = @@ERROR IF @retVal <> 0 GOTO ExitLabel 
if object_id('tempdb.dbo.#ExpiredManualRetainedJob') is not null DROP TABLE #ExpiredManualRetainedJob 
CREATE TABLE #ExpiredManualRetainedJob (CopyId int, JobId int, HiveCellId int) 
SET @retVal = @@ERROR IF @retVal <> 0 GOTO ExitLabel 
SELECT @retVal 
RETURN 
ExitLabel: 
SELECT @retVal 
RETURN