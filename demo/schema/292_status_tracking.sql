-- Backup status tracking (read by the body of RptBkpStatusTracking beside
-- the job history of 207_jobhistory.sql): the state of each backup job on
-- the secondary copies of its storage policy (copyStatus 100 copied, other
-- values not yet copied; a job without a row has not been picked for the
-- copy: 0), the copies that are switched off, and the library each copy
-- writes to.
CREATE TABLE IF NOT EXISTS RptStJobCopy (
  jobId INTEGER NOT NULL,
  copyId INTEGER NOT NULL,
  copyStatus INTEGER NOT NULL,
  PRIMARY KEY (jobId, copyId)
);

CREATE TABLE IF NOT EXISTS RptStCopyDisabled (
  copyId INTEGER PRIMARY KEY
);

CREATE TABLE IF NOT EXISTS RptStCopyLibrary (
  copyId INTEGER PRIMARY KEY,
  libraryId INTEGER NOT NULL
);
