-- rptJobDriveNames(jobId): the drives a job used, in drive order.
SELECT d.DriveName
FROM RptBsJobDrive j
JOIN MMDrive d ON d.DriveId = j.driveId
WHERE j.jobId = :jobId
ORDER BY d.DriveId;
