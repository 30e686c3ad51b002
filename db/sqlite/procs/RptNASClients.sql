-- RptNASClients(jobId): the archive files of NAS client backups
-- (RptNasArchFile) of the clients the report job's user may see (user 0
-- every client; else the client rule, rpt_jc_client_visible: a grant on the
-- client, on all clients or on one of its client groups), with their
-- storage policy and copy (archGroup, archGroupCopy; their names empty when
-- the user may not see the policy, rpt_policy_visible; the copy's id in
-- every case), ordered by policy, copy number and archive file, so that the
-- rows of a copy come together.
-- A job without a stored selection lists none.
SELECT COALESCE(c.name, ''), f.name, f.archFileId, f.hivecellId, f.backupTime, f.backupLevel,
       CASE WHEN s.userId = 0 OR pv.policyId IS NOT NULL THEN COALESCE(g.name, '') ELSE '' END,
       CASE WHEN s.userId = 0 OR pv.policyId IS NOT NULL THEN COALESCE(gc.name, '') ELSE '' END,
       COALESCE(gc.id, 0)
  FROM RptNasArchFile f
  JOIN RptJobSelection s ON s.reportJobId = :jobId
  LEFT JOIN APP_Client c ON c.id = f.clientId
  LEFT JOIN archGroupCopy gc ON gc.id = f.copyId
  LEFT JOIN archGroup g ON g.id = gc.archGroupId
  LEFT JOIN rpt_policy_visible pv ON pv.userId = s.userId AND pv.policyId = g.id
 WHERE s.userId = 0
    OR EXISTS (SELECT 1 FROM rpt_jc_client_visible v WHERE v.userId = s.userId AND v.clientId = f.clientId)
 ORDER BY g.name, gc.copy, f.archFileId;
