-- Where a backup job's attempt wrote, and what (RptBsAttemptPhase, the
-- backup job summaries' "Job attempts"): a data phase of a job's only
-- attempt wrote the job's own data, through the job's own places.  Its
-- media agent is the job's (RptJhBkpJob), its library the job's library,
-- that of the job's first medium on the copy it wrote to (RptJhJobMedia,
-- MMMedia), its drive the drive the job used (RptBsJobDrive, none on a disk
-- or cloud library), its drive pool its media agent's in its library's
-- master pool (MMDrivePool, 999_data_path_pools.sql); its data, time of
-- writing and objects are the job's transferred data, write time and
-- files (JMBkpStats).  The seed gives the phases and their times.  (After
-- the job history's media, seed/999_jobs_in_copies_history.sql, in name order.)
DROP TABLE IF EXISTS temp.jw_job_library;
CREATE TEMP TABLE jw_job_library AS
SELECT jobId, hiveCellId, libraryId FROM (
  SELECT j.jobId, j.hiveCellId, m.LibraryId AS libraryId,
         row_number() OVER (PARTITION BY j.jobId, j.hiveCellId
                            ORDER BY j.copyId <> g.defaultCopy, j.copyId, j.mediaId) AS place
    FROM RptJhJobMedia j
    JOIN JMBkpStats s ON s.jobId = j.jobId AND s.hiveCellId = j.hiveCellId
    JOIN archGroup g ON g.id = s.dataArchGrpId
    JOIN MMMedia m ON m.MediaId = j.mediaId
    JOIN MMLibrary l ON l.LibraryId = m.LibraryId)
 WHERE place = 1;

-- The drive pool of a media agent in a library.
DROP TABLE IF EXISTS temp.jw_pool;
CREATE TEMP TABLE jw_pool AS
SELECT m.LibraryId AS libraryId, p.ClientID AS clientId, p.DrivePoolId, p.DrivePoolName
  FROM MMMasterPool m JOIN MMDrivePool p ON p.MasterPoolId = m.MasterPoolId
 WHERE m.MasterPoolId = (SELECT min(x.MasterPoolId) FROM MMMasterPool x WHERE x.LibraryId = m.LibraryId);

UPDATE RptBsAttemptPhase
   SET maName = (SELECT c.name FROM RptJhBkpJob b JOIN APP_Client c ON c.id = b.mediaAgentId
                  WHERE b.jobId = RptBsAttemptPhase.jobId AND b.hiveCellId = RptBsAttemptPhase.hiveCellId),
       libraryName = (SELECT l.LibraryName FROM jw_job_library j JOIN MMLibrary l ON l.LibraryId = j.libraryId
                       WHERE j.jobId = RptBsAttemptPhase.jobId AND j.hiveCellId = RptBsAttemptPhase.hiveCellId),
       driveName = (SELECT d.DriveName FROM RptBsJobDrive j JOIN MMDrive d ON d.DriveId = j.driveId
                     WHERE j.jobId = RptBsAttemptPhase.jobId ORDER BY d.DriveId LIMIT 1),
       drivePoolName = (SELECT p.DrivePoolName FROM RptJhBkpJob b
                          JOIN jw_job_library j ON j.jobId = b.jobId AND j.hiveCellId = b.hiveCellId
                          JOIN jw_pool p ON p.libraryId = j.libraryId AND p.clientId = b.mediaAgentId
                         WHERE b.jobId = RptBsAttemptPhase.jobId AND b.hiveCellId = RptBsAttemptPhase.hiveCellId),
       (dataSize, writeTime, objects) = (
         SELECT s.nwTransBytes, s.totalWriteTime, s.totalNumOfFiles FROM JMBkpStats s
          WHERE s.jobId = RptBsAttemptPhase.jobId AND s.hiveCellId = RptBsAttemptPhase.hiveCellId)
 WHERE dataPhase = 1
   AND (SELECT s.numAttempts FROM JMBkpStats s
         WHERE s.jobId = RptBsAttemptPhase.jobId AND s.hiveCellId = RptBsAttemptPhase.hiveCellId) = 1;

-- A job's use of a drive pool (JMJobResourceHistory, the index-cache
-- content's) is of the pool of the media agent it went through, the job's
-- own unless another is named (RptJobResourceAgent), in the job's library.
UPDATE JMJobResourceHistory
   SET DrivePoolId = coalesce((
       SELECT p.DrivePoolId FROM JMBkpStats s
         JOIN jw_job_library j ON j.jobId = s.jobId AND j.hiveCellId = s.hiveCellId
         LEFT JOIN RptJhBkpJob b ON b.jobId = s.jobId AND b.hiveCellId = s.hiveCellId
         LEFT JOIN RptJobResourceAgent a ON a.id = JMJobResourceHistory.id
         JOIN jw_pool p ON p.libraryId = j.libraryId AND p.clientId = coalesce(a.mediaAgentId, b.mediaAgentId)
        WHERE s.jobId = JMJobResourceHistory.jobId ORDER BY s.hiveCellId LIMIT 1), 0);

-- A phase that moves no data (a scan) names the job's media agent, which
-- runs it, and nothing else.
UPDATE RptBsAttemptPhase
   SET maName = (SELECT c.name FROM RptJhBkpJob b JOIN APP_Client c ON c.id = b.mediaAgentId
                  WHERE b.jobId = RptBsAttemptPhase.jobId AND b.hiveCellId = RptBsAttemptPhase.hiveCellId)
 WHERE dataPhase = 0;

-- A database that a SQL Server job backed up went to the job's library
-- (its backup device, in the job's information item; a database it did not
-- back up names none).
UPDATE JMMisc
   SET data = replace(data, 'backupDevice="(the job''s library)"', 'backupDevice="' || coalesce((
       SELECT l.LibraryName FROM jw_job_library j JOIN MMLibrary l ON l.LibraryId = j.libraryId
        WHERE j.jobId = JMMisc.jobId AND j.hiveCellId = JMMisc.hivecellId), '') || '"')
 WHERE itemType = 28 AND data LIKE '%backupDevice="(the job''s library)"%';

DROP TABLE temp.jw_job_library;
DROP TABLE temp.jw_pool;
