-- Management server, software and update facts of the configuration
-- summary: the tables that the SQLite bodies of its procedures and cursor
-- batches and the platform stand-ins read (db/sqlite/, platform/).

-- Install records of the licence usage: the current ones (LicUsage) and the
-- history of every install (LicUsageHistory).  Licence and application
-- types 71, 10 and 26 are left out by every reader.
CREATE TABLE IF NOT EXISTS LicUsage (
  CId INTEGER NOT NULL,
  ReleaseId INTEGER NOT NULL,
  LicType INTEGER NOT NULL,
  apptype INTEGER NOT NULL,
  OpType TEXT NOT NULL DEFAULT 'Install',
  InstallFlag INTEGER NOT NULL DEFAULT 0,
  SimOSID INTEGER NOT NULL DEFAULT 0,
  Build TEXT NOT NULL DEFAULT ''
);

CREATE TABLE IF NOT EXISTS LicUsageHistory (
  CId INTEGER NOT NULL,
  ReleaseId INTEGER NOT NULL,
  optype TEXT NOT NULL,
  appType INTEGER NOT NULL,
  createTimeUTC INTEGER NOT NULL,      -- seconds since 1970, or a date-time text
  Build TEXT
);

-- Facts of a domain's management server that no other table holds
-- (RptGetOSType; names, host, addresses and release come from APP_HiveCell
-- and the server's APP_Client row).
CREATE TABLE IF NOT EXISTS RptCsServer (
  hivecellId INTEGER PRIMARY KEY,
  simOSRelease TEXT NOT NULL DEFAULT '',
  simOSVersion TEXT NOT NULL DEFAULT '',
  simOSType INTEGER NOT NULL DEFAULT 0,
  buildId TEXT NOT NULL DEFAULT '',
  ERUser TEXT NOT NULL DEFAULT '',
  installDir TEXT NOT NULL DEFAULT '',
  isAllEnabled INTEGER NOT NULL DEFAULT 0,
  isBkpEnabled INTEGER NOT NULL DEFAULT 0,
  isRstEnabled INTEGER NOT NULL DEFAULT 0,
  isPruneEnabled INTEGER NOT NULL DEFAULT 0,
  isAuxCopyEnabled INTEGER NOT NULL DEFAULT 0,
  isSchedEnabled INTEGER NOT NULL DEFAULT 0,
  isOnlineCIEnabled INTEGER NOT NULL DEFAULT 0,
  isOfflineCIEnabled INTEGER NOT NULL DEFAULT 0,
  DRPolicy TEXT NOT NULL DEFAULT '',
  description TEXT                     -- NULL: no description
);

-- Per-client facts of the summary's client table (RptGetClients) that
-- APP_Client does not hold.  Activities: 2 enabled.  isVirtual: the kind of
-- the machine relation (RptCsPmVm), 0 none.
CREATE TABLE IF NOT EXISTS RptCsClient (
  clientId INTEGER PRIMARY KEY,
  hwId INTEGER NOT NULL DEFAULT 0,
  hwName TEXT NOT NULL DEFAULT '',
  bkpEnabled INTEGER NOT NULL DEFAULT 2,
  rstEnabled INTEGER NOT NULL DEFAULT 2,
  agingEnabled INTEGER NOT NULL DEFAULT 2,
  lastKnownOnlineTime INTEGER NOT NULL DEFAULT 0,
  priority INTEGER NOT NULL DEFAULT 0,
  deleted INTEGER NOT NULL DEFAULT 0,
  encryption INTEGER NOT NULL DEFAULT 0,
  encKeyLen INTEGER NOT NULL DEFAULT 0,
  restoreAccess INTEGER NOT NULL DEFAULT 0,
  drtoolAccess INTEGER NOT NULL DEFAULT 0,
  rsaPubKey TEXT NOT NULL DEFAULT '',
  isVirtual INTEGER NOT NULL DEFAULT 0,
  isVSDC INTEGER NOT NULL DEFAULT 0,
  isMiniSRM INTEGER NOT NULL DEFAULT 0,
  installDir TEXT NOT NULL DEFAULT '',
  buildId TEXT NOT NULL DEFAULT ''
);

-- Related machines (RptGetPmVmByClientId): of a client, by relation kind.
CREATE TABLE IF NOT EXISTS RptCsPmVm (
  clientId INTEGER NOT NULL,
  kind INTEGER NOT NULL,
  relatedClientId INTEGER NOT NULL
);

-- Accounts of agent instances (RptGetUserAccount).
CREATE TABLE IF NOT EXISTS RptCsUserAccount (
  clientId INTEGER NOT NULL,
  appTypeId INTEGER NOT NULL,
  instanceId INTEGER NOT NULL,
  instanceName TEXT NOT NULL,
  userName TEXT NOT NULL
);

-- Additional settings of clients (clientGroupId 0) and client groups
-- (clientId 0) (RptGetRegistryKeyInfo).  value NULL: no value.
CREATE TABLE IF NOT EXISTS RptCsRegistryKey (
  id INTEGER PRIMARY KEY,
  clientId INTEGER NOT NULL DEFAULT 0,
  clientGroupId INTEGER NOT NULL DEFAULT 0,
  keyName TEXT NOT NULL,
  type TEXT NOT NULL,
  relativePath TEXT NOT NULL,
  enabled INTEGER NOT NULL DEFAULT 1,
  value TEXT
);

-- Remote update caches (patchUpdateAgentInfo, made in 211_config_summary):
-- one row per cache client; isDeleted 1 a removed cache.  Clients take their
-- updates from the cache of RptCsUpdateCacheClient.

CREATE TABLE IF NOT EXISTS RptCsUpdateCacheClient (
  cacheClientId INTEGER NOT NULL,
  clientId INTEGER NOT NULL
);
-- The client list reads each client's update cache by client.
CREATE INDEX IF NOT EXISTS RptCsUpdateCacheClient_client ON RptCsUpdateCacheClient (clientId, cacheClientId);

-- Installed service packs and updates per client, release and operating
-- system type (RptGetPatchCacheInfo; the installed updates of a node).
-- appTypeId: the agent type the package serves, 0 the common packages.
CREATE TABLE IF NOT EXISTS RptCsServicePack (
  clientId INTEGER NOT NULL,
  releaseId INTEGER NOT NULL,
  osType INTEGER NOT NULL,
  appTypeId INTEGER NOT NULL DEFAULT 0,
  package TEXT NOT NULL,
  sp TEXT,
  patch TEXT
);

-- Distance from the update baseline per client and agent type
-- (RptGetUpdateBaseline); status 0 up to date.
CREATE TABLE IF NOT EXISTS RptCsBaseline (
  clientId INTEGER NOT NULL,
  appTypeId INTEGER NOT NULL,
  status INTEGER NOT NULL,
  deltaSP TEXT,
  deltaUpdate TEXT
);

-- Job priorities of agent types (the job manager's application table);
-- appTypeId 0 holds the default priority.
CREATE TABLE IF NOT EXISTS RptCsAppPriority (
  appTypeId INTEGER PRIMARY KEY,
  priority INTEGER NOT NULL
);

-- Retention settings of the management server by kind (1 the audit trail),
-- in days.
CREATE TABLE IF NOT EXISTS RptCsRetention (
  kind INTEGER PRIMARY KEY,
  days INTEGER NOT NULL
);

-- The rights rule as capability words on the whole domain: per enabled
-- user, the words of its grants on entity type 0 (entityId 0 every domain)
-- and all bits through a live group with all associations.
CREATE VIEW IF NOT EXISTS rpt_user_domain_caps (userId, entityId, capabilities) AS
SELECT g.userId, g.entityId, g.capabilities
  FROM rpt_user_grants g JOIN UMUsers u ON u.id = g.userId AND u.enabled <> 0
 WHERE g.entityType = 0
UNION ALL
SELECT lg.userId, 0, 4294967295
  FROM rpt_user_live_groups lg JOIN UMUsers u ON u.id = lg.userId AND u.enabled <> 0
 WHERE lg.allAssociations <> 0;
