-- The administrative job history's demo tasks of the types whose cells read
-- more than the history row, in comma-separated text (task x 10 + 2) and as
-- an XML document (x 10 + 3), next to the HTML tasks of seed 295 (x 10 + 1):
-- 7724, 7771, 7783, 8004 (update clients), 8001 (catalog media), 7775
-- (sizes), 8005 (virtual machines), 8015 (log-monitoring clients) and 7786
-- (replication differences).  Each copies its HTML task: flags, jobs.
--
-- Client-update job 33080042 of task 80041 has no client rows (blank client
-- cells).  Data verification jobs (operation 25) of the replication pairs,
-- task 77861, with difference files in demo/spool/ReportInfoSpool: 33077863
-- lists the domain's pair 3 and no file, the file of 33077864 declares a
-- document type (the report refuses it).  They verify pairs, not a storage
-- policy's copy: they name none.
INSERT INTO RptAhAdminJob (jobId, opType, status, state, startTime, endTime, phaseName, writeTime, auxCopySize, agId, agcId, newMediaFlag, bkpLevel, totalMedia, totalSuccess, libraryId, invenType, initFrom, totalSize, totalBackupSize, indexedItems, searchEngine, embeddedObjects, skippedItems, taskOption, taskStatus, hiveCellId, failReasonIds, failureReason, mediaUsed, description, mountPathName, mediaAgentId, parentJobId, reportName, srmAgentName, bkpJobIdXml, jobInfo, storeId, reconRestoreJobs, cloudId, monitorPolicy) VALUES
  (33080042, 66, 1, 0, 1796561200, 1796563000, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077863, 25, 1, 0, 1796573800, 1796575600, '', 0, 2048, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL),
  (33077864, 25, 1, 0, 1796574400, 1796576200, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2, '', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL);
INSERT INTO RptAhTaskJob (taskId, jobId) VALUES (80041, 33080042), (77861, 33077863), (77861, 33077864);

INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted)
  SELECT taskId + 1, taskName || ' (comma-separated)', reportType, ownerId, userId, runMode,
         replace(xmlOptions, 'format="1"', 'format="2" delimiter=","'), deleted
    FROM TM_Task WHERE taskId IN (77241, 77711, 77831, 80041, 80011, 77751, 80051, 80151, 77861);
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted)
  SELECT taskId + 2, taskName || ' (XML)', reportType, ownerId, userId, runMode,
         replace(xmlOptions, 'format="1"', 'format="12"'), deleted
    FROM TM_Task WHERE taskId IN (77241, 77711, 77831, 80041, 80011, 77751, 80051, 80151, 77861);

INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits)
  SELECT taskId + n.d, optionSet, bits
    FROM TM_TaskBitOptions, (SELECT 1 AS d UNION ALL SELECT 2) n
   WHERE taskId IN (77241, 77711, 77831, 80041, 80011, 77751, 80051, 80151, 77861);
INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId)
  SELECT taskId + n.d, taskId + n.d, runMode, requestId
    FROM TM_JobTask, (SELECT 1 AS d UNION ALL SELECT 2) n
   WHERE taskId IN (77241, 77711, 77831, 80041, 80011, 77751, 80051, 80151, 77861) AND jobId = taskId;
INSERT INTO RptAhTaskJob (taskId, jobId)
  SELECT taskId + n.d, jobId
    FROM RptAhTaskJob, (SELECT 1 AS d UNION ALL SELECT 2) n
   WHERE taskId IN (77241, 77711, 77831, 80041, 80011, 77751, 80051, 80151, 77861);
