-- Configuration summary (7731), clients, agents, subclients and subclient
-- policies.  Ids of this file: 6500-6599.  Their times are counted back from
-- the job history's day (RptJhSeedTime): the agents were installed, the
-- subclients made and their properties last changed 50 days before it,
-- inside the history.

INSERT OR IGNORE INTO APP_iDAType (type, name, treeType, AppGroup1, priority, caseSensitivity, dirOrder, dirDelim,
  updateRecoSec, chunkSizeMB, updateIntervalSec, ccpType, isCWEjobValid, displayName, indexSpaceSaver) VALUES
 (13, 'NDMP', 0, 0, '', '', '', '', '', '', '', 0, 0, 'NDMP', 0),
 (1030, 'Subclient Policy', 0, 0, '', '', '', '', '', '', '', 0, 0, 'Subclient Policy', 0);

-- Every client of the domain has the client platform (type 4), as the
-- installation gives it, so the general block's client count agrees with
-- the client table (the base configuration gives it to web01 and web02;
-- the other clients come from the lookup, readiness and media-agent demos).
INSERT INTO APP_platform (clientId, platformType) VALUES
 (2, 4), (3, 4), (4, 4), (5, 4), (8, 4), (9, 4), (10, 4), (11, 4), (12, 4), (13, 4), (14, 4), (15, 4), (16, 4),
 (20, 4), (21, 4), (22, 4), (130, 4), (131, 4), (132, 4), (133, 4), (134, 4), (230, 4), (231, 4), (232, 4),
 (233, 4);

-- The domain's media agents in use have the media-agent platform (type 2;
-- the base configuration gives it to ma01 and ma02): ma03 and ma-props
-- too, so the general block's count (4) is the media-agent table's rows
-- that are neither deleted (ma-retired) nor of another domain (branch-fs01).
INSERT INTO APP_platform (clientId, platformType) VALUES
 (230, 2), (232, 2);

-- Agents: nas01 gains an NDMP agent (the agent-type filter picks it alone).
INSERT INTO APP_IDAName (id, clientId, appTypeId, status, name) VALUES
 (6501, 14, 13, 0, 'agent-14-13');

-- Every agent of this domain's clients that has subclients is installed
-- (an agent entry with status 0), so the client section shows each
-- subclient the other sections name (the management server's Windows File
-- System subclient of the "Server Plan" policy among them) and the general
-- block's agent count is the number of agents with subclients that the
-- client section lists (branch-fs01, of the remote domain, keeps none).
INSERT INTO APP_IDAName (id, clientId, appTypeId, status, name) VALUES
 (6502, 2, 33, 0, 'agent-2-33'),
 (6503, 2, 53, 0, 'agent-2-53'),
 (6504, 2, 125, 0, 'agent-2-125'),
 (6505, 4, 33, 0, 'agent-4-33'),
 (6506, 4, 47, 0, 'agent-4-47'),
 (6507, 6, 29, 0, 'agent-6-29'),
 (6508, 7, 29, 0, 'agent-7-29'),
 (6509, 8, 29, 0, 'agent-8-29'),
 (6510, 9, 29, 0, 'agent-9-29'),
 (6511, 10, 33, 0, 'agent-10-33'),
 (6512, 11, 33, 0, 'agent-11-33'),
 (6513, 14, 1, 0, 'agent-14-1'),
 (6515, 16, 33, 0, 'agent-16-33'),
 (6517, 5, 33, 0, 'agent-5-33'),
 (6516, 22, 106, 0, 'agent-22-106');

-- sqlprod01's Oracle agent, which holds no subclient, is the retired one
-- (deleted); its SQL Server agent, whose databases the history backs up to
-- its last day, is not (its backups are disabled now).
INSERT INTO RptCsAgent (clientId, appTypeId, release, buildId, bkpEnabled, rstEnabled, opIgnore, deleted, installTime,
  description) VALUES
 (3, 33, '11.0', '80', 2, 2, 0, 0, (SELECT t - 50 * 86400 + 100 FROM RptJhSeedTime), 'File <b>server</b> agent & shares'),
 (4, 22, '11.0', '80', 2, 1, 2, 1, (SELECT t - 50 * 86400 + 200 FROM RptJhSeedTime), 'Retired Oracle agent'),
 (4, 81, '11.0', '80', 1, 2, 0, 0, (SELECT t - 50 * 86400 + 200 FROM RptJhSeedTime), NULL),
 (14, 13, '11.0', '72', 2, 2, 0, 0, (SELECT t - 50 * 86400 + 1200 FROM RptJhSeedTime), 'Filer volumes');

INSERT INTO RptCsSubclient (subclientId, dataSize, lastUpdate, compressionType, useGlobalFilter, isLogAG, useZSnap,
  useVSS, dataReaderNum, multiDataReader, encryption, isHWCompressed, isDeduplicate, isSystemState, description) VALUES
 (3, 5368709120, (SELECT t - 50 * 86400 + 100 FROM RptJhSeedTime), 1, '1', 0, 0, 1, 2, 1, 0, 0, 1, 0, 'Default subclient of the file server'),
 (4, 1024, (SELECT t - 50 * 86400 + 150 FROM RptJhSeedTime), 0, '0', 0, 1, 0, 0, 0, 3, 0, 0, 0, 'Projects & <drafts>'),
 (14, 3221225472, (SELECT t - 50 * 86400 + 1200 FROM RptJhSeedTime), 2, '1', 0, 0, 0, 1, 0, 0, 1, 2, 0, 'Oracle <data>');

-- A subclient's data paths are its data policy's default copy's
-- (seed/999_subclient_data_paths.sql).

-- Subclient policies (backup sets with status bit 128 of type-1030
-- applications):
--   4    "File Server Policy" (mlee holds rights on it): three subclients,
--        one of a storage policy mlee may not see; associated with
--        fileserver01's "Daily Set" and the laptops' "Laptop Set".
--   6510 "Database Policy": one subclient, data and log policy the same.
--   6511 "Branch Policy": created by mlee, no rights of hers: one subclient
--        without log policy.
--   6512 "Restricted Policy": neither granted to nor created by mlee.
-- The platform names the kind of policy 4 (1, Windows file system); 6511's
-- kind 7 is none of the four named ones.
INSERT INTO APP_BackupSetName (id, name, status) VALUES
 (6510, 'Database Policy', 128),
 (6511, 'Branch Policy', 128),
 (6512, 'Restricted Policy', 128);

INSERT INTO APP_Application (id, clientId, appTypeId, instance, backupSet, subclientName, subclientStatus,
  dataArchGrpId, logArchGrpId, refTime, modified) VALUES
 (6501, 2, 1030, 1, 4, 'documents', 8, 9, 9, (SELECT t - 50 * 86400 FROM RptJhSeedTime), 0),
 (6502, 2, 1030, 1, 4, 'home <dirs>', 8, 9, 0, (SELECT t - 50 * 86400 FROM RptJhSeedTime), 0),
 (6503, 2, 1030, 1, 4, 'scratch', 8, 2, 3, (SELECT t - 50 * 86400 FROM RptJhSeedTime), 0),
 (6504, 2, 1030, 1, 6510, 'databases', 8, 3, 3, (SELECT t - 50 * 86400 FROM RptJhSeedTime), 0),
 (6505, 2, 1030, 1, 6511, 'branch data', 8, 9, 0, (SELECT t - 50 * 86400 FROM RptJhSeedTime), 0),
 (6506, 2, 1030, 1, 6512, 'restricted', 8, 6, 0, (SELECT t - 50 * 86400 FROM RptJhSeedTime), 0);

INSERT INTO APP_BackupSetProp (id, componentNameId, attrName, attrType, attrVal, modified) VALUES
 (6501, 2, 'Associated subclient Policy', 7, '4', 0),
 (6502, 3, 'Associated subclient Policy', 7, '4', 0),
 (6503, 1, 'Associated subclient Policy', 7, '6510', (SELECT t - 50 * 86400 FROM RptJhSeedTime)),
 (6504, 6511, 'Subclient Policy Create UserId', 0, '3', 0),
 (6505, 6512, 'Subclient Policy Create UserId', 0, '3', (SELECT t - 50 * 86400 FROM RptJhSeedTime)),
 (6506, 4, 'Subclient Policy Type', 0, '1', 0),
 (6507, 6511, 'Subclient Policy Type', 0, '7', 0);

INSERT INTO APP_SubClientProp (id, componentNameId, attrName, attrType, attrVal, modified) VALUES
 (6501, 6501, 'sys:nStreams', 0, '2', 0),
 (6502, 6501, 'sys:UseMultipleStreamsWithinDrive', 0, '1', 0),
 (6503, 6502, 'Use ZSNAP', 0, '1', 0),
 (6504, 6502, 'use global filters', 0, '1', 0),
 (6505, 6503, 'sys:nStreams', 0, '1', 0),
 (6506, 6504, 'use global filters', 0, '0', 0),
 (6507, 6504, 'use hs setting for global filters', 0, '2', 0),
 (6508, 6505, 'sys:nStreams', 0, '4', (SELECT t - 50 * 86400 FROM RptJhSeedTime));

INSERT INTO archpipeconfig (appNumber, CompressWhere) VALUES
 (6501, 1),
 (6503, 3),
 (6505, 1);

-- Tasks: 77310 the whole summary in HTML (every option, every client,
-- media agent, library and storage policy), 77319 the same comma-separated.
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
 (77310, 'Configuration summary, everything (HTML)', 7731, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option34="1"><commonOpt reportType="7731" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><entitySelection allClients="1"/><mediaAgentList><flags allMark="1"/></mediaAgentList><libraryList><flags allMark="1"/></libraryList><storagePolicyCopyList allStoragePolicies="1"/><configSummaryOptions flag1="1" flag2="1" flag3="1" flag4="1" flag5="1" flag6="1" flag7="1" flag8="1" flag9="1" flag10="1" flag11="1" flag12="1" flag13="1" flag14="1" flag15="1" flag16="1" flag17="1" flag18="1" flag19="1" flag20="1" flag21="1" flag22="1" flag23="1" flag24="1" flag25="1" flag26="1" flag27="1" flag28="1" flag29="1"/></reportOption></reportJobOption><commonOption description="The whole configuration of the domain"/></TMMsg_JobOption>', 0),
 (77319, 'Configuration summary, everything (CSV)', 7731, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option34="1"><commonOpt reportType="7731" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><entitySelection allClients="1"/><mediaAgentList><flags allMark="1"/></mediaAgentList><libraryList><flags allMark="1"/></libraryList><storagePolicyCopyList allStoragePolicies="1"/><configSummaryOptions flag1="1" flag2="1" flag3="1" flag4="1" flag5="1" flag6="1" flag7="1" flag8="1" flag9="1" flag10="1" flag11="1" flag12="1" flag13="1" flag14="1" flag15="1" flag16="1" flag17="1" flag18="1" flag19="1" flag20="1" flag21="1" flag22="1" flag23="1" flag24="1" flag25="1" flag26="1" flag27="1" flag28="1" flag29="1"/></reportOption></reportJobOption><commonOption description="The whole configuration, comma-separated"/></TMMsg_JobOption>', 0);
