-- The configuration summary's media agents, index caches and search engines.
-- The tables of the record families RA2SearchServerCoreInfo and
-- APP_ComponentProp are made from the families; the ones below are read by
-- the SQLite bodies (RptGetMAList, rptGetIdxCacheList,
-- AppGetCloudListWithStatus) and the platform stand-ins of the search
-- engines (ContentIndexEngine, ClientProperties).

-- Media-management facts of a media agent (one row per media agent; the
-- agent is a client of APP_Client).  isDeleted 1: a deleted media agent;
-- attribute bit 0x10: the agent is being retired; catalogSvrClientId: the
-- catalogue server that serves the agent's index (0 none).
CREATE TABLE IF NOT EXISTS RptCsMediaAgent (
  clientId INTEGER PRIMARY KEY,
  mmHostId INTEGER NOT NULL DEFAULT 0,
  softState INTEGER NOT NULL DEFAULT 1,
  enabled INTEGER NOT NULL DEFAULT 1,
  offlineReason INTEGER NOT NULL DEFAULT 0,
  attribute INTEGER NOT NULL DEFAULT 0,
  isDeleted INTEGER NOT NULL DEFAULT 0,
  isVirtual INTEGER NOT NULL DEFAULT 0,
  installDir TEXT NOT NULL DEFAULT '',
  osName TEXT NOT NULL DEFAULT '',
  hwName TEXT NOT NULL DEFAULT '',
  release TEXT NOT NULL DEFAULT '',
  buildId TEXT NOT NULL DEFAULT '',
  description TEXT NOT NULL DEFAULT '',
  userGroups TEXT,
  catalogSvrClientId INTEGER NOT NULL DEFAULT 0
);

-- Index-cache pools, caches and access paths of media management.
CREATE TABLE IF NOT EXISTS IdxPool (
  IdxPoolId INTEGER PRIMARY KEY,
  IsShared INTEGER NOT NULL DEFAULT 0,
  AgeingNoOfDays INTEGER,
  Enabled INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE IF NOT EXISTS IdxCache (
  IdxCacheId INTEGER PRIMARY KEY,
  IdxPoolId INTEGER NOT NULL,
  Description TEXT NOT NULL DEFAULT '',
  idxCacheType INTEGER NOT NULL DEFAULT 0,
  SoftState INTEGER NOT NULL DEFAULT 1,
  Enabled INTEGER NOT NULL DEFAULT 1,
  OfflineReason INTEGER NOT NULL DEFAULT 0,
  FreeDiskSpaceMB INTEGER NOT NULL DEFAULT 0,
  TotalCapacityMB INTEGER NOT NULL DEFAULT 0,
  DiskUsageMB INTEGER NOT NULL DEFAULT 0,
  AgeingPercentDiskspace INTEGER,
  CatalogServerClientId INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS IdxAccessPath (
  IdxAccessPathId INTEGER PRIMARY KEY,
  IdxCacheId INTEGER NOT NULL,
  ClientId INTEGER NOT NULL,
  Path TEXT NOT NULL DEFAULT '',
  Username TEXT NOT NULL DEFAULT '',
  Softstate INTEGER NOT NULL DEFAULT 1,
  Enabled INTEGER NOT NULL DEFAULT 1,
  OfflineReason INTEGER NOT NULL DEFAULT 0,
  FreeDiskSpaceMB INTEGER NOT NULL DEFAULT 0,
  TotalCapacityMB INTEGER NOT NULL DEFAULT 0,
  DiskUsageMB INTEGER NOT NULL DEFAULT 0,
  AgeingPercentDiskspace INTEGER
);

-- Search-engine (content-index) clouds, their nodes in list order, and the
-- clouds of the other kind that the per-node core query leaves out.
CREATE TABLE IF NOT EXISTS RptCsSearchCloud (
  cloudId INTEGER PRIMARY KEY,
  cloudName TEXT NOT NULL,
  status INTEGER NOT NULL DEFAULT 0,
  indexType INTEGER NOT NULL DEFAULT 0,
  isMultiNode INTEGER NOT NULL DEFAULT 0,
  engineType INTEGER NOT NULL DEFAULT 0,
  description TEXT,
  -- what the engine answers when asked for its number of objects (NULL: no
  -- answer); listFails 1: the engine cannot give its node list
  numberOfObjects INTEGER,
  listFails INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS RptCsSearchCloudNode (
  cloudId INTEGER NOT NULL,
  position INTEGER NOT NULL,
  clientId INTEGER NOT NULL,
  PRIMARY KEY (cloudId, position)
);

CREATE TABLE IF NOT EXISTS RA2cloud (
  CloudId INTEGER PRIMARY KEY,
  name TEXT NOT NULL DEFAULT ''
);
