-- RptGetHCReadiness(jobId, hcrId): the network resources of the readiness
-- demo, per subclient and data path, in groups of o_scNum subclients with
-- o_dataPathNum rows each (one row for a subclient without data paths).
-- The demo holds one domain: every job gets the rows of the clients that the
-- user of its latest readiness request may see (user 0: every client; no
-- request: none).  The readiness texts of the data paths come from the
-- engine, not from here.
SELECT o_clientId, o_clientName, o_appType, o_appTypeName, o_instance, o_instanceName, o_backupSet,
       o_backupSetName, o_subClient, o_subClientName, o_dataStoragePolicy, o_dataStoragePolicyName,
       o_SPCopyName, o_logStoragePolicy, o_logStoragePolicyName, o_incrSP, o_incrSPName, o_HCRStatus,
       o_HCRNetworkReadinessFlag, o_HCRResourceReadinessFlag, o_dataPathNum, o_dataPathId, o_CopyType,
       o_flags, o_defaultCopyId, o_dataPathFlag, o_drivePoolName, o_mediaAgentName, o_libraryAliasName,
       o_clientInterface, o_mediaAgentInterface, o_isLogAG, o_scNum, o_isRAC, o_isNonRealSubClients,
       o_DataInterface, o_allDDBInfo
  FROM RptHCRNetworkRow
 WHERE :hcrId = :hcrId
   AND EXISTS (SELECT 1 FROM (SELECT userId FROM RptHCRRequest WHERE jobId = :jobId ORDER BY id DESC LIMIT 1) r
                WHERE r.userId = 0
                   OR EXISTS (SELECT 1 FROM rpt_readiness_visible v
                               WHERE v.userId = r.userId AND v.entityType = 1 AND v.entityId = o_clientId))
 ORDER BY seq;
