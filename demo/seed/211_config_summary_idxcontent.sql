-- Jobs whose indexes lie in the index caches of the media agents, for the
-- configuration summary's index-cache content (schema/211_config_summary_idxcontent.sql).
-- The index caches of the media agents hold one folder per subclient (named
-- by its id) with one folder per index (named by the cTime of the job's
-- index file, archFile type 2).  The times are counted back from the job
-- history's day (RptJhSeedTime, 13 December 2026 00:00 UTC): the jobs
-- 6400001-6400005 ended at 09:50 on the six days before it, one a day, and
-- 3000101 is the history's job of that id (JMBkpStats), its index file
-- written when it ended.  The demo peer (demo/index_cache) lists:
--   ma01 (8):   1/1797039180, 3/1796637000, 3/1796723400, 3/1796809800,
--               3/1796550600 (no index file), 4/1796896200, 5/1796982600;
--   ma02 (9):   nothing;
--   ma03 (230): 3/1796536001 (no index file).
-- The content then holds ma01 with subclient 1 (3000101 once), subclient 3
-- (three jobs, cycles 7 and 8) and subclient 4 (6400004, which ran through
-- ma02 only: status 1), not 6400005 (two drive pools, neither on ma01); ma02
-- and ma03 with nothing.
--
-- Drive pools: 6401 on ma01 (8), 6402 on ma02 (9), 6403 on ma03 (230).
-- Jobs (JMAdminJobStatsTable):
--   6400001, 6400002 (cycle 7) and 6400003 (cycle 8): subclient 3 of
--     fileserver01, through ma01 (6400003 also through ma02);
--   6400004: subclient 4 of fileserver01, through ma02 only;
--   6400005: subclient 5 of sqlprod01, through ma02 and ma03;
--   3000101 (subclient 1 of mgmtsrv01, in JMBkpStats of 207_jobhistory.sql)
--     with its cycle, level and times there, through its media agent ma01
--     (RptJhBkpJob, 999_backup_job_media_agents.sql).
INSERT INTO MMDrivePool (DrivePoolId, ClientID, MasterPoolId, DrivePoolName) VALUES
 (6401, 8, 1, 'DrivePool(ma01)'), (6402, 9, 2, 'DrivePool(ma02)'), (6403, 230, 3, 'DrivePool(ma03)');

INSERT INTO JMAdminJobStatsTable (jobId, hiveCellId, appId, opType, bkpLevel, status, fullCycleNum, servStartDate, servEndDate)
SELECT j.jobId, 2, j.appId, 4, j.lvl, 1, j.cycle, s.t - j.d * 86400 + 34400, s.t - j.d * 86400 + 35400
  FROM RptJhSeedTime s, (
    SELECT 6400001 AS jobId, 3 AS appId, 1 AS lvl, 7 AS cycle, 6 AS d
    UNION ALL SELECT 6400002, 3, 2, 7, 5
    UNION ALL SELECT 6400003, 3, 1, 8, 4
    UNION ALL SELECT 6400004, 4, 4, 3, 3
    UNION ALL SELECT 6400005, 5, 2, 2, 2) j;
INSERT INTO JMAdminJobStatsTable (jobId, hiveCellId, appId, opType, bkpLevel, status, fullCycleNum, servStartDate, servEndDate)
SELECT jobId, hiveCellId, appId, opType, bkpLevel, status, fullCycleNum, servStartDate, servEndDate
  FROM JMBkpStats WHERE jobId = 3000101;

-- One row per use: 6400001 used its pool twice.
INSERT INTO JMJobResourceHistory (id, jobId, DrivePoolId, reservedTime)
SELECT r.id, r.jobId, r.pool, j.servStartDate + r.after
  FROM JMAdminJobStatsTable j, (
    SELECT 1 AS id, 6400001 AS jobId, 6401 AS pool, 0 AS after
    UNION ALL SELECT 2, 6400001, 6401, 500
    UNION ALL SELECT 3, 6400002, 6401, 0
    UNION ALL SELECT 4, 6400003, 6401, 0
    UNION ALL SELECT 5, 6400003, 6402, 200
    UNION ALL SELECT 6, 6400004, 6402, 0
    UNION ALL SELECT 7, 6400005, 6402, 0
    UNION ALL SELECT 8, 6400005, 6403, 100
    UNION ALL SELECT 9, 3000101, 6401, 0) r
 WHERE j.jobId = r.jobId;

-- Index files (type 2), and a data file (type 1) of 6400002 with the same
-- time as its index.
INSERT INTO archFile (id, name, hiveCellId, archGroupId, objName1, flags, appId, fileType, cTime, jobId, backupLevel, isValid, cloudId, contentIndexTime, nPushedItems)
SELECT f.id, f.name, 2, f.ag, '', 0, j.appId, f.type, j.servEndDate, j.jobId, j.bkpLevel, 1, 0, 0, 0
  FROM JMAdminJobStatsTable j, (
    SELECT 640001 AS id, 'IDX_6400001' AS name, 9 AS ag, 2 AS type, 6400001 AS jobId
    UNION ALL SELECT 640002, 'IDX_6400002', 9, 2, 6400002
    UNION ALL SELECT 640012, 'DATA_6400002', 9, 1, 6400002
    UNION ALL SELECT 640003, 'IDX_6400003', 9, 2, 6400003
    UNION ALL SELECT 640004, 'IDX_6400004', 2, 2, 6400004
    UNION ALL SELECT 640005, 'IDX_6400005', 3, 2, 6400005
    UNION ALL SELECT 640006, 'IDX_3000101', 9, 2, 3000101) f
 WHERE j.jobId = f.jobId;
