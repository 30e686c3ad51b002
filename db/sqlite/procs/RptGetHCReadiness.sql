-- RptGetHCReadiness(jobId, hcrId): the network resources of the readiness
-- demo, per subclient and data path, in groups of o_scNum subclients with
-- o_dataPathNum rows each (one row for a subclient without data paths).
-- The demo holds one domain: every job gets the rows of the clients that the
-- user of its latest readiness request may see (user 0: every client; no
-- request: none).  The readiness texts of the data paths come from the
-- engine, not from here.
--
-- Of a data path through a media agent the user may not see (the media
-- agent rule, rpt_readiness_visible entity type 3; by the agent's client
-- name) the agent, its drive pool and its interface are left empty; the
-- client's interface, the end of the path on the row's own client, stays.
-- The library goes by the library rule alone: one the user may not see
-- (entity type 4, by its alias or name) is left empty, one he may see stays
-- beside a media agent hidden from him; the deduplication databases' media agents
-- (o_allDDBInfo) lose the elements of those the user may not see.  The
-- names of a storage policy the user may not see (rpt_policy_visible, by
-- its id: the data policy with its copy, the log policy, the incremental
-- policy) are left empty; the deduplication databases of the data policy's
-- copy are left out (a store is seen by its policy).
DROP TABLE IF EXISTS temp.rhc_hidden;
CREATE TEMP TABLE rhc_hidden (kind INTEGER, id INTEGER, name TEXT);
INSERT INTO rhc_hidden
SELECT 3, c.id, c.name
  FROM APP_Client c, (SELECT userId FROM RptHCRRequest WHERE jobId = :jobId ORDER BY id DESC LIMIT 1) r
 WHERE r.userId <> 0
   AND NOT EXISTS (SELECT 1 FROM rpt_readiness_visible v
                    WHERE v.userId = r.userId AND v.entityType = 3 AND v.entityId = c.id)
UNION ALL
SELECT 4, n.id, n.name
  FROM (SELECT LibraryId AS id, LibraryName AS name FROM MMLibrary
        UNION ALL SELECT LibraryId, AliasName FROM MMLibrary) n,
       (SELECT userId FROM RptHCRRequest WHERE jobId = :jobId ORDER BY id DESC LIMIT 1) r
 WHERE r.userId <> 0
   AND NOT EXISTS (SELECT 1 FROM rpt_readiness_visible v
                    WHERE v.userId = r.userId AND v.entityType = 4 AND v.entityId = n.id)
UNION ALL
SELECT 5, p.id, p.name
  FROM archGroup p, (SELECT userId FROM RptHCRRequest WHERE jobId = :jobId ORDER BY id DESC LIMIT 1) r
 WHERE r.userId <> 0
   AND NOT EXISTS (SELECT 1 FROM rpt_policy_visible v WHERE v.userId = r.userId AND v.policyId = p.id);

DROP TABLE IF EXISTS temp.rhc_ddb;
CREATE TEMP TABLE rhc_ddb (seq INTEGER PRIMARY KEY, info TEXT);
WITH RECURSIVE h(n, id, name) AS (
  SELECT row_number() OVER (ORDER BY id), id, name FROM rhc_hidden WHERE kind = 3
), strip(seq, k, info) AS (
  SELECT seq, 0, o_allDDBInfo FROM RptHCRNetworkRow
  UNION ALL
  SELECT s.seq, s.k + 1, replace(s.info, '<mediaAgents id="' || h.id || '" name="' || h.name || '"/>', '')
    FROM strip s JOIN h ON h.n = s.k + 1
)
INSERT INTO rhc_ddb SELECT seq, info FROM strip WHERE k = (SELECT count(*) FROM rhc_hidden WHERE kind = 3);

SELECT o_clientId, o_clientName, o_appType, o_appTypeName, o_instance, o_instanceName, o_backupSet,
       o_backupSetName, o_subClient, o_subClientName, o_dataStoragePolicy,
       CASE WHEN o_dataStoragePolicy IN (SELECT id FROM rhc_hidden WHERE kind = 5) THEN '' ELSE o_dataStoragePolicyName END,
       CASE WHEN o_dataStoragePolicy IN (SELECT id FROM rhc_hidden WHERE kind = 5) THEN '' ELSE o_SPCopyName END,
       o_logStoragePolicy,
       CASE WHEN o_logStoragePolicy IN (SELECT id FROM rhc_hidden WHERE kind = 5) THEN '' ELSE o_logStoragePolicyName END,
       o_incrSP, CASE WHEN o_incrSP IN (SELECT id FROM rhc_hidden WHERE kind = 5) THEN '' ELSE o_incrSPName END,
       o_HCRStatus,
       o_HCRNetworkReadinessFlag, o_HCRResourceReadinessFlag, o_dataPathNum, o_dataPathId, o_CopyType,
       o_flags, o_defaultCopyId, o_dataPathFlag,
       CASE WHEN hm.id IS NULL THEN o_drivePoolName ELSE '' END,
       CASE WHEN hm.id IS NULL THEN o_mediaAgentName ELSE '' END,
       CASE WHEN o_libraryAliasName NOT IN (SELECT name FROM rhc_hidden WHERE kind = 4)
            THEN o_libraryAliasName ELSE '' END,
       o_clientInterface,
       CASE WHEN hm.id IS NULL THEN o_mediaAgentInterface ELSE '' END, o_isLogAG, o_scNum, o_isRAC,
       o_isNonRealSubClients, CASE WHEN hm.id IS NULL THEN o_DataInterface ELSE '' END,
       CASE WHEN o_dataStoragePolicy IN (SELECT id FROM rhc_hidden WHERE kind = 5) THEN NULL ELSE d.info END
  FROM RptHCRNetworkRow
  LEFT JOIN (SELECT min(id) AS id, name FROM rhc_hidden WHERE kind = 3 GROUP BY name) hm
         ON hm.name = o_mediaAgentName AND o_mediaAgentName <> ''
  LEFT JOIN rhc_ddb d ON d.seq = RptHCRNetworkRow.seq
 WHERE :hcrId = :hcrId
   AND EXISTS (SELECT 1 FROM (SELECT userId FROM RptHCRRequest WHERE jobId = :jobId ORDER BY id DESC LIMIT 1) r
                WHERE r.userId = 0
                   OR EXISTS (SELECT 1 FROM rpt_readiness_visible v
                               WHERE v.userId = r.userId AND v.entityType = 1 AND v.entityId = o_clientId))
 ORDER BY RptHCRNetworkRow.seq;
