-- Media reports: reconciliation findings and a duplicated bar code.

-- Medium 108: a spare tape of the remote library carrying the bar code of
-- medium 103 (two media with one bar code: the duplicate list of 7766).
-- (Its bar code, library and spare group: MMMedia, 209_media_inventory.sql.)
INSERT INTO RptMdMedium (mediaId, copyId, mediaStatus, locKind, location, slotId,
  slotName, creationTime, monthsInUseThreshold, reusesThreshold, shortLenDurThreshold, softErrorThreshold,
  hardErrorThreshold) VALUES
 (108, 0, 6, 1, 'Slot 3', 3, 'Magazine 1', (SELECT t - 4713600 FROM RptDemoClock), 60, 100, 500, 50, 10);
INSERT INTO RptMdVolume (volumeId, mediaId, side, volumeFlags) VALUES (1081, 108, 1, 5);

-- Orphan jobs of the disk library DiskLib01, found by the reconciliation job
-- 3600001 (the reconciliation jobs 3600001 and 3600002 have ids of their
-- own: 31000nn are the restore jobs of the job history): backups older than
-- the job history (29000nn, as the media's, 215_media.sql) whose data the
-- reconciliation found on no volume.  Each is a subclient's (its client and
-- agent) on its storage policy's primary copy, which writes to DiskLib01
-- through ma02 (RptSpDataPath): fileserver01's Projects and mail01's User
-- Mailboxes, both on File Archive.
INSERT INTO RptMdReconOrphanJob (jobId, adminJobId, clientId, appTypeId, copyId, libraryId, reconDate) VALUES
 (2900007, 3600001, 3, 33, 3, 2, (SELECT t FROM RptDemoClock) - 627200),
 (2900008, 3600001, 5, 54, 3, 2, (SELECT t FROM RptDemoClock) - 627200);

-- Dangling and pruned volumes of DiskLib01 (mount path ids 1 and 2) and
-- CloudLib01 (a mount path without "/"), each of a copy that writes to that
-- library (its data path, RptSpDataPath: File Archive's Cloud Silo writes
-- to CloudLib01).  The reconciliations ran a week before the demo's clock.
INSERT INTO RptMdReconVolume (kind, adminJobId, volumeId, mountPathId, mountPath, copyId, libraryId, dataSize,
  pruneStatus, pruneDate, reconDate, numOfChunks) VALUES
 (2, 3600001, 42,  1, '/mnt/disklib01/mp1', 1, 2, 1073741824, 0,   0,          (SELECT t FROM RptDemoClock) - 627200, 12),
 (2, 3600001, 43,  2, 'N/A',                5, 2, 524288000,  0,   0,          (SELECT t FROM RptDemoClock) - 627200, 0),
 (1, 3600001, 17,  1, '/mnt/disklib01/mp1', 1, 2, 2147483648, 101, (SELECT t FROM RptDemoClock) - 623600, (SELECT t FROM RptDemoClock) - 627200, 30),
 (1, 3600002, 18,  3, 'bucket-archive',     4, 3, 0,          201, (SELECT t FROM RptDemoClock) - 620000, (SELECT t FROM RptDemoClock) - 627200, 0);

-- A snapshot of sqlprod01 pruned on the array (no demo task shows it): the
-- snapshot of its SQL Server backup 3000521 on Database Plan's Snap copy
-- (the job history's job with a copy there, RptJcJobCopy), taken when the
-- job started.
INSERT INTO RptMdSnapExtPruned (snapJobId, smVolumeId, copyId, clientId, sourcePath, snapTime, appId, smSnapId,
  controlHostId, snapEngineId, arrayName, snapEngineName, applicationName)
SELECT b.jobId, 7, 6, 4, '/data/sqlprod01/db1', b.servStartDate, a.appTypeId, 501, 1, 3, 'Array-East-01', 'Native engine', t.name
  FROM JMBkpStats b JOIN APP_Application a ON a.id = b.appId JOIN APP_iDAType t ON t.type = a.appTypeId
 WHERE b.jobId = 3000521;

-- Task 77666: the media information report as an XML document (format 12),
-- by library, with job ids and usage.
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
 (77666, 'Media information (XML)', 7766, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7766" userId="1"><outputOptions format="12"/><locale localeId="0"/></commonOpt><mediaOptions groupBy="10"/></reportOption></reportJobOption><commonOption description="Media information (XML)"/></TMMsg_JobOption>', 0);
INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES (77666, 3, 1660983751);
