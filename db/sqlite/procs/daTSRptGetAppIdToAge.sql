-- daTSRptGetAppIdToAge(jobId, request): the (subclient, copy) pairs of the
-- data aging simulation ("Data aging model" in db/sqlite/README.md).
--
-- The copies: the active copies of the local domain (origHChiveCellID 2) of
-- the storage policies that are not hidden, narrowed by the report job's
-- selection (RptJobSelectionIds kind 4 storage policy, 5 storage-policy
-- copy): a listed copy, or every copy of a listed policy none of whose
-- copies is listed; nothing listed selects every policy.  They go into
-- "#tmpSelectedCopies".  The pairs: every subclient whose data policy owns
-- such a copy, into "#ArchAppCopyToBeAged" with the pair's kind bits.
--
-- The request (bound, never part of the SQL) narrows the copies further to
-- the storage policies it lists: a comma-separated list of policy ids in
-- decimal ("1,5,12"); the empty text (the report run's) lists every policy.
-- A request of any other form selects nothing and the found count is -1,
-- a failure of the procedure (docs/DATA_FREED_UP_PREDICTION.md).
--
-- One row: pairs found, pairs whose subclient has backup jobs, pairs of SQL
-- subclients (kind 0x20), pairs on copies with extended-retention jobs, pairs
-- of an agent type APP_iDAType does not know.
DELETE FROM "#tmpSelectedCopies";
WITH RECURSIVE piece(id, rest) AS (
  SELECT NULL, :request || ',' WHERE :request <> ''
  UNION ALL
  SELECT CAST(substr(rest, 1, instr(rest, ',') - 1) AS INTEGER), substr(rest, instr(rest, ',') + 1)
    FROM piece WHERE rest <> ''
)
INSERT INTO "#tmpSelectedCopies" (copyId)
SELECT c.id
  FROM archGroupCopy c
  JOIN archGroup g ON g.id = c.archGroupId
 WHERE c.isActive = 1 AND c.origHChiveCellID = 2 AND g.origHChiveCellID = 2 AND (g.flags & 64) = 0
   AND (NOT EXISTS (SELECT 1 FROM RptJobSelectionIds s WHERE s.reportJobId = :jobId AND s.kind IN (4, 5))
        OR EXISTS (SELECT 1 FROM RptJobSelectionIds s WHERE s.reportJobId = :jobId AND s.kind = 5 AND s.id = c.id)
        OR (EXISTS (SELECT 1 FROM RptJobSelectionIds s
                     WHERE s.reportJobId = :jobId AND s.kind = 4 AND s.id = c.archGroupId)
            AND NOT EXISTS (SELECT 1 FROM RptJobSelectionIds s JOIN archGroupCopy o ON o.id = s.id
                             WHERE s.reportJobId = :jobId AND s.kind = 5 AND o.archGroupId = c.archGroupId)))
   AND (:jobId = 0
        OR EXISTS (SELECT 1 FROM rpt_job_visible v
                    WHERE v.reportJobId = :jobId AND v.entityType = 5 AND v.entityId = c.archGroupId))
   AND (:request = ''
        OR (:request NOT GLOB '*[^0-9,]*' AND :request NOT GLOB ',*' AND :request NOT GLOB '*,'
            AND instr(:request, ',,') = 0 AND c.archGroupId IN (SELECT id FROM piece WHERE id IS NOT NULL)));

DELETE FROM "#ArchAppCopyToBeAged";
INSERT INTO "#ArchAppCopyToBeAged" (AppId, CopyId, AppFlags, processed)
SELECT a.id, c.id,
       coalesce(k.appFlags, 0) | CASE WHEN (coalesce(r.agingRuleFlags, 0) & 1) <> 0 THEN 0x2000000 ELSE 0 END,
       0
  FROM APP_Application a
  JOIN archGroupCopy c ON c.archGroupId = a.dataArchGrpId
  JOIN "#tmpSelectedCopies" s ON s.copyId = c.id
  LEFT JOIN DaAppKind k ON k.appId = a.id
  LEFT JOIN DaCopyAgingRule r ON r.copyId = c.id
 WHERE a.dataArchGrpId > 0
   AND (:jobId = 0
        OR EXISTS (SELECT 1 FROM rpt_job_visible v
                    WHERE v.reportJobId = :jobId AND v.entityType = 1 AND v.entityId = a.clientId));

SELECT CASE WHEN :request <> '' AND (:request GLOB '*[^0-9,]*' OR :request GLOB ',*' OR :request GLOB '*,'
                                  OR instr(:request, ',,') > 0)
            THEN -1 ELSE (SELECT count(*) FROM "#ArchAppCopyToBeAged") END,
       (SELECT count(*) FROM "#ArchAppCopyToBeAged" p
         WHERE EXISTS (SELECT 1 FROM JMBkpStats j WHERE j.appId = p.AppId AND j.hiveCellId = 2 AND j.status <> 0)),
       (SELECT count(*) FROM "#ArchAppCopyToBeAged" WHERE (AppFlags & 0x20) <> 0),
       (SELECT count(*) FROM "#ArchAppCopyToBeAged" p
         WHERE EXISTS (SELECT 1 FROM archJobCopyExtended e WHERE e.CopyId = p.CopyId)),
       (SELECT count(*) FROM "#ArchAppCopyToBeAged" p JOIN APP_Application a ON a.id = p.AppId
         WHERE NOT EXISTS (SELECT 1 FROM APP_iDAType t WHERE t.type = a.appTypeId));
