-- RptBkpStatusTracking(jobId): backup jobs per storage policy copy for the
-- status tracking grid of one report job.
--
-- The selection is the report job's row of RptJobSelection and its ids in
-- RptJobSelectionIds: period (jobs started from fromTime to toTime),
-- clients (kind 1) and client groups (kind 2: their members), agent types
-- (kind 3).  A report job without a selection row selects nothing.
--
-- One row per job of a subclient with a storage policy and per copy of that
-- policy (the policy's default copy is the primary copy).  The primary
-- copy's state is the job's: 100 when it ended, 1 while it runs; a
-- secondary copy's state comes from RptStJobCopy (0 without a row).
-- Rows of one subclient and policy adjacent, primary copy first, then the
-- secondary copies by copy number, each copy's jobs by start time.
--
-- Rights: the report job's user (RptJobSelection.userId) sees the jobs of
-- the clients it may see, and of those the names of the storage policies
-- (and their copies) and libraries it may see; a hidden one's name is left
-- empty (view rpt_job_visible).
DROP TABLE IF EXISTS temp.bst_sel;
CREATE TEMP TABLE bst_sel AS
SELECT s.fromTime, s.toTime,
       EXISTS (SELECT 1 FROM RptJobSelectionIds i
                WHERE i.reportJobId = s.reportJobId AND i.kind IN (1, 2)) AS someClients,
       EXISTS (SELECT 1 FROM RptJobSelectionIds i
                WHERE i.reportJobId = s.reportJobId AND i.kind = 3) AS someAgents
  FROM RptJobSelection s WHERE s.reportJobId = :jobId;

DROP TABLE IF EXISTS temp.bst_clients;
CREATE TEMP TABLE bst_clients (clientId INTEGER PRIMARY KEY);
INSERT OR IGNORE INTO bst_clients (clientId)
SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 1
UNION
SELECT a.clientId FROM APP_ClientGroupAssoc a JOIN RptJobSelectionIds i
    ON i.reportJobId = :jobId AND i.kind = 2 AND i.id = a.clientGroupId;

DROP TABLE IF EXISTS temp.bst_seen;
CREATE TEMP TABLE bst_seen (entityType INTEGER, entityId INTEGER, PRIMARY KEY (entityType, entityId));
INSERT OR IGNORE INTO bst_seen SELECT entityType, entityId FROM rpt_job_visible WHERE reportJobId = :jobId;

SELECT a.id, a.clientId, a.appTypeId, a.instance, a.backupSet, a.subclientName,
       coalesce(cl.libraryId, 0), g.id, CASE WHEN (5, g.id) IN (SELECT entityType, entityId FROM bst_seen)
                                             THEN g.name ELSE '' END,
       c.id, CASE WHEN (5, g.id) IN (SELECT entityType, entityId FROM bst_seen) THEN c.name ELSE '' END,
       (SELECT count(*) FROM archGroupCopy n WHERE n.archGroupId = g.id),
       CASE WHEN c.id = g.defaultCopy THEN 0 ELSE 1 END,
       b.servStartDate, b.servEndDate, b.jobId, b.status, coalesce(x.state, 0), b.bkpLevel,
       CASE WHEN c.id = g.defaultCopy THEN (CASE WHEN b.status = 0 THEN 1 ELSE 100 END)
            ELSE coalesce(jc.copyStatus, 0) END,
       CASE WHEN d.copyId IS NULL THEN 0 ELSE 1 END,
       b.hiveCellId, coalesce(ac.name, ''), coalesce(t.name, ''), coalesce(inst.name, ''),
       coalesce(bs.name, ''), coalesce(l.AliasName, '')
  FROM bst_sel s
  JOIN JMBkpStats b ON b.servStartDate >= s.fromTime AND b.servStartDate <= s.toTime
  JOIN APP_Application a ON a.id = b.appId
  JOIN archGroup g ON g.id = a.dataArchGrpId
  JOIN archGroupCopy c ON c.archGroupId = g.id
  LEFT JOIN RptJhBkpJob x ON x.jobId = b.jobId AND x.hiveCellId = b.hiveCellId
  LEFT JOIN RptStJobCopy jc ON jc.jobId = b.jobId AND jc.copyId = c.id
  LEFT JOIN RptStCopyDisabled d ON d.copyId = c.id
  LEFT JOIN RptStCopyLibrary cl ON cl.copyId = c.id
  LEFT JOIN MMLibrary l ON l.LibraryId = cl.libraryId AND (4, l.LibraryId) IN (SELECT entityType, entityId FROM bst_seen)
  LEFT JOIN APP_Client ac ON ac.id = a.clientId
  LEFT JOIN APP_iDAType t ON t.type = a.appTypeId
  LEFT JOIN APP_InstanceName inst ON inst.id = a.instance
  LEFT JOIN APP_BackupSetName bs ON bs.id = a.backupSet
 WHERE (1, a.clientId) IN (SELECT entityType, entityId FROM bst_seen)
   AND (s.someClients = 0 OR a.clientId IN (SELECT clientId FROM bst_clients))
   AND (s.someAgents = 0 OR a.appTypeId IN
          (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 3))
 ORDER BY a.id, g.id, CASE WHEN c.id = g.defaultCopy THEN 0 ELSE 1 END, c.copy, c.id, b.servStartDate, b.jobId;
