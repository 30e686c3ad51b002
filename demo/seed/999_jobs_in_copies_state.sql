-- What follows for each job copy from the copies' settings and from the
-- job copies on the other copies (runs after 999_jobs_in_copies_history.sql,
-- which puts the jobs of the history on their copies, and after
-- 214_dataaging.sql and 216_storage_policy.sql, whose retention it reads):
-- the copies a job was copied to, whether it still has to be, and until
-- when its copy is retained.

-- Destination copies: a job on a copy was copied to every copy that takes
-- its data from that copy (archGroupCopy.sourceCopyId) and holds the job
-- with a copy time.
DELETE FROM RptJcDestCopy;
INSERT INTO RptJcDestCopy (jobId, hiveCellId, copyId, destCopyId)
SELECT d.jobId, d.hiveCellId, c.sourceCopyId, d.copyId
  FROM rpt_jc_jobs d
  JOIN archGroupCopy c ON c.id = d.copyId AND c.sourceCopyId > 0
  JOIN RptJcJobCopy s ON s.jobId = d.jobId AND s.hiveCellId = d.hiveCellId AND s.copyId = c.sourceCopyId
 WHERE d.onCopy;

-- The auxiliary-copy state of a job copy: 1 when the job was copied to a
-- destination (RptJcDestCopy above), else 0 while a copy that takes its data
-- from this copy still has to copy it (toCopy of rpt_jc_jobs: waiting or
-- being copied there), else 2: no copy takes it from here (a copy that is no
-- copy's source, or whose destinations did not pick the job).
UPDATE RptJcJobCopy SET auxCopyState = CASE
  WHEN EXISTS (SELECT 1 FROM RptJcDestCopy d
                WHERE d.jobId = RptJcJobCopy.jobId AND d.hiveCellId = RptJcJobCopy.hiveCellId
                  AND d.copyId = RptJcJobCopy.copyId) THEN 1
  WHEN EXISTS (SELECT 1 FROM rpt_jc_jobs t JOIN archGroupCopy c ON c.id = t.copyId
                WHERE t.jobId = RptJcJobCopy.jobId AND t.hiveCellId = RptJcJobCopy.hiveCellId
                  AND c.sourceCopyId = RptJcJobCopy.copyId AND t.toCopy) THEN 0
  ELSE 2 END;

-- The retain time of a job copy, by the rule data aging ages it by
-- (daTSRptPopulateRptTempTbl and its days rules): the copy's retention days
-- (RptCopyRule of 216_storage_policy.sql; 30 for a copy without a rule; none
-- when its days or cycles are -1 or data aging is off for it, flags 0x0C:
-- the job copy is kept without limit, retainTime 0), the job's own days
-- where it has them (DaJobRetentionDays), at least its subclient's days
-- (DaSubclientRetention), counted from the job's end; a manual retention
-- (DaManualRetention) sets the time itself (0: for ever).  A backup of a
-- deduplication database (DaAppKind 0x4000000) is kept while it is one of
-- the two newest of its subclient on the copy, whatever the days: until the
-- second job after it ended (-2, no time, while none has).  Data aging ages
-- a job copy only once this time has passed.  Job copies of jobs the job
-- history does not hold keep their own time.
WITH rule(copyId, days) AS (
  SELECT c.id, CASE WHEN r.copyId IS NULL THEN 30
                    WHEN r.retentionDays = -1 OR r.retentionCycles = -1 OR (r.flags & 0x0C) <> 0 THEN -1
                    ELSE r.retentionDays END
    FROM archGroupCopy c LEFT JOIN RptCopyRule r ON r.copyId = c.id
),
kept(jobId, hiveCellId, copyId, retainTime) AS (
  SELECT j.jobId, j.hiveCellId, j.copyId,
         CASE WHEN m.jobId IS NOT NULL THEN m.retainUntil
              WHEN EXISTS (SELECT 1 FROM DaAppKind k WHERE k.appId = b.appId AND (k.appFlags & 0x4000000) <> 0)
              THEN coalesce((SELECT n.servEndDate FROM RptJcJobCopy o
                               JOIN JMBkpStats n ON n.jobId = o.jobId AND n.hiveCellId = o.hiveCellId
                              WHERE o.copyId = j.copyId AND n.appId = b.appId AND n.status IN (1, 3, 14)
                                AND (n.servStartDate > b.servStartDate
                                     OR (n.servStartDate = b.servStartDate AND n.jobId > b.jobId))
                              ORDER BY n.servStartDate, n.jobId LIMIT 1 OFFSET 1), -2)
              WHEN coalesce(d.retentionDays, ru.days) < 0 THEN 0
              ELSE b.servEndDate + 86400 * max(coalesce(d.retentionDays, ru.days), coalesce(s.retentionDays, 0)) END
    FROM RptJcJobCopy j
    JOIN JMBkpStats b ON b.jobId = j.jobId AND b.hiveCellId = j.hiveCellId
    JOIN rule ru ON ru.copyId = j.copyId
    LEFT JOIN DaJobRetentionDays d ON d.jobId = j.jobId AND d.hiveCellId = j.hiveCellId AND d.copyId = j.copyId
    LEFT JOIN DaSubclientRetention s ON s.appId = b.appId
    LEFT JOIN DaManualRetention m ON m.jobId = j.jobId AND m.hiveCellId = j.hiveCellId AND m.copyId = j.copyId
)
UPDATE RptJcJobCopy SET retainTime = k.retainTime
  FROM kept k
 WHERE k.jobId = RptJcJobCopy.jobId AND k.hiveCellId = RptJcJobCopy.hiveCellId AND k.copyId = RptJcJobCopy.copyId;

-- When a job copy was aged: data aging ages a job copy once its retain time
-- has passed, so a job copy the seed marks aged (agedTime > 0) was aged by
-- the first data aging job (RptJhAdminJob, operation 9, completed) of its
-- domain that ended at or after its retain time and not after now.  A job
-- copy without such a run (its retain time still to come, kept without
-- limit, or a deduplication database backup without a time) is not aged.
UPDATE RptJcJobCopy SET agedTime = coalesce((
       SELECT min(a.endTime) FROM RptJhAdminJob a
        WHERE a.opType = 9 AND a.status = 1 AND a.hiveCellId = RptJcJobCopy.hiveCellId
          AND RptJcJobCopy.retainTime > 0 AND a.endTime >= RptJcJobCopy.retainTime
          AND a.endTime <= (SELECT t FROM RptDemoClock)), 0)
 WHERE agedTime > 0;

-- The deduplication store of a job copy: of the stores of its copy
-- (RptSpStore of 216_storage_policy.sql), the one that took data when the
-- job ended (created by then, not yet sealed), else none.  Reports read
-- the store's name from the store table by this id.
UPDATE RptJcJobCopy SET storeId = coalesce((
       SELECT s.storeId FROM RptSpStore s
         JOIN JMBkpStats b ON b.jobId = RptJcJobCopy.jobId AND b.hiveCellId = RptJcJobCopy.hiveCellId
        WHERE s.copyId = RptJcJobCopy.copyId AND s.createdTime <= b.servEndDate
          AND (s.sealedTime = 0 OR b.servEndDate < s.sealedTime)
        ORDER BY s.createdTime DESC LIMIT 1), 0);

-- A store's data is the data of the job copies it holds (with data, not
-- aged): its application size their jobs' application size (JMBkpStats
-- totalUncompBytes), its size their size on media (RptJcJobCopy
-- sizeOnMedia, the jobs in copies' "Size on media"), as a mount path's
-- (999_media_volume_data.sql).  What the store keeps of its own (its data
-- moved off disk, its database, its baseline, what it has yet to free)
-- stays as 216_storage_policy.sql gives it, and so do the figures of a
-- store that holds no job copy of the history (the sealed
-- SP1_Primary_Sealed, whose jobs are older than the history).
UPDATE RptSpStore
   SET (sizeOfApplication, sizeOfStore) = (
       SELECT sum(b.totalUncompBytes), sum(j.sizeOnMedia)
         FROM RptJcJobCopy j JOIN JMBkpStats b ON b.jobId = j.jobId AND b.hiveCellId = j.hiveCellId
        WHERE j.storeId = RptSpStore.storeId AND j.dataState IN (100, 101) AND j.agedTime <= 0)
 WHERE EXISTS (SELECT 1 FROM RptJcJobCopy j
                WHERE j.storeId = RptSpStore.storeId AND j.dataState IN (100, 101) AND j.agedTime <= 0);

-- A store with silo storage (its copy's deduplication flag 0x200000)
-- splits its data in two: the silo backup copies the store's closed
-- volumes to its silo copy, so the data of a job copy that lies only on
-- media whose volumes are all full (RptMdVolume flags 2; RptJhJobMedia)
-- has moved to silos, and the data of one that lies on a volume still
-- being written has not.  The two add up to the store's size.  The silos
-- its copy keeps in cache stay on disk, so nothing of it is off disk.  A
-- store without silo storage moves nothing to silos and states neither
-- (216_storage_policy.sql: 0).
UPDATE RptSpStore
   SET (sizeOfSiloedData, sizeOfNotSiloedData) = (
       SELECT coalesce(sum(CASE WHEN s.siloed THEN s.sizeOnMedia END), 0),
              coalesce(sum(CASE WHEN s.siloed THEN 0 ELSE s.sizeOnMedia END), 0)
         FROM (SELECT j.sizeOnMedia,
                      EXISTS (SELECT 1 FROM RptJhJobMedia m
                               WHERE m.jobId = j.jobId AND m.hiveCellId = j.hiveCellId AND m.copyId = j.copyId)
                      AND NOT EXISTS (SELECT 1 FROM RptJhJobMedia m JOIN RptMdVolume v ON v.mediaId = m.mediaId
                                       WHERE m.jobId = j.jobId AND m.hiveCellId = j.hiveCellId
                                         AND m.copyId = j.copyId AND v.volumeFlags <> 2) AS siloed
                 FROM RptJcJobCopy j
                WHERE j.storeId = RptSpStore.storeId AND j.dataState IN (100, 101) AND j.agedTime <= 0) s)
 WHERE EXISTS (SELECT 1 FROM archGroupCopy c LEFT JOIN RptSpCopy x ON x.copyId = c.id
                WHERE c.id = RptSpStore.copyId AND ((c.dedupeFlags | coalesce(x.extraDedupeFlags, 0)) & 0x200000) <> 0);

-- A store is retained as long as a job copy it holds is: until the latest
-- retain time of its job copies with data that are not aged (a
-- deduplication database backup, -2, keeps its own rule), by that job;
-- without end (-1) while it holds a job copy kept without limit (0).  A
-- sealed store that holds no job of the history (theirs aged before it)
-- is retained for its copy's retention days after its sealing, by no job.
UPDATE RptSpStore
   SET (retainUntil, retainedByJobId) = (
       SELECT CASE WHEN j.retainTime = 0 THEN -1 ELSE j.retainTime END, j.jobId
         FROM RptJcJobCopy j
        WHERE j.storeId = RptSpStore.storeId AND j.dataState IN (100, 101) AND j.agedTime <= 0
          AND j.retainTime >= 0
        ORDER BY j.retainTime = 0 DESC, j.retainTime DESC, j.jobId DESC LIMIT 1)
 WHERE EXISTS (SELECT 1 FROM RptJcJobCopy j
                WHERE j.storeId = RptSpStore.storeId AND j.dataState IN (100, 101) AND j.agedTime <= 0
                  AND j.retainTime >= 0);
UPDATE RptSpStore
   SET retainUntil = sealedTime + 86400 * coalesce((SELECT r.retentionDays FROM RptCopyRule r
                                                     WHERE r.copyId = RptSpStore.copyId), 30),
       retainedByJobId = 0
 WHERE sealedTime > 0
   AND NOT EXISTS (SELECT 1 FROM RptJcJobCopy j WHERE j.storeId = RptSpStore.storeId);
