-- Job details of the backup job summary on the job history of
-- 207_jobhistory.sql:
--   3000301  one attempt in two phases (scan, then backup to tape library 1
--            through ma01); retention of 30 days, pinned 40 days after start
--   3000302  scan type changed, with its reason; retention 2147483647 days;
--            extended retention flags 32767; system state skipped (1)
--   3000305  failed: the two attempts of the job history, without phases
INSERT INTO RptBsAttemptPhase (jobId, hiveCellId, attempt, phaseNum, phaseName, dataPhase, status, startTime,
  endTime, elapsed, writeTime, dataSize, objects, driveName, maName, libraryName, drivePoolName)
SELECT jobId, hiveCellId, 1, 1, 'Scan', 0, 1, servStartDate, servStartDate + 120, 120, 0, 0, 0,
       NULL, 'ma01', NULL, NULL
  FROM JMBkpStats WHERE jobId = 3000301;
INSERT INTO RptBsAttemptPhase (jobId, hiveCellId, attempt, phaseNum, phaseName, dataPhase, status, startTime,
  endTime, elapsed, writeTime, dataSize, objects, driveName, maName, libraryName, drivePoolName)
SELECT jobId, hiveCellId, 1, 4, 'Backup', 1, 1, servStartDate + 120, servEndDate, servEndDate - servStartDate - 120,
       1500, 2147483648, 4210, 'Drive 1 <LTO6>', 'ma01', 'Tape library 1', 'DrivePool(ma01) & spare'
  FROM JMBkpStats WHERE jobId = 3000301;

INSERT INTO RptBsJobFacts (jobId, hiveCellId, extRetentionFlags, retentionDays, pinJobEndTime, sysStateSkipReason,
  isCatalogJob, snapJobId, snapJobStatus)
SELECT jobId, hiveCellId, 0, 30, servStartDate + 40 * 86400, 0, 0, 0, 0 FROM JMBkpStats WHERE jobId = 3000301;
INSERT INTO RptBsJobFacts (jobId, hiveCellId, extRetentionFlags, retentionDays, pinJobEndTime, sysStateSkipReason,
  isCatalogJob, snapJobId, snapJobStatus)
SELECT jobId, hiveCellId, 32767, 2147483647, 0, 1, 0, 0, 0 FROM JMBkpStats WHERE jobId = 3000302;

UPDATE JMBkpStats SET scanType = 2, scanTypeChangeReason = 'Change journal was reset <usn>'
 WHERE jobId = 3000302;
