-- RptGetRepSetReadiness(jobId): the replication pairs of the readiness demo
-- with the error codes of their checks, those whose source client the user
-- of the job's latest readiness request may see (user 0: all; no request:
-- none).  The destination client's name is left empty when that user may
-- not see it, as a client or, a media agent, by a grant on the media agent
-- (the replication pairs' rule).
SELECT o_repSetName, o_sourceClientName,
       CASE WHEN EXISTS (SELECT 1 FROM (SELECT userId FROM RptHCRRequest WHERE jobId = :jobId ORDER BY id DESC LIMIT 1) r
                          WHERE r.userId = 0
                             OR EXISTS (SELECT 1 FROM rpt_readiness_visible v
                                         WHERE v.userId = r.userId AND v.entityType IN (1, 3)
                                           AND v.entityId = (SELECT c.id FROM APP_Client c WHERE c.name = o_destClientName)))
            THEN o_destClientName ELSE '' END, o_HStoSourceErr, o_SourceToHSErr,
       o_HSToDestErr, o_DestToHSErr, o_SourceToDestErr, o_DestToSourceErr, o_DIPErrorCodes, o_resultFlag
  FROM RptHCRRepSetRow
 WHERE EXISTS (SELECT 1 FROM (SELECT userId FROM RptHCRRequest WHERE jobId = :jobId ORDER BY id DESC LIMIT 1) r
                WHERE r.userId = 0
                   OR EXISTS (SELECT 1 FROM rpt_readiness_visible v
                               WHERE v.userId = r.userId AND v.entityType = 1 AND v.entityId = (SELECT c.id FROM APP_Client c WHERE c.name = o_sourceClientName)))
 ORDER BY seq;
