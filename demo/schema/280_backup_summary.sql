-- Drives used by backup jobs (the drive lookup of the backup job summary).
CREATE TABLE IF NOT EXISTS RptBsJobDrive (
  jobId INTEGER NOT NULL,
  driveId INTEGER NOT NULL,
  PRIMARY KEY (jobId, driveId)
);
