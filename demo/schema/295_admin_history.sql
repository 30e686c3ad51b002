-- Administrative jobs of the administrative job history's demo tasks, with
-- every column the report's cells show, and the tasks that list them.  The
-- body of RptAdminHistoryInfo gives a report job whose task has rows in
-- RptAhTaskJob those jobs instead of the general administrative history.
CREATE TABLE IF NOT EXISTS RptAhAdminJob (
  jobId INTEGER PRIMARY KEY,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  opType INTEGER NOT NULL,
  status INTEGER NOT NULL DEFAULT 1,
  state INTEGER NOT NULL DEFAULT 0,
  startTime INTEGER NOT NULL,
  endTime INTEGER NOT NULL DEFAULT 0,
  phaseName TEXT NOT NULL DEFAULT '',
  writeTime INTEGER NOT NULL DEFAULT 0,
  userName TEXT NOT NULL DEFAULT 'admin',
  auxCopySize INTEGER NOT NULL DEFAULT 0,
  agName TEXT NOT NULL DEFAULT '',
  agcId INTEGER NOT NULL DEFAULT 0,
  agcName TEXT NOT NULL DEFAULT '',
  newMediaFlag INTEGER NOT NULL DEFAULT 0,
  bkpLevel INTEGER NOT NULL DEFAULT 0,
  totalMedia INTEGER NOT NULL DEFAULT 0,
  totalSuccess INTEGER NOT NULL DEFAULT 0,
  libraryId INTEGER NOT NULL DEFAULT 0,
  libName TEXT NOT NULL DEFAULT '',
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
  cellName TEXT NOT NULL DEFAULT '',
  failReasonIds TEXT NOT NULL DEFAULT '',
  failureReason TEXT,
  mediaUsed TEXT,
  description TEXT,
  mountPathName TEXT,
  maName TEXT,
  parentJobId TEXT,
  reportName TEXT,
  srmAgentName TEXT,
  bkpJobIdXml TEXT,
  jobInfo TEXT,
  sidbStore TEXT,
  reconRestoreJobs TEXT,
  cloudId INTEGER NOT NULL DEFAULT 0,
  monitorPolicy TEXT
);

CREATE TABLE IF NOT EXISTS RptAhTaskJob (
  taskId INTEGER NOT NULL,
  jobId INTEGER NOT NULL,
  PRIMARY KEY (taskId, jobId)
);
