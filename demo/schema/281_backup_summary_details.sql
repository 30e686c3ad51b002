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

-- Virtual machines protected by a backup job (what rptGetBackupVms returns).
CREATE TABLE IF NOT EXISTS RptBsBackupVm (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  type INTEGER NOT NULL DEFAULT 0,
  vmClientId INTEGER NOT NULL DEFAULT 0,
  vmName TEXT NOT NULL DEFAULT '',
  hardwareVersion TEXT NOT NULL DEFAULT '',
  backupType INTEGER NOT NULL DEFAULT 0,
  transportMode TEXT NOT NULL DEFAULT '',
  cbtStatus TEXT NOT NULL DEFAULT '',
  vmSize INTEGER NOT NULL DEFAULT 0,
  usedSpace INTEGER NOT NULL DEFAULT 0,
  startTime INTEGER NOT NULL DEFAULT 0,
  endTime INTEGER NOT NULL DEFAULT 0,
  status INTEGER NOT NULL DEFAULT 0,
  instanceType INTEGER NOT NULL DEFAULT 0,
  stubStatus INTEGER NOT NULL DEFAULT 0,
  guestSize INTEGER NOT NULL DEFAULT 0,
  poweredOff INTEGER NOT NULL DEFAULT 0,
  proxyAgent TEXT NOT NULL DEFAULT '',
  operatingSystem TEXT NOT NULL DEFAULT '',
  owners TEXT,
  failureReason TEXT,
  toolsVersion TEXT,
  host TEXT,
  appAwareStatus TEXT,
  vmJobId INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (jobId, hiveCellId, seq)
);

-- Pluggable databases, tablespaces and data files of Oracle jobs (what
-- RptGetOraContent returns), in seq order.
CREATE TABLE IF NOT EXISTS RptBsOraContent (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  pdbName TEXT NOT NULL DEFAULT '',
  tblSpaceName TEXT NOT NULL DEFAULT '',
  datafileName TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (jobId, hiveCellId, seq)
);
