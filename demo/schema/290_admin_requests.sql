-- Administrative job history as the job-history request service answers it
-- (the query client YVAdminHistRepClnt, platform/include/YVHistoryClient.h).
-- These rows are the request service's own view of administrative jobs;
-- they are kept apart from RptJhAdminJob so the history reports' demo data
-- stays as it is.
--
-- RptAdminReqJob: one row per job with every value the detail and attempt
-- replies send.  Column names of the form textNNNN / valueNNNN / idNNNN are
-- the values sent as reply item NNNN.  Status codes are job statuses
-- (YVJobStatus).  entryCount > 0: the job has entries in RptAdminReqJobEntry
-- (a job with 0 has no entry list at all).  granularPrune: answer of the
-- job manager's granular-aging test (YVManageDBForJM::IsGranularArchPrune).
CREATE TABLE IF NOT EXISTS RptAdminReqJob (
  jobId INTEGER PRIMARY KEY,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  opType INTEGER NOT NULL,
  status INTEGER NOT NULL DEFAULT 1,
  startTime INTEGER NOT NULL DEFAULT 0,
  endTime INTEGER NOT NULL DEFAULT 0,
  storagePolicyId INTEGER NOT NULL DEFAULT 0,
  copyId INTEGER NOT NULL DEFAULT 0,
  agingA INTEGER NOT NULL DEFAULT 0,
  agingB INTEGER NOT NULL DEFAULT 0,
  value5757 INTEGER NOT NULL DEFAULT 0,
  subKind INTEGER NOT NULL DEFAULT 0,
  text5760 TEXT,
  text7322 TEXT,
  text11138 TEXT,
  value5761 INTEGER NOT NULL DEFAULT 0,
  count1 INTEGER NOT NULL DEFAULT 0,
  count2 INTEGER NOT NULL DEFAULT 0,
  count3 INTEGER NOT NULL DEFAULT 0,
  count4 INTEGER NOT NULL DEFAULT 0,
  count5 INTEGER NOT NULL DEFAULT 0,
  value4302 INTEGER NOT NULL DEFAULT 0,
  inventoryType INTEGER NOT NULL DEFAULT 0,
  libraryId INTEGER NOT NULL DEFAULT 0,
  text4303 TEXT,
  text2758 TEXT,
  value2754 INTEGER NOT NULL DEFAULT 0,
  value5767 INTEGER NOT NULL DEFAULT 0,
  value5768 INTEGER NOT NULL DEFAULT 0,
  value2775 INTEGER NOT NULL DEFAULT 0,
  value2777 INTEGER NOT NULL DEFAULT 0,
  value2779 INTEGER NOT NULL DEFAULT 0,
  indexCount1 INTEGER NOT NULL DEFAULT 0,
  indexCount2 INTEGER NOT NULL DEFAULT 0,
  indexCount3 INTEGER NOT NULL DEFAULT 0,
  indexCount4 INTEGER NOT NULL DEFAULT 0,
  entityId INTEGER NOT NULL DEFAULT 0,
  entityName TEXT,
  entityValueA INTEGER NOT NULL DEFAULT 0,
  entityValueB INTEGER NOT NULL DEFAULT 0,
  text2071 TEXT,
  text2407 TEXT,
  text9492 TEXT,
  detailsXml TEXT,
  appId INTEGER NOT NULL DEFAULT 0,
  value9067 INTEGER NOT NULL DEFAULT 0,
  nameCode INTEGER NOT NULL DEFAULT 0,
  text16035 TEXT,
  value9483 INTEGER NOT NULL DEFAULT 0,
  id9569 INTEGER NOT NULL DEFAULT 0,
  text9569 TEXT,
  id9702 INTEGER NOT NULL DEFAULT 0,
  text9702 TEXT,
  id9701 INTEGER NOT NULL DEFAULT 0,
  text9701 TEXT,
  id2012 INTEGER NOT NULL DEFAULT 0,
  text2012 TEXT,
  text2013 TEXT,
  granularPrune INTEGER NOT NULL DEFAULT 0,
  entryCount INTEGER NOT NULL DEFAULT 0
);

-- The entry list of a job (item 2753), in seq order.
CREATE TABLE IF NOT EXISTS RptAdminReqJobEntry (
  jobId INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  firstValue INTEGER NOT NULL DEFAULT 0,
  entryText TEXT,
  secondValue INTEGER NOT NULL DEFAULT 0,
  thirdValue INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (jobId, seq)
);

-- Attempts of a job (attempt reply), in attempt order.
CREATE TABLE IF NOT EXISTS RptAdminReqAttempt (
  jobId INTEGER NOT NULL,
  attempt INTEGER NOT NULL,
  phaseId INTEGER NOT NULL DEFAULT 0,
  phaseName TEXT,
  status INTEGER NOT NULL DEFAULT 1,
  startTime INTEGER NOT NULL DEFAULT 0,
  endTime INTEGER NOT NULL DEFAULT 0,
  value2759 INTEGER NOT NULL DEFAULT 0,
  reason TEXT,
  PRIMARY KEY (jobId, attempt)
);

-- The job rows with the names of their storage policy, copy and library.
CREATE VIEW IF NOT EXISTS RptAdminReqJobView AS
SELECT j.*, g.name AS storagePolicyName, c.name AS copyName, l.AliasName AS libraryName
  FROM RptAdminReqJob j
  LEFT JOIN archGroup g ON g.id = j.storagePolicyId
  LEFT JOIN archGroupCopy c ON c.id = j.copyId
  LEFT JOIN MMLibrary l ON l.LibraryId = j.libraryId;

-- The media manager's data-transfer tables, with the columns the request
-- service reads (MMMiscDB, platform/include/MMMiscDB.h).
CREATE TABLE IF NOT EXISTS MMDataTransferRequest (
  transferId INTEGER PRIMARY KEY,
  jobId INTEGER NOT NULL,
  requestType INTEGER NOT NULL DEFAULT 0,
  flags INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS MMDataTransferStreams (
  streamId INTEGER PRIMARY KEY,
  transferId INTEGER NOT NULL,
  sourceClientId INTEGER NOT NULL DEFAULT 0,
  destClientId INTEGER NOT NULL DEFAULT 0,
  totalSizeMB INTEGER NOT NULL DEFAULT 0,
  transferredMB INTEGER NOT NULL DEFAULT 0,
  rateMBPerSec INTEGER NOT NULL DEFAULT 0,
  statusText TEXT
);
CREATE TABLE IF NOT EXISTS MMDataTransferStreamToFiles (
  streamId INTEGER PRIMARY KEY,
  sourcePath TEXT NOT NULL DEFAULT '',
  destPath TEXT NOT NULL DEFAULT ''
);

-- Names of inventory types (getInventoryTypeName).
CREATE TABLE IF NOT EXISTS RptInventoryTypeName (
  inventoryType INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);
