-- Byte counts and catalog media of administrative demo jobs
-- (RptAhAdminJob): the body of RptAdminHistoryInfo fills a job row's
-- transferred, application and written bytes and its catalog medium from
-- the row of its job here; the medium's library is that of the medium of
-- this bar code (RptJhMedia, else MMMedia).
CREATE TABLE IF NOT EXISTS RptAhJobMedia (
  jobId INTEGER PRIMARY KEY,
  nwTransBytes INTEGER NOT NULL DEFAULT 0,
  applicationSize INTEGER NOT NULL DEFAULT 0,
  dataWritten INTEGER NOT NULL DEFAULT 0,
  barcode TEXT,
  mediaCreationTime INTEGER NOT NULL DEFAULT 0,
  lastChunkWrittenTime INTEGER NOT NULL DEFAULT 0,
  catalogJobInfoXml TEXT
);
