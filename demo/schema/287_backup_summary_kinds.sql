-- The stubs a migration or archive job left in place of the files it moved
-- (the stub size of the migration and archive job summaries).
CREATE TABLE IF NOT EXISTS RptBsStub (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL,
  stubSize INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (jobId, hiveCellId)
);
