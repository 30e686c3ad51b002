-- Job history: backup, restore and administrative jobs with what the job
-- history procedures read beside them.  One model for every history report.
--
-- Backup jobs live in JMBkpStats (a record family's table; appId is the
-- subclient, APP_Application gives its client, agent type, instance and
-- backup set).  Status codes of jobs, as the history procedures return
-- them in o_status and as the reports name them:
--   0 running (RptJhBkpJob.state: 1 running, 2 waiting), 1 completed,
--   2 failed, 3 completed with errors, 4 killed, 5 suspended,
--   6 interrupted, 9 failed to start, 14 completed with warnings,
--   16 committed.  A job with data on its copies is a completed one: 1, 3
--   or 14.
-- A managed domain id (hiveCellId) of 3 or more marks a job of another
-- domain.

-- The moment the demo history was counted back from (set by the seed).
CREATE TABLE IF NOT EXISTS RptJhSeedTime (
  t INTEGER NOT NULL
);

-- What a backup job holds beyond JMBkpStats.
CREATE TABLE IF NOT EXISTS RptJhBkpJob (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL,
  state INTEGER NOT NULL DEFAULT 0,          -- running state of a running job
  phaseName TEXT NOT NULL DEFAULT '',
  mediaAgentId INTEGER NOT NULL DEFAULT 0,   -- client id of the media agent
  currentSize INTEGER NOT NULL DEFAULT 0,
  currentTime INTEGER NOT NULL DEFAULT 0,
  schedName TEXT NOT NULL DEFAULT '',
  description TEXT,
  PRIMARY KEY (jobId, hiveCellId)
);

-- Attempts of a job (a job that was restarted has several).
CREATE TABLE IF NOT EXISTS RptJhAttempt (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL,
  attempt INTEGER NOT NULL,
  status INTEGER NOT NULL,
  startTime INTEGER NOT NULL,
  endTime INTEGER NOT NULL,
  failureReason TEXT,
  PRIMARY KEY (jobId, hiveCellId, attempt)
);

-- Restore jobs.
CREATE TABLE IF NOT EXISTS RptJhRestoreJob (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL,
  srcClientId INTEGER NOT NULL,
  destClientId INTEGER NOT NULL,
  appTypeId INTEGER NOT NULL,
  instance INTEGER NOT NULL DEFAULT 1,
  backupSet INTEGER NOT NULL DEFAULT 1,
  opType INTEGER NOT NULL DEFAULT 1,
  status INTEGER NOT NULL,
  state INTEGER NOT NULL DEFAULT 0,
  startTime INTEGER NOT NULL,
  endTime INTEGER NOT NULL DEFAULT 0,
  duration INTEGER NOT NULL DEFAULT 0,
  phaseName TEXT NOT NULL DEFAULT '',
  rstSize INTEGER NOT NULL DEFAULT 0,
  objects INTEGER NOT NULL DEFAULT 0,
  totSuc INTEGER NOT NULL DEFAULT 0,
  totSkipped INTEGER NOT NULL DEFAULT 0,
  totFailed INTEGER NOT NULL DEFAULT 0,
  initFrom INTEGER NOT NULL DEFAULT 1,
  userName TEXT NOT NULL DEFAULT '',
  path TEXT NOT NULL DEFAULT '',
  mediaList TEXT NOT NULL DEFAULT '',
  failureReason TEXT,
  description TEXT,
  PRIMARY KEY (jobId, hiveCellId)
);

-- Administrative jobs (auxiliary copy, data aging, catalog, inventory ...).
CREATE TABLE IF NOT EXISTS RptJhAdminJob (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL,
  opType INTEGER NOT NULL,
  status INTEGER NOT NULL,
  state INTEGER NOT NULL DEFAULT 0,
  startTime INTEGER NOT NULL,
  endTime INTEGER NOT NULL DEFAULT 0,
  phaseName TEXT NOT NULL DEFAULT '',
  writeTime INTEGER NOT NULL DEFAULT 0,
  userName TEXT NOT NULL DEFAULT '',
  agId INTEGER NOT NULL DEFAULT 0,
  agcId INTEGER NOT NULL DEFAULT 0,
  libraryId INTEGER NOT NULL DEFAULT 0,
  mediaAgentId INTEGER NOT NULL DEFAULT 0,
  totalSize INTEGER NOT NULL DEFAULT 0,
  failureReason TEXT,
  description TEXT,
  PRIMARY KEY (jobId, hiveCellId)
);

-- Media and the media each backup job wrote to (per policy copy).
CREATE TABLE IF NOT EXISTS RptJhMedia (
  id INTEGER PRIMARY KEY,
  barcode TEXT NOT NULL,
  libraryId INTEGER NOT NULL,
  mediaAgentId INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS RptJhJobMedia (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL,
  copyId INTEGER NOT NULL,
  mediaId INTEGER NOT NULL,
  PRIMARY KEY (jobId, hiveCellId, copyId, mediaId)
);

-- Content of a subclient over time: an entry is valid from validFrom up to
-- (not including) validTo; validTo 0 means it is still valid.
CREATE TABLE IF NOT EXISTS RptJhSubclientContent (
  subclientId INTEGER NOT NULL,
  appTypeId INTEGER NOT NULL,
  contentType INTEGER NOT NULL,
  returnOrder INTEGER NOT NULL DEFAULT 0,
  content TEXT,
  mountPoint TEXT NOT NULL DEFAULT '',
  capacity INTEGER NOT NULL DEFAULT 0,
  field1 TEXT NOT NULL DEFAULT '',
  field2 TEXT NOT NULL DEFAULT '',
  attrType INTEGER NOT NULL DEFAULT 0,
  validFrom INTEGER NOT NULL,
  validTo INTEGER NOT NULL DEFAULT 0
);

-- The selection of each report job, written by the report server before
-- the report runs (genReportBase::storeJobSelection) and read by the
-- history procedures with the report job's id.
--   fromTime, toTime  the report period (Unix time)
--   flags             the report's 64-bit flag word
--   groupBy           group-by code (1 agent type, 2 and 9 client, 4
--                     storage policy, 8 destination client, 14 media agent,
--                     18 client group; 0 not grouped)
--   jobStatusBits     bit N set: job state N of the options is selected
--                     (2 completed, 3 failed, 4 completed with errors,
--                     5 killed, 6 running, 7 waiting, 8 no schedule, 9 no
--                     run, 10 completed with warnings); 0 every state
--   singleJob         the one job whose details are wanted, 0 none
--   userId            the report's user (the bodies that show per-user data
--                     show what this user may see; 0 everything)
CREATE TABLE IF NOT EXISTS RptJobSelection (
  reportJobId INTEGER PRIMARY KEY,
  fromTime INTEGER NOT NULL DEFAULT 0,
  toTime INTEGER NOT NULL DEFAULT 0,
  flags INTEGER NOT NULL DEFAULT 0,
  groupBy INTEGER NOT NULL DEFAULT 0,
  jobStatusBits INTEGER NOT NULL DEFAULT 0,
  singleJob INTEGER NOT NULL DEFAULT 0,
  userId INTEGER NOT NULL DEFAULT 0,
  reportType INTEGER NOT NULL DEFAULT 0  -- chooses the job kinds (0: every job)
);

-- The selected ids of a report job: kind 1 client, 2 client group, 3 agent
-- type, 4 storage policy, 5 storage-policy copy, 6 library, 7 media agent,
-- 10 tracking policy.  No row of a kind means every entity of that kind.
CREATE TABLE IF NOT EXISTS RptJobSelectionIds (
  reportJobId INTEGER NOT NULL,
  kind INTEGER NOT NULL,
  id INTEGER NOT NULL,
  PRIMARY KEY (reportJobId, kind, id)
);

-- The history procedures select backup jobs by start time and subclient.
CREATE INDEX IF NOT EXISTS JMBkpStats_servStartDate ON JMBkpStats (servStartDate);
CREATE INDEX IF NOT EXISTS JMBkpStats_appId ON JMBkpStats (appId);
-- The growth report (RptHivecellGrowth over the view RptGrowthJob) counts
-- and sums the jobs that ended by a moment: an index that holds every column
-- of JMBkpStats those figures read, so each is one search of it.  The end
-- time leads: an index led by the status would let the history procedures
-- gather the row ids of all their jobs in memory before reading them (the
-- status 0 of their running jobs is one of the terms they select by).
CREATE INDEX IF NOT EXISTS JMBkpStats_growth
  ON JMBkpStats (servEndDate, status, agedTime, totalUncompBytes, appId, jobId, hiveCellId);
