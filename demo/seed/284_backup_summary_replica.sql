-- Replication statistics of the replication job summary (report type 7792):
-- pairs of replication sets 21 and 22 and the attempts of their jobs,
-- counted back from the build day (RptJhSeedTime).  Pair 1 (state 8, job
-- 4100001) has failed items and two attempts of phase 1 in the demo spool
-- (replicadest/21_1.txt, replicafailed/21_1.txt); pair 2 (state 6) has a
-- last error with mark-up characters and a destination but no failed-item
-- list; pair 3 (state 14, no job) has neither.
-- Tasks: 77923 HTML, 77924 comma-separated, 77925 condensed (format 3);
-- flag word: 0x1000000000000 pair detail, 0x40000 last errors, 0x20000
-- failed items, 0x200000000000 the job table (77923 only).
INSERT INTO RptBsReplicaPair (pairId, jobId, replicaSetId, replicaSetName, srcClientId, destClientId, sourcePath,
                              destPath, lastError, pairState, dataXferTotal, startTime, fileXferedCount)
SELECT 1, 4100001, 21, 'Finance set', 3, 9, '/data/finance', '/replica/finance', '', 8, 5368709120, t - 7200, 812
  FROM RptJhSeedTime
UNION ALL
SELECT 2, 4100002, 21, 'Finance set', 4, 9, 'D:\Ledger', '/replica/ledger',
       'Destination volume <full> & quota "100%"', 6, 1048576, t - 5400, 3
  FROM RptJhSeedTime
UNION ALL
SELECT 3, 0, 22, 'Mail set', 5, 8, '/var/mail', '/replica/mail', '', 14, 0, t - 3600, 0
  FROM RptJhSeedTime;

INSERT INTO RptBsRVLAttempt (jobId, clientId, phaseNum, attemptNum, status, startTime, endTime, filesToTransfer,
                             filesTransfered, dataToTransfer, dataTransfered, failureReason)
SELECT 4100001, 3, 1, 1, 9, t - 7200, t - 7000, 900, 88, 5368709120, 536870912, 'Network connection lost'
  FROM RptJhSeedTime
UNION ALL
SELECT 4100001, 3, 1, 2, 8, t - 6900, t - 5300, 812, 812, 4831838208, 4831838208, '' FROM RptJhSeedTime
UNION ALL
SELECT 4100001, 3, 4, 1, 8, t - 5300, t - 5200, 0, 0, 0, 0, '' FROM RptJhSeedTime
UNION ALL
SELECT 4100002, 4, 2, 1, 6, t - 5400, t - 5300, 3, 3, 1048576, 1048576, 'Destination volume full' FROM RptJhSeedTime;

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
