-- Configuration summary and user capability report (7731, 7799).
--
-- The membership tables UMUserGroup and UMDSUserGroup are record families
-- (include/Db/Tbl/): their tables come from the families' descriptions.
--
-- patchUpdateAgentInfo: the update caches of the domain (isDeleted 1: gone).
-- The update-cache settings are read by the summary's server section
-- (RptGetUpdateCacheInfo; rows in 211_config_summary_server).
CREATE TABLE IF NOT EXISTS patchUpdateAgentInfo (
  id INTEGER PRIMARY KEY,
  clientId INTEGER NOT NULL,
  isDeleted INTEGER NOT NULL DEFAULT 0,
  isEnabled INTEGER NOT NULL DEFAULT 1,
  autoSyncWithHS INTEGER NOT NULL DEFAULT 0,
  cacheStatus INTEGER NOT NULL DEFAULT 0,
  cachePath TEXT NOT NULL DEFAULT ''
);

-- RptCsInstanceStatus: status bits of an agent instance (16 and 32: the
-- instance does not count); an instance without a row has none set.
CREATE TABLE IF NOT EXISTS RptCsInstanceStatus (
  instanceId INTEGER PRIMARY KEY,
  status INTEGER NOT NULL DEFAULT 0
);

-- Firewall model of rptGetFirewallInfo: the general settings (one row) and
-- the client lines (clientId -1: a line without a client).
CREATE TABLE IF NOT EXISTS RptCsFirewallSettings (
  id INTEGER PRIMARY KEY,
  tunnelconnectionPort INTEGER NOT NULL DEFAULT 0,
  foreceSSL INTEGER NOT NULL DEFAULT 0,
  keepAliveSeconds INTEGER NOT NULL DEFAULT 0,
  tunnelInitSeconds INTEGER NOT NULL DEFAULT 0,
  lockDown INTEGER NOT NULL DEFAULT 0,
  bindOpenPortsOnly INTEGER NOT NULL DEFAULT 0,
  data_ports TEXT NOT NULL DEFAULT '',
  allowed_tppms TEXT NOT NULL DEFAULT '',
  isRoamingClient INTEGER NOT NULL DEFAULT 0,
  extendedProp TEXT
);

CREATE TABLE IF NOT EXISTS RptCsFirewallLine (
  id INTEGER PRIMARY KEY,
  clientId INTEGER NOT NULL,
  clientGroupId INTEGER NOT NULL DEFAULT 0,
  restrictionType INTEGER NOT NULL DEFAULT 0,
  connectionProtocol INTEGER NOT NULL DEFAULT 0,
  routeType INTEGER NOT NULL DEFAULT 0,
  viaProxyName TEXT NOT NULL DEFAULT ''
);

-- Data interface pairs of RptGetInterfacePairs.
CREATE TABLE IF NOT EXISTS RptCsInterfacePair (
  id INTEGER PRIMARY KEY,
  srcClientId INTEGER NOT NULL,
  srcInterface TEXT NOT NULL,
  destClientId INTEGER NOT NULL,
  destInterface TEXT NOT NULL,
  isActive INTEGER NOT NULL DEFAULT 1
);

-- Texts of the user capability report (RptGetCapabilities): the display
-- name of an entity type of UMSecurityAssociations and the name of each
-- capability bit.
CREATE TABLE IF NOT EXISTS RptCapEntityType (
  entityType INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS RptCapCapability (
  bit INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);
