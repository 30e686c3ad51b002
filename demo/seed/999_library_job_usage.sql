-- What the drives and media agents did in the last hour and the last day
-- before the demo's clock (RptDemoClock), as the libraries-and-drives report
-- shows it (RptLbDriveUsage, RptLbMediaAgentLoad, RptLbDriveJob), follows
-- from the jobs that ran there:
--   the jobs that used a drive (RptBsJobDrive) are those that mounted a
--   tape of its library: the backup jobs of the history that wrote one
--   (the first drive of the library their copy writes to, as the backup
--   seeds give it), the restore jobs that read one (RptJhRestoreJob.
--   mediaList, MMMedia: on the library's first drive, as a backup takes
--   it) and the auxiliary copy jobs that wrote the job copies they copied
--   to one (RptJhAdminJob operation 31; an auxiliary copy that copied
--   nothing mounted nothing and used no drive): each on the first drive of
--   the library that no job using it at the same time holds, of the
--   drives not loaded for no job (a drive runs one job at a time);
--   a media agent's backups are the backup jobs of the history that it
--   wrote (RptJhBkpJob.mediaAgentId); the jobs that wrote through it are
--   those backups and the auxiliary copies of RptJhAdminJob.mediaAgentId:
--   its average jobs how many of them ran at a time, its reservations one
--   for each, its most streams the most they ran at once (a backup its
--   JMBkpStats.numStreams, an auxiliary copy one); its average mounts
--   how many media those jobs and the restores that read its media held
--   mounted at a time, each job each medium it used;
--   a job is in a period when it started before the clock and ended inside
--   the period or has not ended (running or waiting);
--   a drive's bytes in a period are the data its jobs there moved: a
--   backup's size on media (JMBkpStats.totalBackupSize; a job that has not
--   ended what it has written so far, RptJhBkpJob.currentSize), a
--   restore's restored size (rstSize); its busy time the share of the
--   period its jobs ran;
--   the jobs using a drive are its jobs still running, in the order they
--   started, else the last job that ran on it.
-- What no job states stays as the library seed gives it
-- (217_library.sql, 217_library_media.sql): a drive's errors, a drive
-- that holds a medium for no job (job 0).

-- The media each job of the history that started before the clock
-- mounted, and through which media agent: a backup its media on the copy
-- it wrote to, its data policy's default copy (RptJhJobMedia), through the
-- media agent that wrote it; an auxiliary copy the media of its copy that
-- hold the jobs it copied (RptJcJobCopy: copied when it ended, or being
-- copied while it runs), through RptJhAdminJob.mediaAgentId; a restore the
-- media of its list, through the media agent that holds each (the job
-- history's media, RptJhMedia.mediaAgentId).  Only a removable medium is
-- mounted: a disk or cloud volume (media type 10001) stays on its mount
-- path, as its count of mounts, none, says.
DROP TABLE IF EXISTS temp.rpt_lb_mount;
CREATE TEMP TABLE rpt_lb_mount AS
WITH used AS (
  SELECT 'backup' AS kind, b.jobId, b.hiveCellId, j.mediaAgentId AS clientId, m.mediaId, b.servStartDate AS startTime
    FROM JMBkpStats b
    JOIN RptJhBkpJob j ON j.jobId = b.jobId AND j.hiveCellId = b.hiveCellId
    JOIN archGroup g ON g.id = b.dataArchGrpId
    JOIN RptJhJobMedia m ON m.jobId = b.jobId AND m.hiveCellId = b.hiveCellId AND m.copyId = g.defaultCopy
  UNION
  SELECT 'auxcopy', x.jobId, x.hiveCellId, x.mediaAgentId, m.mediaId, x.startTime
    FROM RptJhAdminJob x
    JOIN RptJcJobCopy k ON k.copyId = x.agcId
                       AND CASE WHEN x.endTime = 0 THEN k.dataState = 102 ELSE k.copyTime = x.endTime END
    JOIN RptJhJobMedia m ON m.jobId = k.jobId AND m.hiveCellId = k.hiveCellId AND m.copyId = k.copyId
   WHERE x.opType = 31
  UNION
  SELECT 'restore', r.jobId, r.hiveCellId, h.mediaAgentId, m.MediaId, r.startTime
    FROM RptJhRestoreJob r
    JOIN MMMedia m ON m.BarCode <> '' AND instr(', ' || r.mediaList || ',', ', ' || m.BarCode || ',') > 0
    JOIN RptJhMedia h ON h.id = m.MediaId
)
SELECT u.kind, u.jobId, u.hiveCellId, u.clientId, u.mediaId
  FROM used u JOIN MMMedia m ON m.MediaId = u.mediaId, RptDemoClock c
 WHERE m.MediaTypeId <> 10001 AND u.startTime < c.t;

-- The drives the restores and auxiliary copies that mounted a tape used: a
-- restore the first drive of the library of each tape it read; an
-- auxiliary copy the first drive of its library that no other copy there
-- used at the same time, of the drives not loaded for no job.
INSERT OR IGNORE INTO RptBsJobDrive (jobId, driveId)
SELECT DISTINCT u.jobId, (SELECT min(l.driveId) FROM RptLbDrive l WHERE l.libraryId = m.LibraryId)
  FROM temp.rpt_lb_mount u JOIN MMMedia m ON m.MediaId = u.mediaId
 WHERE u.kind = 'restore' AND EXISTS (SELECT 1 FROM RptLbDrive l WHERE l.libraryId = m.LibraryId);
WITH aux AS (
  SELECT DISTINCT x.jobId, m.LibraryId AS libraryId, x.startTime,
         CASE WHEN x.endTime = 0 THEN (SELECT t FROM RptDemoClock) ELSE x.endTime END AS endTime
    FROM temp.rpt_lb_mount u
    JOIN RptJhAdminJob x ON x.jobId = u.jobId AND x.hiveCellId = u.hiveCellId
    JOIN MMMedia m ON m.MediaId = u.mediaId
   WHERE u.kind = 'auxcopy' AND EXISTS (SELECT 1 FROM RptLbDrive l WHERE l.libraryId = m.LibraryId)),
ranked AS (
  SELECT a.jobId, a.libraryId,
         (SELECT count(*) FROM aux o
           WHERE o.libraryId = a.libraryId AND o.startTime < a.endTime AND a.startTime < o.endTime
             AND (o.startTime < a.startTime OR (o.startTime = a.startTime AND o.jobId < a.jobId))) AS k
    FROM aux a),
free AS (
  SELECT l.libraryId, l.driveId, row_number() OVER (PARTITION BY l.libraryId ORDER BY l.driveId) - 1 AS n
    FROM RptLbDrive l
   WHERE l.driveId NOT IN (SELECT driveId FROM RptLbDriveJob WHERE jobId = 0))
INSERT OR IGNORE INTO RptBsJobDrive (jobId, driveId)
SELECT r.jobId, f.driveId FROM ranked r JOIN free f ON f.libraryId = r.libraryId AND f.n = r.k;

DROP TABLE IF EXISTS temp.rpt_lb_drive_run;
CREATE TEMP TABLE rpt_lb_drive_run (driveId INTEGER, jobId INTEGER, kind TEXT, startTime INTEGER,
                                    endTime INTEGER, bytes INTEGER);
INSERT INTO temp.rpt_lb_drive_run (driveId, jobId, kind, startTime, endTime, bytes)
SELECT d.driveId, b.jobId, 'backup', b.servStartDate, b.servEndDate,
       CASE WHEN b.servEndDate = 0 THEN coalesce(j.currentSize, 0) ELSE b.totalBackupSize END
  FROM RptBsJobDrive d
  JOIN JMBkpStats b ON b.jobId = d.jobId
  LEFT JOIN RptJhBkpJob j ON j.jobId = b.jobId AND j.hiveCellId = b.hiveCellId
UNION ALL
SELECT d.driveId, r.jobId, 'restore', r.startTime, r.endTime, r.rstSize
  FROM RptBsJobDrive d JOIN RptJhRestoreJob r ON r.jobId = d.jobId
UNION ALL
SELECT d.driveId, x.jobId, 'auxcopy', x.startTime, x.endTime, x.totalSize
  FROM RptBsJobDrive d JOIN RptJhAdminJob x ON x.jobId = d.jobId AND x.opType = 31;

-- Each run's seconds inside the last hour (hr) and the last day (day); a
-- run outside the period has none and is not counted there.
DROP TABLE IF EXISTS temp.rpt_lb_drive_period;
CREATE TEMP TABLE rpt_lb_drive_period AS
SELECT r.driveId, r.jobId, r.kind, r.bytes,
       max(0, min(CASE WHEN r.endTime = 0 THEN c.t ELSE r.endTime END, c.t) - max(r.startTime, c.t - 3600)) AS hr,
       max(0, min(CASE WHEN r.endTime = 0 THEN c.t ELSE r.endTime END, c.t) - max(r.startTime, c.t - 86400)) AS day
  FROM temp.rpt_lb_drive_run r, RptDemoClock c
 WHERE r.startTime < c.t;

UPDATE RptLbDriveUsage SET
  busyPctHr = min(100.0, (SELECT coalesce(sum(p.hr), 0) FROM temp.rpt_lb_drive_period p
                           WHERE p.driveId = RptLbDriveUsage.driveId) * 100.0 / 3600),
  busyPctDay = min(100.0, (SELECT coalesce(sum(p.day), 0) FROM temp.rpt_lb_drive_period p
                            WHERE p.driveId = RptLbDriveUsage.driveId) * 100.0 / 86400),
  bytesHr = (SELECT coalesce(sum(p.bytes), 0) FROM temp.rpt_lb_drive_period p
              WHERE p.driveId = RptLbDriveUsage.driveId AND p.hr > 0),
  bytesDay = (SELECT coalesce(sum(p.bytes), 0) FROM temp.rpt_lb_drive_period p
               WHERE p.driveId = RptLbDriveUsage.driveId AND p.day > 0),
  backupsHr = (SELECT count(*) FROM temp.rpt_lb_drive_period p
                WHERE p.driveId = RptLbDriveUsage.driveId AND p.kind = 'backup' AND p.hr > 0),
  backupsDay = (SELECT count(*) FROM temp.rpt_lb_drive_period p
                 WHERE p.driveId = RptLbDriveUsage.driveId AND p.kind = 'backup' AND p.day > 0),
  restoresHr = (SELECT count(*) FROM temp.rpt_lb_drive_period p
                 WHERE p.driveId = RptLbDriveUsage.driveId AND p.kind = 'restore' AND p.hr > 0),
  restoresDay = (SELECT count(*) FROM temp.rpt_lb_drive_period p
                  WHERE p.driveId = RptLbDriveUsage.driveId AND p.kind = 'restore' AND p.day > 0);

-- The jobs that went through each media agent: the backups it wrote and
-- the auxiliary copies of RptJhAdminJob.mediaAgentId, which wrote through
-- it, and the restores that mounted a medium of its, each with its kind,
-- the time it ran up to the clock, its streams (a restore none: it
-- reserves no stream for writing) and the media it mounted through it.
DROP TABLE IF EXISTS temp.rpt_lb_ma_run;
CREATE TEMP TABLE rpt_lb_ma_run AS
WITH run AS (
  SELECT j.mediaAgentId AS clientId, 'backup' AS kind, b.jobId, b.hiveCellId, b.servStartDate AS startTime,
         b.servEndDate AS endTime, max(coalesce(b.numStreams, 1), 1) AS streams
    FROM JMBkpStats b
    JOIN RptJhBkpJob j ON j.jobId = b.jobId AND j.hiveCellId = b.hiveCellId
  UNION ALL
  SELECT x.mediaAgentId, 'auxcopy', x.jobId, x.hiveCellId, x.startTime, x.endTime, 1
    FROM RptJhAdminJob x
   WHERE x.opType = 31
  UNION ALL
  SELECT DISTINCT u.clientId, 'restore', r.jobId, r.hiveCellId, r.startTime, r.endTime, 0
    FROM RptJhRestoreJob r
    JOIN temp.rpt_lb_mount u ON u.kind = 'restore' AND u.jobId = r.jobId AND u.hiveCellId = r.hiveCellId
)
SELECT r.clientId, r.kind, r.startTime, CASE WHEN r.endTime = 0 THEN c.t ELSE min(r.endTime, c.t) END AS endTime,
       r.streams,
       (SELECT count(*) FROM temp.rpt_lb_mount u
         WHERE u.kind = r.kind AND u.jobId = r.jobId AND u.hiveCellId = r.hiveCellId AND u.clientId = r.clientId)
         AS media
  FROM run r, RptDemoClock c
 WHERE r.startTime < c.t;

-- A medium's mounts over its life: those before the job history
-- (RptMdMedium.mounts of 215_media.sql) and one for each job of the history
-- that mounted it.
UPDATE RptMdMedium
   SET mounts = mounts + (SELECT count(*) FROM temp.rpt_lb_mount u WHERE u.mediaId = RptMdMedium.mediaId);

-- A media agent's figures in the last hour and the last day (secs, the
-- period's length): its backups, the backups it wrote then; its average
-- mounts, how many media the jobs that went through it then held mounted
-- at a time on average (each job mounts each of its media while it runs);
-- of the jobs that wrote through it then, how many ran at a time on
-- average (average jobs), one reservation each, and the most streams they
-- ran at once, at the period's start or when one of them started.  A job
-- is in a period as above; seconds is the time it ran inside the period.
DROP TABLE IF EXISTS temp.rpt_lb_ma_figure;
CREATE TEMP TABLE rpt_lb_ma_figure AS
WITH period(secs) AS (VALUES (3600), (86400)),
     inside AS (SELECT r.*, p.secs, c.t - p.secs AS since,
                       max(0, r.endTime - max(r.startTime, c.t - p.secs)) AS seconds
                  FROM temp.rpt_lb_ma_run r, period p, RptDemoClock c
                 WHERE r.endTime > c.t - p.secs),
     writer AS (SELECT * FROM inside WHERE kind <> 'restore')
SELECT g.clientId, p.secs,
       (SELECT count(*) FROM writer i WHERE i.clientId = g.clientId AND i.secs = p.secs AND i.kind = 'backup')
         AS backups,
       (SELECT coalesce(sum(i.seconds * i.media), 0) FROM inside i WHERE i.clientId = g.clientId AND i.secs = p.secs)
         * 1.0 / p.secs AS avgMounts,
       (SELECT coalesce(sum(i.seconds), 0) FROM writer i WHERE i.clientId = g.clientId AND i.secs = p.secs)
         * 1.0 / p.secs AS avgJobs,
       (SELECT count(*) FROM writer i WHERE i.clientId = g.clientId AND i.secs = p.secs) AS reservations,
       (SELECT coalesce(max((SELECT sum(o.streams) FROM temp.rpt_lb_ma_run o
                              WHERE o.clientId = i.clientId AND o.kind <> 'restore'
                                AND o.startTime <= max(i.startTime, i.since)
                                AND o.endTime > max(i.startTime, i.since))), 0)
          FROM writer i WHERE i.clientId = g.clientId AND i.secs = p.secs) AS maxStreams
  FROM RptLbMediaAgentLoad g, period p;

UPDATE RptLbMediaAgentLoad
   SET backupsHr = h.backups, backupsDay = d.backups, avgMountsHr = h.avgMounts, avgMountsDay = d.avgMounts,
       avgJobsHr = h.avgJobs, avgJobsDay = d.avgJobs,
       reservationsHr = h.reservations, reservationsDay = d.reservations,
       maxStreamsHr = h.maxStreams, maxStreamsDay = d.maxStreams
  FROM temp.rpt_lb_ma_figure h, temp.rpt_lb_ma_figure d
 WHERE h.clientId = RptLbMediaAgentLoad.clientId AND h.secs = 3600
   AND d.clientId = RptLbMediaAgentLoad.clientId AND d.secs = 86400;
DROP TABLE temp.rpt_lb_ma_figure;
DROP TABLE temp.rpt_lb_ma_run;
DROP TABLE temp.rpt_lb_mount;

-- The jobs using each drive: those still running there, else its last one.
DELETE FROM RptLbDriveJob WHERE jobId <> 0;
INSERT INTO RptLbDriveJob (driveId, seq, jobId)
SELECT r.driveId,
       coalesce((SELECT max(k.seq) FROM RptLbDriveJob k WHERE k.driveId = r.driveId), 0)
         + row_number() OVER (PARTITION BY r.driveId ORDER BY r.startTime, r.jobId),
       r.jobId
  FROM temp.rpt_lb_drive_run r, RptDemoClock c
 WHERE r.startTime < c.t
   AND (r.endTime = 0
        OR (NOT EXISTS (SELECT 1 FROM temp.rpt_lb_drive_run o WHERE o.driveId = r.driveId AND o.endTime = 0
                                                                 AND o.startTime < c.t)
            AND NOT EXISTS (SELECT 1 FROM temp.rpt_lb_drive_run o WHERE o.driveId = r.driveId AND o.startTime < c.t
                                                                     AND (o.startTime > r.startTime
                                                                          OR (o.startTime = r.startTime
                                                                              AND o.jobId > r.jobId)))));

DROP TABLE temp.rpt_lb_drive_period;
DROP TABLE temp.rpt_lb_drive_run;
