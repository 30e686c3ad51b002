-- rptLibraryDrives(libraryId): the drives of a library (RptLbDrive) in drive
-- number order, with their state (RptLbDriveState; a drive without a state
-- row is online, not broken, without medium), the bar code of the loaded
-- medium and the jobs using the drive (RptLbDriveJob, in seq order).
SELECT d.DriveId, d.DriveName,
       COALESCE(s.online, 1), d.DriveEnabled, COALESCE(s.broken, 0), COALESCE(s.softOffline, 0),
       COALESCE(s.mediaId, 0), COALESCE(m.BarCode, ''),
       COALESCE(d.DriveVendor, ''), COALESCE(d.DriveModel, ''), COALESCE(s.firmware, ''),
       COALESCE(s.odometer1, 0), COALESCE(s.odometer2, 0), COALESCE(s.odometer3, 0),
       COALESCE(s.odometer4, 0), COALESCE(s.odometer5, 0), COALESCE(s.odometer6, 0),
       COALESCE(s.lastCleanTime, 0), COALESCE(s.offlineReason, 0), COALESCE(s.flags, 0),
       COALESCE((SELECT group_concat(jobId, ',')
                   FROM (SELECT j.jobId FROM RptLbDriveJob j WHERE j.driveId = d.DriveId ORDER BY j.seq)), '')
  FROM RptLbDrive l
  JOIN MMDrive d ON d.DriveId = l.driveId
  LEFT JOIN RptLbDriveState s ON s.driveId = d.DriveId
  LEFT JOIN MMMedia m ON m.MediaId = s.mediaId
 WHERE l.libraryId = :libraryId
 ORDER BY d.DriveNumber, d.DriveId;
