-- RptGetNonMagLibs(jobId): the libraries of removable media (RptLbLibrary
-- .isDisk 0) that the report job shows (rpt_lb_job_library: the job's user
-- and library selection), in library-name order: a totals row (o_type 2,
-- o_libId the number of libraries, o_driveCount the drives of all), one
-- summary row per library (o_type 1, its drive count), then one detail row
-- per library (o_type 0).  Drives are those of RptLbDrive.  No library: no
-- row.
WITH lib AS (
  SELECT l.LibraryId AS id, l.LibraryName AS name, COALESCE(l.LibraryEnabled, 0) AS enabled,
         COALESCE(l.BarCodeReaderPresent, 0) AS barCode, COALESCE(l.LibraryVendor, '') AS vendor,
         COALESCE(l.LibraryModel, '') AS model, COALESCE(l.FirmwareRevision, '') AS firmware,
         COALESCE(l.DefaultMediaTypeId, 0) AS mediaTypeId, COALESCE(l.LibraryInstallTime, 0) AS installTime,
         COALESCE(l.Descript, '') AS description, x.*,
         (SELECT count(*) FROM RptLbDrive d WHERE d.libraryId = l.LibraryId) AS drives
    FROM MMLibrary l
    JOIN RptLbLibrary x ON x.libraryId = l.LibraryId AND x.isDisk = 0
    JOIN rpt_lb_job_library j ON j.libraryId = l.LibraryId AND j.reportJobId = :jobId
),
r AS (
  SELECT 2 AS o_type, (SELECT count(*) FROM lib) AS o_libId, '' AS o_libName,
         (SELECT COALESCE(sum(drives), 0) FROM lib) AS o_driveCount,
         0, 0, 0, 0, 0, '', '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '',
         0, NULL,
         0 AS k1, '' AS k2, 0 AS k3
   WHERE EXISTS (SELECT 1 FROM lib)
  UNION ALL
  SELECT 1, lib.id, lib.name, lib.drives,
         0, 0, 0, 0, 0, '', '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '',
         0, NULL,
         1, lib.name, lib.id
    FROM lib
  UNION ALL
  SELECT 0, lib.id, lib.name, lib.drives, lib.softState, lib.enabled, lib.broken, lib.libType, lib.barCode,
         lib.vendor, lib.model, lib.firmware, lib.attribute, lib.mediaTypeId, lib.statusReason, lib.installTime,
         lib.softErrors, lib.hardErrors, lib.mountTimeout, lib.unmountTimeout, lib.useWithinDaysInSec,
         lib.driveCleanInterval, lib.startVMS, lib.vmsDirection, lib.cacheMountPeriodInSec,
         lib.stdAlnMedRetentionTime, lib.scratchPool, lib.mediaTypeName, lib.mailSlots, lib.slots,
         lib.occupiedSlots, lib.mediaInDrives, lib.mediaNum, lib.readRetryInterval, lib.readRetryAttempts,
         lib.extendedAttributes, lib.turInterval, lib.configParams, lib.description, lib.id, lib.userGroups,
         2, lib.name, lib.id
    FROM lib
)
SELECT * FROM r ORDER BY k1, k2, k3;
