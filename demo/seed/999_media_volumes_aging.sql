-- Data aging troubleshooting, the job table and the media tables
-- (schema/214_dataaging_jobtable.sql, schema/214_dataaging_media.sql): the
-- volumes of the job copies are the media the job copies are on, as every
-- other report names them (RptJhJobMedia, RptJhMedia; runs after
-- 999_jobs_in_copies_history.sql, which puts the jobs of the history on
-- media, and 999_media_volume_data.sql, which gives the media their data).
--   DaJobVolume   per job copy and medium: the medium's side-1 volume
--                 (RptMdVolume), bar code, media type (the inventory's,
--                 MMMedia: 10001 a disk or cloud volume) and library
--                 (MMLibrary); disk and cloud libraries (types 2 and 6)
--                 hold their volumes on local (7) or cloud (3) mount
--                 paths; the deduplication store (RptSpStore) is
--                 the job copy's (RptJcJobCopy.storeId of
--                 999_jobs_in_copies_state.sql: the one of the copy that took
--                 data when the job ended), else none.
--   DaVolumeMedia per volume its medium, the data on it (RptMdVolume), where
--                 the medium is (RptMdMedium: 1 in its library or a drive,
--                 2 at an export location or in transit) with the export
--                 location (RptTmLocation) and container; the cloud medium
--                 CLOUD_C01 waits to free 1 GiB and failed to prune
--                 physically with codes 7 and 12 (DaPruneFailure).
INSERT OR IGNORE INTO DaJobVolume (jobId, hiveCellId, copyId, volumeId, barCode, mediaTypeId, mountPathTypeId,
                                   libraryId, libraryName, storeId)
SELECT jm.jobId, jm.hiveCellId, jm.copyId, coalesce(v.volumeId, m.id), m.barcode,
       coalesce(mm.MediaTypeId, 0),
       CASE l.LibraryTypeId WHEN 2 THEN 7 WHEN 6 THEN 3 ELSE 0 END,
       m.libraryId, coalesce(l.LibraryName, ''),
       coalesce((SELECT c.storeId FROM RptJcJobCopy c
                  WHERE c.jobId = jm.jobId AND c.hiveCellId = jm.hiveCellId AND c.copyId = jm.copyId), 0)
  FROM (SELECT DISTINCT jobId, hiveCellId, copyId, mediaId FROM RptJhJobMedia) jm
  JOIN RptJhMedia m ON m.id = jm.mediaId
  LEFT JOIN MMMedia mm ON mm.MediaId = m.id
  JOIN JMBkpStats b ON b.jobId = jm.jobId AND b.hiveCellId = jm.hiveCellId
  LEFT JOIN MMLibrary l ON l.LibraryId = m.libraryId
  LEFT JOIN (SELECT mediaId, min(volumeId) AS volumeId FROM RptMdVolume WHERE side = 1 GROUP BY mediaId) v
    ON v.mediaId = m.id;

INSERT OR REPLACE INTO DaVolumeMedia (volumeId, mediaId, dataSize, pendingSize, mediaLocationId, exportLocationId,
                                      exportLocation, containerId, containerName)
SELECT v.volumeId, v.mediaId, v.dataBytes, 0, CASE WHEN coalesce(md.locKind, 1) IN (3, 4) THEN 2 ELSE 1 END,
       CASE WHEN coalesce(md.exportLocation, '') <> ''
            THEN coalesce((SELECT t.id FROM RptTmLocation t WHERE t.name = md.exportLocation), 0) ELSE 0 END,
       coalesce(md.exportLocation, ''), coalesce(md.containerId, 0), coalesce(md.containerName, '')
  FROM RptMdVolume v
  LEFT JOIN RptMdMedium md ON md.mediaId = v.mediaId
 WHERE v.volumeId IN (SELECT volumeId FROM DaJobVolume);

UPDATE DaVolumeMedia SET pendingSize = 1073741824
 WHERE mediaId = (SELECT id FROM RptJhMedia WHERE barcode = 'CLOUD_C01');
INSERT OR REPLACE INTO DaPruneFailure (volumeId, errorCode)
SELECT d.volumeId, c.code FROM DaVolumeMedia d, (SELECT 7 AS code UNION ALL SELECT 12) c
 WHERE d.mediaId = (SELECT id FROM RptJhMedia WHERE barcode = 'CLOUD_C01');
