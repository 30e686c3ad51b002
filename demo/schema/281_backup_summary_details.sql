-- Details of backup jobs that the job columns of the backup job summary
-- read beside the job history: the phases of each attempt (what they
-- transferred, on which media agent, library, drive pool and drive) and
-- retention and snapshot facts of a job.

-- One row per attempt and phase; dataPhase 1 for the phases that move data.
CREATE TABLE IF NOT EXISTS RptBsAttemptPhase (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL,
  attempt INTEGER NOT NULL,
  phaseNum INTEGER NOT NULL,
  phaseName TEXT NOT NULL,
  dataPhase INTEGER NOT NULL DEFAULT 1,
  status INTEGER NOT NULL DEFAULT 1,
  startTime INTEGER NOT NULL,
  endTime INTEGER NOT NULL,
  elapsed INTEGER NOT NULL DEFAULT 0,
  writeTime INTEGER NOT NULL DEFAULT 0,
  dataSize INTEGER NOT NULL DEFAULT 0,
  objects INTEGER NOT NULL DEFAULT 0,
  driveName TEXT,
  maName TEXT,
  libraryName TEXT,
  drivePoolName TEXT,
  PRIMARY KEY (jobId, hiveCellId, attempt, phaseNum)
);

-- Retention and snapshot facts of a job (a job without a row: retention of
-- the basic rule, 30 days, unpinned; no snapshot job).
CREATE TABLE IF NOT EXISTS RptBsJobFacts (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL,
  extRetentionFlags INTEGER NOT NULL DEFAULT 0,
  retentionDays INTEGER NOT NULL DEFAULT 30,
  pinJobEndTime INTEGER NOT NULL DEFAULT 0,
  sysStateSkipReason INTEGER NOT NULL DEFAULT 0,
  isCatalogJob INTEGER NOT NULL DEFAULT 0,
  snapJobId INTEGER NOT NULL DEFAULT 0,
  snapJobStatus INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (jobId, hiveCellId)
);
