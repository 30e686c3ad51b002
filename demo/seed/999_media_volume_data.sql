-- The data on the media of the job-history model (runs after every seed
-- that puts jobs on media: 207_jobhistory.sql, 215_media.sql,
-- 217_jobs_in_copies.sql, 280_backup_summary.sql, and after
-- 999_jobs_in_copies_history.sql, which gives the job copies their sizes).
-- A medium that holds job copies of the job history (RptJhJobMedia with a
-- row of RptJcJobCopy) holds their data and nothing else: the data of its
-- volume (RptMdVolume, side 1; the media reports' "data on the medium") is
-- the sum of the sizes on media of the job copies on it (RptJcJobCopy
-- sizeOnMedia: the size the jobs in copies report shows for each of them),
-- and its last write the latest time one of them was written there (a
-- secondary copy's copy time, else the job's end).  A full volume became
-- full with that last write, by the job written last.  Media without such
-- jobs keep what their seed gives them.
CREATE TEMP TABLE media_written AS
SELECT jm.mediaId, sum(c.sizeOnMedia) AS bytes,
       max(CASE WHEN c.copyTime > 0 THEN c.copyTime ELSE b.servEndDate END) AS lastWrite
  FROM (SELECT DISTINCT jobId, hiveCellId, copyId, mediaId FROM RptJhJobMedia) jm
  JOIN RptJcJobCopy c ON c.jobId = jm.jobId AND c.hiveCellId = jm.hiveCellId AND c.copyId = jm.copyId
  JOIN JMBkpStats b ON b.jobId = jm.jobId AND b.hiveCellId = jm.hiveCellId
 GROUP BY jm.mediaId;

UPDATE RptMdVolume
   SET dataBytes = CASE WHEN side = 1 THEN w.bytes ELSE 0 END,
       lastBackupTime = CASE WHEN side = 1 THEN w.lastWrite ELSE lastBackupTime END
  FROM media_written w
 WHERE w.mediaId = RptMdVolume.mediaId;

UPDATE RptMdVolume
   SET volumeFullTime = lastBackupTime,
       volumeFullJobId = coalesce((
         SELECT jm.jobId FROM RptJhJobMedia jm
           JOIN RptJcJobCopy c ON c.jobId = jm.jobId AND c.hiveCellId = jm.hiveCellId AND c.copyId = jm.copyId
           JOIN JMBkpStats b ON b.jobId = jm.jobId AND b.hiveCellId = jm.hiveCellId
          WHERE jm.mediaId = RptMdVolume.mediaId
          ORDER BY CASE WHEN c.copyTime > 0 THEN c.copyTime ELSE b.servEndDate END DESC, jm.jobId DESC
          LIMIT 1), volumeFullJobId)
 WHERE side = 1 AND volumeFlags = 2 AND mediaId IN (SELECT mediaId FROM media_written);

DROP TABLE media_written;

-- An auxiliary copy job wrote to the media it names among the media it
-- used (the administrative history's RptAhAdminJob.mediaUsed; its times the
-- job history's, RptJhAdminJob, where the administrative history holds
-- none): a medium's last write is not before its end.
UPDATE RptMdVolume
   SET lastBackupTime = (
       SELECT max(coalesce(nullif(a.endTime, 0), j.endTime))
         FROM RptAhAdminJob a JOIN MMMedia m ON m.MediaId = RptMdVolume.mediaId
         LEFT JOIN RptJhAdminJob j ON j.jobId = a.jobId
        WHERE a.mediaUsed IS NOT NULL AND m.BarCode <> ''
          AND ',' || replace(a.mediaUsed, ' ', '') || ',' LIKE '%,' || m.BarCode || ',%'
          AND (a.opType = 31 OR j.opType = 31))
 WHERE side = 1 AND lastBackupTime < coalesce((
       SELECT max(coalesce(nullif(a.endTime, 0), j.endTime))
         FROM RptAhAdminJob a JOIN MMMedia m ON m.MediaId = RptMdVolume.mediaId
         LEFT JOIN RptJhAdminJob j ON j.jobId = a.jobId
        WHERE a.mediaUsed IS NOT NULL AND m.BarCode <> ''
          AND ',' || replace(a.mediaUsed, ' ', '') || ',' LIKE '%,' || m.BarCode || ',%'
          AND (a.opType = 31 OR j.opType = 31)), 0);

-- A NAS backup wrote the chunks of its archive files (ArchChunk on the
-- volumes of RptMmVolume, 217_nas_backups.sql): a medium that holds one was
-- last written no earlier than that archive file's backup time.
UPDATE RptMdVolume
   SET lastBackupTime = max(lastBackupTime, coalesce((
       SELECT max(a.backupTime) FROM RptNasArchFile a
         JOIN ArchChunkMapping cm ON cm.archFileId = a.archFileId AND cm.hivecellId = a.hivecellId
         JOIN ArchChunk c ON c.id = cm.archChunkId AND c.hivecellId = cm.chunkHivecellId
         JOIN RptMmVolume mv ON mv.volumeId = c.volumeId
        WHERE mv.mediaId = RptMdVolume.mediaId), 0))
 WHERE side = 1;

-- A mount path of a disk library is a medium (RptLbMountPath.mediaId): its
-- data written (physical and logical) is the data on that medium, its
-- application size the application size of the job copies on it, its free
-- space what that data leaves of the space of a local path, and a cloud
-- path has uploaded its data.
UPDATE RptLbMountPath
   SET physicalMB = coalesce((SELECT sum(v.dataBytes) FROM RptMdVolume v WHERE v.mediaId = RptLbMountPath.mediaId), 0)
                    / 1048576,
       appSizeMB = coalesce((
         SELECT sum(b.totalUncompBytes)
           FROM (SELECT DISTINCT jobId, hiveCellId, copyId FROM RptJhJobMedia
                  WHERE mediaId = RptLbMountPath.mediaId) jm
           JOIN RptJcJobCopy c ON c.jobId = jm.jobId AND c.hiveCellId = jm.hiveCellId AND c.copyId = jm.copyId
           JOIN JMBkpStats b ON b.jobId = jm.jobId AND b.hiveCellId = jm.hiveCellId), 0) / 1048576
 WHERE mediaId > 0;
UPDATE RptLbMountPath
   SET logicalMB = physicalMB,
       freeMB = CASE WHEN deviceTypeId < 2 THEN max(totalSpaceMB - physicalMB, 0) ELSE freeMB END,
       uploadMB = CASE WHEN deviceTypeId >= 2 THEN physicalMB ELSE uploadMB END
 WHERE mediaId > 0;
