-- DaTSRptSetMMErrorCodesForPruningFailures(jobId, reserved): records the
-- media-management error codes of the failed physical pruning of each volume
-- of the data aging run ("#JobMediaPruneInfo", filled by daTSRptJobCopyVol)
-- in "#DA_PruneFailure": per volume its distinct codes of DaPruneFailure
-- (demo/schema/214_dataaging_media.sql) in ascending order, joined by ",".
-- DaTSRptGetMediaInfo reads them with the disk media rows.  One row: 0.
CREATE TEMP TABLE IF NOT EXISTS "#DA_PruneFailure" (VolumeId INTEGER PRIMARY KEY, ErrorCodes TEXT NOT NULL);
DELETE FROM "#DA_PruneFailure";
INSERT INTO "#DA_PruneFailure" (VolumeId, ErrorCodes)
SELECT f.volumeId, group_concat(f.errorCode, ',')
  FROM (SELECT DISTINCT volumeId, errorCode FROM DaPruneFailure
         WHERE volumeId IN (SELECT VolumeId FROM "#JobMediaPruneInfo")
         ORDER BY volumeId, errorCode) f
 GROUP BY f.volumeId;
SELECT 0;
