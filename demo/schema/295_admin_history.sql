-- Administrative jobs of the administrative job history's demo tasks, with
-- every column the report's cells show, and the tasks that list them.  The
-- body of RptAdminHistoryInfo gives a report job whose task has rows in
-- RptAhTaskJob those jobs instead of the general administrative history.
-- The policy (agId, or that of the copy agcId), library, media agent,
-- deduplication store (storeId, RptSpStore) and domain (hiveCellId) are
-- ids of the domain's tables, whose names the body reads.  A job that the
-- job history holds (RptJhAdminJob) takes its status, times, phase, write
-- time, user, policy, copy, library, media agent, size, failure reason,
-- description and domain from there: its row here holds only the columns
-- the job history has not.
CREATE TABLE IF NOT EXISTS RptAhAdminJob (
  jobId INTEGER PRIMARY KEY,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  opType INTEGER NOT NULL DEFAULT 0,
  status INTEGER NOT NULL DEFAULT 1,
  state INTEGER NOT NULL DEFAULT 0,
  startTime INTEGER NOT NULL DEFAULT 0,
  endTime INTEGER NOT NULL DEFAULT 0,
  phaseName TEXT NOT NULL DEFAULT '',
  writeTime INTEGER NOT NULL DEFAULT 0,
  userName TEXT NOT NULL DEFAULT 'admin',
  auxCopySize INTEGER NOT NULL DEFAULT 0,
  agId INTEGER NOT NULL DEFAULT 0,
  agcId INTEGER NOT NULL DEFAULT 0,
  newMediaFlag INTEGER NOT NULL DEFAULT 0,
  bkpLevel INTEGER NOT NULL DEFAULT 0,
  totalMedia INTEGER NOT NULL DEFAULT 0,
  totalSuccess INTEGER NOT NULL DEFAULT 0,
  libraryId INTEGER NOT NULL DEFAULT 0,
  invenType INTEGER NOT NULL DEFAULT 0,
  initFrom INTEGER NOT NULL DEFAULT 0,
  totalSize INTEGER NOT NULL DEFAULT 0,
  totalBackupSize INTEGER NOT NULL DEFAULT 0,
  indexedItems INTEGER NOT NULL DEFAULT 0,
  searchEngine TEXT NOT NULL DEFAULT '',
  embeddedObjects INTEGER NOT NULL DEFAULT 0,
  skippedItems INTEGER NOT NULL DEFAULT 0,
  taskOption INTEGER NOT NULL DEFAULT 0,
  taskStatus INTEGER NOT NULL DEFAULT 0,
  failReasonIds TEXT NOT NULL DEFAULT '',
  failureReason TEXT,
  mediaUsed TEXT,
  description TEXT,
  mountPathName TEXT,
  mediaAgentId INTEGER NOT NULL DEFAULT 0,
  parentJobId TEXT,
  reportName TEXT,
  srmAgentName TEXT,
  bkpJobIdXml TEXT,
  jobInfo TEXT,
  storeId INTEGER NOT NULL DEFAULT 0,
  reconRestoreJobs TEXT,
  cloudId INTEGER NOT NULL DEFAULT 0,
  monitorPolicy TEXT
);

CREATE TABLE IF NOT EXISTS RptAhTaskJob (
  taskId INTEGER NOT NULL,
  jobId INTEGER NOT NULL,
  PRIMARY KEY (taskId, jobId)
);
