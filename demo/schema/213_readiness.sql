-- Readiness report (report type 7791): the readiness requests, what the
-- readiness engine stand-in answers, and the rows of the network-resource
-- and replication-set procedures.  The engine stand-in
-- (platform/include/EvHiveCellReadiness.h) checks nothing: it reads its
-- answers from the RptHCREngine* tables.

-- Agents (one per client and agent type); APP_IDAProp rows belong to them.
-- The table is the record family's (include/Db/Tbl/APP_IDAName.h); the
-- readiness demo adds the agent's name.
ALTER TABLE APP_IDAName ADD COLUMN name TEXT NOT NULL DEFAULT '';

-- Readiness requests registered by RptHCReadinessCheck; the procedures of a
-- job answer for the user of its latest request.
CREATE TABLE IF NOT EXISTS RptHCRRequest (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  jobId INTEGER NOT NULL,
  userId INTEGER NOT NULL,
  requestText TEXT NOT NULL DEFAULT '',
  created INTEGER NOT NULL DEFAULT 0
);

-- What the engine counts for the summary (getOfflineEntitiesCount): one row
-- per entity of the domain, by pair (A libraries, B drives, C media agents,
-- D clients), with the object whose visibility decides whether the
-- request's user may count it (visibleType and visibleId, as in
-- rpt_readiness_visible: a drive is seen through its library) and whether
-- it is offline.  The same objects as the other reports count: clients and
-- media agents as the configuration summary's general block (a client or
-- media-agent platform without a current "platformdeleted" property),
-- libraries of MMLibrary, drives of the libraries-and-drives report
-- (RptLbDrive) with its drive and library states.
CREATE VIEW IF NOT EXISTS RptHCREngineEntity (pairName, visibleType, visibleId, offline) AS
SELECT 'D', 1, c.id, coalesce(c.offlineEntity, 0) <> 0
  FROM APP_Client c
 WHERE EXISTS (SELECT 1 FROM APP_platform p WHERE p.clientId = c.id AND p.platformType = 4)
   AND NOT EXISTS (SELECT 1 FROM APP_ClientProp cp WHERE cp.componentNameId = c.id
                      AND cp.attrName = 'platformdeleted 4' AND cp.modified = 0 AND cp.attrVal = '1')
UNION ALL
SELECT 'C', 3, c.id, coalesce(h.OfflineReason, 0) <> 0
  FROM APP_Client c LEFT JOIN MMHost h ON h.ClientId = c.id
 WHERE EXISTS (SELECT 1 FROM APP_platform p WHERE p.clientId = c.id AND p.platformType = 2)
   AND NOT EXISTS (SELECT 1 FROM APP_ClientProp cp WHERE cp.componentNameId = c.id
                      AND cp.attrName = 'platformdeleted 2' AND cp.modified = 0 AND cp.attrVal = '1')
UNION ALL
SELECT 'A', 4, l.LibraryId, coalesce(x.softState, 1) = 0
  FROM MMLibrary l LEFT JOIN RptLbLibrary x ON x.libraryId = l.LibraryId
UNION ALL
SELECT 'B', 4, d.libraryId, coalesce(s.online, 1) = 0 OR coalesce(s.softOffline, 0) <> 0
  FROM RptLbDrive d JOIN MMDrive m ON m.DriveId = d.driveId
  LEFT JOIN RptLbDriveState s ON s.driveId = d.driveId;

-- Space requirements, one row per library path (disk, libraryType 3: the
-- mount path mountPathId of RptLbMountPath) or media type (tape);
-- availableSpace in KB, requiredSpace in MB.  Rows of one library follow
-- each other.
CREATE TABLE IF NOT EXISTS RptHCREngineSpace (
  seq INTEGER PRIMARY KEY,
  libraryId INTEGER NOT NULL,
  libraryName TEXT NOT NULL,
  libraryType INTEGER NOT NULL,
  mediaTypeName TEXT NOT NULL DEFAULT '',
  requiredMedia INTEGER NOT NULL DEFAULT 0,
  availableMedia INTEGER NOT NULL DEFAULT 0,
  pathName TEXT NOT NULL DEFAULT '',
  requiredSpace INTEGER NOT NULL DEFAULT 0,
  availableSpace INTEGER NOT NULL DEFAULT 0,
  mediaTypeId INTEGER NOT NULL DEFAULT 0,
  spaceState INTEGER NOT NULL DEFAULT 0,
  mountPathId INTEGER NOT NULL DEFAULT 0
);

-- Index caches per media agent.
CREATE TABLE IF NOT EXISTS RptHCREngineIndexCache (
  seq INTEGER PRIMARY KEY,
  mediaAgentId INTEGER NOT NULL,
  mediaAgentName TEXT NOT NULL,
  indexCachePath TEXT NOT NULL,
  hasErrors INTEGER NOT NULL DEFAULT 0,
  readinessText TEXT NOT NULL DEFAULT '',
  errorText TEXT NOT NULL DEFAULT ''
);

-- Readiness texts of data paths, and texts of replication-check codes.  A
-- data path's check adds its status bits (hcrStatus) to the network row of
-- that path and names the interfaces it checked where a data interface pair
-- gives addresses (seed/999_readiness.sql writes them into the row).
CREATE TABLE IF NOT EXISTS RptHCREngineDataPath (
  subclientId INTEGER NOT NULL,
  dataPathId INTEGER NOT NULL,
  readinessText TEXT NOT NULL,
  hcrStatus INTEGER NOT NULL DEFAULT 0,
  clientInterface TEXT NOT NULL DEFAULT '',
  mediaAgentInterface TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (subclientId, dataPathId)
);
CREATE TABLE IF NOT EXISTS RptHCREngineErrorText (
  errorCode INTEGER PRIMARY KEY,
  errorText TEXT NOT NULL
);

-- Rows of RptGetHCReadiness, in the procedure's column order.
CREATE TABLE IF NOT EXISTS RptHCRNetworkRow (
  seq INTEGER PRIMARY KEY,
  o_clientId INTEGER, o_clientName TEXT, o_appType INTEGER, o_appTypeName TEXT,
  o_instance INTEGER, o_instanceName TEXT, o_backupSet INTEGER, o_backupSetName TEXT,
  o_subClient INTEGER, o_subClientName TEXT, o_dataStoragePolicy INTEGER, o_dataStoragePolicyName TEXT,
  o_SPCopyName TEXT, o_logStoragePolicy INTEGER, o_logStoragePolicyName TEXT, o_incrSP INTEGER,
  o_incrSPName TEXT, o_HCRStatus INTEGER, o_HCRNetworkReadinessFlag INTEGER, o_HCRResourceReadinessFlag INTEGER,
  o_dataPathNum INTEGER, o_dataPathId INTEGER, o_CopyType INTEGER, o_flags INTEGER, o_defaultCopyId INTEGER,
  o_dataPathFlag INTEGER, o_drivePoolName TEXT, o_mediaAgentName TEXT, o_libraryAliasName TEXT,
  o_clientInterface TEXT, o_mediaAgentInterface TEXT, o_isLogAG INTEGER, o_scNum INTEGER, o_isRAC INTEGER,
  o_isNonRealSubClients INTEGER, o_DataInterface TEXT, o_allDDBInfo TEXT
);

-- Rows of RptGetRepSetReadiness: a replication pair (RptBsReplicaPair) the
-- check reached, with what it found; its set and clients are the pair's
-- (seed/999_readiness.sql).
CREATE TABLE IF NOT EXISTS RptHCRRepSetRow (
  seq INTEGER PRIMARY KEY,
  pairId INTEGER NOT NULL DEFAULT 0,
  o_repSetName TEXT, o_sourceClientName TEXT, o_destClientName TEXT,
  o_HStoSourceErr INTEGER, o_SourceToHSErr INTEGER, o_HSToDestErr INTEGER, o_DestToHSErr INTEGER,
  o_SourceToDestErr INTEGER, o_DestToSourceErr INTEGER, o_DIPErrorCodes TEXT, o_resultFlag INTEGER
);

-- Which clients (entityType 1), media agents (3) and libraries (4) a user
-- may see, by the one rights rule of the security procedures: a live group
-- with all associations, or a grant on the object or on all of its kind (a
-- client also through a grant on one of its client groups; a media agent
-- by rpt_media_agent_visible, schema/155_security_rights.sql).  The readiness
-- procedures show the clients of the request's user; the engine stand-in's
-- visibility check asks for media agents and libraries.
CREATE VIEW IF NOT EXISTS rpt_readiness_visible (userId, entityType, entityId) AS
SELECT u.id, 1, c.id FROM UMUsers u, APP_Client c
 WHERE u.enabled <> 0 AND (
   EXISTS (SELECT 1 FROM rpt_user_live_groups lg WHERE lg.userId = u.id AND lg.allAssociations <> 0)
   OR EXISTS (SELECT 1 FROM rpt_user_grants g WHERE g.userId = u.id AND g.entityType = 1 AND g.entityId IN (0, c.id))
   OR EXISTS (SELECT 1 FROM rpt_user_grants g JOIN APP_ClientGroupAssoc a ON a.clientGroupId = g.entityId
               WHERE g.userId = u.id AND g.entityType = 28 AND a.clientId = c.id))
UNION ALL
SELECT v.userId, 3, v.clientId FROM rpt_media_agent_visible v
UNION ALL
SELECT u.id, 4, l.LibraryId FROM UMUsers u, MMLibrary l
 WHERE u.enabled <> 0 AND (
   EXISTS (SELECT 1 FROM rpt_user_live_groups lg WHERE lg.userId = u.id AND lg.allAssociations <> 0)
   OR EXISTS (SELECT 1 FROM rpt_user_grants g WHERE g.userId = u.id AND g.entityType = 4 AND g.entityId IN (0, l.LibraryId)));
