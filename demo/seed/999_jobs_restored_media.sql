-- The media a restore read (RptJhRestoreJob.mediaList) follow from what it
-- restored (runs after 999_jobs_in_copies_history.sql and
-- 999_jobs_in_copies_state.sql, which place and age the job copies, and
-- before the seeds that count a medium's restores and a drive's work).
--
-- A restore restores its source (its client, agent type, instance and
-- backup set: every subclient of that backup set, APP_Application) as it
-- was when the restore started: of each subclient, its last completed full
-- backup (JMBkpStats level 1, status 1, 3 or 14) that had ended by then,
-- and the completed backups after it that had ended by then.  It reads each
-- of those jobs from the copy of the lowest precedence
-- (archGroupCopy.copy) that held its data then (RptJcJobCopy with data,
-- not aged before the restore started), and so the media of that job copy
-- (RptJhJobMedia): their bar codes, in the order of the media's ids.  A
-- subclient with no full backup of the history by then (the restores
-- before or on the history's first days: 3100012, 3100101-3100107) was
-- last fully backed up before the history: the restore reads that full
-- from its storage policy's primary copy (archGroup.defaultCopy), on that
-- copy's media that existed when the restore started (RptMdMedium.copyId,
-- creationTime), and the completed backups of the history that had ended
-- by then as above; a restore that failed read them too, as the objects it
-- restored before it failed say (3100003 lost its destination client
-- halfway).  A restore of a subclient without a storage policy reads none
-- (the replication restores of web01's Replicated machines, which copy the
-- running machines, not backups).

-- Each restore's source subclients and the start of the last full backup
-- of each that had ended when the restore started (none: no full of the
-- history by then).
DROP TABLE IF EXISTS temp.rst_source;
CREATE TEMP TABLE rst_source AS
SELECT r.jobId, r.hiveCellId, r.startTime, a.id AS appId,
       (SELECT max(b.servStartDate) FROM JMBkpStats b
         WHERE b.appId = a.id AND b.bkpLevel = 1 AND b.status IN (1, 3, 14)
           AND b.servEndDate > 0 AND b.servEndDate <= r.startTime) AS fullStart
  FROM RptJhRestoreJob r
  JOIN APP_Application a ON a.clientId = r.srcClientId AND a.appTypeId = r.appTypeId
                        AND a.instance = r.instance AND a.backupSet = r.backupSet;

DROP TABLE IF EXISTS temp.rst_read;
CREATE TEMP TABLE rst_read AS
WITH restored AS (
  SELECT s.jobId, s.hiveCellId, s.startTime, b.jobId AS bkpJobId, b.hiveCellId AS bkpCellId
    FROM temp.rst_source s
    JOIN JMBkpStats b ON b.appId = s.appId AND b.status IN (1, 3, 14)
                     AND (s.fullStart IS NULL OR b.servStartDate >= s.fullStart)
                     AND b.servEndDate > 0 AND b.servEndDate <= s.startTime
),
readFrom AS (
  SELECT d.jobId, d.hiveCellId, d.bkpJobId, d.bkpCellId,
         (SELECT k.copyId FROM RptJcJobCopy k JOIN archGroupCopy c ON c.id = k.copyId
           WHERE k.jobId = d.bkpJobId AND k.hiveCellId = d.bkpCellId AND k.dataState IN (100, 101)
             AND (k.agedTime <= 0 OR k.agedTime > d.startTime)
             AND (k.copyTime <= 0 OR k.copyTime <= d.startTime)
           ORDER BY c.copy, c.id LIMIT 1) AS copyId
    FROM restored d
)
SELECT f.jobId, f.hiveCellId, m.MediaId AS mediaId, m.BarCode AS barCode
  FROM readFrom f
  JOIN RptJhJobMedia jm ON jm.jobId = f.bkpJobId AND jm.hiveCellId = f.bkpCellId AND jm.copyId = f.copyId
  JOIN MMMedia m ON m.MediaId = jm.mediaId
UNION
SELECT s.jobId, s.hiveCellId, m.MediaId, m.BarCode
  FROM temp.rst_source s
  JOIN APP_Application a ON a.id = s.appId
  JOIN archGroup g ON g.id = a.dataArchGrpId
  JOIN RptMdMedium d ON d.copyId = g.defaultCopy AND d.creationTime < s.startTime
  JOIN MMMedia m ON m.MediaId = d.mediaId
 WHERE s.fullStart IS NULL;

UPDATE RptJhRestoreJob
   SET mediaList = coalesce((SELECT group_concat(barCode, ', ')
                               FROM (SELECT x.barCode FROM temp.rst_read x
                                      WHERE x.jobId = RptJhRestoreJob.jobId AND x.hiveCellId = RptJhRestoreJob.hiveCellId
                                      ORDER BY x.mediaId)), '')
 WHERE EXISTS (SELECT 1 FROM temp.rst_source s
                WHERE s.jobId = RptJhRestoreJob.jobId AND s.hiveCellId = RptJhRestoreJob.hiveCellId);
DROP TABLE temp.rst_read;
DROP TABLE temp.rst_source;
