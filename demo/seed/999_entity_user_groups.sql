-- The user groups of a library, a media agent and an agent: the groups that
-- hold rights on it (view rpt_group_rights), as the storage policies'
-- user groups are (the body RptGetArchGroupList): the enabled groups that
-- are not deleted, with a grant on the entity or on every entity of its
-- kind (id 0), by name, joined by ", " (a name that holds a comma in
-- double quotes, rpt_group_rights.listName); none: NULL.  The entity of a
-- library is entity type 4, of a media agent type 3 (its client id), of an
-- agent its client (type 1).  Every agent of the domain (APP_IDAName) has
-- its row of agent facts here, so that each one names its groups.
INSERT OR IGNORE INTO RptCsAgent (clientId, appTypeId)
SELECT DISTINCT clientId, appTypeId FROM APP_IDAName;

UPDATE RptLbLibrary SET userGroups = (
  SELECT group_concat(listName, ', ') FROM (SELECT DISTINCT name, listName FROM rpt_group_rights
    WHERE entityType = 4 AND entityId IN (0, RptLbLibrary.libraryId) ORDER BY name));

UPDATE RptCsMediaAgent SET userGroups = (
  SELECT group_concat(listName, ', ') FROM (SELECT DISTINCT name, listName FROM rpt_group_rights
    WHERE entityType = 3 AND entityId IN (0, RptCsMediaAgent.clientId) ORDER BY name));

UPDATE RptCsAgent SET userGroups = (
  SELECT group_concat(listName, ', ') FROM (SELECT DISTINCT name, listName FROM rpt_group_rights
    WHERE entityType = 1 AND entityId IN (0, RptCsAgent.clientId) ORDER BY name));
