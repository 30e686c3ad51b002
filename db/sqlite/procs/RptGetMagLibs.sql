-- RptGetMagLibs(jobId): the disk libraries (RptLbLibrary.isDisk 1) that the
-- report job shows (rpt_lb_job_library: the job's user and library
-- selection), in library-name order: a totals row (o_type 2, o_libId the
-- number of libraries, the space of the local-disk mount paths and the data
-- written on all), one summary row per library (o_type 1, its space; its
-- o_deviceTypeId is the highest of its mount paths), then per library one
-- detail row per mount path in mount-path order (o_type 0), or one row with
-- o_mountPathNum 0 for a library without mount path.  o_mountPathNum is the
-- number of detail rows the library gets.  A mount path's media agent that
-- the job's user may not see (rpt_job_visible, entity type 3) is named
-- empty.  No library: no row.
WITH lib AS (
  SELECT l.LibraryId AS id, l.LibraryName AS name, COALESCE(l.LibraryEnabled, 0) AS enabled,
         COALESCE(l.BarCodeReaderPresent, 0) AS barCode, COALESCE(l.LibraryVendor, '') AS vendor,
         COALESCE(l.LibraryModel, '') AS model, COALESCE(l.Descript, '') AS description,
         x.softState, x.broken, x.attribute, x.extAttribute, x.statusReason, x.lowWaterMark,
         x.thresholdPercentage, x.thresholdVariation, x.maxSwitchForHost, x.userGroups,
         (SELECT count(*) FROM RptLbMountPath m WHERE m.libraryId = l.LibraryId) AS paths
    FROM MMLibrary l
    JOIN RptLbLibrary x ON x.libraryId = l.LibraryId AND x.isDisk = 1
    JOIN rpt_lb_job_library j ON j.libraryId = l.LibraryId AND j.reportJobId = :jobId
),
sums AS (
  SELECT lib.id,
         COALESCE(sum(CASE WHEN m.deviceTypeId < 2 THEN m.totalSpaceMB END), 0) AS total,
         COALESCE(sum(CASE WHEN m.deviceTypeId < 2 THEN m.freeMB END), 0) AS free,
         COALESCE(sum(m.physicalMB), 0) AS physical,
         COALESCE(max(m.deviceTypeId), 0) AS deviceType
    FROM lib LEFT JOIN RptLbMountPath m ON m.libraryId = lib.id
   GROUP BY lib.id
),
r AS (
  SELECT 2 AS o_type, (SELECT count(*) FROM lib) AS o_libId, '' AS o_libName, 0, 0, 0, 0, '', '', 0, 0, 0, 0, 0, 0,
         0, '', 0, '', '', 0, 0, '', 0, 0, 0, 0,
         (SELECT COALESCE(sum(total), 0) FROM sums), (SELECT COALESCE(sum(free), 0) FROM sums),
         (SELECT COALESCE(sum(physical), 0) FROM sums), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL,
         0 AS k1, '' AS k2, 0 AS k3
   WHERE EXISTS (SELECT 1 FROM lib)
  UNION ALL
  SELECT 1, lib.id, lib.name, 0, 0, 0, 0, '', '', 0, 0, 0, 0, 0, 0,
         0, '', 0, '', '', 0, s.deviceType, '', 0, 0, 0, 0,
         s.total, s.free, s.physical, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL,
         1, lib.name, lib.id
    FROM lib JOIN sums s ON s.id = lib.id
  UNION ALL
  SELECT 0, lib.id, lib.name, lib.softState, lib.enabled, lib.broken, lib.barCode, lib.vendor, lib.model,
         lib.attribute, lib.extAttribute, lib.statusReason, lib.lowWaterMark, lib.thresholdPercentage,
         lib.thresholdVariation, lib.maxSwitchForHost, COALESCE(c.name, ''), lib.paths, lib.description,
         COALESCE(c.displayName, ''), lib.id, COALESCE(m.deviceTypeId, 0), COALESCE(m.name, ''),
         COALESCE(m.isEnabled, 0), COALESCE(m.isOffline, 0), COALESCE(m.offlineReason, 0),
         COALESCE(m.maxWriters, 0), COALESCE(m.totalSpaceMB, 0), COALESCE(m.freeMB, 0),
         COALESCE(m.physicalMB, 0), COALESCE(m.logicalMB, 0), COALESCE(m.appSizeMB, 0), COALESCE(m.attribute, 0),
         COALESCE(m.numScannedFiles, 0), COALESCE(m.fragThreshold, 0), COALESCE(m.numFragFiles, 0),
         COALESCE(m.numExFragFiles, 0), COALESCE(m.fadDate, 0), COALESCE(m.numSkipFiles, 0),
         COALESCE(m.fragThresholdPercent, 0), COALESCE(m.uploadMB, 0), COALESCE(m.downloadMB, 0), lib.userGroups,
         2, lib.name, lib.id * 1000000 + COALESCE(m.mountPathId, 0)
    FROM lib
    LEFT JOIN RptLbMountPath m ON m.libraryId = lib.id
    LEFT JOIN APP_Client c ON c.id = m.mediaAgentId
                          AND EXISTS (SELECT 1 FROM rpt_job_visible v
                                       WHERE v.reportJobId = :jobId AND v.entityType = 3 AND v.entityId = c.id)
)
SELECT * FROM r ORDER BY k1, k2, k3;
