-- DaTSRptGetMediaInfo(mode): the media rows of the data aging run, one per
-- copy and volume of "#JobMediaPruneInfo" (volume 0, a job copy on no
-- volume, has no row).  Mode 0: the disk media (media type 10001), ordered
-- by store, library, copy and bar code; mode 1: the other media, ordered by
-- library, location (location, export location, container), medium, copy.
--
-- A medium would be pruned (prune status 1) when every job copy of the copy
-- on it would be aged.  Its space (DaVolumeMedia.dataSize, 0 when unknown)
-- splits in proportion of the job copies on it, of every copy: a row's
-- share of the job copies that would be aged is its space to free, its
-- other job copies' share its space to keep, so that the rows of a medium
-- that holds jobs of several copies add up to its space once (the pending
-- space splits the same way).  The pending space and
-- the location, export location and container come from DaVolumeMedia;
-- the failure codes from "#DA_PruneFailure" (disk rows only; empty when
-- DaTSRptSetMMErrorCodesForPruningFailures did not run).  The o_NumBarcodeIn
-- columns count the rows of the store, the store and library, the store,
-- library and copy, and the library and location.
CREATE TEMP TABLE IF NOT EXISTS "#DA_PruneFailure" (VolumeId INTEGER PRIMARY KEY, ErrorCodes TEXT NOT NULL);
WITH v AS (
  SELECT m.CopyId, m.VolumeId, min(m.BarCode) AS BarCode, min(m.MediaTypeId) AS MediaTypeId,
         min(m.MountPathTypeId) AS MountPathTypeId, min(m.LibraryId) AS LibraryId,
         min(m.LibraryName) AS LibraryName, min(m.SIDBStoreId) AS SIDBStoreId, min(m.SIDBStoreName) AS SIDBStoreName,
         min(m.SIDBStatus) AS SIDBStatus, min(m.SIDBFlags) AS SIDBFlags, min(m.StoreEstAgingDate) AS StoreEstAgingDate,
         min(m.StorePruneStatus) AS StorePruneStatus, min(m.MediaPruneStatus) AS PruneStatus,
         min(m.VolumeEstAgingDate) AS EstAgingDate, min(m.HiveCellId) AS HiveCellId,
         count(*) AS jobCopies, sum(m.PruneStatus & 1) AS agedCopies,
         sum(count(*)) OVER (PARTITION BY m.VolumeId) AS volumeJobCopies,
         max(coalesce(j.TimeZoneToHonor, '')) AS TimeZone
    FROM "#JobMediaPruneInfo" m
    LEFT JOIN "#ArchJobCopy" j ON j.JobId = m.JobId AND j.HiveCellId = m.HiveCellId AND j.CopyId = m.CopyId
                              AND j.AppId = m.AppId
   WHERE m.VolumeId <> 0 AND (CASE WHEN m.MediaTypeId = 10001 THEN 0 ELSE 1 END) = :mode
   GROUP BY m.CopyId, m.VolumeId
), r AS (
  SELECT v.*, c.PolicyId, c.PrimaryCopyId, c.CopyType, c.RetentionCycles, c.RetentionDays, c.PolicyName,
         c.CopyName, c.AgingRuleFlags,
         coalesce(d.mediaId, v.VolumeId) AS MediaId, coalesce(d.dataSize, 0) AS dataSize,
         coalesce(d.pendingSize, 0) AS pendingSize, coalesce(d.mediaLocationId, 0) AS MediaLocationId,
         coalesce(d.exportLocationId, 0) AS ExportlocationId, coalesce(d.exportLocation, '') AS ExportLocation,
         coalesce(d.containerId, 0) AS ContainerId, coalesce(d.containerName, '') AS ContainerName,
         CASE WHEN v.MediaTypeId = 10001 THEN coalesce(f.ErrorCodes, '') ELSE '' END AS ErrorCodes
    FROM v
    JOIN "#CopyIdInfo" c ON c.CopyId = v.CopyId
    LEFT JOIN DaVolumeMedia d ON d.volumeId = v.VolumeId
    LEFT JOIN "#DA_PruneFailure" f ON f.VolumeId = v.VolumeId
)
SELECT r.PruneStatus, r.BarCode, 0, r.MediaId, r.MediaTypeId, r.MountPathTypeId, r.PolicyId, r.PrimaryCopyId,
       r.CopyId, r.CopyType, r.RetentionCycles, r.RetentionDays, r.PolicyName, r.CopyName, r.AgingRuleFlags,
       r.dataSize * r.agedCopies / r.volumeJobCopies,
       r.dataSize * r.jobCopies / r.volumeJobCopies - r.dataSize * r.agedCopies / r.volumeJobCopies,
       r.LibraryId, r.LibraryName, r.MediaLocationId, r.ExportlocationId, r.ExportLocation, r.ContainerId,
       r.ContainerName, r.EstAgingDate, r.HiveCellId, r.SIDBStoreId, r.SIDBStoreName, r.SIDBStatus, r.SIDBFlags,
       r.StoreEstAgingDate, r.StorePruneStatus, r.TimeZone,
       count(*) OVER (PARTITION BY r.SIDBStoreId),
       count(*) OVER (PARTITION BY r.SIDBStoreId, r.LibraryId),
       count(*) OVER (PARTITION BY r.SIDBStoreId, r.LibraryId, r.CopyId),
       count(*) OVER (PARTITION BY r.LibraryId, r.MediaLocationId, r.ExportlocationId, r.ContainerId),
       CASE WHEN r.MediaTypeId = 10001 THEN r.pendingSize * r.jobCopies / r.volumeJobCopies ELSE 0 END, r.ErrorCodes
  FROM r
 ORDER BY CASE WHEN :mode = 0 THEN r.SIDBStoreId ELSE 0 END, r.LibraryId,
          CASE WHEN :mode = 0 THEN r.CopyId ELSE r.MediaLocationId END,
          r.ExportlocationId, r.ContainerId, r.MediaId, r.CopyId, r.BarCode, r.VolumeId;
