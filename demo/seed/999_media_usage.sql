-- A medium's backups over its life: those written to it before the job
-- history, which the media seed gives (RptMdMedium.backups, seed/215_media.sql:
-- the jobs since aged off it), and the jobs of the history written to it
-- (RptJhJobMedia, seed/999_jobs_in_copies_history.sql).  The media reports
-- show the count beside the ids of the jobs the medium holds.
UPDATE RptMdMedium
   SET backups = backups + (SELECT count(DISTINCT j.jobId) FROM RptJhJobMedia j WHERE j.mediaId = RptMdMedium.mediaId);

-- A medium's restores over its life likewise: those that read it before the
-- job history (RptMdMedium.restores of seed/215_media.sql) and the restores
-- of the history that name it among the media they read
-- (RptJhRestoreJob.mediaList, by bar code in the medium's domain).
UPDATE RptMdMedium
   SET restores = restores + (
       SELECT count(*) FROM RptJhRestoreJob r
         JOIN MMMedia m ON m.MediaId = RptMdMedium.mediaId
         JOIN MMLibrary l ON l.LibraryId = m.LibraryId AND l.origHCId = r.hiveCellId
        WHERE m.BarCode <> '' AND instr(', ' || r.mediaList || ',', ', ' || m.BarCode || ',') > 0);

-- A medium's last read (RptMdVolume.lastRestoreTime, the media reports'
-- "Last read"): the last restore of the history that read it, when it ended
-- (now, while it runs), else the last read before the history that the
-- media seed gives.  A restore reads the volumes of the medium it names.
UPDATE RptMdVolume
   SET lastRestoreTime = max(lastRestoreTime, coalesce((
       SELECT max(CASE WHEN r.endTime = 0 THEN c.t ELSE min(r.endTime, c.t) END)
         FROM RptJhRestoreJob r
         JOIN MMMedia m ON m.MediaId = RptMdVolume.mediaId
         JOIN MMLibrary l ON l.LibraryId = m.LibraryId AND l.origHCId = r.hiveCellId, RptDemoClock c
        WHERE m.BarCode <> '' AND instr(', ' || r.mediaList || ',', ', ' || m.BarCode || ',') > 0
          AND r.startTime < c.t), 0));
