-- RptRstHistoryInfo(jobId): the restore job history of one report job.
--
-- The selection is the report job's row of RptJobSelection and its ids in
-- RptJobSelectionIds: period (jobs started from fromTime to toTime; running
-- jobs that started by toTime), clients (kind 1) and client groups (kind 2:
-- their members) matched against the source or the destination client,
-- agent types (kind 3), job status bits (read as by RptBkpHistoryInfo),
-- the single job (which replaces every other selection) and the group-by
-- code: 1 agent type (o_appType),
-- 2 and 9 source client (o_srcClientId), 8 destination client
-- (o_destClientId).  Running jobs are also taken when the flag word holds
-- 0x2000000 (running) or 0x4000000 (waiting).
--
-- Rows: the overall summary row (o_type 2, o_total the number of jobs;
-- o_total 0 is the no-data marker and nothing follows it), one group
-- summary row per group (o_type 1) in key order, then the job rows (o_type
-- 0, o_total 0), a group's rows adjacent, newest first within a group.
-- Summary rows: delayed jobs in o_state, jobs completed with warnings in
-- o_totSuc.
--
-- o_MediaDesc: the descriptions of the media in o_mediaList (bar codes
-- separated by ", "), in the list's order, separated by ", "; a bar code
-- held by several media takes the description of the first medium (by id)
-- that has one; media without a description are left out, and a job none
-- of whose media has one gets none (NULL).
--
-- Rights: a restore is the row of both its clients, as the selection takes
-- it by either: the report job's user (RptJobSelection.userId) sees a job,
-- the single job included, when it may see its source or its destination
-- client (view rpt_job_visible), or when the job names no client that
-- still exists.  The name of a client the user may not see is left out
-- (''), with that client's description and client groups (NULL); the
-- report writes it as hidden and its groups as the user may read them.
DROP TABLE IF EXISTS temp.rrh_sel;
CREATE TEMP TABLE rrh_sel AS
SELECT s.fromTime, s.toTime, s.flags, s.groupBy, s.jobStatusBits AS bits, s.singleJob,
       EXISTS (SELECT 1 FROM RptJobSelectionIds i
                WHERE i.reportJobId = s.reportJobId AND i.kind IN (1, 2)) AS someClients,
       EXISTS (SELECT 1 FROM RptJobSelectionIds i
                WHERE i.reportJobId = s.reportJobId AND i.kind = 3) AS someAgents
  FROM RptJobSelection s WHERE s.reportJobId = :jobId;

DROP TABLE IF EXISTS temp.rrh_clients;
CREATE TEMP TABLE rrh_clients (clientId INTEGER PRIMARY KEY);
INSERT OR IGNORE INTO rrh_clients (clientId)
SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 1
UNION
SELECT a.clientId FROM APP_ClientGroupAssoc a JOIN RptJobSelectionIds i
    ON i.reportJobId = :jobId AND i.kind = 2 AND i.id = a.clientGroupId;

DROP TABLE IF EXISTS temp.rrh_seen;
CREATE TEMP TABLE rrh_seen (clientId INTEGER PRIMARY KEY);
INSERT OR IGNORE INTO rrh_seen SELECT entityId FROM rpt_job_visible WHERE reportJobId = :jobId AND entityType = 1;

DROP TABLE IF EXISTS temp.rrh_rows;
CREATE TEMP TABLE rrh_rows (
  sk INTEGER NOT NULL,
  gk INTEGER NOT NULL DEFAULT 0,
  o_type INTEGER NOT NULL DEFAULT 0,
  o_total INTEGER NOT NULL DEFAULT 0,
  o_success INTEGER NOT NULL DEFAULT 0,
  o_active INTEGER NOT NULL DEFAULT 0,
  o_partSuc INTEGER NOT NULL DEFAULT 0,
  o_killed INTEGER NOT NULL DEFAULT 0,
  o_hivecellId INTEGER NOT NULL DEFAULT 0,
  o_srcClientId INTEGER NOT NULL DEFAULT 0,
  o_srcClientName TEXT NOT NULL DEFAULT '',
  o_destClientId INTEGER NOT NULL DEFAULT 0,
  o_destClientName TEXT NOT NULL DEFAULT '',
  o_appType INTEGER NOT NULL DEFAULT 0,
  o_appTypeName TEXT NOT NULL DEFAULT '',
  o_instance INTEGER NOT NULL DEFAULT 0,
  o_instanceName TEXT NOT NULL DEFAULT '',
  o_backupSet INTEGER NOT NULL DEFAULT 0,
  o_backupSetName TEXT NOT NULL DEFAULT '',
  o_jobId INTEGER NOT NULL DEFAULT 0,
  o_status INTEGER NOT NULL DEFAULT 0,
  o_state INTEGER NOT NULL DEFAULT 0,
  o_startTime INTEGER NOT NULL DEFAULT 0,
  o_endTime INTEGER NOT NULL DEFAULT 0,
  o_duration INTEGER NOT NULL DEFAULT 0,
  o_currentPhaseName TEXT NOT NULL DEFAULT '',
  o_rstSize INTEGER NOT NULL DEFAULT 0,
  o_object INTEGER NOT NULL DEFAULT 0,
  o_totSuc INTEGER NOT NULL DEFAULT 0,
  o_totSkipped INTEGER NOT NULL DEFAULT 0,
  o_totFailed INTEGER NOT NULL DEFAULT 0,
  o_initFrom INTEGER NOT NULL DEFAULT 0,
  o_userName TEXT NOT NULL DEFAULT '',
  o_optype INTEGER NOT NULL DEFAULT 0,
  o_cellName TEXT NOT NULL DEFAULT '',
  o_path TEXT NOT NULL DEFAULT '',
  o_mediaList TEXT NOT NULL DEFAULT '',
  o_failReasonIds TEXT NOT NULL DEFAULT '',
  o_failReason TEXT,
  o_jobDescription TEXT,
  o_clientDesc TEXT,
  o_idaDesc TEXT,
  o_instanceDesc TEXT,
  o_bkpSetDesc TEXT,
  o_MediaDesc TEXT,
  o_srcClientGrp TEXT,
  o_destClientGrp TEXT
);

INSERT INTO rrh_rows (sk, gk, o_type, o_total, o_hivecellId, o_srcClientId, o_srcClientName, o_destClientId,
  o_destClientName, o_appType, o_appTypeName, o_instance, o_instanceName, o_backupSet, o_backupSetName,
  o_jobId, o_status, o_state, o_startTime, o_endTime, o_duration, o_currentPhaseName, o_rstSize, o_object,
  o_totSuc, o_totSkipped, o_totFailed, o_initFrom, o_userName, o_optype, o_cellName, o_path, o_mediaList,
  o_failReason, o_jobDescription, o_clientDesc, o_MediaDesc, o_srcClientGrp, o_destClientGrp)
SELECT 2,
       CASE s.groupBy WHEN 1 THEN r.appTypeId WHEN 2 THEN r.srcClientId WHEN 9 THEN r.srcClientId
                      WHEN 8 THEN r.destClientId ELSE 0 END,
       0, 0, r.hiveCellId, r.srcClientId, CASE WHEN ss.clientId IS NULL THEN '' ELSE sc.name END,
       r.destClientId, CASE WHEN ds.clientId IS NULL THEN '' ELSE dc.name END,
       r.appTypeId, coalesce(t.name, ''), r.instance, coalesce(inst.name, ''), r.backupSet,
       coalesce(bs.name, ''), r.jobId, r.status, r.state, r.startTime, r.endTime, r.duration, r.phaseName,
       r.rstSize, r.objects, r.totSuc, r.totSkipped, r.totFailed, r.initFrom, r.userName, r.opType,
       CASE WHEN r.hiveCellId >= 3 THEN coalesce(h.aliasName, '') ELSE '' END, r.path, r.mediaList,
       r.failureReason, r.description, CASE WHEN ss.clientId IS NULL THEN NULL ELSE sc.clientDescription END,
       (SELECT group_concat(d.Descript, ', ') FROM (
          SELECT m.Descript, min(m.MediaId), instr(', ' || r.mediaList || ', ', ', ' || m.BarCode || ', ') AS at
            FROM MMMedia m
           WHERE m.BarCode <> '' AND coalesce(m.Descript, '') <> '' AND at > 0
           GROUP BY m.BarCode ORDER BY at) d),
       CASE WHEN ss.clientId IS NOT NULL THEN
       (SELECT group_concat(g.name, ', ') FROM APP_ClientGroupAssoc a JOIN APP_ClientGroup g
            ON g.id = a.clientGroupId WHERE a.clientId = r.srcClientId) END,
       CASE WHEN ds.clientId IS NOT NULL THEN
       (SELECT group_concat(g.name, ', ') FROM APP_ClientGroupAssoc a JOIN APP_ClientGroup g
            ON g.id = a.clientGroupId WHERE a.clientId = r.destClientId) END
  FROM rrh_sel s
  JOIN RptJhRestoreJob r
    ON (s.singleJob > 0 AND r.jobId = s.singleJob)
    OR (s.singleJob = 0 AND r.startTime <= s.toTime AND (r.startTime >= s.fromTime OR r.status = 0))
  LEFT JOIN APP_Client sc ON sc.id = r.srcClientId
  LEFT JOIN APP_Client dc ON dc.id = r.destClientId
  LEFT JOIN rrh_seen ss ON ss.clientId = sc.id
  LEFT JOIN rrh_seen ds ON ds.clientId = dc.id
  LEFT JOIN APP_iDAType t ON t.type = r.appTypeId
  LEFT JOIN APP_InstanceName inst ON inst.id = r.instance
  LEFT JOIN APP_BackupSetName bs ON bs.id = r.backupSet
  LEFT JOIN APP_HiveCell h ON h.id = r.hiveCellId
 WHERE (ss.clientId IS NOT NULL OR ds.clientId IS NOT NULL OR (sc.id IS NULL AND dc.id IS NULL))
   AND (s.singleJob > 0
    OR ((s.someClients = 0 OR r.srcClientId IN (SELECT clientId FROM rrh_clients)
                           OR r.destClientId IN (SELECT clientId FROM rrh_clients))
        AND (s.someAgents = 0 OR r.appTypeId IN
               (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 3))
        AND (s.bits = 0
             OR (r.status = 1 AND s.bits & 4) OR (r.status IN (2, 9) AND s.bits & 8)
             OR (r.status = 3 AND s.bits & 16) OR (r.status = 4 AND s.bits & 32)
             OR (r.status = 14 AND s.bits & 1024)
             OR (r.status = 0 AND r.state <> 2 AND (s.bits & 64 OR s.flags & 33554432))
             OR (r.status = 0 AND r.state = 2 AND (s.bits & 128 OR s.flags & 67108864)))));

-- Group summary rows.
INSERT INTO rrh_rows (sk, gk, o_type, o_total, o_success, o_active, o_partSuc, o_killed, o_srcClientId,
  o_srcClientName, o_destClientId, o_destClientName, o_appType, o_appTypeName, o_state, o_startTime,
  o_endTime, o_rstSize, o_object, o_totSuc)
SELECT 1, r.gk, 1, count(*), sum(r.o_status = 1), sum(r.o_status = 0 AND r.o_state <> 2), sum(r.o_status = 3),
       sum(r.o_status = 4),
       CASE WHEN s.groupBy IN (2, 9) THEN r.gk ELSE 0 END,
       CASE WHEN s.groupBy IN (2, 9) THEN max(r.o_srcClientName) ELSE '' END,
       CASE WHEN s.groupBy = 8 THEN r.gk ELSE 0 END,
       CASE WHEN s.groupBy = 8 THEN max(r.o_destClientName) ELSE '' END,
       CASE WHEN s.groupBy = 1 THEN r.gk ELSE 0 END,
       CASE WHEN s.groupBy = 1 THEN max(r.o_appTypeName) ELSE '' END,
       sum(r.o_status = 0 AND r.o_state = 2), min(r.o_startTime), max(r.o_endTime), sum(r.o_rstSize),
       sum(r.o_object), sum(r.o_status = 14)
  FROM rrh_rows r, rrh_sel s
 WHERE r.sk = 2 AND s.groupBy IN (1, 2, 8, 9)
 GROUP BY r.gk;

-- The overall summary row (the marker when no job was selected).
INSERT INTO rrh_rows (sk, gk, o_type, o_total, o_success, o_active, o_partSuc, o_killed, o_state, o_startTime,
  o_endTime, o_rstSize, o_object, o_totSuc)
SELECT 0, 0, 2, count(*), coalesce(sum(o_status = 1), 0), coalesce(sum(o_status = 0 AND o_state <> 2), 0),
       coalesce(sum(o_status = 3), 0), coalesce(sum(o_status = 4), 0),
       coalesce(sum(o_status = 0 AND o_state = 2), 0), coalesce(min(o_startTime), 0),
       coalesce(max(o_endTime), 0), coalesce(sum(o_rstSize), 0), coalesce(sum(o_object), 0),
       coalesce(sum(o_status = 14), 0)
  FROM rrh_rows WHERE sk = 2;

SELECT o_type, o_total, o_success, o_active, o_partSuc, o_killed, o_hivecellId, o_srcClientId,
       o_srcClientName, o_destClientId, o_destClientName, o_appType, o_appTypeName, o_instance,
       o_instanceName, o_backupSet, o_backupSetName, o_jobId, o_status, o_state, o_startTime,
       o_endTime, o_duration, o_currentPhaseName, o_rstSize, o_object, o_totSuc, o_totSkipped,
       o_totFailed, o_initFrom, o_userName, o_optype, o_cellName, o_path, o_mediaList,
       o_failReasonIds, o_failReason, o_jobDescription, o_clientDesc, o_idaDesc, o_instanceDesc,
       o_bkpSetDesc, o_MediaDesc, o_srcClientGrp, o_destClientGrp
  FROM rrh_rows
 ORDER BY sk, gk, o_startTime DESC, o_jobId;
