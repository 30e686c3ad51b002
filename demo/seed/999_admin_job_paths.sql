-- An auxiliary copy job (RptJhAdminJob, operation 31) writes to the copy it
-- names (agcId): its library and media agent are those of that copy's
-- default data path (RptSpDataPath of 216_storage_policy.sql, flag 1), as
-- the storage policy report shows it.
UPDATE RptJhAdminJob
   SET (libraryId, mediaAgentId) = (
       SELECT d.libraryId, d.mediaAgentId FROM RptSpDataPath d
        WHERE d.copyId = RptJhAdminJob.agcId AND (d.flags & 1) <> 0 ORDER BY d.seq LIMIT 1)
 WHERE opType = 31
   AND EXISTS (SELECT 1 FROM RptSpDataPath d WHERE d.copyId = RptJhAdminJob.agcId AND (d.flags & 1) <> 0);
