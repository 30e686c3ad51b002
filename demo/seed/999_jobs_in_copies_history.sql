-- The jobs of the job history on the copies of their storage policies, and
-- the media that hold them (runs after 217_jobs_in_copies.sql, whose rows
-- of particular jobs stay as they are, and before 999_media_volume_data.sql,
-- which sums the data of each medium).
--
-- Every completed job of the history (JMBkpStats status 1 completed, 3
-- completed with errors, 14 completed with warnings; not 2 failed, 4 killed
-- or 5 suspended, which kept no data) that wrote backup data is on the
-- default copy of its subclient's storage policy.  A data verification
-- (operation 25), an auxiliary copy of a snapshot (31: the copy it made is
-- the snapshot's) and a content-indexing job (103) wrote none of their own.
INSERT OR IGNORE INTO RptJcJobCopy (jobId, hiveCellId, copyId, dataState)
SELECT b.jobId, b.hiveCellId, g.defaultCopy, 100
  FROM JMBkpStats b
  JOIN APP_Application a ON a.id = b.appId
  JOIN archGroup g ON g.id = a.dataArchGrpId AND g.defaultCopy > 0
 WHERE b.status IN (1, 3, 14) AND coalesce(b.opType, 0) NOT IN (25, 31, 103);

-- A selective copy (archGroupCopy type 2) takes what its rule
-- (RptSpSelectiveRule) selects of the jobs on the copy it copies from (its
-- source copy, else its policy's default copy): of each subclient, the
-- first full backup (level 1 or 1024) of each period, or the last when the
-- copy's flags (archGroupCopy.flags with RptSpCopy.extraCopyFlags) hold
-- 0x1000.  Periods: rule 1 every full; 2 weeks starting on dayNumber (0
-- Sunday); 3 months starting on day dayNumber; 4 quarters; 5 half years; 6
-- years (UTC).  When an auxiliary copy copied a selected job follows below.
-- A job the rule does not select is not on the copy (no row: the
-- jobs in copies list it nowhere there, its source copy's row reads "Not To
-- Be Copied", status tracking has no state for it).  A selective copy
-- without a rule takes no job of the history.
INSERT OR IGNORE INTO RptJcJobCopy (jobId, hiveCellId, copyId, dataState, copyTime)
WITH full AS (
  SELECT c.id AS copyId, r.rule, r.dayNumber,
         ((c.flags | coalesce(x.extraCopyFlags, 0)) & 0x1000) <> 0 AS takeLast,
         b.jobId, b.hiveCellId, b.appId, b.servStartDate AS startTime, b.servEndDate AS endTime
    FROM archGroupCopy c
    JOIN RptSpSelectiveRule r ON r.copyId = c.id
    LEFT JOIN RptSpCopy x ON x.copyId = c.id
    JOIN archGroup g ON g.id = c.archGroupId
    JOIN RptJcJobCopy s ON s.copyId = CASE WHEN c.sourceCopyId > 0 THEN c.sourceCopyId ELSE g.defaultCopy END
                       AND s.dataState IN (100, 101)
    JOIN JMBkpStats b ON b.jobId = s.jobId AND b.hiveCellId = s.hiveCellId
   WHERE c.type = 2 AND b.bkpLevel IN (1, 1024) AND b.status IN (1, 3, 14)
),
period AS (
  SELECT f.*, CASE f.rule
           WHEN 1 THEN CAST(f.jobId AS TEXT)
           WHEN 2 THEN CAST((f.startTime / 86400 - (f.dayNumber + 3) % 7) / 7 AS TEXT)
           WHEN 3 THEN strftime('%Y-%m', f.startTime - 86400 * max(f.dayNumber - 1, 0), 'unixepoch')
           WHEN 4 THEN strftime('%Y', f.startTime, 'unixepoch') || '-Q'
                       || ((CAST(strftime('%m', f.startTime, 'unixepoch') AS INTEGER) - 1) / 3)
           WHEN 5 THEN strftime('%Y', f.startTime, 'unixepoch') || '-H'
                       || ((CAST(strftime('%m', f.startTime, 'unixepoch') AS INTEGER) - 1) / 6)
           ELSE strftime('%Y', f.startTime, 'unixepoch') END AS period
    FROM full f
),
picked AS (
  SELECT p.*, row_number() OVER (
           PARTITION BY p.copyId, p.appId, p.period
           ORDER BY CASE WHEN p.takeLast THEN -p.startTime ELSE p.startTime END,
                    CASE WHEN p.takeLast THEN -p.jobId ELSE p.jobId END) AS n
    FROM period p
)
SELECT p.jobId, p.hiveCellId, p.copyId, 1, 0
  FROM picked p
 WHERE p.n = 1;

-- A job on a secondary copy (one that takes its data from a source copy)
-- was copied by the first auxiliary copy job of that copy (RptJhAdminJob,
-- operation 31, completed) that ended after the job ended, and the copy's
-- deferred days after that (RptSpCopy.deferredDays), and not after now: it
-- is on the copy (100), its copy time that job's end.  A job no auxiliary
-- copy has copied yet is still to be copied: being copied (102) while an
-- auxiliary copy of the copy that started after then runs, else waiting
-- (1), and holds no data yet.  A job copy in a state of
-- its own that is neither (pending, being copied: 217_jobs_in_copies.sql)
-- keeps it.
UPDATE RptJcJobCopy
   SET copyTime = coalesce((
         SELECT min(x.endTime) FROM RptJhAdminJob x, JMBkpStats b, RptDemoClock k
          WHERE x.opType = 31 AND x.status IN (1, 3, 14) AND x.agcId = RptJcJobCopy.copyId
            AND b.jobId = RptJcJobCopy.jobId AND b.hiveCellId = RptJcJobCopy.hiveCellId
            AND x.endTime >= b.servEndDate + 86400 * coalesce((
                  SELECT d.deferredDays FROM RptSpCopy d WHERE d.copyId = RptJcJobCopy.copyId), 0)
            AND x.endTime <= k.t), 0),
       dataState = 1
 WHERE dataState IN (1, 100) AND copyId IN (SELECT id FROM archGroupCopy WHERE sourceCopyId > 0);
UPDATE RptJcJobCopy
   SET dataState = CASE
         WHEN copyTime > 0 THEN 100
         WHEN EXISTS (SELECT 1 FROM RptJhAdminJob x JOIN JMBkpStats b ON b.jobId = RptJcJobCopy.jobId
                                                        AND b.hiveCellId = RptJcJobCopy.hiveCellId
                       WHERE x.opType = 31 AND x.status = 0 AND x.agcId = RptJcJobCopy.copyId
                         AND x.startTime >= b.servEndDate + 86400 * coalesce((
                               SELECT d.deferredDays FROM RptSpCopy d WHERE d.copyId = RptJcJobCopy.copyId), 0))
           THEN 102
         ELSE 1 END,
       sizeOnMedia = CASE WHEN copyTime > 0 THEN sizeOnMedia ELSE 0 END,
       transferred = CASE WHEN copyTime > 0 THEN transferred ELSE 0 END
 WHERE dataState = 1 AND copyId IN (SELECT id FROM archGroupCopy WHERE sourceCopyId > 0);

-- Status tracking's state of a job on a secondary copy (RptStJobCopy) is
-- its job copy there: 100 when it is on the copy, its waiting or copying
-- state while it is still to be copied, no row when the copy does not take
-- it.
DELETE FROM RptStJobCopy;
INSERT INTO RptStJobCopy (jobId, copyId, copyStatus)
SELECT jobId, copyId, CASE WHEN onCopy THEN 100 ELSE dataState END
  FROM rpt_jc_jobs
 WHERE copyId NOT IN (SELECT defaultCopy FROM archGroup) AND (onCopy OR toCopy) AND hiveCellId = 2;

-- The sizes of a job of the history on a copy that holds its data
-- (dataState 100), these rows and those of 217_jobs_in_copies.sql alike:
-- on the media of every copy the job's size on media (JMBkpStats
-- totalBackupSize, the job history's "Size on media"); transferred, on the
-- primary copy (the default copy of the copy's policy) the bytes the job
-- sent (nwTransBytes, the job history's "Transferred data"), on a
-- secondary copy the data the auxiliary copy moved there, its size on
-- media.  A job copy without data keeps none.
UPDATE RptJcJobCopy
   SET sizeOnMedia = coalesce(b.totalBackupSize, 0),
       transferred = coalesce(CASE WHEN EXISTS (SELECT 1 FROM archGroupCopy c JOIN archGroup g ON g.id = c.archGroupId
                                                 WHERE c.id = RptJcJobCopy.copyId AND g.defaultCopy = c.id)
                                   THEN b.nwTransBytes ELSE b.totalBackupSize END, 0)
  FROM JMBkpStats b
 WHERE b.jobId = RptJcJobCopy.jobId AND b.hiveCellId = RptJcJobCopy.hiveCellId AND RptJcJobCopy.dataState = 100;

-- An auxiliary copy job that completed in the history (after the history's
-- first job ended) moved the data of the job copies it copied (those whose
-- copy time is its end on its copy): its size (RptJhAdminJob.totalSize) is
-- their size on media; in the administrative history's byte counts
-- (RptAhJobMedia) the bytes it sent and wrote are that size, the
-- application data their jobs' application size.
UPDATE RptJhAdminJob
   SET totalSize = coalesce((
         SELECT sum(j.sizeOnMedia) FROM RptJcJobCopy j
          WHERE j.copyId = RptJhAdminJob.agcId AND j.copyTime = RptJhAdminJob.endTime AND j.dataState = 100), 0)
 WHERE opType = 31 AND status IN (1, 3, 14)
   AND endTime > (SELECT min(servEndDate) FROM JMBkpStats WHERE servEndDate > 0);
UPDATE RptAhJobMedia
   SET (nwTransBytes, applicationSize, dataWritten) = (
       SELECT coalesce(sum(j.sizeOnMedia), 0), coalesce(sum(b.totalUncompBytes), 0), coalesce(sum(j.sizeOnMedia), 0)
         FROM RptJhAdminJob x
         LEFT JOIN RptJcJobCopy j ON j.copyId = x.agcId AND j.copyTime = x.endTime AND j.dataState = 100
         LEFT JOIN JMBkpStats b ON b.jobId = j.jobId AND b.hiveCellId = j.hiveCellId
        WHERE x.jobId = RptAhJobMedia.jobId)
 WHERE jobId IN (SELECT jobId FROM RptJhAdminJob WHERE opType = 31);
-- One still running has so far written the job copies it has copied,
-- none yet (a job copy it is copying, 102, holds no data until it is on the
-- copy): 3200009, running on Cloud Silo, which has nothing to copy.
UPDATE RptJhAdminJob
   SET totalSize = coalesce((SELECT sum(j.sizeOnMedia) FROM RptJcJobCopy j
                              WHERE j.copyId = RptJhAdminJob.agcId AND j.dataState = 102), 0)
 WHERE opType = 31 AND status = 0;
-- One that found nothing to copy wrote nothing: it spent no time writing
-- (RptJhAdminJob.writeTime, the transfer time its rows show).
UPDATE RptJhAdminJob SET writeTime = 0
 WHERE opType = 31 AND status IN (0, 1, 3, 14) AND totalSize = 0
   AND (status = 0 OR endTime > (SELECT min(servEndDate) FROM JMBkpStats WHERE servEndDate > 0));

-- The data of a completed job on a copy (dataState 100, or 101 partly
-- copied) is on media of the library the copy writes to (its default data
-- path, RptSpDataPath), one of them by the job's id: of the media that hold
-- the job history (RptJhMedia 1-11, and the remote domain's RptJhMedia 105
-- in library 4), those assigned to the copy (RptMdMedium.copyId), so that
-- a medium holds the job copies of its own copy only (Offsite Tape's on
-- 1-3, Laptop Secondary's on 7, Server Plan's primary copy's on the disk
-- volumes 4 and 5, the other primary copies' on their disk volumes 8-11).
-- A copy without a data path (the snapshot copy 6) has no media, nor has a
-- copy without a medium of its own in its library.
INSERT OR IGNORE INTO RptJhJobMedia (jobId, hiveCellId, copyId, mediaId)
WITH histMedia AS (
  SELECT m.id, m.libraryId, d.copyId
    FROM RptJhMedia m JOIN RptMdMedium d ON d.mediaId = m.id
   WHERE m.id <= 11 OR m.id = 105
),
pathMedia AS (
  SELECT p.copyId, h.id,
         row_number() OVER (PARTITION BY p.copyId ORDER BY h.id) - 1 AS rank,
         count(*) OVER (PARTITION BY p.copyId) AS n
    FROM RptSpDataPath p
    JOIN histMedia h ON h.libraryId = p.libraryId
   WHERE (p.flags & 1) <> 0 AND h.copyId = p.copyId
)
SELECT j.jobId, j.hiveCellId, j.copyId, pm.id
  FROM RptJcJobCopy j
  JOIN pathMedia pm ON pm.copyId = j.copyId AND pm.rank = j.jobId % pm.n
  JOIN JMBkpStats b ON b.jobId = j.jobId AND b.hiveCellId = j.hiveCellId AND b.status IN (1, 3, 14)
 WHERE j.dataState IN (100, 101);
