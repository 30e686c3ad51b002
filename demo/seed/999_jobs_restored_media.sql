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
-- restore that failed before it read anything (its destination client not
-- reachable) read none.  A restore whose source had no full backup of the
-- history by then (the restores on the history's first day, 3100012)
-- restored data older than the history: of the media its seed names, it
-- read those assigned to a copy of its source's storage policy
-- (RptMdMedium.copyId), which held that older data; a source without a
-- policy, or whose policy's copies hold none of them, left none (the
-- replication restores read the replica).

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
                     AND b.servStartDate >= s.fullStart AND b.servEndDate > 0 AND b.servEndDate <= s.startTime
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
SELECT DISTINCT f.jobId, f.hiveCellId, m.MediaId AS mediaId, m.BarCode AS barCode
  FROM readFrom f
  JOIN RptJhJobMedia jm ON jm.jobId = f.bkpJobId AND jm.hiveCellId = f.bkpCellId AND jm.copyId = f.copyId
  JOIN MMMedia m ON m.MediaId = jm.mediaId;

UPDATE RptJhRestoreJob
   SET mediaList = CASE
         WHEN status = 2 AND failureReason = 'Destination client is not reachable.' THEN ''
         ELSE coalesce((SELECT group_concat(barCode, ', ')
                          FROM (SELECT x.barCode FROM temp.rst_read x
                                 WHERE x.jobId = RptJhRestoreJob.jobId AND x.hiveCellId = RptJhRestoreJob.hiveCellId
                                 ORDER BY x.mediaId)), '') END
 WHERE (status = 2 AND failureReason = 'Destination client is not reachable.')
    OR EXISTS (SELECT 1 FROM temp.rst_source s
                WHERE s.jobId = RptJhRestoreJob.jobId AND s.hiveCellId = RptJhRestoreJob.hiveCellId
                  AND s.fullStart IS NOT NULL);
DROP TABLE temp.rst_read;

UPDATE RptJhRestoreJob
   SET mediaList = coalesce((
       SELECT group_concat(barCode, ', ') FROM (
         SELECT m.BarCode AS barCode FROM MMMedia m JOIN RptMdMedium d ON d.mediaId = m.MediaId
          WHERE m.BarCode <> '' AND instr(', ' || RptJhRestoreJob.mediaList || ',', ', ' || m.BarCode || ',') > 0
            AND d.copyId IN (SELECT c.id FROM archGroupCopy c JOIN APP_Application a ON a.dataArchGrpId = c.archGroupId
                              WHERE a.clientId = RptJhRestoreJob.srcClientId AND a.appTypeId = RptJhRestoreJob.appTypeId
                                AND a.instance = RptJhRestoreJob.instance AND a.backupSet = RptJhRestoreJob.backupSet)
          ORDER BY m.MediaId)), '')
 WHERE mediaList <> ''
   AND NOT EXISTS (SELECT 1 FROM temp.rst_source s
                    WHERE s.jobId = RptJhRestoreJob.jobId AND s.hiveCellId = RptJhRestoreJob.hiveCellId
                      AND s.fullStart IS NOT NULL);
DROP TABLE temp.rst_source;
