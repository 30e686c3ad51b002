-- Tables that the configuration queries name only inside their SQL text
-- (sub-selects, procedure bodies), not through a record family of their own.
-- The tables of the record families are made from the families'
-- descriptions before this file runs; a family added later for one of the
-- tables below takes its place: hence IF NOT EXISTS everywhere.

-- Client catalogues (the client groups are a record family's table).

-- Roles a client plays; platformType 2 is a media agent.
CREATE TABLE IF NOT EXISTS APP_platform (
  clientId INTEGER NOT NULL,
  platformType INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS simOperatingSystem (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS simAllTavolyRel (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS simPackage (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);

-- Agent-type groups.
CREATE TABLE IF NOT EXISTS APP_AppTypeGroup (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS APP_AppTypeGroupAssoc (
  appTypeId INTEGER NOT NULL,
  appgroupid INTEGER NOT NULL
);

-- Agents (subclients) installed on clients, with their instance and
-- backup set names.
CREATE TABLE IF NOT EXISTS APP_InstanceName (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS APP_BackupSetName (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  status INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS APP_Application (
  id INTEGER PRIMARY KEY,
  clientId INTEGER NOT NULL,
  appTypeId INTEGER NOT NULL,
  instance INTEGER NOT NULL DEFAULT 1,
  backupSet INTEGER NOT NULL DEFAULT 1,
  subclientName TEXT NOT NULL DEFAULT 'default',
  subclientStatus INTEGER NOT NULL DEFAULT 8,
  dataArchGrpId INTEGER NOT NULL DEFAULT 0,
  logArchGrpId INTEGER NOT NULL DEFAULT 0,
  refTime INTEGER NOT NULL DEFAULT 0,
  modified INTEGER NOT NULL DEFAULT 0
);

-- Media agents known to media management: the table of the MMHost family
-- (include/Db/Tbl/MMHost.h).

-- Directory providers, directory groups and memberships.
CREATE TABLE IF NOT EXISTS UMDSProviders (
  id INTEGER PRIMARY KEY,
  domainName TEXT NOT NULL DEFAULT '',
  serviceType INTEGER NOT NULL DEFAULT 0,
  enabled INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE IF NOT EXISTS UMDSgroups (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  email TEXT NOT NULL DEFAULT '',
  enabled INTEGER NOT NULL DEFAULT 1,
  umdsProviderId INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS UMDSGroupMaps (
  umDSgroupId INTEGER NOT NULL,
  umgroupId INTEGER NOT NULL
);

-- Alert recipients.
CREATE TABLE IF NOT EXISTS NTnotificationUsers (
  NTNotificationID INTEGER NOT NULL,
  userId INTEGER NOT NULL,
  escalationLevel INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE IF NOT EXISTS NTnotificationGroups (
  NTNotificationID INTEGER NOT NULL,
  groupId INTEGER NOT NULL,
  escalationLevel INTEGER NOT NULL DEFAULT 1
);

-- Users and groups associated with content-indexing objects.
CREATE TABLE IF NOT EXISTS UMUserandGroupEntityAssociation (
  userId INTEGER NOT NULL,
  objectId INTEGER NOT NULL,
  entityType INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS RA2Container (
  containerId INTEGER PRIMARY KEY,
  userId INTEGER NOT NULL,
  name TEXT NOT NULL DEFAULT ''
);

-- Security associations: a user (userId) or a user group (userGroupId)
-- holds the capability bits on one entity.  entityType names the kind of
-- entityId: 0 the whole domain, 1 a client, 3 a media agent, 4 a library,
-- 5 a storage policy, 7 a backup set (subclient policy), 28 a client group.
-- entityId 0 with entityType 1 or 3 stands for every entity of that kind.
CREATE TABLE IF NOT EXISTS UMSecurityAssociations (
  id INTEGER PRIMARY KEY,
  userId INTEGER NOT NULL DEFAULT 0,
  userGroupId INTEGER NOT NULL DEFAULT 0,
  entityType INTEGER NOT NULL,
  entityId INTEGER NOT NULL,
  capabilities INTEGER NOT NULL DEFAULT 0
);

-- Localised event message texts: "%1" .. "%9" in a text stand for the
-- event's arguments (EvMsgParam).  Locale 1033 is English.
CREATE TABLE IF NOT EXISTS EvLocaleMsg (
  messageId INTEGER NOT NULL,
  localeId INTEGER NOT NULL,
  msgText TEXT NOT NULL,
  PRIMARY KEY (messageId, localeId)
);

CREATE TABLE IF NOT EXISTS EvMsgParam (
  evMsgId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  paramIdx INTEGER NOT NULL,
  value TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (evMsgId, hiveCellId, paramIdx)
);

-- A job's options as one XML document (a serialised job options message),
-- read by TM_GetXMLJobOptions and RptGetXMLJobOptions, written by
-- RptSetXMLJobOptions.
CREATE TABLE IF NOT EXISTS TM_JobOptionsXML (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  xmlValue TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (jobId, hiveCellId)
);
