-- RptHCReadinessCheck(jobId, zero, userId, text): registers a readiness
-- request for the report job and gives its id (o_HCRId).
INSERT INTO RptHCRRequest (jobId, userId, requestText, created)
VALUES (:jobId, :userId, COALESCE(:text, ''), CAST(strftime('%s', 'now') AS INTEGER));
SELECT last_insert_rowid();
