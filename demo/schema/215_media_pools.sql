-- Media reports: the storage-manager logins of the control hosts
-- (RptSpControlHost of 216_storage_policy.sql) that the media information
-- report's resource-pool section uses to ask a storage-manager service for
-- the resource pools under a copy.  password holds the stored form of the
-- password (YVPassword: "YVP1:" and Base64, encrypted under the
-- installation's key); empty: no password.  Read by the archive manager
-- stand-in (ArchiveManagerHS::getDFMServerLogin).
CREATE TABLE IF NOT EXISTS RptMdDfmLogin (
  controlHostId INTEGER PRIMARY KEY,
  serverName TEXT NOT NULL,
  userName TEXT NOT NULL,
  password TEXT NOT NULL DEFAULT ''
);

-- The storage-manager relation of a storage policy copy whose data lies on
-- managed NAS storage: the control host that manages it, the relation and
-- the node the resource pools are asked for.
CREATE TABLE IF NOT EXISTS RptMdPoolRelation (
  copyId INTEGER PRIMARY KEY,
  controlHostId INTEGER NOT NULL,
  extRelationId INTEGER NOT NULL,
  nodeId INTEGER NOT NULL
);

-- The client id of the management server (one row), and the array
-- controller clients through which the platform routes the calls for a
-- control host's storage-manager server.  Read by the stand-ins
-- GetHiveServClientId and GetArrayControllerByControlHostId.
CREATE TABLE IF NOT EXISTS RptMdHiveServ (
  clientId INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS RptMdArrayController (
  controlHostId INTEGER PRIMARY KEY,
  clientId INTEGER NOT NULL
);
