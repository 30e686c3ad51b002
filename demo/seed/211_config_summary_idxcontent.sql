-- Jobs whose indexes lie in the index caches of the media agents, for the
-- configuration summary's index-cache content (schema/211_config_summary_idxcontent.sql).
-- The index caches of the media agents hold one folder per subclient (named
-- by its id) with one folder per index (named by the cTime of the job's
-- index file, archFile type 2); the demo peer lists:
--   ma01 (8):   3/1765101000, 3/1765187400, 3/1765273800, 3/1765999999
--               (no index file), 4/1765360200, 5/1765446600;
--   ma02 (9):   1/1765533000;
--   ma03 (230): 3/1765000001 (no index file).
-- The content then holds ma01 with subclient 3 (three jobs, cycles 7 and 8)
-- and subclient 4 (6400004, which ran through ma02 only: status 1), not
-- 6400005 (two drive pools, neither on ma01); ma02 with 3000101 once; ma03
-- with nothing.
--
-- Drive pools: 6401 on ma01 (8), 6402 on ma02 (9), 6403 on ma03 (230).
-- Jobs (JMAdminJobStatsTable):
--   6400001, 6400002 (cycle 7) and 6400003 (cycle 8): subclient 3 of
--     fileserver01, through ma01 (6400003 also through ma02);
--   6400004: subclient 4 of fileserver01, through ma02 only;
--   6400005: subclient 5 of sqlprod01, through ma02 and ma03;
--   3000101 (subclient 1 of mgmtsrv01, in JMBkpStats of 207_jobhistory.sql)
--     with the same cycle here, through ma02.
INSERT INTO MMDrivePool (DrivePoolId, ClientID, MasterPoolId, DrivePoolName) VALUES
 (6401, 8, 1, 'DrivePool(ma01)'), (6402, 9, 2, 'DrivePool(ma02)'), (6403, 230, 3, 'DrivePool(ma03)');

INSERT INTO JMAdminJobStatsTable (jobId, hiveCellId, appId, opType, bkpLevel, status, fullCycleNum, servStartDate, servEndDate) VALUES
 (6400001, 2, 3, 4, 1, 1, 7, 1765100000, 1765101000),
 (6400002, 2, 3, 4, 2, 1, 7, 1765186400, 1765187400),
 (6400003, 2, 3, 4, 1, 1, 8, 1765272800, 1765273800),
 (6400004, 2, 4, 4, 4, 1, 3, 1765359200, 1765360200),
 (6400005, 2, 5, 4, 2, 1, 2, 1765445600, 1765446600),
 (3000101, 2, 1, 4, 2, 1, 1, 1765532000, 1765533000);

-- One row per use: 6400001 used its pool twice.
INSERT INTO JMJobResourceHistory (id, jobId, DrivePoolId, reservedTime) VALUES
 (1, 6400001, 6401, 1765100000), (2, 6400001, 6401, 1765100500),
 (3, 6400002, 6401, 1765186400),
 (4, 6400003, 6401, 1765272800), (5, 6400003, 6402, 1765273000),
 (6, 6400004, 6402, 1765359200),
 (7, 6400005, 6402, 1765445600), (8, 6400005, 6403, 1765445700),
 (9, 3000101, 6402, 1765532000);

-- Index files (type 2), and a data file (type 1) of 6400002 with the same
-- time as its index.
INSERT INTO archFile (id, name, hiveCellId, archGroupId, objName1, flags, appId, fileType, cTime, jobId, backupLevel, isValid, cloudId, contentIndexTime, nPushedItems) VALUES
 (640001, 'IDX_6400001', 2, 9, '', 0, 3, 2, 1765101000, 6400001, 1, 1, 0, 0, 0),
 (640002, 'IDX_6400002', 2, 9, '', 0, 3, 2, 1765187400, 6400002, 2, 1, 0, 0, 0),
 (640012, 'DATA_6400002', 2, 9, '', 0, 3, 1, 1765187400, 6400002, 2, 1, 0, 0, 0),
 (640003, 'IDX_6400003', 2, 9, '', 0, 3, 2, 1765273800, 6400003, 1, 1, 0, 0, 0),
 (640004, 'IDX_6400004', 2, 2, '', 0, 4, 2, 1765360200, 6400004, 4, 1, 0, 0, 0),
 (640005, 'IDX_6400005', 2, 3, '', 0, 5, 2, 1765446600, 6400005, 2, 1, 0, 0, 0),
 (640006, 'IDX_3000101', 2, 9, '', 0, 1, 2, 1765533000, 3000101, 2, 1, 0, 0, 0);
