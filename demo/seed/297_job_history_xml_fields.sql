-- Job history XML document (task 77958): what its backup fragments show
-- beyond the job rows.
--   subclient 2970 "snap-volumes" of sqlprod01 (4), agent type 47, with one
--     job 3297001 two days back (a copy of 3000602 otherwise): two snapshot
--     volumes, retention of 30 days with its end pinned (1: to its job
--     copy's retain time, 999_jobs_in_copies_summary.sql), the media agent
--     ma01, content of one mounted volume
--   subclient 6 (sqlprod01 default): content rows in the order content,
--     filter, content (both content rows land in the content list)
--   task 77958: flags 0x10000 (media and content), 0x100000000 (media
--     agent) besides its failure reasons, and the retention columns
INSERT OR IGNORE INTO APP_iDAType (type, name, treeType, AppGroup1, priority, caseSensitivity, dirOrder, dirDelim,
  updateRecoSec, chunkSizeMB, updateIntervalSec, ccpType, isCWEjobValid, displayName, indexSpaceSaver) VALUES
 (47, 'Volume Snapshot', 1, 1, '1', '1', '0', '/', '300', '4096', '60', 0, 1, 'Volume Snapshot', 0);

INSERT INTO APP_Application (id, clientId, appTypeId, instance, backupSet, subclientName, subclientStatus, dataArchGrpId,
  logArchGrpId, refTime, modified)
SELECT 2970, 4, 47, 1, 1, 'snap-volumes', 8, 9, 0, t - 61 * 86400, 0 FROM RptJhSeedTime;

CREATE TEMP TABLE jh297_job AS SELECT * FROM JMBkpStats WHERE jobId = 3000602 AND hiveCellId = 2;
-- A snapshot (operation 60): the snapshot volume creation summary's job.
UPDATE jh297_job SET jobId = 3297001, appId = 2970, appType = 47, opType = 60;
INSERT INTO JMBkpStats SELECT * FROM jh297_job;
DROP TABLE jh297_job;

INSERT INTO RptJhBkpJob (jobId, hiveCellId, state, phaseName, mediaAgentId, currentSize, currentTime, schedName, description)
VALUES (3297001, 2, 0, '', 8, 0, 0, 'Daily incremental', NULL);

INSERT INTO RptBsJobFacts (jobId, hiveCellId, extRetentionFlags, retentionDays, pinJobEndTime)
SELECT jobId, hiveCellId, 0, 30, 1 FROM JMBkpStats WHERE jobId = 3297001;

INSERT INTO KRJobVolumeHistory (id, JobId, hiveCellId, SrcVolId, SrcClientId, SrcClientName, SrcBlockCount,
  SrcBlockSize, SrcDevName, DstVolId, DstClientId, DstClientName, DstBlockCount, DstBlockSize, DstDevName,
  CostCategoryId, UnitType, UnitCost, Flags, pruneTime, modified, copyMgrType, spaceUsed) VALUES
 (2971, 3297001, 2, 31, 4, 'sqlprod01', 1048576, 4096, '/dev/sdd1', 41, 8, 'ma01', 1048576, 4096, '/dev/snap/sdd1', 0, 0, 0, 0, 0, 0, 1, 4294967296),
 (2972, 3297001, 2, 32, 4, 'sqlprod01', 1048576, 4096, '/dev/sde1', 42, 9, 'ma02', 1048576, 4096, '/dev/snap/sde1', 0, 0, 0, 0, 0, 0, 1, 4294967296);

INSERT INTO RptJhSubclientContent (subclientId, appTypeId, contentType, returnOrder, content, mountPoint, capacity,
  field1, field2, attrType, validFrom, validTo)
SELECT 2970, 47, 1, 0, 'sdd1', '/vol/sales', 53687091200, '', '', 0, t - 61 * 86400, 0 FROM RptJhSeedTime
UNION ALL SELECT 6, 33, 1, 0, 'D:\SQLData', '', 0, '', '', 0, t - 61 * 86400, 0 FROM RptJhSeedTime
UNION ALL SELECT 6, 33, 2, 0, 'D:\SQLData\*.tmp', '', 0, '', '', 0, t - 61 * 86400, 0 FROM RptJhSeedTime
UNION ALL SELECT 6, 33, 1, 0, 'E:\SQLLogs', '', 0, '', '', 0, t - 61 * 86400, 0 FROM RptJhSeedTime;

UPDATE TM_TaskBitOptions SET bits = bits | 65536 | 4294967296 WHERE taskId = 77958 AND optionSet = 3;
UPDATE TM_Task
   SET xmlOptions = replace(xmlOptions, '</commonOpt></reportOption>',
         '</commonOpt><jobSelectionOptions><jobFilter><jobKinds kind3="1"/></jobFilter></jobSelectionOptions></reportOption>')
 WHERE taskId = 77958;
