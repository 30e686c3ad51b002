-- Job details of the backup job summary on the job history of
-- 207_jobhistory.sql:
--   3000301  one attempt in two phases (a scan, then the backup; where
--            and what the backup phase wrote is the job's own,
--            seed/999_jobs_written_by_attempts.sql); retention of 30 days, its end pinned (1: to
--            its job copy's retain time, 999_jobs_in_copies_summary.sql)
--   3000302  scan type changed, with its reason; retention 2147483647 days;
--            extended retention flags 32767; system state skipped (1)
--   3000305  failed: the two attempts of the job history, without phases
INSERT INTO RptBsAttemptPhase (jobId, hiveCellId, attempt, phaseNum, phaseName, dataPhase, status, startTime,
  endTime, elapsed, writeTime, dataSize, objects, driveName, maName, libraryName, drivePoolName)
SELECT jobId, hiveCellId, 1, 1, 'Scan', 0, 1, servStartDate, servStartDate + 120, 120, 0, 0, 0,
       NULL, NULL, NULL, NULL
  FROM JMBkpStats WHERE jobId = 3000301;
INSERT INTO RptBsAttemptPhase (jobId, hiveCellId, attempt, phaseNum, phaseName, dataPhase, status, startTime,
  endTime, elapsed, writeTime, dataSize, objects, driveName, maName, libraryName, drivePoolName)
SELECT jobId, hiveCellId, 1, 4, 'Backup', 1, 1, servStartDate + 120, servEndDate, servEndDate - servStartDate - 120,
       0, 0, 0, NULL, NULL, NULL, NULL
  FROM JMBkpStats WHERE jobId = 3000301;

INSERT INTO RptBsJobFacts (jobId, hiveCellId, extRetentionFlags, retentionDays, pinJobEndTime, sysStateSkipReason,
  isCatalogJob, snapJobId, snapJobStatus)
SELECT jobId, hiveCellId, 0, 30, 1, 0, 0, 0, 0 FROM JMBkpStats WHERE jobId = 3000301;
INSERT INTO RptBsJobFacts (jobId, hiveCellId, extRetentionFlags, retentionDays, pinJobEndTime, sysStateSkipReason,
  isCatalogJob, snapJobId, snapJobStatus)
SELECT jobId, hiveCellId, 32767, 2147483647, 0, 1, 0, 0, 0 FROM JMBkpStats WHERE jobId = 3000302;

UPDATE JMBkpStats SET scanType = 2, scanTypeChangeReason = 'Change journal was reset <usn>'
 WHERE jobId = 3000302;

-- Tasks (= jobs) that show these details: failure reason, events, attempts
-- and job details (flag word 18014673387667472 = 0x40000 | 0x4000 |
-- 0x4000000000 | 0x40000000000000, with the storage policy 0x10), retention
-- (job kind 3) and contents (column 4).  77150: 7715 HTML, the attempts
-- collapsible (option 35); 77583: 7758 comma-separated; 77882: 7788 HTML.
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (77150, 'Backup job summary with job details', 7715, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option35="1"><commonOpt reportType="7715" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="2"><jobFilter><jobStates allStates="1"/><jobKinds kind3="1"/></jobFilter><columns column4="1"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Backup job summary with job details"/></TMMsg_JobOption>', 0),
  (77583, 'Backup job summary variant 7758 with job details (comma-separated)', 7758, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7758" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><jobSelectionOptions><jobFilter><jobStates allStates="1"/><jobKinds kind3="1"/></jobFilter><columns column4="1"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Backup job summary variant 7758 with job details (comma-separated)"/></TMMsg_JobOption>', 0),
  (77882, 'Content-indexing job summary with job details', 7788, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7788" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions><jobFilter><jobStates allStates="1"/><jobKinds kind3="1"/></jobFilter></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Content-indexing job summary with job details"/></TMMsg_JobOption>', 0);
INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
  (77150, 3, 18014673387667472), (77583, 3, 18014673387667472), (77882, 3, 18014673387667472);
INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (77150, 77150, 2, 0), (77583, 77583, 2, 0), (77882, 77882, 2, 0);
