-- Administrative job history, part 2: the client statuses of the
-- log-monitoring jobs (read by RptLmClientStatusInfo).
CREATE TABLE IF NOT EXISTS RptAhLmClientStatus (
  jobId INTEGER NOT NULL,
  clientName TEXT NOT NULL,
  status INTEGER NOT NULL,
  reason INTEGER NOT NULL,
  lineMatches INTEGER NOT NULL
);
