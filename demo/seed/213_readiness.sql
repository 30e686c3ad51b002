-- Readiness report (report type 7791): the demo's readiness rows.  See
-- demo/README.md, "Readiness report".

-- Subclients that the readiness rows below name and the domain had not
-- held before: on fileserver01, in its default backup set, one on Orphan
-- Policy (5, no default copy) and a log subclient on Server Plan for data
-- and logs whose name holds mark-up characters; two more databases of
-- sqlprod01's SQL Server instance on Database Plan beside its default
-- subclient (5); and the workflow engine's instance of mgmtsrv01, whose
-- subclient writes through Index Backup (8).  They came 30 days before the
-- demo's clock and have no jobs yet.
INSERT INTO APP_InstanceName (id, name) VALUES (2135, 'WorkflowInstance');
INSERT INTO APP_Application (id, clientId, appTypeId, instance, backupSet, subclientName, subclientStatus,
  dataArchGrpId, logArchGrpId, refTime, modified) VALUES
 (2131, 3, 33, 1, 1, 'Documents', 8, 5, 0, (SELECT t - 30 * 86400 FROM RptDemoClock), 0),
 (2132, 3, 33, 1, 1, 'Logs <b>&</b> traces', 8, 9, 9, (SELECT t - 30 * 86400 FROM RptDemoClock), 0),
 (2133, 4, 81, 2, 1, 'db_b', 8, 3, 3, (SELECT t - 30 * 86400 FROM RptDemoClock), 0),
 (2134, 4, 81, 2, 1, 'db_c', 8, 3, 3, (SELECT t - 30 * 86400 FROM RptDemoClock), 0),
 (2135, 2, 53, 2135, 1, 'default', 8, 8, 0, (SELECT t - 30 * 86400 FROM RptDemoClock), 0);

-- One row per subclient the readiness check went through (APP_Application
-- by its id), with what the check adds to it: status bits, whether it is in
-- a group with log backups and the group's size, a subclient that is not a
-- real one.  The subclient's client, agent type, instance, backup set, name
-- and storage policies, the names of the policies and of the data policy's
-- default copy, that copy's type and flags and its deduplication stores
-- (RptSpStore), and the data paths (one row per path of that copy,
-- RptSpDataPath: its media agent, library, drive pool and interfaces) are
-- the domain's, filled in by seed/999_readiness.sql.  fileserver01's
-- default subclient (3) has Server Plan's two data paths; Documents (2131),
-- on Orphan Policy, none; the log
-- subclient (2132) has data and log policy 9/9; sqlprod01's three databases
-- (5, 2133, 2134) are a group on Database Plan with one path each; the
-- workflow engine's subclient (2135) writes through Index Backup; mail01's
-- mailboxes (7) are not a real subclient; mgmtsrv01's cache database (18)
-- has no storage policy and so no data path.
INSERT INTO RptHCRNetworkRow (seq, o_subClient, o_HCRStatus, o_HCRNetworkReadinessFlag, o_HCRResourceReadinessFlag, o_isLogAG, o_scNum, o_isRAC, o_isNonRealSubClients, o_DataInterface) VALUES
 (1, 3, 0, 0, 0, 0, 1, 0, 0, ''),
 (3, 2131, 0, 0, 0, 0, 1, 0, 0, ''),
 (4, 2132, 0, 0, 0, 0, 1, 0, 0, ''),
 (5, 5, 0, 0, 0, 1, 3, 0, 0, ''),
 (7, 2133, 0, 0, 0, 1, 3, 0, 0, ''),
 (9, 2134, 0, 0, 0, 1, 3, 0, 0, ''),
 (11, 2135, 64, 0, 0, 0, 1, 0, 0, ''),
 (12, 7, 0, 0, 0, 0, 1, 0, 1, ''),
 (13, 18, 0, 0, 0, 0, 1, 0, 0, '');

-- What the engine found on each data path (the path's number is the
-- subclient's id × 10 + its place among the copy's data paths): its text and
-- the status bits it adds to the row.  The addresses it checked are those of
-- the data interface pair from the client to the path's media agent, where
-- one is configured (RptCsInterfacePair, filled in by 999_readiness.sql);
-- otherwise the row shows the client's and the media agent's host names.
INSERT INTO RptHCREngineDataPath (subclientId, dataPathId, readinessText, hcrStatus) VALUES
 (3, 31, 'Data path is ready.', 0),
 (3, 32, 'Media agent ma02 cannot reach the disk library.
Mount path /mnt/disk02/vol1 is offline.', 4),
 (2132, 21321, 'Data path is ready.', 0),
 (2132, 21322, 'Media agent ma02 cannot reach the disk library.
Mount path /mnt/disk02/vol1 is offline.', 4),
 (5, 51, 'Data path is ready.', 0),
 (2133, 21331, 'Data path is ready.', 0),
 (2134, 21341, 'Data path is ready.', 0),
 (2135, 21351, 'Only the client property check is pending.', 0),
 (7, 71, 'Client cannot resolve ma02.', 2);

-- The replication pairs the check reached (Finance set's fileserver01 to
-- ma02, Mail set's mail01 to ma01) and what it found; their sets and
-- clients come from the pairs (999_readiness.sql).
INSERT INTO RptHCRRepSetRow (seq, pairId, o_HStoSourceErr, o_SourceToHSErr, o_HSToDestErr, o_DestToHSErr, o_SourceToDestErr, o_DestToSourceErr, o_DIPErrorCodes, o_resultFlag) VALUES
 (1, 1, 0, 0, 0, 0, 0, 0, '', 0),
 (2, 3, 9999, 0, 0, 0, 4, 0, 'dip1*9999*5,dip2*7*0,dip3*3', 81);

INSERT INTO RptHCREngineErrorText (errorCode, errorText) VALUES
 (3, 'Interface pair not configured.'),
 (4, 'Source cannot reach the destination on port 8400.'),
 (5, 'Destination interface refuses connections.'),
 (7, 'Source interface is down.');

-- The summary counts the domain's own objects (RptHCREngineEntity): the
-- media agent ma03 is offline (reason 2), as the configuration summary's
-- media-agent facts say.
UPDATE MMHost SET MmHostSoftState = 0, OfflineReason = 2 WHERE ClientId = 230;

-- What the engine asks of each library: of a disk library per mount path
-- (RptLbMountPath of 217_library.sql, /mnt/disk02/vol1 the offline one) the
-- space it needs in MB (the second path all it has left: seed/999_readiness.sql)
-- and its state, of a tape library per media type the
-- media it needs.  The media it has, the library, its alias (MMLibrary.AliasName, as the
-- network rows and job status tracking name it, so that one page names each
-- library once), the mount path's name and its free space (KB) are the
-- domain's, filled in by seed/999_readiness.sql.
INSERT INTO RptHCREngineSpace (seq, libraryId, libraryName, libraryType, mountPathId, requiredSpace, spaceState) VALUES
 (1, 0, '', 3, 1, 2048, 0),
 (2, 0, '', 3, 2, 0, 0),
 (3, 0, '', 3, 3, 2097152, 2),
 (4, 0, '', 3, 5, 1024, 0),
 (5, 0, '', 3, 6, 2048, 0),
 (6, 0, '', 3, 7, 2048, 0),
 (7, 0, '', 3, 8, 1024, 0),
 (8, 0, '', 3, 4, 5120, 0);
-- A tape row names its media type by id (MMMediaType: the name is the
-- inventory's, 999_0_media_inventory.sql).
INSERT INTO RptHCREngineSpace (seq, libraryId, libraryName, libraryType, requiredMedia, mediaTypeId) VALUES
 (9, 1, '', 1, 5, 8001),
 (10, 1, '', 1, 6, 8002),
 (11, 1, '', 1, 3, 11005),
 (12, 4, '', 1, 4, 8002);

-- What the engine found of each media agent's index cache; the media
-- agent's name and the cache's path are the domain's (999_readiness.sql).
INSERT INTO RptHCREngineIndexCache (seq, mediaAgentId, mediaAgentName, indexCachePath, hasErrors, readinessText, errorText) VALUES
 (1, 8, '', '', 0, 'Ready', ''),
 (2, 9, '', '', 1, 'Not ready: ', 'Folder not writable by the service <svc>.
Index cache service is stopped.');

-- Clients of the credential checks: operating systems 49 and 118 and another.
INSERT INTO APP_Client (id, name, simOperatingSystemId, net_hostname, client_password, refTime, modified, hsHostName, clientDescription, status, releaseId) VALUES
 (130, 'sp-farm01', 2, 'sp-farm01.corp.example.net', 'enc:0000000130', (SELECT t - 61 * 86400 FROM RptJhSeedTime), 0, 'mgmtsrv01', 'SharePoint farm', 0, 16),
 (131, 'hv-win01', 49, 'hv-win01.corp.example.net', 'enc:0000000131', (SELECT t - 61 * 86400 FROM RptJhSeedTime), 0, 'mgmtsrv01', 'Hyper-V host', 0, 16),
 (132, 'kvm-lin01', 118, 'kvm-lin01.corp.example.net', 'enc:0000000132', (SELECT t - 61 * 86400 FROM RptJhSeedTime), 0, 'mgmtsrv01', 'KVM host', 0, 16),
 (133, 'other-hv01', 3, 'other-hv01.corp.example.net', 'enc:0000000133', (SELECT t - 61 * 86400 FROM RptJhSeedTime), 0, 'mgmtsrv01', 'Other hypervisor', 0, 16),
 (134, 'sp-farm02', 2, 'sp-farm02.corp.example.net', 'enc:0000000134', (SELECT t - 61 * 86400 FROM RptJhSeedTime), 0, 'mgmtsrv01', 'SharePoint farm (unreachable)', 0, 16);

INSERT INTO APP_iDAType (type, name, treeType, AppGroup1, priority, caseSensitivity, dirOrder, dirDelim, updateRecoSec, chunkSizeMB, updateIntervalSec, ccpType, isCWEjobValid, displayName, indexSpaceSaver) VALUES
 (38, 'Virtual Server Proxy', 4, 4, '2', '0', '0', '/', '300', '4096', '60', 0, 1, 'Virtual Server Proxy', 0),
 (78, 'SharePoint Server', 3, 2, '2', '0', '0', '\', '300', '4096', '60', 0, 1, 'SharePoint Server', 0),
 (137, 'Exchange Database', 3, 2, '2', '0', '0', '\', '300', '4096', '60', 0, 1, 'Exchange Database', 0),
 (808, 'Workflow', 0, 4, '3', '0', '0', '/', '300', '0', '60', 0, 0, 'Workflow', 0),
 (854, 'Workflow Server', 0, 4, '3', '0', '0', '/', '300', '0', '60', 0, 0, 'Workflow Server', 0);
-- The MongoDB agent types (952, 1604) have no type entry: an agent of a
-- type without a name (nas01's) is shown as not available.

-- The client property that makes the agent-type-53 data path ready.
INSERT INTO APP_ClientProp (id, componentNameId, attrName, attrType, attrVal, created, modified, ccpId) VALUES
 (21300, 2, 'mgmtsrv01.corp.example.net', 125, '1', (SELECT t - 713600 FROM RptDemoClock), 0, 0);


-- Agents of the readiness demo (APP_IDAName) and their stored results.
-- Each agent is installed and in use (status 0: neither bit 2 nor bit 4).
INSERT INTO APP_IDAName (id, clientId, appTypeId, status, name) VALUES
 (201, 130, 78, 0, 'agent-130-78'),
 (202, 130, 137, 0, 'agent-130-137'),
 (203, 134, 78, 0, 'agent-134-78'),
 (204, 5, 137, 0, 'agent-5-137'),
 (205, 6, 106, 0, 'agent-6-106'),
 (206, 131, 38, 0, 'agent-131-38'),
 (207, 132, 38, 0, 'agent-132-38'),
 (208, 133, 38, 0, 'agent-133-38'),
 (209, 7, 808, 0, 'agent-7-808'),
 (210, 2, 854, 0, 'agent-2-854'),
 (211, 14, 952, 0, 'agent-14-952'),
 (212, 13, 22, 0, 'agent-13-22'),
 (213, 12, 22, 0, 'agent-12-22'),
 (214, 4, 22, 0, 'agent-4-22'),
 (215, 3, 33, 0, 'agent-3-33'),
 (216, 11, 1604, 0, 'agent-11-1604');

INSERT INTO APP_IDAProp (id, componentNameId, attrName, attrType, attrVal, created, modified, ccpId) VALUES
 (310, 201, 'Credential Check Readiness', 0, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><Rpt_SharePointCredChkReadiness errorCode="0"><accountResults><results accountName="CORP\sp_farm" actionRequired="" result="0"/><results accountName="CORP\sp_crawl &lt;svc&gt;" actionRequired=''Grant "Full Control" &amp; re-run'' result="1"/></accountResults></Rpt_SharePointCredChkReadiness>', (SELECT t - 713600 FROM RptDemoClock), 0, 0),
 (311, 202, 'Credential Check Readiness', 0, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><ExchangeVirtualAgent_ExchangeProxiesReadiness errorCode="0"><proxies><proxyClient clientName="exproxy03"/><checkResults errorString="No check ran"/></proxies></ExchangeVirtualAgent_ExchangeProxiesReadiness>', (SELECT t - 713600 FROM RptDemoClock), 0, 0),
 (312, 203, 'Credential Check Readiness', 0, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><Rpt_SharePointCredChkReadiness errorCode="12" errorString="Farm not reachable"/>', (SELECT t - 713600 FROM RptDemoClock), 0, 0),
 (313, 204, 'Credential Check Readiness', 0, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><ExchangeVirtualAgent_ExchangeProxiesReadiness errorCode="3" errorString="Proxy list incomplete"><proxies><proxyClient clientName="exproxy01"/><proxyClientGroup clientGroupName="Exchange Proxies"/><checkResults><checks checkName="0" result="0"/><checks checkName="2" failureReason=''Service account lacks "Impersonation"'' result="1"/><checks checkName="9" failureReason="Unknown check" result="1"/></checkResults></proxies><proxies><proxyClient clientName="exproxy02"/></proxies></ExchangeVirtualAgent_ExchangeProxiesReadiness>', (SELECT t - 713600 FROM RptDemoClock), 0, 0),
 (314, 205, 'Credential Check Readiness', 0, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><Rpt_VSAProxiesReadiness><proxies><proxyClient clientName="vsaproxy01"/><proxyClientGroup clientGroupName="VSA Proxies"/><result errorCode="7" errorString="Proxy cannot reach the hypervisor"/></proxies><proxies><proxyClient clientName="vsaproxy02"/><result errorCode="0"/></proxies><proxies><proxyClient clientName="vsaproxy03"/><result errorCode="-2" errorString="ignored"/></proxies><proxies><proxyClient clientName="vsaproxy04"/></proxies></Rpt_VSAProxiesReadiness>', (SELECT t - 713600 FROM RptDemoClock), 0, 0),
 (315, 206, 'Credential Check Readiness', 0, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><Rpt_VSAProxiesReadiness><proxies><proxyClient clientName="hvnode01"/><proxyClientGroup clientGroupName="Hyper-V Nodes"/><result errorCode="111"/></proxies></Rpt_VSAProxiesReadiness>', (SELECT t - 713600 FROM RptDemoClock), 0, 0),
 (316, 207, 'Credential Check Readiness', 0, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><Rpt_VSAProxiesReadiness><proxies><proxyClient clientName="kvmnode01"/><result errorCode="0"/></proxies></Rpt_VSAProxiesReadiness>', (SELECT t - 713600 FROM RptDemoClock), 0, 0),
 (317, 208, 'Credential Check Readiness', 0, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><Rpt_VSAProxiesReadiness><proxies><proxyClient clientName="othernode01"/><result errorCode="-5"/></proxies></Rpt_VSAProxiesReadiness>', (SELECT t - 713600 FROM RptDemoClock), 0, 0),
 (301, 212, 'DB Agent Readiness', 0, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><Ida_CheckDBAgentReadinessResp><oracle><instances domain="" instanceName="PROD1" status="0" userName="oracle"><secondCheck name="Archive log mode" status="0"/><firstCheck name="Control file autobackup" status="1"/><accountCheck name="oracle" status="0" userGroups="dba,oinstall"/><permissions><permissions name="SYSDBA" status="0"/><permissions name="SELECT ANY DICTIONARY" status="1"/></permissions></instances></oracle></Ida_CheckDBAgentReadinessResp>', (SELECT t - 713600 FROM RptDemoClock), 0, 0),
 (302, 213, 'DB Agent Readiness', 0, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><Ida_CheckDBAgentReadinessResp><sapOracle><instances domain="SAPDOM" instanceName="SAPPRD" status="1" userName="oraprd"><symbolicLinks><linkList status="0"><links>/oracle/PRD/sapdata1</links><links>/sapdata/PRD/1</links></linkList><linkList status="1"><links>/oracle/PRD/sapdata2</links><links>/missing/&lt;target&gt;</links></linkList></symbolicLinks><firstCheck name="BR*Tools profile" status="0"/><accountCheck name="oraprd" status="0"/><permissions><permissions name="SAPDBA" status="0"/></permissions></instances></sapOracle></Ida_CheckDBAgentReadinessResp>', (SELECT t - 713600 FROM RptDemoClock), 0, 0),
 (303, 214, 'DB Agent Readiness', 0, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><Ida_CheckDBAgentReadinessResp><db2><instances domain="" instanceName="DB2INST1" status="0" userName="db2inst1"><accountCheck name="db2inst1" status="0"/><permissions><permissions name="DBADM" status="0"/><permissions name="SECADM" status="1"/></permissions></instances></db2></Ida_CheckDBAgentReadinessResp>', (SELECT t - 713600 FROM RptDemoClock), 0, 0),
 (304, 212, 'DB Agent Readiness', 0, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><Ida_CheckDBAgentReadinessResp><oracle><instances domain="CORP" instanceName="TEST9" status="1" userName="orauser"><accountCheck name="orauser" status="1" userGroups=""/></instances></oracle><db2><instances instanceName="DB2INST_HIDDEN" status="0" userName="db2inst1"/></db2></Ida_CheckDBAgentReadinessResp>', (SELECT t - 713600 FROM RptDemoClock), 0, 0);

INSERT INTO APP_ClientProp (id, componentNameId, attrName, attrType, attrVal, created, modified, ccpId) VALUES
 (21301, 7, 'WorkFlow Check Readiness', 0, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><Rpt_GenericResp errorCode="4" errorString="Workflow engine service is stopped"/>', (SELECT t - 713600 FROM RptDemoClock), 0, 0),
 (21302, 2, 'WorkFlow Check Readiness', 0, '<Rpt_GenericResp errorCode="1"', (SELECT t - 713600 FROM RptDemoClock), 0, 0),
 (21303, 14, 'MongoDB Check Readiness', 0, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><Rpt_GenericResp errorCode="2" errorString=''mongod &lt;3.6&gt; &amp; auth "off"''/>', (SELECT t - 713600 FROM RptDemoClock), 0, 0),
 (21304, 11, 'MongoDB Check Readiness', 0, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><Rpt_GenericResp errorCode="0"/>', (SELECT t - 713600 FROM RptDemoClock), 0, 0);

-- Demo tasks of the readiness report (see demo/README.md).
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
 (77911, 'Readiness, all checks (HTML)', 7791, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7791" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><mediaAgentList><flags allMark="1"/></mediaAgentList><readinessOptions failuresOnly="0" mask="1"/></reportOption></reportJobOption><commonOption description="Readiness, all checks (HTML)"/></TMMsg_JobOption>', 0),
 (77912, 'Readiness, all checks (CSV, one file per section)', 7791, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7791" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><mediaAgentList><flags allMark="1"/></mediaAgentList><readinessOptions failuresOnly="0" mask="1"/></reportOption></reportJobOption><commonOption description="Readiness, all checks (CSV, one file per section)"/></TMMsg_JobOption>', 0),
 (77913, 'Readiness, all checks (CSV, one file)', 7791, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7791" userId="1"><outputOptions format="2" delimiter=", "/><locale localeId="0"/></commonOpt><mediaAgentList><flags allMark="1"/></mediaAgentList><readinessOptions failuresOnly="0" mask="1"/></reportOption></reportJobOption><commonOption description="Readiness, all checks (CSV, one file)"/></TMMsg_JobOption>', 0),
 (77914, 'Readiness (text without header)', 7791, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7791" userId="1"><outputOptions format="5" delimiter="&#9;"/><locale localeId="0"/></commonOpt><mediaAgentList><flags allMark="1"/></mediaAgentList><readinessOptions failuresOnly="0" mask="1"/></reportOption></reportJobOption><commonOption description="Readiness (text without header)"/></TMMsg_JobOption>', 0),
 (77915, 'Readiness, resource check only', 7791, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7791" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><mediaAgentList><flags allMark="1"/></mediaAgentList><readinessOptions failuresOnly="0" mask="0"/></reportOption></reportJobOption><commonOption description="Readiness, resource check only"/></TMMsg_JobOption>', 0),
 (77916, 'Readiness, no check', 7791, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7791" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><mediaAgentList><flags allMark="1"/></mediaAgentList><readinessOptions failuresOnly="0" mask="0"/></reportOption></reportJobOption><commonOption description="Readiness, no check"/></TMMsg_JobOption>', 0),
 (77917, 'Readiness, restricted user', 7791, 1, 3, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7791" userId="3"><outputOptions format="1"/><locale localeId="0"/></commonOpt><mediaAgentList><flags allMark="1"/></mediaAgentList><readinessOptions failuresOnly="0" mask="1"/></reportOption></reportJobOption><commonOption description="Readiness, restricted user"/></TMMsg_JobOption>', 0);

INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
 (77911, 3, 7),
 (77912, 3, 7),
 (77913, 3, 7),
 (77914, 3, 7),
 (77915, 3, 2),
 (77916, 3, 0),
 (77917, 3, 7);

-- The growth history (080_growth_history.sql) is seeded before the later
-- seeds add clients (205_lookups.sql, 211_config_summary_*.sql and the
-- clients 130-134 above) and media agents (211_config_summary_ma.sql): they
-- came 30 days before the demo's clock, so that the growth report counts at
-- the end of its range the clients and media agents that the configuration
-- summary and the readiness summary count (27 and 4).  Media agents are
-- numbered on in client-id order of their platform (ma03 3, ma-props 4;
-- ma-retired has none).
INSERT INTO RptGrowthEntity (entityKind, entityId, created, deleted)
SELECT 1, c.id, (SELECT t FROM RptDemoClock) - 30 * 86400, 0
  FROM APP_Client c
 WHERE NOT EXISTS (SELECT 1 FROM RptGrowthEntity g WHERE g.entityKind = 1 AND g.entityId = c.id);
INSERT INTO RptGrowthEntity (entityKind, entityId, created, deleted)
SELECT 5, r.n, (SELECT t FROM RptDemoClock) - 30 * 86400, 0
  FROM (SELECT row_number() OVER (ORDER BY clientId) AS n FROM APP_platform WHERE platformType = 2) r
 WHERE r.n > (SELECT count(*) FROM RptGrowthEntity WHERE entityKind = 5);
