-- RptBkpHistoryInfo(jobId): the backup job history of one report job.
--
-- The selection is the report job's row of RptJobSelection and its ids in
-- RptJobSelectionIds (written by the report server before the report runs):
-- period (jobs started from fromTime to toTime; running jobs that started
-- by toTime), clients (kind 1) and the members of client groups (kind 2),
-- agent types (kind 3), job status bits, the single job (which replaces
-- every other selection) and the group-by code.  Running jobs are also
-- taken when the flag word holds 0x2000000 (running) or 0x4000000
-- (waiting).  A status bit N (job state N of the options) takes the jobs
-- whose status the reports name so: 2 completed (status 1), 3 failed (2,
-- and 9 failed to start), 4 completed with errors (3), 5 killed (4), 10
-- completed with warnings (14), 6 running and 7 waiting (status 0 by its
-- state).  Subclients of the selection without a listed job, added by
-- the end of the period, get a placeholder row (o_jobId 0, o_status -1,
-- o_failureErrorCode 8), counted in o_noBkp; not for a single job, and
-- only when every state or state 8 or 9 is selected.  The subclients of a
-- subclient policy (agent type 1030) are templates and get none.
--
-- Rows: the overall summary row (o_type 2: counters, o_hivecellId the
-- number of job rows listed, o_topNXml the most frequent failure codes as a
-- serialised JobManager::TopMostJobErrorsResp of ended jobs);
-- with a group-by code, one group summary row per group (o_type 1) in key
-- order; then the job rows (o_type 0), a group's rows adjacent, newest
-- first within a group.  o_total 0 in the overall row with o_noBkp 0 and
-- nothing after it means no data.  Counters: o_success status 1, o_partSuc
-- (completed with errors) status 3, o_active the running jobs and o_state
-- the waiting ones (status 0, state 2), o_killed status 4, o_bkpTime
-- (completed with warnings) status 14; the failed jobs are what is left.
--
-- Group keys by group-by code: 1 o_appType, 2 and 9 o_clientId, 4
-- o_archGroup, 14 o_MAId, 18 o_clientGrpId (the client's first group).
-- The jobs of no storage policy, media agent or client group make a group
-- of their own whose summary row has the key -1 (the report shows "N/A"
-- there); 0 is the key of the overall row alone ("All").  Job rows keep
-- their own ids (0: none).
--
-- Job kinds: the report type chooses the operations of its jobs
-- (JMBkpStats.opType, the kinds of table rbh_kind below): 7716 snapshot
-- volume creation 60 (snapshot), 31 (auxiliary copy of a snapshot) and 25
-- (data verification of a snapshot), of which the flag word's job
-- operation bits 0x200000, 0x400000 and 0x800000 choose (none: all three);
-- 7717 migration 76; 7788 online content indexing 103; 7792 replication 73;
-- 8003 archive 77 (their stubs in RptBsStub, o_stubSize, summed in the
-- summary rows); 7715, 7744 and 7758 the ordinary backups, every other
-- operation.  Other report types (the job history) take every job.  For
-- 7715 the flag word's backup level bits choose levels (none: every level):
-- 0x400 full (1, 4096), 0x800 incremental (2, 8192), 0x1000 differential
-- (4), 0x2000 synthetic full (64, 128), 0x8000 log (512).  Subclients
-- without a job are listed for the backup kinds only.
--
-- Rights: the report job's user (RptJobSelection.userId) sees the jobs and
-- subclients of the clients it may see, the single job included, and of
-- those the names of the storage policies and media agents it may see; a
-- hidden one's name is left empty (view rpt_job_visible).
DROP TABLE IF EXISTS temp.rbh_sel;
CREATE TEMP TABLE rbh_sel AS
SELECT s.fromTime, s.toTime, s.flags, s.groupBy, s.jobStatusBits AS bits, s.singleJob, s.reportType,
       CASE WHEN s.reportType IN (7716, 7717, 7788, 7792, 8003) THEN 1
            WHEN s.reportType IN (7715, 7744, 7758) THEN 0 ELSE -1 END AS special,
       EXISTS (SELECT 1 FROM RptJobSelectionIds i
                WHERE i.reportJobId = s.reportJobId AND i.kind IN (1, 2)) AS someClients,
       EXISTS (SELECT 1 FROM RptJobSelectionIds i
                WHERE i.reportJobId = s.reportJobId AND i.kind = 3) AS someAgents
  FROM RptJobSelection s WHERE s.reportJobId = :jobId;

DROP TABLE IF EXISTS temp.rbh_kind;
CREATE TEMP TABLE rbh_kind (opType INTEGER PRIMARY KEY, reportType INTEGER NOT NULL, bit INTEGER NOT NULL);
INSERT INTO rbh_kind (opType, reportType, bit) VALUES
  (60, 7716, 2097152), (31, 7716, 4194304), (25, 7716, 8388608),
  (76, 7717, 0), (103, 7788, 0), (73, 7792, 0), (77, 8003, 0);

DROP TABLE IF EXISTS temp.rbh_seen;
CREATE TEMP TABLE rbh_seen (entityType INTEGER, entityId INTEGER, PRIMARY KEY (entityType, entityId));
INSERT OR IGNORE INTO rbh_seen SELECT entityType, entityId FROM rpt_job_visible WHERE reportJobId = :jobId;

DROP TABLE IF EXISTS temp.rbh_client;
CREATE TEMP TABLE rbh_client (clientId INTEGER PRIMARY KEY, groupId INTEGER, groupName TEXT, groups TEXT);
INSERT INTO rbh_client (clientId, groupId, groupName, groups)
SELECT c.id,
       coalesce((SELECT min(a.clientGroupId) FROM APP_ClientGroupAssoc a WHERE a.clientId = c.id), 0),
       coalesce((SELECT g.name FROM APP_ClientGroup g WHERE g.id =
                   (SELECT min(a.clientGroupId) FROM APP_ClientGroupAssoc a WHERE a.clientId = c.id)), ''),
       (SELECT group_concat(name, ', ') FROM
          (SELECT g.name FROM APP_ClientGroupAssoc a JOIN APP_ClientGroup g ON g.id = a.clientGroupId
            WHERE a.clientId = c.id ORDER BY g.name))
  FROM APP_Client c, rbh_sel s
 WHERE (s.someClients = 0
        OR c.id IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 1)
        OR c.id IN (SELECT a.clientId FROM APP_ClientGroupAssoc a JOIN RptJobSelectionIds i
                        ON i.reportJobId = :jobId AND i.kind = 2 AND i.id = a.clientGroupId)
        OR s.singleJob > 0)
   AND (1, c.id) IN (SELECT entityType, entityId FROM rbh_seen);

DROP TABLE IF EXISTS temp.rbh_rows;
CREATE TEMP TABLE rbh_rows (
  sk INTEGER NOT NULL,
  gk INTEGER NOT NULL DEFAULT 0,
  o_type INTEGER NOT NULL DEFAULT 0,
  o_total INTEGER NOT NULL DEFAULT 0,
  o_success INTEGER NOT NULL DEFAULT 0,
  o_partSuc INTEGER NOT NULL DEFAULT 0,
  o_active INTEGER NOT NULL DEFAULT 0,
  o_killed INTEGER NOT NULL DEFAULT 0,
  o_noRun INTEGER NOT NULL DEFAULT 0,
  o_noBkp INTEGER NOT NULL DEFAULT 0,
  o_hivecellId INTEGER NOT NULL DEFAULT 0,
  o_clientId INTEGER NOT NULL DEFAULT 0,
  o_clientName TEXT NOT NULL DEFAULT '',
  o_appType INTEGER NOT NULL DEFAULT 0,
  o_appTypeName TEXT NOT NULL DEFAULT '',
  o_instance INTEGER NOT NULL DEFAULT 0,
  o_instanceName TEXT NOT NULL DEFAULT '',
  o_backupSet INTEGER NOT NULL DEFAULT 0,
  o_backupSetName TEXT NOT NULL DEFAULT '',
  o_subClient INTEGER NOT NULL DEFAULT 0,
  o_subClientName TEXT NOT NULL DEFAULT '',
  o_jobId INTEGER NOT NULL DEFAULT 0,
  o_clientGrpId INTEGER NOT NULL DEFAULT 0,
  o_cgName TEXT NOT NULL DEFAULT '',
  o_bkpLevel INTEGER NOT NULL DEFAULT 0,
  o_status INTEGER NOT NULL DEFAULT 0,
  o_state INTEGER NOT NULL DEFAULT 0,
  o_duration INTEGER NOT NULL DEFAULT 0,
  o_servStartDate INTEGER NOT NULL DEFAULT 0,
  o_servEndDate INTEGER NOT NULL DEFAULT 0,
  o_currentPhaseName TEXT NOT NULL DEFAULT '',
  o_objects INTEGER NOT NULL DEFAULT 0,
  o_uncompSize INTEGER NOT NULL DEFAULT 0,
  o_bkpTime INTEGER NOT NULL DEFAULT 0,
  o_initFrom INTEGER NOT NULL DEFAULT 0,
  o_scanFileFailures INTEGER NOT NULL DEFAULT 0,
  o_scanFolderFailures INTEGER NOT NULL DEFAULT 0,
  o_bkpFileFailures INTEGER NOT NULL DEFAULT 0,
  o_bkpFolderFailures INTEGER NOT NULL DEFAULT 0,
  o_failedFiles INTEGER NOT NULL DEFAULT 0,
  o_failedFolders INTEGER NOT NULL DEFAULT 0,
  o_options INTEGER NOT NULL DEFAULT 0,
  o_attributes INTEGER NOT NULL DEFAULT 0,
  o_userName TEXT NOT NULL DEFAULT '',
  o_archGroup INTEGER NOT NULL DEFAULT 0,
  o_archGroupName TEXT NOT NULL DEFAULT '',
  o_logGroup INTEGER NOT NULL DEFAULT 0,
  o_logGroupName TEXT NOT NULL DEFAULT '',
  o_currentSize INTEGER NOT NULL DEFAULT 0,
  o_currentTime INTEGER NOT NULL DEFAULT 0,
  o_MAId INTEGER NOT NULL DEFAULT 0,
  o_MAName TEXT NOT NULL DEFAULT '',
  o_writeStartTime INTEGER NOT NULL DEFAULT 0,
  o_writeEndTime INTEGER NOT NULL DEFAULT 0,
  o_opType INTEGER NOT NULL DEFAULT 0,
  o_subOpType INTEGER NOT NULL DEFAULT 0,
  o_scanType INTEGER NOT NULL DEFAULT 0,
  o_failureErrorCode INTEGER NOT NULL DEFAULT 0,
  o_contentIdx INTEGER NOT NULL DEFAULT 0,
  o_compBkpSize INTEGER NOT NULL DEFAULT 0,
  o_bkpSize INTEGER NOT NULL DEFAULT 0,
  o_percentageChange INTEGER NOT NULL DEFAULT 0,
  o_extRetentionFlags INTEGER NOT NULL DEFAULT 0,
  o_retentionDays INTEGER NOT NULL DEFAULT 0,
  o_pinJobEndTime INTEGER NOT NULL DEFAULT 0,
  o_snapJobId INTEGER NOT NULL DEFAULT 0,
  o_snapJobStatus INTEGER NOT NULL DEFAULT 0,
  o_dataStatus INTEGER NOT NULL DEFAULT 0,
  o_agedTime INTEGER NOT NULL DEFAULT 0,
  o_transferredDataSize INTEGER NOT NULL DEFAULT 0,
  o_schedName TEXT NOT NULL DEFAULT '',
  o_sizeOnMedia INTEGER NOT NULL DEFAULT 0,
  o_sysStateSkipReason INTEGER NOT NULL DEFAULT 0,
  o_stubSize INTEGER NOT NULL DEFAULT 0,
  o_isCatelogJob INTEGER NOT NULL DEFAULT 0,
  o_bkpAttributesEx INTEGER NOT NULL DEFAULT 0,
  o_cellName TEXT NOT NULL DEFAULT '',
  o_failReasonIds TEXT NOT NULL DEFAULT '',
  o_proxyHostName TEXT NOT NULL DEFAULT '',
  o_MAList TEXT,
  o_failReason TEXT,
  o_scanTypeChangeReason TEXT,
  o_xmlJobInfo TEXT,
  o_jobDescription TEXT,
  o_clientDesc TEXT,
  o_idaDesc TEXT,
  o_instanceDesc TEXT,
  o_bkpSetDesc TEXT,
  o_subclientDesc TEXT,
  o_ClientGroups TEXT,
  o_referenceCopyCriteria TEXT,
  o_referenceCopyAssociation TEXT,
  o_topNXml TEXT,
  o_clientOwnersList TEXT,
  o_clientHostName TEXT NOT NULL DEFAULT '',
  o_skipped INTEGER NOT NULL DEFAULT 0,
  o_committed INTEGER NOT NULL DEFAULT 0,
  o_TrueUp INTEGER NOT NULL DEFAULT 0,
  o_clientDisplayName TEXT NOT NULL DEFAULT ''
);

-- Job rows.
INSERT INTO rbh_rows (sk, gk, o_type, o_hivecellId, o_clientId, o_clientName, o_appType, o_appTypeName,
  o_instance, o_instanceName, o_backupSet, o_backupSetName, o_subClient, o_subClientName, o_jobId,
  o_clientGrpId, o_cgName, o_bkpLevel, o_status, o_state, o_duration, o_servStartDate, o_servEndDate,
  o_currentPhaseName, o_objects, o_uncompSize, o_bkpTime, o_initFrom, o_scanFileFailures,
  o_scanFolderFailures, o_bkpFileFailures, o_bkpFolderFailures, o_options, o_attributes, o_userName,
  o_archGroup, o_archGroupName, o_logGroup, o_logGroupName, o_currentSize, o_currentTime, o_MAId, o_MAName,
  o_writeStartTime, o_writeEndTime, o_opType, o_scanType, o_failureErrorCode, o_contentIdx, o_compBkpSize,
  o_bkpSize, o_percentageChange, o_extRetentionFlags, o_retentionDays, o_pinJobEndTime, o_dataStatus,
  o_agedTime, o_transferredDataSize, o_schedName, o_sizeOnMedia, o_bkpAttributesEx, o_cellName, o_MAList,
  o_failReason, o_jobDescription, o_clientDesc, o_ClientGroups, o_clientHostName, o_clientDisplayName,
  o_scanTypeChangeReason, o_sysStateSkipReason, o_isCatelogJob, o_snapJobId, o_snapJobStatus,
  o_referenceCopyCriteria, o_referenceCopyAssociation, o_stubSize)
SELECT 2,
       CASE s.groupBy WHEN 1 THEN a.appTypeId WHEN 2 THEN a.clientId WHEN 9 THEN a.clientId
                      WHEN 4 THEN CASE WHEN b.dataArchGrpId > 0 THEN b.dataArchGrpId ELSE -1 END
                      WHEN 14 THEN CASE WHEN x.mediaAgentId > 0 THEN x.mediaAgentId ELSE -1 END
                      WHEN 18 THEN CASE WHEN rc.groupId > 0 THEN rc.groupId ELSE -1 END ELSE 0 END,
       0, b.hiveCellId, a.clientId, c.name, a.appTypeId, coalesce(t.name, ''),
       a.instance, coalesce(inst.name, ''), a.backupSet, coalesce(bs.name, ''), a.id, a.subclientName, b.jobId,
       rc.groupId, rc.groupName, b.bkpLevel, b.status, coalesce(x.state, 0), b.duration, b.servStartDate,
       b.servEndDate, coalesce(x.phaseName, ''), b.totalNumOfFiles, b.totalUncompBytes, b.totalWriteTime,
       b.initFrom, b.scanFileFailures, b.scanFolderFailures, b.backupFileFailures, b.backupFolderFailures,
       b.bkpOptions, b.bkpattributes, b.username,
       b.dataArchGrpId, coalesce(g.name, ''), b.logArchGrpId, coalesce(lg.name, ''),
       coalesce(x.currentSize, 0), coalesce(x.currentTime, 0), coalesce(x.mediaAgentId, 0),
       coalesce(ma.name, ''), b.servStartDate, b.servEndDate, b.opType, b.scanType, b.failureErrorCode,
       0, b.totalCompBytes, b.totalBackupSize, b.percentageChange, coalesce(f.extRetentionFlags, 1),
       coalesce(f.retentionDays, 30), coalesce(f.pinJobEndTime, -1), b.dataStatus,
       b.agedTime, b.nwTransBytes, coalesce(x.schedName, ''), b.totalBackupSize, b.bkpAttributesEx,
       CASE WHEN b.hiveCellId >= 3 THEN coalesce(h.aliasName, '') ELSE '' END,
       ma.name, nullif(b.failureReason, ''), x.description, c.clientDescription, rc.groups,
       c.net_hostname, c.displayName,
       nullif(b.scanTypeChangeReason, ''), coalesce(f.sysStateSkipReason, 0), coalesce(f.isCatalogJob, 0),
       coalesce(f.snapJobId, 0), coalesce(f.snapJobStatus, 0), rc2.criteria, rc2.association,
       coalesce(st.stubSize, 0)
  FROM rbh_sel s
  JOIN JMBkpStats b
    ON (s.singleJob > 0 AND b.jobId = s.singleJob)
    OR (s.singleJob = 0
        AND b.servStartDate <= s.toTime AND (b.servStartDate >= s.fromTime OR b.status = 0))
  JOIN APP_Application a ON a.id = b.appId
  JOIN rbh_client rc ON rc.clientId = a.clientId
  JOIN APP_Client c ON c.id = a.clientId
  LEFT JOIN RptJhBkpJob x ON x.jobId = b.jobId AND x.hiveCellId = b.hiveCellId
  LEFT JOIN APP_Client ma ON ma.id = x.mediaAgentId AND (3, ma.id) IN (SELECT entityType, entityId FROM rbh_seen)
  LEFT JOIN APP_iDAType t ON t.type = a.appTypeId
  LEFT JOIN APP_InstanceName inst ON inst.id = a.instance
  LEFT JOIN APP_BackupSetName bs ON bs.id = a.backupSet
  LEFT JOIN archGroup g ON g.id = b.dataArchGrpId AND (5, g.id) IN (SELECT entityType, entityId FROM rbh_seen)
  LEFT JOIN archGroup lg ON lg.id = b.logArchGrpId AND (5, lg.id) IN (SELECT entityType, entityId FROM rbh_seen)
  LEFT JOIN APP_HiveCell h ON h.id = b.hiveCellId
  LEFT JOIN RptBsJobFacts f ON f.jobId = b.jobId AND f.hiveCellId = b.hiveCellId
  LEFT JOIN RptBsRefCopy rc2 ON rc2.jobId = b.jobId AND rc2.hiveCellId = b.hiveCellId
  LEFT JOIN RptBsStub st ON st.jobId = b.jobId AND st.hiveCellId = b.hiveCellId
 WHERE s.singleJob > 0
    OR ((s.someAgents = 0 OR a.appTypeId IN
           (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 3))
        AND (s.bits = 0
             OR (b.status = 1 AND s.bits & 4) OR (b.status IN (2, 9) AND s.bits & 8)
             OR (b.status = 3 AND s.bits & 16) OR (b.status = 4 AND s.bits & 32)
             OR (b.status = 14 AND s.bits & 1024)
             OR (b.status = 0 AND coalesce(x.state, 0) <> 2 AND (s.bits & 64 OR s.flags & 33554432))
             OR (b.status = 0 AND coalesce(x.state, 0) = 2 AND (s.bits & 128 OR s.flags & 67108864)))
        AND (s.special < 0
             OR (s.special = 0 AND b.opType NOT IN (SELECT opType FROM rbh_kind))
             OR (s.special = 1 AND b.opType IN
                   (SELECT k.opType FROM rbh_kind k
                     WHERE k.reportType = s.reportType
                       AND (k.bit = 0 OR s.flags & 14680064 = 0 OR s.flags & k.bit))))
        AND (s.reportType <> 7715 OR s.flags & 48128 = 0
             OR (b.bkpLevel IN (1, 4096) AND s.flags & 1024) OR (b.bkpLevel IN (2, 8192) AND s.flags & 2048)
             OR (b.bkpLevel = 4 AND s.flags & 4096) OR (b.bkpLevel IN (64, 128) AND s.flags & 8192)
             OR (b.bkpLevel = 512 AND s.flags & 32768)));

-- Placeholders: subclients of the selection without a listed job.
INSERT INTO rbh_rows (sk, gk, o_type, o_hivecellId, o_clientId, o_clientName, o_appType, o_appTypeName,
  o_instance, o_instanceName, o_backupSet, o_backupSetName, o_subClient, o_subClientName, o_jobId,
  o_clientGrpId, o_cgName, o_status, o_failureErrorCode, o_archGroup, o_archGroupName, o_clientDesc,
  o_ClientGroups, o_clientHostName, o_clientDisplayName)
SELECT 2,
       CASE s.groupBy WHEN 1 THEN a.appTypeId WHEN 2 THEN a.clientId WHEN 9 THEN a.clientId
                      WHEN 4 THEN CASE WHEN a.dataArchGrpId > 0 THEN a.dataArchGrpId ELSE -1 END
                      WHEN 14 THEN -1
                      WHEN 18 THEN CASE WHEN rc.groupId > 0 THEN rc.groupId ELSE -1 END ELSE 0 END,
       0, 2, a.clientId, c.name, a.appTypeId, coalesce(t.name, ''), a.instance, coalesce(inst.name, ''),
       a.backupSet, coalesce(bs.name, ''), a.id, a.subclientName, 0, rc.groupId, rc.groupName, -1, 8,
       a.dataArchGrpId, coalesce(g.name, ''), c.clientDescription, rc.groups, c.net_hostname, c.displayName
  FROM rbh_sel s
  JOIN APP_Application a ON a.refTime <= s.toTime
  JOIN rbh_client rc ON rc.clientId = a.clientId
  JOIN APP_Client c ON c.id = a.clientId
  LEFT JOIN APP_iDAType t ON t.type = a.appTypeId
  LEFT JOIN APP_InstanceName inst ON inst.id = a.instance
  LEFT JOIN APP_BackupSetName bs ON bs.id = a.backupSet
  LEFT JOIN archGroup g ON g.id = a.dataArchGrpId AND (5, g.id) IN (SELECT entityType, entityId FROM rbh_seen)
 WHERE s.singleJob = 0
   AND s.special <= 0  -- a subclient without a job of another kind is no news
   AND (s.bits = 0 OR s.bits & 768)
   AND (s.someAgents = 0 OR a.appTypeId IN
          (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 3))
   AND a.appTypeId <> 1030  -- subclient-policy templates never run a job
   AND a.id NOT IN (SELECT o_subClient FROM rbh_rows);

-- Group summary rows.
INSERT INTO rbh_rows (sk, gk, o_type, o_total, o_success, o_partSuc, o_active, o_killed, o_noRun, o_noBkp,
  o_clientId, o_clientName, o_appType, o_appTypeName, o_clientGrpId, o_cgName, o_state, o_servStartDate,
  o_servEndDate, o_objects, o_uncompSize, o_bkpTime, o_failedFiles, o_failedFolders, o_archGroup,
  o_archGroupName, o_MAId, o_MAName, o_compBkpSize, o_bkpSize, o_sizeOnMedia, o_skipped, o_clientOwnersList,
  o_clientHostName, o_clientDisplayName, o_stubSize)
SELECT 1, r.gk, 1, sum(r.o_jobId > 0), sum(r.o_status = 1), sum(r.o_status = 3),
       sum(r.o_jobId > 0 AND r.o_status = 0 AND r.o_state <> 2), sum(r.o_status = 4), 0, sum(r.o_jobId = 0),
       CASE WHEN s.groupBy IN (2, 9) THEN r.gk ELSE 0 END,
       CASE WHEN s.groupBy IN (2, 9) THEN max(r.o_clientName) ELSE '' END,
       CASE WHEN s.groupBy = 1 THEN r.gk ELSE 0 END,
       CASE WHEN s.groupBy = 1 THEN max(r.o_appTypeName) ELSE '' END,
       CASE WHEN s.groupBy = 18 THEN r.gk ELSE 0 END,
       CASE WHEN s.groupBy = 18 THEN max(r.o_cgName) ELSE '' END,
       sum(r.o_jobId > 0 AND r.o_status = 0 AND r.o_state = 2),
       coalesce(min(CASE WHEN r.o_jobId > 0 THEN r.o_servStartDate END), 0),
       max(r.o_servEndDate), sum(r.o_objects), sum(r.o_uncompSize), sum(r.o_status = 14),
       sum(r.o_bkpFileFailures + r.o_scanFileFailures), sum(r.o_bkpFolderFailures + r.o_scanFolderFailures),
       CASE WHEN s.groupBy = 4 THEN r.gk ELSE 0 END,
       CASE WHEN s.groupBy = 4 THEN max(r.o_archGroupName) ELSE '' END,
       CASE WHEN s.groupBy = 14 THEN r.gk ELSE 0 END,
       CASE WHEN s.groupBy = 14 THEN max(r.o_MAName) ELSE '' END,
       sum(r.o_compBkpSize), sum(r.o_bkpSize), sum(r.o_sizeOnMedia), sum(r.o_status = -2), NULL,
       CASE WHEN s.groupBy = 2 THEN max(r.o_clientHostName) ELSE '' END,
       CASE WHEN s.groupBy IN (2, 9) THEN max(r.o_clientDisplayName) ELSE '' END, sum(r.o_stubSize)
  FROM rbh_rows r, rbh_sel s
 WHERE r.sk = 2 AND s.groupBy IN (1, 2, 4, 9, 14, 18)
 GROUP BY r.gk;

-- The overall summary row (also when nothing was selected: the marker).
INSERT INTO rbh_rows (sk, gk, o_type, o_total, o_success, o_partSuc, o_active, o_killed, o_noRun, o_noBkp,
  o_hivecellId, o_state, o_servStartDate, o_servEndDate, o_objects, o_uncompSize, o_bkpTime, o_failedFiles,
  o_failedFolders, o_compBkpSize, o_bkpSize, o_sizeOnMedia, o_skipped, o_stubSize, o_topNXml)
SELECT 0, 0, 2, coalesce(sum(o_jobId > 0), 0), coalesce(sum(o_status = 1), 0), coalesce(sum(o_status = 3), 0),
       coalesce(sum(o_jobId > 0 AND o_status = 0 AND o_state <> 2), 0), coalesce(sum(o_status = 4), 0), 0,
       coalesce(sum(o_jobId = 0), 0), coalesce(sum(o_jobId > 0), 0),
       coalesce(sum(o_jobId > 0 AND o_status = 0 AND o_state = 2), 0),
       coalesce(min(CASE WHEN o_jobId > 0 THEN o_servStartDate END), 0), coalesce(max(o_servEndDate), 0),
       coalesce(sum(o_objects), 0), coalesce(sum(o_uncompSize), 0), coalesce(sum(o_status = 14), 0),
       coalesce(sum(o_bkpFileFailures + o_scanFileFailures), 0),
       coalesce(sum(o_bkpFolderFailures + o_scanFolderFailures), 0), coalesce(sum(o_compBkpSize), 0),
       coalesce(sum(o_bkpSize), 0), coalesce(sum(o_sizeOnMedia), 0), coalesce(sum(o_status = -2), 0),
       coalesce(sum(o_stubSize), 0),
       (SELECT '<JobManager_TopMostJobErrorsResp>'
               || group_concat('<endedJobErrors description="' || replace(replace(replace(replace(reason, '&', '&amp;'),
                  '<', '&lt;'), '>', '&gt;'), '"', '&quot;') || '" errorCode="' || code || '" occurrences="' || n || '"/>', '')
               || '</JobManager_TopMostJobErrorsResp>'
          FROM (SELECT o_failureErrorCode AS code, coalesce(min(o_failReason), '') AS reason, count(*) AS n
                  FROM rbh_rows
                 WHERE sk = 2 AND o_jobId > 0 AND o_failureErrorCode > 0
                 GROUP BY o_failureErrorCode ORDER BY n DESC, code LIMIT 5))
  FROM rbh_rows WHERE sk = 2;

SELECT o_type, o_total, o_success, o_partSuc, o_active, o_killed, o_noRun, o_noBkp, o_hivecellId,
       o_clientId, o_clientName, o_appType, o_appTypeName, o_instance, o_instanceName, o_backupSet,
       o_backupSetName, o_subClient, o_subClientName, o_jobId, o_clientGrpId, o_cgName, o_bkpLevel,
       o_status, o_state, o_duration, o_servStartDate, o_servEndDate, o_currentPhaseName,
       o_objects, o_uncompSize, o_bkpTime, o_initFrom, o_scanFileFailures, o_scanFolderFailures,
       o_bkpFileFailures, o_bkpFolderFailures, o_failedFiles, o_failedFolders, o_options,
       o_attributes, o_userName, o_archGroup, o_archGroupName, o_logGroup, o_logGroupName,
       o_currentSize, o_currentTime, o_MAId, o_MAName, o_writeStartTime, o_writeEndTime, o_opType,
       o_subOpType, o_scanType, o_failureErrorCode, o_contentIdx, o_compBkpSize, o_bkpSize,
       o_percentageChange, o_extRetentionFlags, o_retentionDays, o_pinJobEndTime, o_snapJobId,
       o_snapJobStatus, o_dataStatus, o_agedTime, o_transferredDataSize, o_schedName,
       o_sizeOnMedia, o_sysStateSkipReason, o_stubSize, o_isCatelogJob, o_bkpAttributesEx,
       o_cellName, o_failReasonIds, o_proxyHostName, o_MAList, o_failReason,
       o_scanTypeChangeReason, o_xmlJobInfo, o_jobDescription, o_clientDesc, o_idaDesc,
       o_instanceDesc, o_bkpSetDesc, o_subclientDesc, o_ClientGroups, o_referenceCopyCriteria,
       o_referenceCopyAssociation, o_topNXml, o_clientOwnersList, o_clientHostName, o_skipped,
       o_committed, o_TrueUp, o_clientDisplayName
  FROM rbh_rows
 ORDER BY sk, gk, o_servStartDate DESC, o_jobId, o_subClient;
