-- Stub recalls: one row per recall of archived stubs back to a client
-- (read by the body of RptStubRecallHistory).  Status codes as those of the
-- job history (0 running, 1 completed, 2 failed, 3 completed with errors,
-- 4 killed, 5 suspended, 14 completed with warnings).  objectName is the list of the
-- recalled items as one text, NULL when the recall recorded none.
CREATE TABLE IF NOT EXISTS RptSrRecall (
  recallId INTEGER PRIMARY KEY,
  srcClientId INTEGER NOT NULL,
  destClientId INTEGER NOT NULL,
  appTypeId INTEGER NOT NULL,
  instance INTEGER NOT NULL DEFAULT 0,
  backupSet INTEGER NOT NULL DEFAULT 0,
  size INTEGER NOT NULL DEFAULT 0,
  userName TEXT NOT NULL DEFAULT '',
  startTime INTEGER NOT NULL,
  endTime INTEGER NOT NULL DEFAULT 0,
  status INTEGER NOT NULL DEFAULT 1,
  objectName TEXT
);
CREATE INDEX IF NOT EXISTS RptSrRecall_startTime ON RptSrRecall (startTime);
