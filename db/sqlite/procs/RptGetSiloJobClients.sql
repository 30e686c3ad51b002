-- RptGetSiloJobClients(copyId): the client of each job on the copy, by the
-- job history (0 when the job's subclient is not known).
SELECT j.jobId, j.hiveCellId, j.clientId
  FROM rpt_jc_jobs j
 WHERE j.copyId = :copyId
 ORDER BY j.hiveCellId, j.jobId;
