-- Jobs of the other job-summary kinds (db/sqlite/procs/RptBkpHistoryInfo.sql
-- chooses a summary's jobs by their operation, JMBkpStats.opType): some of
-- the jobs of 207_jobhistory.sql, 41 to 47 days back (each subclient's day
-- 41 killed, 44 failed, 47 completed with errors, the others completed),
-- ran as these operations instead of a backup:
--   snapshot volume creation (7716)  60 snapshot: 3000541-3000543
--                                       (sqlprod01's database agent), with
--                                       their snapshot volumes, and 3297001
--                                       (snap-volumes of sqlprod01, made a
--                                       snapshot in 297_job_history_xml_fields)
--                                    31 auxiliary copy of a snapshot:
--                                       3000544-3000545
--                                    25 data verification of a snapshot:
--                                       3000546
--   migration (7717)                 76: fileserver01 3000341-3000347,
--                                       laptop_01 3001241-3001243, the
--                                       virtual machines' 3900001
--   online content indexing (7788)   103: sqlprod01's file system
--                                       3000641-3000646, fileserver01's
--                                       Projects 3000443
--   replication (7792)               73: the replication pairs' jobs
--                                       4100001 and 4100002, built from
--                                       their attempts in
--                                       284_backup_summary_replica.sql
--   archive (8003)                   77: mail01 3000741-3000747, the
--                                       virtual machines' 3900002
-- The job history lists them with the backups (every kind); the backup job
-- summaries 7715, 7744 and 7758 no longer do.
UPDATE JMBkpStats SET opType = 60 WHERE jobId IN (3000541, 3000542, 3000543);
UPDATE JMBkpStats SET opType = 31 WHERE jobId IN (3000544, 3000545);
UPDATE JMBkpStats SET opType = 25 WHERE jobId = 3000546;
UPDATE JMBkpStats SET opType = 76
 WHERE jobId BETWEEN 3000341 AND 3000347 OR jobId BETWEEN 3001241 AND 3001243 OR jobId = 3900001;
UPDATE JMBkpStats SET opType = 103 WHERE jobId BETWEEN 3000641 AND 3000646 OR jobId = 3000443;
UPDATE JMBkpStats SET opType = 77 WHERE jobId BETWEEN 3000741 AND 3000747 OR jobId = 3900002;
-- A data verification and a content-indexing job read data and wrote none:
-- nothing on media (they are on no copy, 999_jobs_in_copies_history.sql).
UPDATE JMBkpStats SET totalBackupSize = 0 WHERE opType IN (25, 103);

-- The snapshot volumes of the three snapshots of sqlprod01's database agent.
INSERT INTO KRJobVolumeHistory (id, JobId, hiveCellId, SrcVolId, SrcClientId, SrcClientName, SrcBlockCount,
  SrcBlockSize, SrcDevName, DstVolId, DstClientId, DstClientName, DstBlockCount, DstBlockSize, DstDevName,
  CostCategoryId, UnitType, UnitCost, Flags, pruneTime, modified, copyMgrType, spaceUsed) VALUES
 (2871, 3000541, 2, 11, 4, 'sqlprod01', 1048576, 4096, '/dev/sdb1', 2871, 8, 'ma01', 1048576, 4096, '/dev/snap/sdb1-41', 0, 0, 0, 0, 0, 0, 1, 4294967296),
 (2872, 3000542, 2, 11, 4, 'sqlprod01', 1048576, 4096, '/dev/sdb1', 2872, 8, 'ma01', 1048576, 4096, '/dev/snap/sdb1-42', 0, 0, 0, 0, 0, 0, 1, 4294967296),
 (2873, 3000542, 2, 12, 4, 'sqlprod01', 2097152, 4096, '/dev/sdc1', 2873, 9, 'ma02', 2097152, 4096, '/dev/snap/sdc1-42', 0, 0, 0, 0, 0, 0, 1, 8589934592),
 (2874, 3000543, 2, 11, 4, 'sqlprod01', 1048576, 4096, '/dev/sdb1', 2874, 8, 'ma01', 1048576, 4096, '/dev/snap/sdb1-43', 0, 0, 0, 0, 0, 0, 1, 4294967296);

-- What the sections of the kinds show: the SQL Server databases of the
-- snapshot 3000542 (as those of the backup 3000501, in its own run:
-- 283_backup_summary_sections.sql; its lists are in the demo spool as those
-- of 3000101), and the stored options of the content-indexing job 3000642
-- (as those of the backup 3000301).
INSERT INTO TM_JobOptionsXML (jobId, hiveCellId, xmlValue)
SELECT 3000642, hiveCellId, xmlValue FROM TM_JobOptionsXML WHERE jobId = 3000301;
-- The reference copy of the content-indexing job 3000443: that of the
-- backup 3000401, of the same client (283_backup_summary_sections.sql).
-- The stubs of the finished migration and archive jobs: a 4 KB stub for
-- every file moved (RptBsStub).
INSERT INTO RptBsStub (jobId, hiveCellId, stubSize)
SELECT jobId, hiveCellId, totalNumOfFiles * 4096 FROM JMBkpStats
 WHERE opType IN (76, 77) AND status <> 0;
