-- RptOptGetAppTypes(jobId, second): the agent types that a report job's
-- options select, one row each, in id order: the kind-3 rows of the job's
-- stored selection (RptJobSelectionIds, written by the report server before
-- the report runs).  second is kept for the caller's signature and selects
-- nothing.
SELECT id AS o_appTypeId
  FROM RptJobSelectionIds
 WHERE reportJobId = :jobId AND kind = 3 AND :second IS NOT NULL
 ORDER BY id;
