-- Data aging troubleshooting, the job table (schema/214_dataaging_jobtable.sql):
-- the volumes of the demo job copies, derived from the job history.
-- Numbered after the seeds it derives from (job history 207, 286 and 297;
-- copied jobs 292), as the rows are selected from them.
--   copy 1 (Server Plan, primary): disk volumes 1001-1004 of library
--     "DiskLib01" by job id; jobs that ended before 1760000000 went through
--     the sealed store 2, later ones through store 1; every 10th job spans a
--     second volume (1005).  Disk volumes are media type 10001 on local
--     mount paths (7), so they show in the disk media table.
--   copy 2 (Server Plan, tape): the copied jobs on tapes "TP0001"-"TP0003"
--     of library "TapeLib01", no store.
--   copy 3 (File Archive, primary): cloud volumes (media type 10001) of
--     library "CloudLib01": mount path 3 for odd job ids, 7 for even ones.
--   copy 5 (Database Plan, primary): store 3, disk volume 5001.
--   copy 7 (Laptop Plan, primary): store 4, disk volumes 7001-7002.
INSERT INTO DaJobVolume (jobId, hiveCellId, copyId, volumeId, barCode, mediaTypeId, mountPathTypeId, libraryId,
                         libraryName, storeId)
SELECT j.jobId, 2, 1, 1001 + j.jobId % 4, 'V' || (1001 + j.jobId % 4), 10001, 7, 1, 'DiskLib01',
       CASE WHEN j.servEndDate < 1760000000 THEN 2 ELSE 1 END
  FROM JMBkpStats j JOIN APP_Application a ON a.id = j.appId
 WHERE j.hiveCellId = 2 AND a.dataArchGrpId = 1;
INSERT INTO DaJobVolume (jobId, hiveCellId, copyId, volumeId, barCode, mediaTypeId, mountPathTypeId, libraryId,
                         libraryName, storeId)
SELECT j.jobId, 2, 1, 1005, 'V1005', 10001, 7, 1, 'DiskLib01', CASE WHEN j.servEndDate < 1760000000 THEN 2 ELSE 1 END
  FROM JMBkpStats j JOIN APP_Application a ON a.id = j.appId
 WHERE j.hiveCellId = 2 AND a.dataArchGrpId = 1 AND j.jobId % 10 = 0;
INSERT INTO DaJobVolume (jobId, hiveCellId, copyId, volumeId, barCode, mediaTypeId, mountPathTypeId, libraryId,
                         libraryName, storeId)
SELECT x.jobId, 2, 2, 2001 + x.jobId % 3, 'TP000' || (1 + x.jobId % 3), 1, 0, 2, 'TapeLib01', 0
  FROM RptStJobCopy x WHERE x.copyId = 2 AND x.copyStatus = 100;
INSERT INTO DaJobVolume (jobId, hiveCellId, copyId, volumeId, barCode, mediaTypeId, mountPathTypeId, libraryId,
                         libraryName, storeId)
SELECT j.jobId, 2, 3, 3001 + j.jobId % 2, 'CLD' || (3001 + j.jobId % 2), 10001,
       CASE WHEN j.jobId % 2 = 1 THEN 3 ELSE 7 END, 3, 'CloudLib01', 0
  FROM JMBkpStats j JOIN APP_Application a ON a.id = j.appId
 WHERE j.hiveCellId = 2 AND a.dataArchGrpId = 2;
INSERT INTO DaJobVolume (jobId, hiveCellId, copyId, volumeId, barCode, mediaTypeId, mountPathTypeId, libraryId,
                         libraryName, storeId)
SELECT j.jobId, 2, 5, 5001, 'V5001', 10001, 7, 1, 'DiskLib01', 3
  FROM JMBkpStats j JOIN APP_Application a ON a.id = j.appId
 WHERE j.hiveCellId = 2 AND a.dataArchGrpId = 3;
INSERT INTO DaJobVolume (jobId, hiveCellId, copyId, volumeId, barCode, mediaTypeId, mountPathTypeId, libraryId,
                         libraryName, storeId)
SELECT j.jobId, 2, 7, 7001 + j.jobId % 2, 'V' || (7001 + j.jobId % 2), 10001, 7, 1, 'DiskLib01', 4
  FROM JMBkpStats j JOIN APP_Application a ON a.id = j.appId
 WHERE j.hiveCellId = 2 AND a.dataArchGrpId = 4;
