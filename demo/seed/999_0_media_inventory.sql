-- The media inventory's facts, from their owner (MMMedia of
-- 209_media_inventory.sql), into every table that shows them.  Runs before
-- the other 999_*.sql steps, which read the media of the job history.
--   RptJhMedia        every medium with its bar code and library; its media
--                     agent is the one of its mount path (a disk or cloud
--                     medium), else of the first copy's default data path to
--                     its library
--   RptLbDriveState   a drive that a running job uses holds the medium
--                     that job reads or writes in the drive's library: a
--                     restore reads its media (RptJhRestoreJob.mediaList)
--                     on the first drive of each one's library, a backup
--                     writes its job copies' media (RptJhJobMedia) on the
--                     drive it uses (RptBsJobDrive), as the drives' jobs
--                     are placed (999_library_job_usage.sql); the first
--                     job to start, its first medium there
--   RptMdMedium       the media type (MMMediaType), description, spare
--                     group and retained-until of each medium; a medium a
--                     drive holds (RptLbDriveState) is in that drive
--   RptMdVolume       a medium the seeds give no volume has its side 1
--                     (volume id: the medium's id, then 1), in the state of
--                     the medium, empty: the media lists show a medium by
--                     its volumes, and would show its slot empty
--   RptMdSpareGroup   the spare groups are the scratch pools
--                     (RptSpScratchPool)
--   RptSpScratchMedia a pool's media are those of its spare group, taken out
--                     of the pool while a drive holds them
--   RptLbLibrary      a library's media in its slots (the slots they occupy)
--                     and the media in its drives; media exported or in
--                     transit are in neither
--   RptMdLibrary      a tape library's slots are the library's
--   RptLbLibrary, RptSpScratchPool
--                     a tape library's media type is its default media
--                     type (MMLibrary.DefaultMediaTypeId), the type of its
--                     scratch pools and of every medium they hold
--   RptHCREngineSpace a readiness tape row's media type name is its type's
--   MMTapetoTapeCopyInfo
--                     a tape copy's source and target libraries are those
--                     of its media (a medium the inventory does not hold
--                     keeps the library the copy names)
INSERT INTO RptJhMedia (id, barcode, libraryId, mediaAgentId)
SELECT m.MediaId, coalesce(m.BarCode, ''), m.LibraryId,
       coalesce((SELECT p.mediaAgentId FROM RptLbMountPath p WHERE p.mediaId = m.MediaId ORDER BY p.mountPathId LIMIT 1),
                (SELECT d.mediaAgentId FROM RptSpDataPath d
                  WHERE d.libraryId = m.LibraryId AND (d.flags & 1) <> 0 ORDER BY d.copyId LIMIT 1), 0)
  FROM MMMedia m WHERE m.LibraryId IS NOT NULL;

UPDATE RptLbDriveState SET mediaId = (
  WITH running (driveId, jobId, startTime, mediaId) AS (
    SELECT (SELECT min(l.driveId) FROM RptLbDrive l WHERE l.libraryId = m.LibraryId), r.jobId, r.startTime, m.MediaId
      FROM RptJhRestoreJob r
      JOIN MMMedia m ON instr(', ' || r.mediaList || ',', ', ' || m.BarCode || ',') > 0
     WHERE r.endTime = 0 AND r.startTime < (SELECT t FROM RptDemoClock)
    UNION ALL
    SELECT d.driveId, b.jobId, b.servStartDate, jm.mediaId
      FROM RptBsJobDrive d
      JOIN JMBkpStats b ON b.jobId = d.jobId
      JOIN RptJhJobMedia jm ON jm.jobId = b.jobId AND jm.hiveCellId = b.hiveCellId
      JOIN MMMedia m ON m.MediaId = jm.mediaId
      JOIN RptLbDrive l ON l.driveId = d.driveId AND l.libraryId = m.LibraryId
     WHERE b.servEndDate = 0 AND b.servStartDate < (SELECT t FROM RptDemoClock))
  SELECT coalesce((SELECT u.mediaId FROM running u WHERE u.driveId = RptLbDriveState.driveId
                    ORDER BY u.startTime, u.jobId, u.mediaId LIMIT 1), RptLbDriveState.mediaId));

INSERT OR IGNORE INTO RptMdMedium (mediaId) SELECT MediaId FROM MMMedia;
UPDATE RptMdMedium SET
  mediaType = coalesce((SELECT t.MediaTypeName FROM MMMedia m JOIN MMMediaType t ON t.MediaTypeId = m.MediaTypeId
                         WHERE m.MediaId = RptMdMedium.mediaId), ''),
  description = (SELECT m.Descript FROM MMMedia m WHERE m.MediaId = RptMdMedium.mediaId),
  spareGroupId = coalesce((SELECT m.SpareGroupId FROM MMMedia m WHERE m.MediaId = RptMdMedium.mediaId), 0),
  retentionExpireTime = coalesce((SELECT m.retentionExpireTime FROM MMMedia m WHERE m.MediaId = RptMdMedium.mediaId), 0);
UPDATE RptMdMedium SET locKind = 2, slotId = 0, slotName = '',
  location = (SELECT d.DriveName FROM RptLbDriveState s JOIN MMDrive d ON d.DriveId = s.driveId
               WHERE s.mediaId = RptMdMedium.mediaId)
 WHERE mediaId IN (SELECT mediaId FROM RptLbDriveState);

UPDATE RptLbLibrary SET mediaTypeName = coalesce((
  SELECT t.MediaTypeName FROM MMLibrary l JOIN MMMediaType t ON t.MediaTypeId = l.DefaultMediaTypeId
   WHERE l.LibraryId = RptLbLibrary.libraryId), '')
 WHERE isDisk = 0;
UPDATE RptSpScratchPool SET mediaTypeName = coalesce((
  SELECT t.MediaTypeName FROM MMLibrary l JOIN MMMediaType t ON t.MediaTypeId = l.DefaultMediaTypeId
   WHERE l.LibraryId = RptSpScratchPool.libraryId), '');
UPDATE RptHCREngineSpace SET mediaTypeName = (
  SELECT t.MediaTypeName FROM MMMediaType t WHERE t.MediaTypeId = RptHCREngineSpace.mediaTypeId)
 WHERE mediaTypeId IN (SELECT MediaTypeId FROM MMMediaType);

INSERT INTO RptMdVolume (volumeId, mediaId, side, volumeFlags, dataBytes)
SELECT d.mediaId * 10 + 1, d.mediaId, 1,
       CASE d.mediaStatus WHEN 3 THEN 1 WHEN 5 THEN 2 WHEN 2 THEN 3 WHEN 1 THEN 4 WHEN 6 THEN 5 WHEN 4 THEN 7 ELSE 1 END, 0
  FROM RptMdMedium d
 WHERE d.mediaId IN (SELECT MediaId FROM MMMedia) AND d.mediaId NOT IN (SELECT mediaId FROM RptMdVolume);

DELETE FROM RptMdSpareGroup;
INSERT INTO RptMdSpareGroup (id, name, groupType)
SELECT spId, name, CASE spareGroupType WHEN 0 THEN 8 ELSE spareGroupType END FROM RptSpScratchPool;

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
UPDATE RptMdLibrary SET totalSlots = (SELECT l.slots FROM RptLbLibrary l WHERE l.libraryId = RptMdLibrary.libraryId)
 WHERE isMag = 0 AND libraryId IN (SELECT libraryId FROM RptLbLibrary);

UPDATE MMTapetoTapeCopyInfo SET
  SourceLibraryId = coalesce((SELECT m.LibraryId FROM MMMedia m WHERE m.MediaId = MMTapetoTapeCopyInfo.SourceMediaId),
                             SourceLibraryId),
  TargetLibraryId = coalesce((SELECT m.LibraryId FROM MMMedia m WHERE m.MediaId = MMTapetoTapeCopyInfo.TargetMediaId),
                             TargetLibraryId);
