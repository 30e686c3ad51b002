-- DaTSRptCreateTempTbl: the run work tables of the data aging simulation, as
-- TEMP tables of the connection named with the "#" (always quoted).  Each
-- is dropped first when the connection still holds it.  One row: 0.
DROP TABLE IF EXISTS temp."#ArchAppCopyToBeAged";
CREATE TEMP TABLE "#ArchAppCopyToBeAged" AS SELECT * FROM ArchAppCopyToBeAged WHERE 1 = 2;
CREATE INDEX "Idx_tmpArchAppCopyToBeAged_1" ON "#ArchAppCopyToBeAged" (AppId, CopyId);

DROP TABLE IF EXISTS temp."#archJobCopyExtendedRpt";
CREATE TEMP TABLE "#archJobCopyExtendedRpt" AS SELECT * FROM archJobCopyExtended WHERE 1 = 2;
CREATE INDEX "Idx_tmpArchJobCopyExtended_1" ON "#archJobCopyExtendedRpt" (AppId, CopyId);
CREATE INDEX "Idx_tmpArchJobCopyExtended_2" ON "#archJobCopyExtendedRpt" (jobId, CopyId, dataType, hiveCellId);

DROP TABLE IF EXISTS temp."#ArchJobCopy";
CREATE TEMP TABLE "#ArchJobCopy" (
  pruneStatus INTEGER, AppId INTEGER, AppFlags INTEGER, CopyId INTEGER, FileType INTEGER, JobId INTEGER,
  HiveCellId INTEGER, HiveCellName TEXT, StartTime INTEGER, EndTime INTEGER, BkpLevel INTEGER, JobStatus INTEGER,
  DataStatus INTEGER, Disabled INTEGER, ManualRet INTEGER, RetainForAuxCopy INTEGER, ExtendedJob INTEGER,
  OnLinkedSP INTEGER, fullCycleNum INTEGER, cyclesequence INTEGER, CycleId INTEGER, extRetentionFlags INTEGER,
  jobRetainReason INTEGER, retentionDays INTEGER, estimatedAgingDate INTEGER, BkpAttributes INTEGER,
  JobFlags INTEGER, AppFlagsExt INTEGER, oldestJobId INTEGER, TimeZoneToHonor TEXT, retainedByJobIds TEXT);
CREATE INDEX "Idx_tmpArchJobCopy_1" ON "#ArchJobCopy" (JobId, HiveCellId, CopyId);
CREATE INDEX "Idx_tmpArchJobCopy_2" ON "#ArchJobCopy" (AppId, CopyId);

DROP VIEW IF EXISTS temp."#DA_LogChainCopies";
DROP TABLE IF EXISTS temp."#ArchSQLJobCopyToBeRetained";
CREATE TEMP TABLE "#ArchSQLJobCopyToBeRetained" AS SELECT * FROM ArchSQLJobCopyToBeRetained WHERE 1 = 2;
CREATE INDEX "Idx_tmpArchSQLJobCopyToBeRetained_1" ON "#ArchSQLJobCopyToBeRetained" (jobId, hiveCellId, copyId, fileType);
CREATE INDEX "Idx_tmpArchSQLJobCopyToBeRetained_2" ON "#ArchSQLJobCopyToBeRetained" (appId, copyId, fileType);

-- A log backup and the data job whose restore it continues (DaLogChain),
-- both on the same copy of the run, for the SQL chain checks.
CREATE TEMP VIEW "#DA_LogChainCopies" AS
SELECT l.JobId AS logJobId, l.AppId AS logAppId, l.ManualRet AS logManualRet,
       l.EndTime + 86400 * l.retentionDays AS logKeptUntil, d.JobId AS dataJobId, d.AppId AS dataAppId,
       d.jobRetainReason AS dataReason, c.hiveCellId, l.CopyId
  FROM DaLogChain c
  JOIN "#ArchJobCopy" l ON l.JobId = c.logJobId AND l.HiveCellId = c.hiveCellId
  JOIN "#ArchJobCopy" d ON d.JobId = c.dataJobId AND d.HiveCellId = c.hiveCellId AND d.CopyId = l.CopyId
 WHERE (l.AppFlags & 0x10000000) <> 0;

DROP TABLE IF EXISTS temp."#AppIdInfo";
CREATE TEMP TABLE "#AppIdInfo" (
  AppId INTEGER PRIMARY KEY, SubclientName TEXT, AppType INTEGER, AppTypeName TEXT, ClientId INTEGER,
  ClientName TEXT, instanceId INTEGER, InstanceName TEXT, backupSetId INTEGER, BackupSetName TEXT,
  ClientDisplayName TEXT);

DROP TABLE IF EXISTS temp."#tmpSelectedCopies";
CREATE TEMP TABLE "#tmpSelectedCopies" (copyId INTEGER PRIMARY KEY);

DROP TABLE IF EXISTS temp."#CopyIdInfo";
CREATE TEMP TABLE "#CopyIdInfo" (
  PolicyId INTEGER, PrimaryCopyId INTEGER, CopyId INTEGER PRIMARY KEY, CopyType INTEGER, RetentionCycles INTEGER,
  RetentionDays INTEGER, PolicyName TEXT, CopyName TEXT, AgingRuleFlags INTEGER, isActive INTEGER);

DROP TABLE IF EXISTS temp."#JobMediaPruneInfo";
CREATE TEMP TABLE "#JobMediaPruneInfo" (
  PruneStatus INTEGER, JobId INTEGER, HiveCellId INTEGER, AppId INTEGER, AppFlags INTEGER, CopyId INTEGER,
  VolumeId INTEGER, BarCode TEXT, MediaTypeId INTEGER, MountPathTypeId INTEGER, VolumeEstAgingDate INTEGER,
  MediaPruneStatus INTEGER, LibraryId INTEGER, LibraryName TEXT, NumJobonVolCopy INTEGER, volumeFlags INTEGER,
  mediaId INTEGER, mediaSideId INTEGER, MediaLocationId INTEGER, ExportlocationId INTEGER, ContainerId INTEGER,
  SIDBStoreId INTEGER, SIDBStoreName TEXT, SIDBStatus INTEGER, SIDBFlags INTEGER, StoreEstAgingDate INTEGER,
  StorePruneStatus INTEGER, NumJobonStoreCopy INTEGER,
  PRIMARY KEY (JobId, HiveCellId, AppFlags, CopyId, VolumeId));

DROP TABLE IF EXISTS temp."#VolumePruneInfo";
CREATE TEMP TABLE "#VolumePruneInfo" (
  PruneStatus INTEGER, BarCode TEXT, VolumeFlags INTEGER, MediaId INTEGER, MediaTypeId INTEGER,
  MountPathTypeId INTEGER, PolicyId INTEGER, PrimaryCopyId INTEGER, CopyId INTEGER, CopyType INTEGER,
  RetentionCycles INTEGER, RetentionDays INTEGER, PolicyName TEXT, CopyName TEXT, AgingRuleFlags INTEGER,
  MagSizeToFree INTEGER, MagSizeToKeep INTEGER, LibraryId INTEGER, LibraryName TEXT, MediaLocationId INTEGER,
  ExportlocationId INTEGER, ExportLocation TEXT, ContainerId INTEGER, ContainerName TEXT,
  MediaEstAgingDate INTEGER, hiveCellId INTEGER, SIDBStoreId INTEGER, SIDBStoreName TEXT, SIDBStatus INTEGER,
  SIDBFlags INTEGER, StoreEstAgingDate INTEGER, StorePruneStatus INTEGER);

DROP TABLE IF EXISTS temp."#ExpiredManualRetainedJob";
CREATE TEMP TABLE "#ExpiredManualRetainedJob" (CopyId INTEGER, JobId INTEGER, HiveCellId INTEGER);

-- The run's one moment (runTime, taken once when the run tables are filled)
-- and its aging-as-of time (runTime plus the aging-as-of days): every rule
-- that compares dates compares with these, never with the clock itself.
DROP TABLE IF EXISTS temp."#DA_RunInfo";
CREATE TEMP TABLE "#DA_RunInfo" (runTime INTEGER NOT NULL, asOfTime INTEGER NOT NULL);

SELECT 0;
