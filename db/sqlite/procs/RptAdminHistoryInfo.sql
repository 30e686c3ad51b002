-- RptAdminHistoryInfo(reportJobId): the administrative job history of one
-- report job.
--
-- The selection is the report job's row of RptJobSelection: period (jobs
-- started from fromTime to toTime; running jobs that started by toTime), job
-- status bits (read as by RptBkpHistoryInfo) and the single job (which replaces the rest).  Administrative
-- jobs belong to no client or agent, so the client and agent-type ids of
-- the selection do not apply.  Running jobs are also taken when the flag
-- word holds 0x2000000 (running) or 0x4000000 (waiting).
--
-- Rows: one summary row per operation type (o_rowType 1, o_opType, counts
-- in o_total to o_delayed; completed with errors is status 3, failed 2 and
-- 9, completed with warnings 14), in operation-type order, then the job rows
-- (o_rowType 0), newest first.  Nothing selected: no rows.  The auxiliary
-- copy summary (a report job of report type 7775) counts per storage policy
-- instead: a row of all its jobs (o_rowType 2) and one row per storage
-- policy (o_rowType 1, o_agName), in name order.
--
-- Rights: the report job's user (RptJobSelection.userId) sees a job when it
-- may see every storage policy (also through a copy), library, media agent
-- and client the job names (a job's client is the client of the task it
-- runs, TM_JobTask and TM_TaskClient: a recovery of that client); a job that
-- names none of them belongs to the whole domain and needs the right on it
-- (view rpt_job_visible), unless it updated a client the user may see (a
-- software download or install, JMMorvaneUpdateStatus) or monitored one (a
-- log-monitoring job, RptAhLmClientStatus, by the client's name): the
-- report then lists only the clients of the job the user may see.  A name
-- that is no entity of the domain names nothing.
DROP TABLE IF EXISTS temp.rah_sel;
CREATE TEMP TABLE rah_sel AS
SELECT fromTime, toTime, flags, jobStatusBits AS bits, singleJob
  FROM RptJobSelection WHERE reportJobId = :reportJobId;

DROP TABLE IF EXISTS temp.rah_seen;
CREATE TEMP TABLE rah_seen (entityType INTEGER, entityId INTEGER, PRIMARY KEY (entityType, entityId));
INSERT OR IGNORE INTO rah_seen SELECT entityType, entityId FROM rpt_job_visible WHERE reportJobId = :reportJobId;

-- The client a job names: that of the task it runs.
DROP VIEW IF EXISTS temp.rah_job_client;
CREATE TEMP VIEW rah_job_client (jobId, clientId) AS
SELECT jt.jobId, k.id FROM TM_JobTask jt JOIN TM_TaskClient tc ON tc.taskId = jt.taskId
  JOIN APP_Client k ON k.id = tc.clientId;

-- The jobs that updated or monitored a client the user may see.
DROP TABLE IF EXISTS temp.rah_client_seen;
CREATE TEMP TABLE rah_client_seen (jobId INTEGER PRIMARY KEY);
INSERT OR IGNORE INTO rah_client_seen
SELECT u.jobId FROM JMMorvaneUpdateStatus u JOIN rah_seen s ON s.entityType = 1 AND s.entityId = u.clientId
UNION
SELECT m.jobId FROM RptAhLmClientStatus m JOIN APP_Client k ON k.name = m.clientName
  JOIN rah_seen s ON s.entityType = 1 AND s.entityId = k.id;

DROP TABLE IF EXISTS temp.rah_rows;
CREATE TEMP TABLE rah_rows (
  sk INTEGER NOT NULL,
  o_rowType INTEGER NOT NULL DEFAULT 0,
  o_total INTEGER NOT NULL DEFAULT 0,
  o_completed INTEGER NOT NULL DEFAULT 0,
  o_cwe INTEGER NOT NULL DEFAULT 0,
  o_cww INTEGER NOT NULL DEFAULT 0,
  o_killed INTEGER NOT NULL DEFAULT 0,
  o_failed INTEGER NOT NULL DEFAULT 0,
  o_running INTEGER NOT NULL DEFAULT 0,
  o_delayed INTEGER NOT NULL DEFAULT 0,
  o_jobId INTEGER NOT NULL DEFAULT 0,
  o_opType INTEGER NOT NULL DEFAULT 0,
  o_status INTEGER NOT NULL DEFAULT 0,
  o_state INTEGER NOT NULL DEFAULT 0,
  o_startTime INTEGER NOT NULL DEFAULT 0,
  o_endTime INTEGER NOT NULL DEFAULT 0,
  o_currentPhaseName TEXT NOT NULL DEFAULT '',
  o_totalWriteTime INTEGER NOT NULL DEFAULT 0,
  o_userName TEXT NOT NULL DEFAULT '',
  o_auxCopySize INTEGER NOT NULL DEFAULT 0,
  o_agId INTEGER NOT NULL DEFAULT 0,
  o_agName TEXT NOT NULL DEFAULT '',
  o_agcId INTEGER NOT NULL DEFAULT 0,
  o_agcName TEXT NOT NULL DEFAULT '',
  o_AP_NumDays INTEGER NOT NULL DEFAULT 0,
  o_AP_IsForecast INTEGER NOT NULL DEFAULT 0,
  o_AC_NewMediaFlag INTEGER NOT NULL DEFAULT 0,
  o_ER_BkpLevel INTEGER NOT NULL DEFAULT 0,
  o_EX_TotalMedia INTEGER NOT NULL DEFAULT 0,
  o_EX_TotalSuccess INTEGER NOT NULL DEFAULT 0,
  o_EX_TotalFailures INTEGER NOT NULL DEFAULT 0,
  o_libraryId INTEGER NOT NULL DEFAULT 0,
  o_libName TEXT NOT NULL DEFAULT '',
  o_InvenType INTEGER NOT NULL DEFAULT 0,
  o_initFrom INTEGER NOT NULL DEFAULT 0,
  o_totalSize INTEGER NOT NULL DEFAULT 0,
  o_totalBackupSize INTEGER NOT NULL DEFAULT 0,
  o_nwTransBytes INTEGER NOT NULL DEFAULT 0,
  o_applicationSize INTEGER NOT NULL DEFAULT 0,
  o_dataWritten INTEGER NOT NULL DEFAULT 0,
  o_indexedItems INTEGER NOT NULL DEFAULT 0,
  o_searchEngine TEXT NOT NULL DEFAULT '',
  o_embeddedObjects INTEGER NOT NULL DEFAULT 0,
  o_skippedItems INTEGER NOT NULL DEFAULT 0,
  o_jobFlags INTEGER NOT NULL DEFAULT 0,
  o_taskOption INTEGER NOT NULL DEFAULT 0,
  o_taskStatus INTEGER NOT NULL DEFAULT 0,
  o_hivecellId INTEGER NOT NULL DEFAULT 0,
  o_mediaCreationTime INTEGER NOT NULL DEFAULT 0,
  o_lastChunkWrittenTime INTEGER NOT NULL DEFAULT 0,
  o_cellName TEXT NOT NULL DEFAULT '',
  o_failReasonIds TEXT NOT NULL DEFAULT '',
  o_failureReason TEXT,
  o_ER_DbName TEXT,
  o_ER_Destination TEXT,
  o_MediaUsed TEXT,
  o_jobDescription TEXT,
  o_mountPathName TEXT,
  o_MAName TEXT,
  o_parentJobid TEXT,
  o_reportName TEXT,
  o_srmAgentName TEXT,
  o_bkpjobIdXml TEXT,
  o_jobInfo TEXT,
  o_sidbStore TEXT,
  o_barcode TEXT,
  o_catalogJobInfoXml TEXT,
  o_libraryName TEXT,
  o_DedupReconRestoreJobs TEXT,
  o_cloudId INTEGER NOT NULL DEFAULT 0,
  o_monitorPolicy TEXT
);

INSERT INTO rah_rows (sk, o_rowType, o_jobId, o_opType, o_status, o_state, o_startTime, o_endTime,
  o_currentPhaseName, o_totalWriteTime, o_userName, o_auxCopySize, o_agId, o_agName, o_agcId, o_agcName,
  o_libraryId, o_libName, o_totalSize, o_dataWritten, o_hivecellId, o_cellName, o_failureReason,
  o_jobDescription, o_MAName)
SELECT 1, 0, j.jobId, j.opType, j.status, j.state, j.startTime, j.endTime, j.phaseName, j.writeTime,
       j.userName, CASE j.opType WHEN 31 THEN j.totalSize ELSE 0 END, j.agId, coalesce(g.name, ''), j.agcId,
       coalesce(c.name, ''), j.libraryId, coalesce(l.LibraryName, ''), j.totalSize, j.totalSize,
       j.hiveCellId, CASE WHEN j.hiveCellId >= 3 THEN coalesce(h.aliasName, '') ELSE '' END,
       j.failureReason, j.description, ma.name
  FROM rah_sel s
  JOIN RptJhAdminJob j
    ON (s.singleJob > 0 AND j.jobId = s.singleJob)
    OR (s.singleJob = 0 AND j.startTime <= s.toTime AND (j.startTime >= s.fromTime OR j.status = 0))
  LEFT JOIN archGroup g ON g.id = j.agId
  LEFT JOIN archGroupCopy c ON c.id = j.agcId
  LEFT JOIN MMLibrary l ON l.LibraryId = j.libraryId
  LEFT JOIN APP_Client ma ON ma.id = j.mediaAgentId
  LEFT JOIN APP_HiveCell h ON h.id = j.hiveCellId
 WHERE (s.singleJob > 0 OR s.bits = 0
    OR (j.status = 1 AND s.bits & 4) OR (j.status IN (2, 9) AND s.bits & 8)
    OR (j.status = 3 AND s.bits & 16) OR (j.status = 4 AND s.bits & 32)
    OR (j.status = 14 AND s.bits & 1024)
    OR (j.status = 0 AND j.state <> 2 AND (s.bits & 64 OR s.flags & 33554432))
    OR (j.status = 0 AND j.state = 2 AND (s.bits & 128 OR s.flags & 67108864)))
   AND (g.id IS NULL OR (5, g.id) IN (SELECT entityType, entityId FROM rah_seen))
   AND (c.id IS NULL OR (5, c.archGroupId) IN (SELECT entityType, entityId FROM rah_seen))
   AND (l.LibraryId IS NULL OR (4, l.LibraryId) IN (SELECT entityType, entityId FROM rah_seen))
   AND (ma.id IS NULL OR (3, ma.id) IN (SELECT entityType, entityId FROM rah_seen))
   AND NOT EXISTS (SELECT 1 FROM rah_job_client k
                    WHERE k.jobId = j.jobId AND (1, k.clientId) NOT IN (SELECT entityType, entityId FROM rah_seen))
   AND (coalesce(g.id, c.id, l.LibraryId, ma.id) IS NOT NULL
        OR EXISTS (SELECT 1 FROM rah_job_client k WHERE k.jobId = j.jobId)
        OR j.jobId IN (SELECT jobId FROM rah_client_seen)
        OR (2018, 2) IN (SELECT entityType, entityId FROM rah_seen))
   AND NOT EXISTS (SELECT 1 FROM RptAhTaskJob a JOIN TM_JobTask t ON t.taskId = a.taskId
                    WHERE t.jobId = :reportJobId);

-- The demo tasks of the administrative job history list their own jobs
-- (demo/schema/295_admin_history.sql).  A job that the job history holds
-- (RptJhAdminJob) reads there what both know of it, and here only what its
-- kind adds.  Policies, copies, libraries, media agents, stores and domains
-- are named by their ids (a policy by its copy where the job names one); a
-- deduplication store shows its media agent in brackets ("SP1_Primary_Store
-- (ma01)"), the media agent of its first partition; a job names the client
-- of the task it runs.
DROP TABLE IF EXISTS temp.rah_kind;
CREATE TEMP TABLE rah_kind AS
SELECT j.jobId,
       CASE WHEN h.jobId IS NULL THEN j.hiveCellId ELSE h.hiveCellId END AS hiveCellId,
       CASE WHEN h.jobId IS NULL THEN j.opType ELSE h.opType END AS opType,
       CASE WHEN h.jobId IS NULL THEN j.status ELSE h.status END AS status,
       CASE WHEN h.jobId IS NULL THEN j.state ELSE h.state END AS state,
       CASE WHEN h.jobId IS NULL THEN j.startTime ELSE h.startTime END AS startTime,
       CASE WHEN h.jobId IS NULL THEN j.endTime ELSE h.endTime END AS endTime,
       CASE WHEN h.jobId IS NULL THEN j.phaseName ELSE h.phaseName END AS phaseName,
       CASE WHEN h.jobId IS NULL THEN j.writeTime ELSE h.writeTime END AS writeTime,
       CASE WHEN h.jobId IS NULL THEN j.userName ELSE h.userName END AS userName,
       CASE WHEN h.jobId IS NULL THEN j.auxCopySize WHEN h.opType = 31 THEN h.totalSize ELSE 0 END AS auxCopySize,
       CASE WHEN h.jobId IS NULL THEN j.agId ELSE h.agId END AS agId,
       CASE WHEN h.jobId IS NULL THEN j.agcId ELSE h.agcId END AS agcId,
       CASE WHEN h.jobId IS NULL THEN j.libraryId ELSE h.libraryId END AS libraryId,
       CASE WHEN h.jobId IS NULL THEN j.mediaAgentId ELSE h.mediaAgentId END AS mediaAgentId,
       CASE WHEN h.jobId IS NULL THEN j.totalSize ELSE h.totalSize END AS totalSize,
       CASE WHEN h.jobId IS NULL THEN 0 ELSE h.totalSize END AS dataWritten,
       CASE WHEN h.jobId IS NULL THEN j.failureReason ELSE h.failureReason END AS failureReason,
       CASE WHEN h.jobId IS NULL THEN j.description ELSE h.description END AS description
  FROM TM_JobTask t JOIN RptAhTaskJob a ON a.taskId = t.taskId
  JOIN RptAhAdminJob j ON j.jobId = a.jobId
  LEFT JOIN RptJhAdminJob h ON h.jobId = j.jobId
 WHERE t.jobId = :reportJobId;

DROP TABLE IF EXISTS temp.rah_kind_names;
CREATE TEMP TABLE rah_kind_names AS
SELECT k.jobId, c.id AS agcId, c.name AS agcName, g.id AS agId, g.name AS agName, l.LibraryId AS libraryId,
       l.LibraryName AS libName, ma.id AS maId, ma.name AS maName, s.name AS storeName, sm.id AS storeMaId,
       sm.name AS storeMaName, CASE WHEN k.hiveCellId >= 3 THEN coalesce(hc.aliasName, '') ELSE '' END AS cellName
  FROM rah_kind k
  JOIN RptAhAdminJob j ON j.jobId = k.jobId
  LEFT JOIN archGroupCopy c ON k.agcId > 0 AND c.id = k.agcId
  LEFT JOIN archGroup g ON g.id = CASE WHEN c.id IS NULL THEN k.agId ELSE c.archGroupId END
  LEFT JOIN MMLibrary l ON k.libraryId > 0 AND l.LibraryId = k.libraryId
  LEFT JOIN APP_Client ma ON k.mediaAgentId > 0 AND ma.id = k.mediaAgentId
  LEFT JOIN RptSpStore s ON j.storeId > 0 AND s.storeId = j.storeId
  LEFT JOIN APP_Client sm ON sm.id = (SELECT p.clientId FROM RptSpStorePartition p
                                       WHERE p.storeId = s.storeId ORDER BY p.seq LIMIT 1)
  LEFT JOIN APP_HiveCell hc ON hc.id = k.hiveCellId;

DROP TABLE IF EXISTS temp.rah_named;
CREATE TEMP TABLE rah_named (jobId INTEGER, entityType INTEGER, entityId INTEGER);
INSERT INTO rah_named (jobId, entityType, entityId)
SELECT jobId, 5, agId FROM rah_kind_names WHERE agId IS NOT NULL
UNION
SELECT jobId, 4, libraryId FROM rah_kind_names WHERE libraryId IS NOT NULL
UNION
SELECT jobId, 3, maId FROM rah_kind_names WHERE maId IS NOT NULL
UNION
SELECT jobId, 3, storeMaId FROM rah_kind_names WHERE storeMaId IS NOT NULL
UNION
SELECT k.jobId, 1, k.clientId FROM rah_kind r JOIN rah_job_client k ON k.jobId = r.jobId;
-- Looked up per job below: without the index each job's look-up read
-- every named entity of every job.
CREATE INDEX temp.rah_named_job ON rah_named (jobId, entityType, entityId);
CREATE INDEX temp.rah_kind_names_job ON rah_kind_names (jobId);

INSERT INTO rah_rows (sk, o_rowType, o_jobId, o_opType, o_status, o_state, o_startTime, o_endTime,
  o_currentPhaseName, o_totalWriteTime, o_userName, o_auxCopySize, o_agId, o_agName, o_agcId, o_agcName,
  o_AC_NewMediaFlag, o_ER_BkpLevel, o_EX_TotalMedia, o_EX_TotalSuccess, o_libraryId, o_libName, o_InvenType,
  o_initFrom, o_totalSize, o_totalBackupSize, o_dataWritten, o_indexedItems, o_searchEngine, o_embeddedObjects,
  o_skippedItems, o_taskOption, o_taskStatus, o_hivecellId, o_cellName, o_failReasonIds, o_failureReason,
  o_MediaUsed, o_jobDescription, o_mountPathName, o_MAName, o_parentJobid, o_reportName, o_srmAgentName,
  o_bkpjobIdXml, o_jobInfo, o_sidbStore, o_DedupReconRestoreJobs, o_cloudId, o_monitorPolicy)
SELECT 1, 0, k.jobId, k.opType, k.status, k.state, k.startTime, k.endTime, k.phaseName, k.writeTime, k.userName,
       k.auxCopySize, coalesce(n.agId, 0), coalesce(n.agName, ''), k.agcId, coalesce(n.agcName, ''),
       j.newMediaFlag, j.bkpLevel, j.totalMedia, j.totalSuccess, k.libraryId, coalesce(n.libName, ''), j.invenType,
       j.initFrom, k.totalSize, j.totalBackupSize, k.dataWritten, j.indexedItems, j.searchEngine,
       j.embeddedObjects, j.skippedItems, j.taskOption, j.taskStatus, k.hiveCellId, n.cellName, j.failReasonIds,
       k.failureReason, j.mediaUsed, k.description, j.mountPathName, n.maName, j.parentJobId, j.reportName,
       j.srmAgentName, j.bkpJobIdXml, j.jobInfo,
       CASE WHEN n.storeName IS NULL THEN NULL
            ELSE n.storeName || coalesce(' (' || n.storeMaName || ')', '') END,
       j.reconRestoreJobs, j.cloudId, j.monitorPolicy
  FROM rah_kind k
  JOIN RptAhAdminJob j ON j.jobId = k.jobId
  JOIN rah_kind_names n ON n.jobId = k.jobId
 WHERE NOT EXISTS (SELECT 1 FROM rah_named m
                    WHERE m.jobId = k.jobId
                      AND (m.entityType, m.entityId) NOT IN (SELECT entityType, entityId FROM rah_seen))
   AND (EXISTS (SELECT 1 FROM rah_named m WHERE m.jobId = k.jobId)
        OR k.jobId IN (SELECT jobId FROM rah_client_seen)
        OR (2018, 2) IN (SELECT entityType, entityId FROM rah_seen));

-- Their byte counts and catalog media (demo/schema/297_admin_history_media.sql).
UPDATE rah_rows
   SET o_nwTransBytes = (SELECT m.nwTransBytes FROM RptAhJobMedia m WHERE m.jobId = rah_rows.o_jobId),
       o_applicationSize = (SELECT m.applicationSize FROM RptAhJobMedia m WHERE m.jobId = rah_rows.o_jobId),
       o_dataWritten = (SELECT m.dataWritten FROM RptAhJobMedia m WHERE m.jobId = rah_rows.o_jobId),
       o_barcode = (SELECT m.barcode FROM RptAhJobMedia m WHERE m.jobId = rah_rows.o_jobId),
       o_libraryName = (SELECT l.LibraryName FROM RptAhJobMedia m
                          JOIN MMLibrary l ON l.LibraryId = coalesce(
                            (SELECT x.libraryId FROM RptJhMedia x WHERE x.barcode = m.barcode ORDER BY x.id LIMIT 1),
                            (SELECT x.LibraryId FROM MMMedia x WHERE x.BarCode = m.barcode ORDER BY x.MediaId LIMIT 1))
                         WHERE m.jobId = rah_rows.o_jobId),
       o_mediaCreationTime = (SELECT m.mediaCreationTime FROM RptAhJobMedia m WHERE m.jobId = rah_rows.o_jobId),
       o_lastChunkWrittenTime =
         (SELECT m.lastChunkWrittenTime FROM RptAhJobMedia m WHERE m.jobId = rah_rows.o_jobId),
       o_catalogJobInfoXml = (SELECT m.catalogJobInfoXml FROM RptAhJobMedia m WHERE m.jobId = rah_rows.o_jobId)
 WHERE sk = 1 AND o_jobId IN (SELECT jobId FROM RptAhJobMedia);

-- The report type of the report job's task: the auxiliary copy summary
-- (7775) counts its jobs per storage policy.
DROP TABLE IF EXISTS temp.rah_bypolicy;
CREATE TEMP TABLE rah_bypolicy AS
SELECT EXISTS (SELECT 1 FROM TM_JobTask t JOIN TM_Task k ON k.taskId = t.taskId
                WHERE t.jobId = :reportJobId AND k.reportType = 7775) AS byPolicy;

INSERT INTO rah_rows (sk, o_rowType, o_opType, o_total, o_completed, o_cwe, o_cww, o_killed, o_failed,
  o_running, o_delayed)
SELECT 0, 1, o_opType, count(*), sum(o_status = 1), sum(o_status = 3), sum(o_status = 14), sum(o_status = 4),
       sum(o_status IN (2, 9)), sum(o_status = 0 AND o_state <> 2), sum(o_status = 0 AND o_state = 2)
  FROM rah_rows WHERE sk = 1 AND NOT (SELECT byPolicy FROM rah_bypolicy)
 GROUP BY o_opType;

-- Per storage policy: the row of all jobs (o_rowType 2), then one row per
-- policy name (o_rowType 1, o_agName) in name order.
INSERT INTO rah_rows (sk, o_rowType, o_opType, o_agId, o_agName, o_total, o_completed, o_cwe, o_cww, o_killed,
  o_failed, o_running, o_delayed)
SELECT 0, 2, max(o_opType), 0, '', count(*), sum(o_status = 1), sum(o_status = 3), sum(o_status = 14),
       sum(o_status = 4), sum(o_status IN (2, 9)), sum(o_status = 0 AND o_state <> 2),
       sum(o_status = 0 AND o_state = 2)
  FROM rah_rows WHERE sk = 1 AND (SELECT byPolicy FROM rah_bypolicy)
HAVING count(*) > 0
UNION ALL
SELECT 0, 1, max(o_opType), max(o_agId), o_agName, count(*), sum(o_status = 1), sum(o_status = 3),
       sum(o_status = 14), sum(o_status = 4), sum(o_status IN (2, 9)), sum(o_status = 0 AND o_state <> 2),
       sum(o_status = 0 AND o_state = 2)
  FROM rah_rows WHERE sk = 1 AND (SELECT byPolicy FROM rah_bypolicy)
 GROUP BY o_agName;

SELECT o_rowType, o_total, o_completed, o_cwe, o_cww, o_killed, o_failed, o_running, o_delayed,
       o_jobId, o_opType, o_status, o_state, o_startTime, o_endTime, o_currentPhaseName,
       o_totalWriteTime, o_userName, o_auxCopySize, o_agId, o_agName, o_agcId, o_agcName,
       o_AP_NumDays, o_AP_IsForecast, o_AC_NewMediaFlag, o_ER_BkpLevel, o_EX_TotalMedia,
       o_EX_TotalSuccess, o_EX_TotalFailures, o_libraryId, o_libName, o_InvenType, o_initFrom,
       o_totalSize, o_totalBackupSize, o_nwTransBytes, o_applicationSize, o_dataWritten,
       o_indexedItems, o_searchEngine, o_embeddedObjects, o_skippedItems, o_jobFlags, o_taskOption,
       o_taskStatus, o_hivecellId, o_mediaCreationTime, o_lastChunkWrittenTime, o_cellName,
       o_failReasonIds, o_failureReason, o_ER_DbName, o_ER_Destination, o_MediaUsed,
       o_jobDescription, o_mountPathName, o_MAName, o_parentJobid, o_reportName, o_srmAgentName,
       o_bkpjobIdXml, o_jobInfo, o_sidbStore, o_barcode, o_catalogJobInfoXml, o_libraryName,
       o_DedupReconRestoreJobs, o_cloudId, o_monitorPolicy
  FROM rah_rows
 ORDER BY sk, CASE sk WHEN 0 THEN o_opType ELSE 0 END, CASE sk WHEN 0 THEN -o_rowType ELSE 0 END,
          CASE sk WHEN 0 THEN o_agName ELSE '' END, o_startTime DESC, o_jobId;
