-- RptLibNDrivePerformance(jobId): one row per drive (RptLbDrive) of the
-- libraries the report job shows (rpt_lb_job_library), in library and drive
-- name order, with its usage figures of the last hour and day
-- (RptLbDriveUsage) as display text: busy time "%.2f%%", bytes moved in GB
-- "%.2f", counts as integers.  A figure without value is an empty text.
SELECT d.libraryId, d.driveId, l.LibraryName, COALESCE(m.DriveName, ''),
       CASE WHEN u.busyPctHr IS NULL THEN '' ELSE printf('%.2f%%', u.busyPctHr) END,
       CASE WHEN u.busyPctDay IS NULL THEN '' ELSE printf('%.2f%%', u.busyPctDay) END,
       CASE WHEN u.bytesHr IS NULL THEN '' ELSE printf('%.2f', u.bytesHr / 1073741824.0) END,
       CASE WHEN u.bytesDay IS NULL THEN '' ELSE printf('%.2f', u.bytesDay / 1073741824.0) END,
       COALESCE(CAST(u.backupsHr AS TEXT), ''), COALESCE(CAST(u.backupsDay AS TEXT), ''),
       COALESCE(CAST(u.restoresHr AS TEXT), ''), COALESCE(CAST(u.restoresDay AS TEXT), ''),
       COALESCE(CAST(u.errorsHr AS TEXT), ''), COALESCE(CAST(u.errorsDay AS TEXT), '')
  FROM RptLbDrive d
  JOIN MMLibrary l ON l.LibraryId = d.libraryId
  JOIN rpt_lb_job_library j ON j.libraryId = d.libraryId AND j.reportJobId = :jobId
  LEFT JOIN MMDrive m ON m.DriveId = d.driveId
  LEFT JOIN RptLbDriveUsage u ON u.driveId = d.driveId
 ORDER BY l.LibraryName, m.DriveName, d.driveId;
