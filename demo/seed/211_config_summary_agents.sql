-- Configuration summary (7731), the agents of the client section: their
-- operation windows and user accounts.  Ids of this file: 6680-6699.

INSERT OR IGNORE INTO APP_iDAType (type, name, treeType, AppGroup1, priority, caseSensitivity, dirOrder, dirDelim,
  updateRecoSec, chunkSizeMB, updateIntervalSec, ccpType, isCWEjobValid, displayName, indexSpaceSaver) VALUES
 (4, 'NetWare File System', 1, 1, '1', '0', '0', '/', '300', '4096', '60', 0, 1, 'NetWare File System', 0);

-- ora%db gains a NetWare file system agent whose two instances run under
-- accounts of their own (one the local system account).
INSERT INTO APP_IDAName (id, clientId, appTypeId, status, name) VALUES
 (6681, 12, 4, 0, 'agent-12-4');

INSERT INTO RptCsAgent (clientId, appTypeId, release, buildId, bkpEnabled, rstEnabled, opIgnore, deleted, installTime,
  description) VALUES
 (12, 4, '11', '80 (SP24)', 2, 2, 0, 0, (SELECT t - 50 * 86400 + 1050 FROM RptJhSeedTime), 'Volumes SYS & DATA, see https://wiki.corp.example.net/nw'),
 (12, 22, '11.0', '80', 2, 2, 0, 0, (SELECT t - 50 * 86400 + 1000 FROM RptJhSeedTime), NULL),
 (13, 22, '11.0', '80', 2, 1, 2, 0, (SELECT t - 50 * 86400 + 1100 FROM RptJhSeedTime), 'Production redo logs');

-- The user group "DBA <team>" (no members, so it changes what nobody may
-- see) holds rights on ora%db: its agents name it among their user groups
-- (999_entity_user_groups.sql), escaped where the page is HTML.
INSERT INTO UMGroups (id, groupFlags, allCapabilities, allAssociations, selfAssociation, name, description, origHCId, GUID, umdsProviderId, email, lastCredSetTime) VALUES
 (16, 1, 0, 0, 0, 'DBA <team>', 'Database administrators', 2, '5C2E7F00-4444-4000-8000-000000000016', 1, '', 0);
INSERT INTO UMSecurityAssociations (id, userId, userGroupId, entityType, entityId, capabilities) VALUES
 (6690, 0, 16, 1, 12, 7);

INSERT INTO RptCsUserAccount (clientId, appTypeId, instanceId, instanceName, userName) VALUES
 (12, 4, 1, 'SYS',  'CORP\nwadmin'),
 (12, 4, 2, 'DATA', 'RPT_DATA_USE_LOCAL_SYSTEM_ACCOUNT');

-- Operation windows of ora-prod-db's Oracle agent: two rules of its own
-- (the second with two intervals) and one of the whole client; ora%db's
-- agents have none (its client group has none either).
INSERT INTO APP_OpWindowRule (id, clientId, appTypeId, opType, daysOfWeek, startTime, endTime, enable, description,
                              utilization, clientGroupId, instanceId, backupsetId, subclientId, startDate, endDate,
                              schedulePolicyId, weekOfTheMonth, doNotSubmitJob) VALUES
 (6681, 13, 22, 1,  62,  28800, 64800, 1, 'No full backups in office hours', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
 (6682, 13, 22, 2,  65,  0,     7200,  1, 'Weekend <log> window',            0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
 (6682, 13, 22, 2,  65,  79200, 86400, 1, 'Weekend <log> window',            0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
 (6683, 13, 0,  16, 127, 3600,  5400,  1, 'Client maintenance',              0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
