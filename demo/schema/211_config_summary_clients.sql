-- Configuration summary (7731): what the client, agent, subclient and
-- subclient-policy sections read beyond the shared configuration tables.

-- Facts of an agent (a client and agent type of APP_IDAName) that the
-- management database keeps in tables of its own: version, states,
-- operation-window flag, installation time, user groups, description.
CREATE TABLE IF NOT EXISTS RptCsAgent (
  clientId INTEGER NOT NULL,
  appTypeId INTEGER NOT NULL,
  release TEXT NOT NULL DEFAULT '',
  buildId TEXT NOT NULL DEFAULT '',
  bkpEnabled INTEGER NOT NULL DEFAULT 2,
  rstEnabled INTEGER NOT NULL DEFAULT 2,
  opIgnore INTEGER NOT NULL DEFAULT 0,
  deleted INTEGER NOT NULL DEFAULT 0,
  installTime INTEGER NOT NULL DEFAULT 0,
  userGroups TEXT,
  description TEXT,
  PRIMARY KEY (clientId, appTypeId)
);

-- Facts of a subclient (APP_Application id) for the subclient list.
CREATE TABLE IF NOT EXISTS RptCsSubclient (
  subclientId INTEGER PRIMARY KEY,
  dataSize INTEGER NOT NULL DEFAULT 0,
  lastUpdate INTEGER NOT NULL DEFAULT 0,
  compressionType INTEGER NOT NULL DEFAULT 0,
  useGlobalFilter TEXT NOT NULL DEFAULT '0',
  isLogAG INTEGER NOT NULL DEFAULT 0,
  useZSnap INTEGER NOT NULL DEFAULT 0,
  useVSS INTEGER NOT NULL DEFAULT 0,
  dataReaderNum INTEGER NOT NULL DEFAULT 1,
  multiDataReader INTEGER NOT NULL DEFAULT 0,
  encryption INTEGER NOT NULL DEFAULT 0,
  isHWCompressed INTEGER NOT NULL DEFAULT 0,
  isDeduplicate INTEGER NOT NULL DEFAULT 0,
  isSystemState INTEGER NOT NULL DEFAULT 0,
  description TEXT NOT NULL DEFAULT ''
);

-- Data paths of a subclient: flag bit 1 marks the default path.
CREATE TABLE IF NOT EXISTS RptCsDataPath (
  id INTEGER PRIMARY KEY,
  subclientId INTEGER NOT NULL,
  flag INTEGER NOT NULL DEFAULT 0,
  drivePoolName TEXT NOT NULL DEFAULT '',
  mediaAgentId INTEGER NOT NULL DEFAULT 0,
  libraryAliasName TEXT NOT NULL DEFAULT '',
  clientInterface TEXT NOT NULL DEFAULT '',
  mediaAgentInterface TEXT NOT NULL DEFAULT ''
);

-- Properties of backup sets (subclient policies are backup sets with status
-- bit 128): 'Associated subclient Policy' (attrType 7, the policy's id) on a
-- client's backup set, 'Subclient Policy Create UserId' on a policy.
CREATE TABLE IF NOT EXISTS APP_BackupSetProp (
  id INTEGER PRIMARY KEY,
  componentNameId INTEGER NOT NULL,
  attrName TEXT NOT NULL,
  attrType INTEGER NOT NULL DEFAULT 0,
  attrVal TEXT NOT NULL DEFAULT '',
  modified INTEGER NOT NULL DEFAULT 0
);

-- Properties of subclients: streams, snapshot, system state, global filters.
CREATE TABLE IF NOT EXISTS APP_SubClientProp (
  id INTEGER PRIMARY KEY,
  componentNameId INTEGER NOT NULL,
  attrName TEXT NOT NULL,
  attrType INTEGER NOT NULL DEFAULT 0,
  attrVal TEXT NOT NULL DEFAULT '',
  modified INTEGER NOT NULL DEFAULT 0
);

-- Compression setting of a subclient's data pipe.
CREATE TABLE IF NOT EXISTS archpipeconfig (
  appNumber INTEGER PRIMARY KEY,
  CompressWhere INTEGER NOT NULL DEFAULT 0
);
