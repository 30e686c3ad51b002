-- Jobs in storage policy copies (report type 7796): what the archive
-- manager knows of each job on each copy beyond the job history of
-- 207_jobhistory.sql (JMBkpStats, APP_Application.dataArchGrpId,
-- RptStJobCopy, RptJhJobMedia).  The archive manager's job lists
-- (platform/src/archive/ArchiveManagerHS.cpp) and the bodies of the copy
-- summary and silo procedures read them.

-- One row per job and copy.  dataState: 0 not picked for the copy, 1-3
-- waiting, 100 on the copy, 101 partly copied, 102-103 being copied, 1000
-- pending; verifyStatus 0-6 (5 verified); times in seconds since 1970
-- (retainTime -2: does not apply; 0: kept without limit); attributes: the
-- job-copy bits (0x1 extended retention, 0x2 software encrypted, 0x4 snap,
-- 0x8 hardware encrypted, 0x10 legal hold); jobFlags 0x1 no auxiliary copy
-- for the job, 0x2 kept by a hold; auxCopyState 0 not yet, 1 copied to the
-- destinations of RptJcDestCopy, 2 not to be copied.  storeId: the
-- deduplication store (RptSpStore) that holds the job copy's data, whose
-- name rpt_jc_jobs reads from there (0: none); storeName only names a
-- store the store table does not hold (the silo copy's cloud store).
CREATE TABLE IF NOT EXISTS RptJcJobCopy (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  copyId INTEGER NOT NULL,
  dataState INTEGER NOT NULL DEFAULT 100,
  verifyStatus INTEGER NOT NULL DEFAULT 0,
  verifyTime INTEGER NOT NULL DEFAULT 0,
  retainTime INTEGER NOT NULL DEFAULT 0,
  agedTime INTEGER NOT NULL DEFAULT 0,
  copyTime INTEGER NOT NULL DEFAULT 0,
  marker INTEGER NOT NULL DEFAULT 0,
  jobFlags INTEGER NOT NULL DEFAULT 0,
  auxCopyState INTEGER NOT NULL DEFAULT 0,
  attributes INTEGER NOT NULL DEFAULT 0,
  note TEXT NOT NULL DEFAULT '',
  sizeOnMedia INTEGER NOT NULL DEFAULT 0,
  transferred INTEGER NOT NULL DEFAULT 0,
  storeId INTEGER NOT NULL DEFAULT 0,
  storeName TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (jobId, hiveCellId, copyId)
);

-- Earlier verifications of a job on a copy.
CREATE TABLE IF NOT EXISTS RptJcVerification (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  copyId INTEGER NOT NULL,
  verifyTime INTEGER NOT NULL,
  verifyStatus INTEGER NOT NULL,
  PRIMARY KEY (jobId, hiveCellId, copyId, verifyTime)
);

-- Copies a job on a source copy has been copied to.
CREATE TABLE IF NOT EXISTS RptJcDestCopy (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  copyId INTEGER NOT NULL,
  destCopyId INTEGER NOT NULL,
  PRIMARY KEY (jobId, hiveCellId, copyId, destCopyId)
);

-- The auxiliary-copy throughput sample of a copy.  Its last auxiliary copy
-- job is the job history's (rpt_jc_last_aux_copy below).
CREATE TABLE IF NOT EXISTS RptJcAuxCopy (
  copyId INTEGER PRIMARY KEY,
  bytesSample INTEGER NOT NULL DEFAULT 0,
  secondsSample INTEGER NOT NULL DEFAULT 0
);

-- The last auxiliary copy job of each secondary copy: of the administrative
-- jobs of the job history (RptJhAdminJob, operation 31) of the copy's
-- storage policy that copy to it (their copy is the copy itself, the copy it
-- takes its data from, or 0, every copy of the policy), the one that started
-- last; its status (0 while it runs) and state as the job history has them.
CREATE VIEW IF NOT EXISTS rpt_jc_last_aux_copy (copyId, jobId, startTime, status, state) AS
SELECT c.id, j.jobId, j.startTime, j.status, j.state
  FROM archGroupCopy c
  JOIN archGroup a ON a.id = c.archGroupId AND a.defaultCopy <> c.id
  JOIN RptJhAdminJob j ON j.jobId = (
         SELECT x.jobId FROM RptJhAdminJob x
          WHERE x.opType = 31 AND x.agId = c.archGroupId AND x.agcId IN (0, c.id, c.sourceCopyId)
          ORDER BY x.startTime DESC, x.jobId DESC LIMIT 1);

-- The jobs of the copies with what the job history says of them: client,
-- agent, level, times and application sizes; and the one rule by which a
-- job is on its copy or still to be copied there.  onCopy: on the policy's
-- default copy a row in state 100 or above, on another copy a row with a
-- copy time.  toCopy: a row on another copy that waits (1-3), is partly
-- copied (101), is being copied (102, 103) or is pending (1000); a row not
-- picked for the copy (0) is never copied.
CREATE VIEW IF NOT EXISTS rpt_jc_jobs AS
SELECT j.jobId, j.hiveCellId, j.copyId, c.archGroupId AS policyId, COALESCE(a.clientId, 0) AS clientId,
       COALESCE(cl.name, '') AS clientName, COALESCE(a.appTypeId, 0) AS appTypeId,
       COALESCE(t.name, '') AS appTypeName, COALESCE(bs.name, '') AS backupSetName,
       COALESCE(a.subclientName, '') AS subclientName, COALESCE(i.name, '') AS instanceName,
       COALESCE(b.servStartDate, 0) AS startTime, COALESCE(b.servEndDate, 0) AS endTime,
       COALESCE(b.opType, 0) AS opType, COALESCE(b.bkpLevel, 0) AS bkpLevel,
       COALESCE(b.totalNumOfFiles, 0) AS firstCount, COALESCE(b.totalNumOfFolders, 0) AS secondCount,
       COALESCE(b.totalUncompBytes, 0) AS appSize, COALESCE(b.totalCompBytes, 0) AS compSize,
       j.dataState, j.verifyStatus, j.verifyTime, j.retainTime, j.agedTime, j.copyTime, j.marker, j.jobFlags,
       j.auxCopyState, j.attributes, j.note, j.sizeOnMedia, j.transferred,
       COALESCE(st.name, j.storeName) AS storeName,
       CASE WHEN j.copyId = g.defaultCopy THEN j.dataState >= 100 ELSE j.copyTime > 0 END AS onCopy,
       (j.copyId <> g.defaultCopy AND j.dataState IN (1, 2, 3, 101, 102, 103, 1000)) AS toCopy
  FROM RptJcJobCopy j
  JOIN archGroupCopy c ON c.id = j.copyId
  JOIN archGroup g ON g.id = c.archGroupId
  LEFT JOIN JMBkpStats b ON b.jobId = j.jobId
  LEFT JOIN APP_Application a ON a.id = b.appId
  LEFT JOIN APP_Client cl ON cl.id = a.clientId
  LEFT JOIN APP_iDAType t ON t.type = a.appTypeId
  LEFT JOIN APP_InstanceName i ON i.id = a.instance
  LEFT JOIN APP_BackupSetName bs ON bs.id = a.backupSet
  LEFT JOIN RptSpStore st ON st.storeId = j.storeId AND j.storeId > 0;

-- The clients a user may see, as the archive manager tests them for a job
-- list request that names a user: every client for a member of a group with
-- all associations, else the clients and client groups granted to the user.
CREATE VIEW IF NOT EXISTS rpt_jc_client_visible (userId, clientId) AS
SELECT u.id, c.id FROM UMUsers u, APP_Client c
 WHERE u.enabled <> 0 AND (
   EXISTS (SELECT 1 FROM rpt_user_live_groups lg WHERE lg.userId = u.id AND lg.allAssociations <> 0)
   OR EXISTS (SELECT 1 FROM rpt_user_grants g WHERE g.userId = u.id AND g.entityType = 1 AND g.entityId IN (0, c.id))
   OR EXISTS (SELECT 1 FROM rpt_user_grants g JOIN APP_ClientGroupAssoc a ON a.clientGroupId = g.entityId
               WHERE g.userId = u.id AND g.entityType = 28 AND a.clientId = c.id));
