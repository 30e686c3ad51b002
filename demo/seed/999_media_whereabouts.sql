-- Which medium a drive holds, and so where the media are, follows from the
-- jobs running now (runs after the seeds that place the job copies on media
-- and work out the media the restores read):
--   RptLbDriveState   a drive that a running job uses holds the medium
--                     that job reads or writes in the drive's library: a
--                     restore reads its media (RptJhRestoreJob.mediaList)
--                     on the first drive of each one's library, a backup
--                     writes its job copies' media (RptJhJobMedia) on the
--                     drive it uses (RptBsJobDrive), as the drives' jobs
--                     are placed (999_library_job_usage.sql), an
--                     auxiliary copy the media that hold the job copies it
--                     copies; the first job to start, its first medium
--                     there.  A drive whose last job has ended keeps the
--                     last medium that job used there (of the highest id)
--                     while its library keeps media mounted after use
--                     (RptLbLibrary.attribute 0x100000, for
--                     cacheMountPeriodInSec minutes), and else was unloaded
--                     and holds none; only a drive loaded for no job
--                     (RptLbDriveJob job 0) keeps the medium its seed gives it
--   RptMdMedium       a medium a drive holds is in that drive
--   RptSpScratchMedia a pool's media are those of its spare group, taken out
--                     of the pool while a drive holds them
--   RptLbLibrary      a library's media in its slots (the slots they occupy)
--                     and the media in its drives; media exported or in
--                     transit are in neither

UPDATE RptLbDriveState SET mediaId = (
  WITH mounted (driveId, jobId, startTime, endTime, mediaId) AS (
    SELECT d.driveId, r.jobId, r.startTime, r.endTime, m.MediaId
      FROM RptBsJobDrive d
      JOIN RptJhRestoreJob r ON r.jobId = d.jobId
      JOIN MMMedia m ON m.BarCode <> '' AND instr(', ' || r.mediaList || ',', ', ' || m.BarCode || ',') > 0
      JOIN RptLbDrive l ON l.driveId = d.driveId AND l.libraryId = m.LibraryId
    UNION ALL
    SELECT d.driveId, b.jobId, b.servStartDate, b.servEndDate, jm.mediaId
      FROM RptBsJobDrive d
      JOIN JMBkpStats b ON b.jobId = d.jobId
      JOIN RptJhJobMedia jm ON jm.jobId = b.jobId AND jm.hiveCellId = b.hiveCellId
      JOIN MMMedia m ON m.MediaId = jm.mediaId
      JOIN RptLbDrive l ON l.driveId = d.driveId AND l.libraryId = m.LibraryId
    UNION ALL
    SELECT d.driveId, x.jobId, x.startTime, x.endTime, jm.mediaId
      FROM RptBsJobDrive d
      JOIN RptJhAdminJob x ON x.jobId = d.jobId AND x.opType = 31
      JOIN RptJcJobCopy k ON k.copyId = x.agcId
                         AND CASE WHEN x.endTime = 0 THEN k.dataState = 102 ELSE k.copyTime = x.endTime END
      JOIN RptJhJobMedia jm ON jm.jobId = k.jobId AND jm.hiveCellId = k.hiveCellId AND jm.copyId = k.copyId
      JOIN MMMedia m ON m.MediaId = jm.mediaId
      JOIN RptLbDrive l ON l.driveId = d.driveId AND l.libraryId = m.LibraryId)
  SELECT coalesce((SELECT u.mediaId FROM mounted u, RptDemoClock c
                    WHERE u.driveId = RptLbDriveState.driveId AND u.endTime = 0 AND u.startTime < c.t
                    ORDER BY u.startTime, u.jobId, u.mediaId LIMIT 1),
                   CASE WHEN EXISTS (SELECT 1 FROM RptLbDriveJob k WHERE k.driveId = RptLbDriveState.driveId
                                        AND k.jobId <> 0)
                        THEN coalesce((SELECT max(u.mediaId) FROM mounted u
                                         JOIN RptLbDriveJob k ON k.driveId = u.driveId AND k.jobId = u.jobId
                                         JOIN RptLbDrive l ON l.driveId = u.driveId
                                         JOIN RptLbLibrary b ON b.libraryId = l.libraryId, RptDemoClock c
                                        WHERE u.driveId = RptLbDriveState.driveId AND u.endTime > 0
                                          AND (b.attribute & 1048576) <> 0
                                          AND u.endTime > c.t - b.cacheMountPeriodInSec * 60), 0)
                        ELSE RptLbDriveState.mediaId END));

-- Every mount of a drive but the one of the medium it holds has been
-- unmounted: its unmounts (odometer4) are its mounts (odometer3, which the
-- library seed gives) less the medium it holds (RemoteTape0, whose last job
-- has ended, holds none; Tape0 the tape its last auxiliary copy wrote).
UPDATE RptLbDriveState SET odometer4 = odometer3 - (mediaId <> 0);

UPDATE RptMdMedium SET locKind = 2, slotId = 0, slotName = '',
  location = (SELECT d.DriveName FROM RptLbDriveState s JOIN MMDrive d ON d.DriveId = s.driveId
               WHERE s.mediaId = RptMdMedium.mediaId)
 WHERE mediaId IN (SELECT mediaId FROM RptLbDriveState);

DELETE FROM RptSpScratchMedia;
INSERT INTO RptSpScratchMedia (mediumId, spId, inPool, barCode, location, mounts)
SELECT m.MediaId, m.SpareGroupId, CASE WHEN d.locKind = 2 THEN 0 ELSE 1 END, coalesce(m.BarCode, ''),
       CASE WHEN d.locKind = 2 THEN 'Drive ' || d.location ELSE coalesce(d.location, '') END, coalesce(d.mounts, 0)
  FROM MMMedia m JOIN RptSpScratchPool p ON p.spId = m.SpareGroupId
  LEFT JOIN RptMdMedium d ON d.mediaId = m.MediaId;

UPDATE RptLbLibrary SET
  mediaNum = (SELECT count(*) FROM MMMedia m JOIN RptMdMedium d ON d.mediaId = m.MediaId
               WHERE m.LibraryId = RptLbLibrary.libraryId AND d.locKind = 1),
  mediaInDrives = (SELECT count(*) FROM MMMedia m JOIN RptMdMedium d ON d.mediaId = m.MediaId
                    WHERE m.LibraryId = RptLbLibrary.libraryId AND d.locKind = 2),
  occupiedSlots = (SELECT count(*) FROM MMMedia m JOIN RptMdMedium d ON d.mediaId = m.MediaId
                    WHERE m.LibraryId = RptLbLibrary.libraryId AND d.locKind = 1)
 WHERE isDisk = 0;

-- Where a medium is, the media reports own (RptMdMedium: in its library or
-- a drive, at an export location, in transit).  A medium a movement took out
-- of its library (RptTmMovement, an export: action 1) left it when that
-- movement started; the movement's current location is where the medium
-- is: its library's location while it is in its library or a drive, the
-- export location's, or in transit.
UPDATE RptMdMedium
   SET lastExportTime = (SELECT mv.startTime FROM RptTmMovement mv WHERE mv.mediaId = RptMdMedium.mediaId)
 WHERE locKind IN (3, 4)
   AND EXISTS (SELECT 1 FROM RptTmMovement mv
                WHERE mv.mediaId = RptMdMedium.mediaId AND mv.actionType = 1 AND mv.startTime > 0);

UPDATE RptTmMovement
   SET currentId = coalesce((
       SELECT CASE WHEN d.locKind IN (1, 2) THEN (SELECT t.id FROM MMMedia m JOIN MMLibrary l ON l.LibraryId = m.LibraryId
                                                   JOIN RptTmLocation t ON t.name = l.LibraryName || ' (library)'
                                                  WHERE m.MediaId = d.mediaId)
                   WHEN d.locKind = 4 THEN (SELECT t.id FROM RptTmLocation t WHERE t.name = 'In transit')
                   ELSE (SELECT t.id FROM RptTmLocation t WHERE t.name = d.exportLocation) END
         FROM RptMdMedium d WHERE d.mediaId = RptTmMovement.mediaId), 0);
