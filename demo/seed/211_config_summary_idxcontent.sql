-- Jobs whose indexes lie in the index caches of the media agents, for the
-- configuration summary's index-cache content (schema/211_config_summary_idxcontent.sql).
-- The index caches of the media agents hold one folder per subclient (named
-- by its id) with one folder per index (named by the cTime of the job's
-- index file, archFile type 2).  The jobs are backups of the job history
-- (JMBkpStats of 207_jobhistory.sql), each index file written when its job
-- ended.  The demo peer (demo/index_cache) lists:
--   ma01 (8):   1/1797039180, 3/1796607540, 3/1796780340, 3/1796953140,
--               3/1796550600 (no index file), 4/1796780520, 12/1796954760;
--   ma02 (9):   nothing;
--   ma03 (230): 3/1796536001 (no index file).
-- The content then holds ma01 with subclient 1 (3000101 once), subclient 3
-- (three jobs) and subclients 4 (3000404) and 12 (3001202), which ran
-- through ma02 only (status 1); ma02 and ma03 with nothing.
--
-- Drive pools: 6401 of ma01 (8) in TapeLib01's master pool (1), 6402 of
-- ma02 (9) in DiskLib01's (2); the others, and every pool's name, follow
-- from the data paths and drive controllers (999_data_path_pools.sql).
-- Jobs, each through its media agent (RptJhBkpJob,
-- 999_backup_job_media_agents.sql) and some through another one too, each
-- use of a drive pool that media agent's in the job's library
-- (999_jobs_written_by_attempts.sql):
--   3000306, 3000304 and 3000302: subclient 3 of fileserver01, through ma01
--     (3000302 also through ma02);
--   3000404: subclient 4 of fileserver01, through ma02 only;
--   3001202: subclient 12 of laptop_01, through ma02 only;
--   3000101: subclient 1 of mgmtsrv01, through ma01; its statistics are
--     also kept apart (JMAdminJobStatsTable), with the same values.
INSERT INTO MMDrivePool (DrivePoolId, ClientID, MasterPoolId) VALUES (6401, 8, 1), (6402, 9, 2);

INSERT INTO JMAdminJobStatsTable (jobId, hiveCellId, appId, opType, bkpLevel, status, fullCycleNum, servStartDate, servEndDate)
SELECT jobId, hiveCellId, appId, opType, bkpLevel, status, fullCycleNum, servStartDate, servEndDate
  FROM JMBkpStats WHERE jobId = 3000101;

-- One row per use, through the job's own media agent unless another one is
-- named: 3000306 used its pool twice, 3000302 went through ma02 too.
INSERT INTO JMJobResourceHistory (id, jobId, reservedTime)
SELECT r.id, r.jobId, j.servStartDate + r.after
  FROM JMBkpStats j, (
    SELECT 1 AS id, 3000306 AS jobId, 0 AS after
    UNION ALL SELECT 2, 3000306, 500
    UNION ALL SELECT 3, 3000304, 0
    UNION ALL SELECT 4, 3000302, 0
    UNION ALL SELECT 5, 3000302, 200
    UNION ALL SELECT 6, 3000404, 0
    UNION ALL SELECT 7, 3001202, 0
    UNION ALL SELECT 9, 3000101, 0) r
 WHERE j.jobId = r.jobId;
INSERT INTO RptJobResourceAgent (id, mediaAgentId) VALUES (5, 9);

-- Index files (type 2), and a data file (type 1) of 3000304 with the same
-- time as its index, each of its job's subclient, data policy and level.
INSERT INTO archFile (id, name, hiveCellId, archGroupId, objName1, flags, appId, fileType, cTime, jobId, backupLevel, isValid, cloudId, contentIndexTime, nPushedItems)
SELECT f.id, f.name, 2, j.dataArchGrpId, '', 0, j.appId, f.type, j.servEndDate, j.jobId, j.bkpLevel, 1, 0, 0, 0
  FROM JMBkpStats j, (
    SELECT 640001 AS id, 'IDX_3000306' AS name, 2 AS type, 3000306 AS jobId
    UNION ALL SELECT 640002, 'IDX_3000304', 2, 3000304
    UNION ALL SELECT 640012, 'DATA_3000304', 1, 3000304
    UNION ALL SELECT 640003, 'IDX_3000302', 2, 3000302
    UNION ALL SELECT 640004, 'IDX_3000404', 2, 3000404
    UNION ALL SELECT 640005, 'IDX_3001202', 2, 3001202
    UNION ALL SELECT 640006, 'IDX_3000101', 2, 3000101) f
 WHERE j.jobId = f.jobId;
