-- Two months of job history, counted back from the demo's day (RptJhSeedTime:
-- 13 December 2026, 00:00 UTC, fixed so that the demo's reports, and the
-- files the tests compare them with, are the same whatever day it is built),
-- for the demo clients' subclients (APP_Application 1-15 and 17; 16 on
-- nas01 and 18 never ran a job).  Ids:
--   backup jobs   3000000 + subclient * 100 + day (day 0 the build day)
--                 subclient 17 (branch-fs01) runs in the remote domain 5
--   restore jobs  3100001-3100012; administrative jobs 3200001-3200010
--   subclients 2071-2073 on labclient01 (16), added ten days ago, never ran
--   report jobs   20701-20706 with their selections (see the end)
INSERT INTO RptJhSeedTime (t) VALUES (1797120000);

INSERT INTO APP_Application (id, clientId, appTypeId, instance, backupSet, subclientName, subclientStatus, dataArchGrpId, logArchGrpId, refTime, modified)
SELECT 2070 + n, 16, 33, 1, 1, 'lab' || n, 8, 9, 0, t - 10 * 86400, 0
  FROM RptJhSeedTime, (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3);

-- Backup jobs: one per subclient and day.  Day 0: subclients 3 and 5 are
-- still running (5 waiting).  Failed (status 2) every 13th day from day 5,
-- killed (4) every 17th from day 7, completed with errors (3) every 11th
-- from day 3, completed with warnings (14) every 19th from day 9, completed
-- (1) the others; full on every 7th day.  A failed job was tried three times
-- (two failed attempts, see below), gives the media agent as its reason
-- and moved no data, so it spent no time writing any (transfer time 0); a
-- job completed with errors moved its data but missed three files and a
-- folder.  Failure codes: 62 and 63 the failed jobs, 64
-- the killed ones (a job that ran and was stopped, not one of the codes 7,
-- 8 and 11 of a job that did not run).  A job of a subclient without a data
-- policy (subclient 2, mgmtsrv01's workflow engine) has no copy to write to:
-- it sent its data but kept nothing on media (size on media 0; no media
-- agent, 999_backup_job_media_agents.sql).
WITH RECURSIVE day(d) AS (SELECT 0 UNION ALL SELECT d + 1 FROM day WHERE d < 59),
job AS (
  SELECT a.id AS app, a.appTypeId AS appType, a.dataArchGrpId AS ag, d,
         CASE WHEN a.id = 17 THEN 5 ELSE 2 END AS cell,
         s.t - d * 86400 + 3600 + a.id * 120 AS start,
         CASE WHEN d = 0 AND a.id IN (3, 5) THEN 0
              WHEN d % 13 = 5 THEN 2 WHEN d % 17 = 7 THEN 4
              WHEN d % 11 = 3 THEN 3 WHEN d % 19 = 9 THEN 14 ELSE 1 END AS status
    FROM APP_Application a, day, RptJhSeedTime s
   WHERE a.id BETWEEN 1 AND 17 AND a.id <> 16
)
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
SELECT 3000000 + app * 100 + d, cell, app, appType, CASE status WHEN 2 THEN 3 ELSE 1 END, ag, 0,
  CASE WHEN d % 7 = 0 THEN 1 ELSE 2 END, 0, status,
  CASE status WHEN 0 THEN 0 ELSE 1800 + app * 60 END, 1, start,
  CASE status WHEN 0 THEN 0 ELSE start + 1800 + app * 60 END, 4, 1, 2,
  CASE status WHEN 2 THEN 'Media agent went offline during the backup.' WHEN 4 THEN 'Job was killed by admin.' ELSE '' END,
  0, 0, 0, CASE status WHEN 3 THEN 3 ELSE 0 END, CASE status WHEN 3 THEN 1 ELSE 0 END,
  0, 'admin', CASE status WHEN 2 THEN 0 ELSE 900 + app * 30 END, 166,
  CASE status WHEN 2 THEN 0 ELSE (app * 1000003 + d * 7919) * 614 END,
  CASE status WHEN 2 THEN 0 ELSE (app * 1000003 + d * 7919) * 1024 END,
  CASE status WHEN 2 THEN 0 ELSE app * 100 + d END,
  0, 0, CASE status WHEN 2 THEN 0 ELSE app * 10 END, CASE status WHEN 2 THEN 62 + d % 2 WHEN 4 THEN 64 ELSE 0 END, 0, 1,
  '', 1, 1, 0, 0, start + 4000, 11, 11, 0, d, 0, 0, 0,
  CASE WHEN status = 2 OR ag = 0 THEN 0 ELSE (app * 1000003 + d * 7919) * 700 END,
  d % 9, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0,
  CASE status WHEN 2 THEN 0 ELSE (app * 1000003 + d * 7919) * 650 END, 0, 0, 0
  FROM job;

-- A job that has not ended (running, or waiting after it began) has so far
-- transferred its transferred data in its transfer time (JMBkpStats): those
-- are its current size and current time; an ended job has neither.
INSERT INTO RptJhBkpJob (jobId, hiveCellId, state, phaseName, mediaAgentId, currentSize, currentTime, schedName, description)
SELECT b.jobId, b.hiveCellId,
       CASE WHEN b.status <> 0 THEN 0 WHEN b.appId = 5 THEN 2 ELSE 1 END,
       CASE WHEN b.status = 0 THEN 'Backup' ELSE '' END,
       CASE WHEN b.appId % 2 = 0 THEN 8 ELSE 9 END,
       CASE WHEN b.status = 0 THEN b.nwTransBytes ELSE 0 END,
       CASE WHEN b.status = 0 THEN b.totalWriteTime ELSE 0 END,
       'Daily incremental', NULL
  FROM JMBkpStats b WHERE b.jobId BETWEEN 3000000 AND 3001999;

-- The failed jobs' first two attempts failed (status 2) for the job's
-- reason.
INSERT INTO RptJhAttempt (jobId, hiveCellId, attempt, status, startTime, endTime, failureReason)
SELECT jobId, hiveCellId, 1, 2, servStartDate, servStartDate + 600, failureReason
  FROM JMBkpStats WHERE status = 2 AND jobId BETWEEN 3000000 AND 3001999;
INSERT INTO RptJhAttempt (jobId, hiveCellId, attempt, status, startTime, endTime, failureReason)
SELECT jobId, hiveCellId, 2, 2, servStartDate + 900, servEndDate, failureReason
  FROM JMBkpStats WHERE status = 2 AND jobId BETWEEN 3000000 AND 3001999;

-- Media (RptJhMedia): the inventory's (MMMedia, 209_media_inventory.sql),
-- derived in 999_0_media_inventory.sql.  Which jobs a medium holds follows
-- from the copies the jobs are on and the library each copy writes to
-- (RptJhJobMedia, derived in 999_jobs_in_copies_history.sql).

-- Snapshot volumes of two jobs of sqlprod01's database agent (subclient 5).
INSERT INTO KRJobVolumeHistory (id, JobId, hiveCellId, SrcVolId, SrcClientId, SrcClientName, SrcBlockCount,
  SrcBlockSize, SrcDevName, DstVolId, DstClientId, DstClientName, DstBlockCount, DstBlockSize, DstDevName,
  CostCategoryId, UnitType, UnitCost, Flags, pruneTime, modified, copyMgrType, spaceUsed) VALUES
 (1, 3000501, 2, 11, 4, 'sqlprod01', 1048576, 4096, '/dev/sdb1', 21, 8, 'ma01', 1048576, 4096, '/dev/snap/sdb1', 0, 0, 0, 0, 0, 0, 1, 4294967296),
 (2, 3000501, 2, 12, 4, 'sqlprod01', 2097152, 4096, '/dev/sdc1', 22, 9, 'ma02', 2097152, 4096, '/dev/snap/sdc1', 0, 0, 0, 0, 0, 0, 1, 8589934592),
 (3, 3000502, 2, 11, 4, 'sqlprod01', 1048576, 4096, '/dev/sdb1', 23, 8, 'ma01', 1048576, 4096, '/dev/snap/sdb1-2', 0, 0, 0, 0, 0, 0, 1, 4294967296);

-- Client rows of a software update (administrative job 3200004) and of a
-- virtual machine backup (job 3000801): statuses 1, 1, 2 and 5.
INSERT INTO JMMorvaneUpdateStatus (jobId, hiveCellId, clientId, clientName, status, category, ostype,
  discoverPhaseStatus, foreignHiveCellName, clientRegistry, installedUpdates, statusMessage, transferStatus) VALUES
 (3200004, 2, 3, 'fileserver01', 1, 1, 1, 0, '', NULL, 'SP12', '', 0),
 (3200004, 2, 6, 'web01', 2, 1, 1, 0, '', NULL, NULL, 'Reboot pending', 0),
 (3000801, 2, 6, 'web01', 1, 0, 1, 0, '', NULL, NULL, '', 0),
 (3000801, 2, 7, 'web02', 1, 0, 1, 0, '', NULL, NULL, '', 0),
 (3000801, 2, 8, 'ma01', 2, 0, 1, 0, '', NULL, NULL, '', 0),
 (3000801, 2, 9, 'ma02', 5, 0, 1, 0, '', NULL, NULL, 'Skipped', 0);

-- Restore jobs over the two months: 3100003 failed (status 2, with its
-- reason and failed objects), 3100004 completed with errors (3: half its
-- objects restored, the other half failed), 3100007 killed, 3100011
-- running (each half its objects restored so far), 3100012 completed with
-- warnings (14: half its objects skipped), the others completed.  A
-- finished restore's objects are those it restored, skipped and failed.
-- Each restores the data of one subclient (sub, APP_Application): its
-- client, agent type, instance and
-- backup set are the restore's source; the media it read follow from what
-- it restored (999_jobs_restored_media.sql); a path is written in the style
-- of the destination client's operating system.  A restore goes to a client
-- of its source client's platform: fileserver01's Windows files out of
-- place to mail01 (3100002, 3100011), not to a Linux client.
INSERT INTO RptJhRestoreJob (jobId, hiveCellId, srcClientId, destClientId, appTypeId, instance, backupSet, opType,
  status, state, startTime, endTime, duration, phaseName, rstSize, objects, totSuc, totSkipped, totFailed, initFrom,
  userName, path, mediaList, failureReason, description)
SELECT 3100000 + n, cell, a.clientId, dst, a.appTypeId, a.instance, a.backupSet, op, status, state,
       s.t - day * 86400 + 7200, CASE status WHEN 0 THEN 0 ELSE s.t - day * 86400 + 7200 + 300 * n END,
       300 * n, CASE status WHEN 0 THEN 'Restore' ELSE '' END,
       n * 52428800, n * 10, CASE status WHEN 1 THEN n * 10 ELSE n * 5 END, CASE status WHEN 14 THEN n * 5 ELSE 0 END,
       CASE WHEN status IN (2, 3) THEN n * 5 ELSE 0 END, CASE WHEN n % 4 = 0 THEN 3 ELSE 1 END,
       'jsmith', CASE op WHEN 29 THEN (
         SELECT CASE WHEN o.name LIKE 'Windows%' THEN 'D:\Restore\' ELSE '/restore/' END
           FROM APP_Client c JOIN simOperatingSystem o ON o.id = c.simOperatingSystemId WHERE c.id = dst) || 'target' || n
       ELSE '' END,
       '',
       CASE status WHEN 2 THEN 'Destination client is not reachable.' END, NULL
  FROM RptJhSeedTime s, (
    SELECT 1 AS n, 2 AS cell, 3 AS sub, 3 AS dst, 1 AS op, 1 AS status, 0 AS state, 1 AS day
    UNION ALL SELECT 2, 2, 3, 5, 1, 1, 0, 4
    UNION ALL SELECT 3, 2, 5, 4, 1, 2, 0, 9
    UNION ALL SELECT 4, 2, 7, 5, 1, 3, 0, 15
    UNION ALL SELECT 5, 2, 12, 3, 29, 1, 0, 20
    UNION ALL SELECT 6, 2, 15, 13, 1, 1, 0, 26
    UNION ALL SELECT 7, 2, 3, 3, 1, 4, 0, 33
    UNION ALL SELECT 8, 5, 17, 15, 1, 1, 0, 38
    UNION ALL SELECT 9, 2, 8, 7, 1, 1, 0, 44
    UNION ALL SELECT 10, 2, 14, 13, 1, 1, 0, 52
    UNION ALL SELECT 11, 2, 3, 5, 1, 0, 1, 0
    UNION ALL SELECT 12, 2, 7, 3, 1, 14, 0, 58) JOIN APP_Application a ON a.id = sub;

-- 3100008 reads the remote domain's tape on RemoteTape0, the only drive of
-- its library, which that night's backup of branch-fs01 held until 02:21:
-- it started when the drive was free, at 03:00.
UPDATE RptJhRestoreJob SET startTime = startTime + 3600, endTime = endTime + 3600 WHERE jobId = 3100008;

-- 3100001 restores fileserver01's files out of place, to a share (its
-- options, 290_restore_history.sql, carry the share's credentials).
UPDATE RptJhRestoreJob SET path = '\\nas01\restore' WHERE jobId = 3100001;

-- Administrative jobs: auxiliary copy (op 31), data aging (9), catalog
-- (70), software update (66), inventory (8).  The auxiliary copy 3200002
-- failed (status 2, with its reason: it found no resources, so it copied
-- and wrote nothing), the software update 3200004
-- completed with errors (3: one of its clients waits for a reboot), the
-- auxiliary copy 3200008 was killed and 3200009 is running.  An auxiliary
-- copy names the copy it writes to: 3200001 and 3200008 Server Plan /
-- Offsite Tape, 3200002 and 3200009 File Archive / Cloud Silo; its library
-- and media agent are those of that copy's data path, set in
-- 999_admin_job_paths.sql.
INSERT INTO RptJhAdminJob (jobId, hiveCellId, opType, status, state, startTime, endTime, phaseName, writeTime,
  userName, agId, agcId, libraryId, mediaAgentId, totalSize, failureReason, description)
SELECT 3200000 + n, 2, op, status, CASE status WHEN 0 THEN 1 ELSE 0 END, s.t - day * 86400 + 10800,
       CASE status WHEN 0 THEN 0 ELSE s.t - day * 86400 + 10800 + 1200 END,
       CASE status WHEN 0 THEN 'Copy' ELSE '' END, CASE status WHEN 2 THEN 0 ELSE 1000 END,
       'admin', ag, agc, lib, ma, CASE status WHEN 2 THEN 0 ELSE n * 1073741824 END,
       CASE status WHEN 2 THEN 'No resources available.' END, NULL
  FROM RptJhSeedTime s, (
    SELECT 1 AS n, 31 AS op, 1 AS status, 2 AS day, 9 AS ag, 2 AS agc, 0 AS lib, 0 AS ma
    UNION ALL SELECT 2, 31, 2, 6, 2, 4, 0, 0
    UNION ALL SELECT 3, 9, 1, 1, 0, 0, 0, 0
    UNION ALL SELECT 4, 66, 3, 12, 0, 0, 0, 0
    UNION ALL SELECT 5, 70, 1, 18, 9, 1, 2, 9
    UNION ALL SELECT 6, 8, 1, 25, 0, 0, 1, 8
    UNION ALL SELECT 7, 9, 1, 30, 0, 0, 0, 0
    UNION ALL SELECT 8, 31, 4, 41, 9, 2, 0, 0
    UNION ALL SELECT 9, 31, 0, 0, 2, 4, 0, 0
    UNION ALL SELECT 10, 9, 1, 55, 0, 0, 0, 0);

-- Content of fileserver01's default subclient (3): /data for the whole
-- history, /home added thirty days ago, /tmp excluded until then.
INSERT INTO RptJhSubclientContent (subclientId, appTypeId, contentType, returnOrder, content, mountPoint, capacity,
  field1, field2, attrType, validFrom, validTo)
SELECT 3, 33, 1, 0, '/data', '', 0, '', '', 0, t - 61 * 86400, 0 FROM RptJhSeedTime
UNION ALL SELECT 3, 33, 2, 0, '/tmp', '', 0, '', '', 0, t - 61 * 86400, t - 30 * 86400 FROM RptJhSeedTime
UNION ALL SELECT 3, 33, 1, 0, '/home', '', 0, '', '', 0, t - 30 * 86400, 0 FROM RptJhSeedTime
UNION ALL SELECT 7, 54, 13, 5, 'User Mailboxes', '', 42, '', '', 0, t - 61 * 86400, 0 FROM RptJhSeedTime;

-- Selections of the demo's report jobs (run them from the sqlite3 shell
-- with .parameter set :jobId 20701 and a body of db/sqlite/procs/):
--   20701 last 60 days until now (the demo's clock), grouped by client
--   20702 grouped by agent type
--   20703 sqlprod01 and the Databases group   20704 single job 3000501
--   20705 failed and killed jobs only         20706 labclient01 (never ran)
INSERT INTO RptJobSelection (reportJobId, fromTime, toTime, flags, groupBy, jobStatusBits, singleJob)
SELECT 20701, t - 60 * 86400, t + 43200, 0, 2, 0, 0 FROM RptJhSeedTime
UNION ALL SELECT 20702, t - 60 * 86400, t + 43200, 0, 1, 0, 0 FROM RptJhSeedTime
UNION ALL SELECT 20703, t - 60 * 86400, t + 43200, 0, 9, 0, 0 FROM RptJhSeedTime
UNION ALL SELECT 20704, t - 60 * 86400, t + 43200, 0, 0, 0, 3000501 FROM RptJhSeedTime
UNION ALL SELECT 20705, t - 60 * 86400, t + 43200, 0, 0, 40, 0 FROM RptJhSeedTime
UNION ALL SELECT 20706, t - 60 * 86400, t + 43200, 0, 0, 0, 0 FROM RptJhSeedTime;
INSERT INTO RptJobSelectionIds (reportJobId, kind, id) VALUES
 (20703, 1, 4), (20703, 2, 3), (20706, 1, 16);
