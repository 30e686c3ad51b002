-- The jobs of the job history on the copies of their storage policies, and
-- the media that hold them (runs after 217_jobs_in_copies.sql, whose rows
-- of particular jobs stay as they are, after 292_status_tracking.sql, which
-- tracks the jobs of "Server Plan" on its copy 2 "Offsite Tape", and
-- before 999_media_volume_data.sql, which sums the data of each medium).
--
-- Every completed job of the history (JMBkpStats status 1 completed, 3
-- completed with errors, 14 completed with warnings; not 2 failed, 4 killed
-- or 5 suspended, which kept no data) is on the default copy of its
-- subclient's storage policy.  A job that status tracking tracks on a
-- secondary copy is on that copy: copied (copyStatus 100) a day after it
-- ended, else waiting (dataState 1) without data; a job it does not track
-- was not picked for the copy and has no row there.  Their sizes follow
-- below.
INSERT OR IGNORE INTO RptJcJobCopy (jobId, hiveCellId, copyId, dataState)
SELECT b.jobId, b.hiveCellId, g.defaultCopy, 100
  FROM JMBkpStats b
  JOIN APP_Application a ON a.id = b.appId
  JOIN archGroup g ON g.id = a.dataArchGrpId AND g.defaultCopy > 0
 WHERE b.status IN (1, 3, 14);

INSERT OR IGNORE INTO RptJcJobCopy (jobId, hiveCellId, copyId, dataState, copyTime)
SELECT s.jobId, b.hiveCellId, s.copyId, CASE s.copyStatus WHEN 100 THEN 100 ELSE 1 END,
       CASE s.copyStatus WHEN 100 THEN min(b.servEndDate + 86400, t.t) ELSE 0 END
  FROM RptStJobCopy s JOIN JMBkpStats b ON b.jobId = s.jobId, RptJhSeedTime t;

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

-- The data of a completed job on a copy (dataState 100, or 101 partly
-- copied) is on media of the library the copy writes to (its default data
-- path, RptSpDataPath): the media of the job history in that library
-- (RptJhMedia 1-6, and the remote domain's RptJhMedia 105 in library 4),
-- one of them by the job's id.  A copy without a data path (the snapshot
-- copy 6) has no media.
INSERT OR IGNORE INTO RptJhJobMedia (jobId, hiveCellId, copyId, mediaId)
WITH libMedia AS (
  SELECT m.id, m.libraryId,
         (SELECT count(*) FROM RptJhMedia o WHERE o.libraryId = m.libraryId AND (o.id <= 6 OR o.id = 105) AND o.id < m.id) AS rank,
         (SELECT count(*) FROM RptJhMedia o WHERE o.libraryId = m.libraryId AND (o.id <= 6 OR o.id = 105)) AS n
    FROM RptJhMedia m WHERE m.id <= 6 OR m.id = 105
)
SELECT j.jobId, j.hiveCellId, j.copyId, lm.id
  FROM RptJcJobCopy j
  JOIN RptSpDataPath d ON d.copyId = j.copyId AND (d.flags & 1) <> 0
  JOIN libMedia lm ON lm.libraryId = d.libraryId AND lm.rank = j.jobId % lm.n
  JOIN JMBkpStats b ON b.jobId = j.jobId AND b.hiveCellId = j.hiveCellId AND b.status IN (1, 3, 14)
 WHERE j.dataState IN (100, 101);
