-- rptJobDriveNames(jobId): the drives a job used, in drive order, each with
-- its library (RptLbDrive; 0: none known).
SELECT d.DriveName, coalesce(r.libraryId, 0)
FROM RptBsJobDrive j
JOIN MMDrive d ON d.DriveId = j.driveId
LEFT JOIN RptLbDrive r ON r.driveId = d.DriveId
WHERE j.jobId = :jobId
ORDER BY d.DriveId;
