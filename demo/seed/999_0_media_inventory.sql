-- The media inventory's facts, from their owner (MMMedia of
-- 209_media_inventory.sql), into every table that shows them.  Runs before
-- the other 999_*.sql steps, which read the media of the job history.
--   RptJhMedia        every medium with its bar code and library; its media
--                     agent is the one of its mount path (a disk or cloud
--                     medium), else of the first copy's default data path to
--                     its library
--   RptMdMedium       the media type (MMMediaType), description, spare
--                     group and retained-until of each medium
--   RptMdVolume       a medium the seeds give no volume has its side 1
--                     (volume id: the medium's id, then 1), in the state of
--                     the medium, empty: the media lists show a medium by
--                     its volumes, and would show its slot empty
--   RptMdSpareGroup   the spare groups are the scratch pools
--                     (RptSpScratchPool)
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

INSERT OR IGNORE INTO RptMdMedium (mediaId) SELECT MediaId FROM MMMedia;
UPDATE RptMdMedium SET
  mediaType = coalesce((SELECT t.MediaTypeName FROM MMMedia m JOIN MMMediaType t ON t.MediaTypeId = m.MediaTypeId
                         WHERE m.MediaId = RptMdMedium.mediaId), ''),
  description = (SELECT m.Descript FROM MMMedia m WHERE m.MediaId = RptMdMedium.mediaId),
  spareGroupId = coalesce((SELECT m.SpareGroupId FROM MMMedia m WHERE m.MediaId = RptMdMedium.mediaId), 0),
  retentionExpireTime = coalesce((SELECT m.retentionExpireTime FROM MMMedia m WHERE m.MediaId = RptMdMedium.mediaId), 0);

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

UPDATE RptMdLibrary SET totalSlots = (SELECT l.slots FROM RptLbLibrary l WHERE l.libraryId = RptMdLibrary.libraryId)
 WHERE isMag = 0 AND libraryId IN (SELECT libraryId FROM RptLbLibrary);

UPDATE MMTapetoTapeCopyInfo SET
  SourceLibraryId = coalesce((SELECT m.LibraryId FROM MMMedia m WHERE m.MediaId = MMTapetoTapeCopyInfo.SourceMediaId),
                             SourceLibraryId),
  TargetLibraryId = coalesce((SELECT m.LibraryId FROM MMMedia m WHERE m.MediaId = MMTapetoTapeCopyInfo.TargetMediaId),
                             TargetLibraryId);
