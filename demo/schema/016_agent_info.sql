-- Named properties of an instance (APP_InstanceName.id); the current value
-- has modified = 0.  Read by the instance stand-ins of YVAgentInfo.h: the
-- cluster type and the cloud-apps instance type.
CREATE TABLE IF NOT EXISTS APP_InstanceProp (
  id INTEGER PRIMARY KEY,
  componentNameId INTEGER NOT NULL,
  attrName TEXT NOT NULL,
  attrType INTEGER NOT NULL DEFAULT 0,
  attrVal TEXT NOT NULL DEFAULT '',
  created INTEGER NOT NULL DEFAULT 0,
  modified INTEGER NOT NULL DEFAULT 0
);
