-- RptGetRVLAttempts(jobId, pairJobId, clientId, allAttempts): the attempts
-- of a pair's replication job from its source client, in phase and attempt
-- order; every attempt with allAttempts 1, else the last attempt of each
-- phase.  jobId (the report job) selects nothing here.
SELECT a.phaseNum, a.attemptNum, a.status, a.startTime, a.endTime, a.endTime - a.startTime, a.filesToTransfer,
       a.filesTransfered, a.dataToTransfer, a.dataTransfered, a.failureReason
  FROM RptBsRVLAttempt a
 WHERE a.jobId = :pairJobId AND a.clientId = :clientId
   AND (:allAttempts = 1
        OR a.attemptNum = (SELECT max(b.attemptNum) FROM RptBsRVLAttempt b
                            WHERE b.jobId = a.jobId AND b.clientId = a.clientId AND b.phaseNum = a.phaseNum))
 ORDER BY a.phaseNum, a.attemptNum;
