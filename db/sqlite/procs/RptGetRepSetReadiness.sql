-- RptGetRepSetReadiness(jobId): the replication sets of the readiness demo
-- with the error codes of their checks.
SELECT o_repSetName, o_sourceClientName, o_destClientName, o_HStoSourceErr, o_SourceToHSErr,
       o_HSToDestErr, o_DestToHSErr, o_SourceToDestErr, o_DestToSourceErr, o_DIPErrorCodes, o_resultFlag
  FROM RptHCRRepSetRow
 WHERE :jobId = :jobId
 ORDER BY seq;
