-- RptLmClientStatusInfo(jobId): the clients of a log-monitoring job in the
-- order they were recorded, with status, reason and matching line count.
SELECT clientName, status, reason, lineMatches
  FROM RptAhLmClientStatus
 WHERE jobId = :jobId
 ORDER BY rowid;
