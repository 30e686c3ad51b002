-- Replication statistics of the replication job summary (report type 7792):
-- the pairs of replication sets 21 and 22 and the attempts of their jobs,
-- counted back from the build day (RptJhSeedTime).  Pair 1 (state 8, job
-- 4100001) has failed items and two attempts of phase 1 in the demo spool
-- (replicadest/21_1.txt, replicafailed/21_1.txt); pair 2 (state 9, job
-- 4100002) failed when the destination volume filled up: a last error with
-- mark-up characters and a destination but no failed-item list; pair 3
-- (state 14, no job) has neither.
--
-- A pair and an attempt are in a state of work (starting 1, running 2,
-- suspending 3, suspended 4, resuming 5, stopping 6, waiting 10) while they
-- run, with no end; once ended, in a state of an end (stopped 7, completed
-- 8, failed 9, failed to start 11, failed to stop 12, synchronised 13).
--
-- A replication set is a backup set of its source clients
-- (APP_BackupSetName, 010_config.sql): the pair names it by its id and
-- takes its name from there.  A pair that ran has its run from its job's
-- attempts (first start, data and files moved), and the job
-- (JMBkpStats, operation 73, of the source client's subclient in the set)
-- is built from the same attempts below.
INSERT INTO RptBsReplicaPair (pairId, jobId, replicaSetId, srcClientId, destClientId, sourcePath, destPath,
                              lastError, pairState, startTime, failedItems)
VALUES (1, 4100001, 21, 3, 9, 'D:\Shares\Finance', '/replica/finance', '', 8, 0, 3),
       (2, 4100002, 21, 4, 9, 'D:\Ledger', '/replica/ledger', 'Destination volume <full> & quota "100%"', 9, 0, 0),
       (3, 0, 22, 5, 8, 'E:\Mail', '/replica/mail', '', 14, (SELECT t - 3600 FROM RptJhSeedTime), 0);

INSERT INTO RptBsRVLAttempt (jobId, clientId, phaseNum, attemptNum, status, startTime, endTime, filesToTransfer,
                             filesTransfered, dataToTransfer, dataTransfered, failureReason)
SELECT 4100001, 3, 1, 1, 9, t - 7200, t - 7000, 900, 88, 5368709120, 536870912, 'Network connection lost'
  FROM RptJhSeedTime
UNION ALL
SELECT 4100001, 3, 1, 2, 8, t - 6900, t - 5300, 812, 812, 4831838208, 4831838208, '' FROM RptJhSeedTime
UNION ALL
SELECT 4100001, 3, 4, 1, 8, t - 5300, t - 5200, 0, 0, 0, 0, '' FROM RptJhSeedTime
UNION ALL
SELECT 4100002, 4, 2, 1, 9, t - 5400, t - 5300, 3, 3, 1048576, 1048576, 'Destination volume full' FROM RptJhSeedTime;

UPDATE RptBsReplicaPair
   SET replicaSetName = coalesce((SELECT name FROM APP_BackupSetName WHERE id = replicaSetId), '');
UPDATE RptBsReplicaPair
   SET startTime = (SELECT min(a.startTime) FROM RptBsRVLAttempt a
                     WHERE a.jobId = RptBsReplicaPair.jobId AND a.clientId = RptBsReplicaPair.srcClientId),
       dataXferTotal = (SELECT sum(a.dataTransfered) FROM RptBsRVLAttempt a
                         WHERE a.jobId = RptBsReplicaPair.jobId AND a.clientId = RptBsReplicaPair.srcClientId),
       fileXferedCount = (SELECT sum(a.filesTransfered) FROM RptBsRVLAttempt a
                           WHERE a.jobId = RptBsReplicaPair.jobId AND a.clientId = RptBsReplicaPair.srcClientId)
 WHERE jobId > 0;

-- The replication jobs: a pair's job is a job of its source client's
-- subclient in the pair's set, from its first attempt's start to its last
-- attempt's end, with what its attempts moved (replication compresses
-- nothing; what it wrote is what it moved, at the destination).  A pair
-- that completed or is synchronised ran a completed job, with errors when
-- items failed to replicate (the job's failed files); a pair still at work
-- a running one; any other pair's job failed, for its last failed attempt's
-- reason (failure code 65, the destination's; a failed backup gives the
-- media agent's 62 or 63).
INSERT INTO JMBkpStats (jobId, hiveCellId, appId, appType, numAttempts, dataArchGrpId, copyID, bkpLevel,
  indexOverride, status, duration, numStreams, servStartDate, servEndDate, opType, fullCycleNum, initFrom,
  failureReason, bkpOptions, scanFileFailures, scanFolderFailures, backupFileFailures, backupFolderFailures,
  oraSubLevel, username, totalWriteTime, priority, totalCompBytes, totalUncompBytes, totalNumOfFiles,
  bkpattributes, logArchGrpId, totalNumOfFolders, failureErrorCode, lastIncrJobTime, scanType,
  scanTypeChangeReason, numStreamsRequested, dataStatus, agedTime, mediaDeletedTime, modifiedTime, version,
  idaVersion, cIndexTime, cycleSequence, filesToXfer, cloudId, diffArchGrpId, totalBackupSize,
  percentageChange, targetClientId, totalUncompBytesToXfer, displayStatus, dataBackedUp, logsBackedUp,
  openChain, secondaryBkpLevel, jobIdPrepared, jobIdActedOn, fromTime, toTime, subTaskId, nwTransBytes,
  totSkippedObjects, bkpAttributesEx, jobReferenceTime)
SELECT r.jobId, 2, a.id, a.appTypeId, r.attempts, 0, 0, 1, 0, r.status,
       CASE r.status WHEN 0 THEN 0 ELSE r.ended - r.started END, 1, r.started,
       CASE r.status WHEN 0 THEN 0 ELSE r.ended END, 73, 1, 1,
       CASE r.status WHEN 2 THEN r.reason ELSE '' END, 0, 0, 0, r.failed, 0, 0, 'admin', r.ended - r.started, 166,
       r.data, r.data, r.files, 0, 0, 0, CASE r.status WHEN 2 THEN 65 ELSE 0 END, 0, 1, '', 1, 1, 0, 0, r.ended,
       11, 11, 0, 1, 0, 0, 0, r.data, 0, 0,
       0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, r.data, 0, 0, 0
  FROM (SELECT p.jobId, p.srcClientId, p.replicaSetId, p.dataXferTotal AS data, p.fileXferedCount AS files,
               min(t.startTime) AS started, max(t.endTime) AS ended, max(t.attemptNum) AS attempts,
               p.failedItems AS failed,
               CASE WHEN p.pairState IN (8, 13) AND p.failedItems > 0 THEN 3
                    WHEN p.pairState IN (8, 13) THEN 1 WHEN p.pairState IN (1, 2, 3, 4, 5, 6, 10) THEN 0 ELSE 2 END
                 AS status,
               (SELECT f.failureReason FROM RptBsRVLAttempt f
                 WHERE f.jobId = p.jobId AND f.clientId = p.srcClientId AND f.failureReason <> ''
                 ORDER BY f.startTime DESC LIMIT 1) AS reason
          FROM RptBsReplicaPair p
          JOIN RptBsRVLAttempt t ON t.jobId = p.jobId AND t.clientId = p.srcClientId
         WHERE p.jobId > 0
         GROUP BY p.pairId) r
  JOIN APP_Application a ON a.clientId = r.srcClientId AND a.backupSet = r.replicaSetId;


INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (77923, 'Replication job summary with replication statistics', 7792, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7792" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions><columns column37="1"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Replication job summary with replication statistics"/></TMMsg_JobOption>', 0),
  (77924, 'Replication statistics (comma-separated)', 7792, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7792" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><jobSelectionOptions><columns column37="1"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Replication statistics (comma-separated)"/></TMMsg_JobOption>', 0),
  (77925, 'Replication statistics, condensed', 7792, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7792" userId="1"><outputOptions format="3"/><locale localeId="0"/></commonOpt><jobSelectionOptions><columns column37="1"/></jobSelectionOptions></reportOption></reportJobOption><commonOption description="Replication statistics, condensed"/></TMMsg_JobOption>', 0);

INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
  (77923, 3, 316659349192704),
  (77924, 3, 281474977103872),
  (77925, 3, 0);

INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (77923, 77923, 2, 0),
  (77924, 77924, 2, 0),
  (77925, 77925, 2, 0);
