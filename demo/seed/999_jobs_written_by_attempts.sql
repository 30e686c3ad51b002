-- Where a backup job's attempt wrote, and what (RptBsAttemptPhase, the
-- backup job summaries' "Job attempts"): a data phase of a job's only
-- attempt wrote the job's own data, through the job's own places.  Its
-- media agent is the job's (RptJhBkpJob), its library the library of the
-- job's first medium on the copy it wrote to (RptJhJobMedia, MMMedia), its
-- drive the drive the job used (RptBsJobDrive, none on a disk or cloud
-- library), its drive pool its media agent's (MMDrivePool); its data, time
-- of writing and objects are the job's transferred data, write time and
-- files (JMBkpStats).  The seed gives the phases and their times.  (After
-- the job history's media, seed/999_jobs_in_copies_history.sql, in name order.)
UPDATE RptBsAttemptPhase
   SET maName = (SELECT c.name FROM RptJhBkpJob b JOIN APP_Client c ON c.id = b.mediaAgentId
                  WHERE b.jobId = RptBsAttemptPhase.jobId AND b.hiveCellId = RptBsAttemptPhase.hiveCellId),
       libraryName = (SELECT l.LibraryName FROM RptJhJobMedia j
                        JOIN JMBkpStats s ON s.jobId = j.jobId AND s.hiveCellId = j.hiveCellId
                        JOIN archGroup g ON g.id = s.dataArchGrpId
                        JOIN MMMedia m ON m.MediaId = j.mediaId
                        JOIN MMLibrary l ON l.LibraryId = m.LibraryId
                       WHERE j.jobId = RptBsAttemptPhase.jobId AND j.hiveCellId = RptBsAttemptPhase.hiveCellId
                       ORDER BY j.copyId <> g.defaultCopy, j.copyId, j.mediaId LIMIT 1),
       driveName = (SELECT d.DriveName FROM RptBsJobDrive j JOIN MMDrive d ON d.DriveId = j.driveId
                     WHERE j.jobId = RptBsAttemptPhase.jobId ORDER BY d.DriveId LIMIT 1),
       drivePoolName = (SELECT p.DrivePoolName FROM RptJhBkpJob b JOIN MMDrivePool p ON p.ClientID = b.mediaAgentId
                         WHERE b.jobId = RptBsAttemptPhase.jobId AND b.hiveCellId = RptBsAttemptPhase.hiveCellId),
       (dataSize, writeTime, objects) = (
         SELECT s.nwTransBytes, s.totalWriteTime, s.totalNumOfFiles FROM JMBkpStats s
          WHERE s.jobId = RptBsAttemptPhase.jobId AND s.hiveCellId = RptBsAttemptPhase.hiveCellId)
 WHERE dataPhase = 1
   AND (SELECT s.numAttempts FROM JMBkpStats s
         WHERE s.jobId = RptBsAttemptPhase.jobId AND s.hiveCellId = RptBsAttemptPhase.hiveCellId) = 1;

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
       SELECT l.LibraryName FROM RptJhJobMedia j
         JOIN JMBkpStats s ON s.jobId = j.jobId AND s.hiveCellId = j.hiveCellId
         JOIN archGroup g ON g.id = s.dataArchGrpId
         JOIN MMMedia m ON m.MediaId = j.mediaId
         JOIN MMLibrary l ON l.LibraryId = m.LibraryId
        WHERE j.jobId = JMMisc.jobId AND j.hiveCellId = JMMisc.hivecellId
        ORDER BY j.copyId <> g.defaultCopy, j.copyId, j.mediaId LIMIT 1), '') || '"')
 WHERE itemType = 28 AND data LIKE '%backupDevice="(the job''s library)"%';
