-- Rows of the user capability report for one report job.  Every user group
-- that is not deleted (groupFlags 0x2) gives rows of kind 1, every user that
-- is not hidden (flags 0x4) rows of kind 2; all group rows come first.  One
-- row per owner, entity type and set of capabilities: the entity names with
-- those capabilities joined by ";" (id 0: "All", a kind without a name
-- lookup: "Id <id>"), the capability names joined by ";"; a group's rows
-- carry its members (direct and through mapped directory groups, hidden
-- users left out).  An owner without associations gives one row with an
-- empty entity type.  The span counts are the lengths of the runs that share
-- the owner, the entity type, the entity names and the roles: rows of one
-- run are consecutive, so on the first row of a run the count equals its
-- length.
--
-- The job's selection and its user (RptJobSelection, RptJobSelectionIds)
-- narrow the associations named by id: a client (entity type 1) of the
-- selection that the user may see (view rpt_cs_job_client); a media agent
-- (3) of the selected media agents (kind 7; none: all), a library (4) of
-- the selected libraries (kind 6), a storage policy (5) of the selected
-- policies (kind 4), each one the user may see (rpt_readiness_visible,
-- rpt_policy_visible); a client group (28) selected (kind 2) or holding a
-- client of the job, that the user may see (the client-group rule, view
-- rpt_client_group_visible); a backup set (7, a subclient policy among them) with a
-- subclient on a client of the job when the job selects clients, that the
-- user may see (a live group with all associations, a grant on the backup
-- set or on all, or a client of one of its subclients); a deduplication
-- store (9649) whose copy belongs to a storage policy of the job (a store
-- of no copy the database knows falls out).  The domain (2018) and every
-- other entity type stay only for a user who may see the whole domain
-- (entity type 2018 of rpt_job_visible).  User 0 is no user to apply.  An
-- association with id 0 ("All") of one of the kinds above stays; the
-- others fall out.  An owner
-- without any association gives the row without associations; an owner all
-- of whose associations fell out gives no row, so that the report never
-- says that a group or user holds nothing when it holds rights on what the
-- job leaves out or its user may not see.  A job without a stored
-- selection gives no rows.
--
-- The job's user is shown only the groups and users he may see (view
-- rpt_cs_user_owner: himself, his groups, an owner without associations or
-- with one on something he may see; a user who may see the whole domain
-- sees every one).  A member he may not see is left out of a group's
-- member list and of its enabled count.
-- The job's user is narrowed set-based, once per run: the statements
-- before the select put what he may see into temporary tables (the views'
-- rules, read for the job's one user), which the select joins; nothing is
-- asked per client, agent or row.
--   rpt_cap_user: the job's user, whether he may see the whole domain
--     (rpt_job_visible 2018), whether he is a reader at all (user 0 or a
--     user of the table), and whether every backup set is his (a live
--     group with all associations, or a grant on every backup set).
--   rpt_cap_seen: per entity type the ids he may see, as rpt_cs_user_seen
--     has them for him: clients, media agents, libraries and storage
--     policies (rpt_job_visible; user 0 every one), backup sets by a
--     client of their subclients or his own grant, client groups
--     (rpt_client_group_visible), deduplication stores by their copy's
--     storage policy.
--   rpt_cap_job_clients: the clients of the job's selection he may see
--     (rpt_cs_job_client).
--   rpt_cap_owners: the groups and users he may see (rpt_cs_user_owner's
--     rule for him).
DROP TABLE IF EXISTS temp.rpt_cap_user;
CREATE TEMP TABLE rpt_cap_user AS
SELECT s.userId AS userId,
       EXISTS (SELECT 1 FROM rpt_job_visible v
                WHERE v.reportJobId = :jobId AND v.entityType = 2018 AND v.entityId = 2) AS everything,
       (s.userId = 0 OR EXISTS (SELECT 1 FROM UMUsers x WHERE x.id = s.userId)) AS reader,
       (EXISTS (SELECT 1 FROM rpt_user_live_groups lg JOIN UMUsers u ON u.id = lg.userId AND u.enabled <> 0
                 WHERE lg.userId = s.userId AND lg.allAssociations <> 0)
        OR EXISTS (SELECT 1 FROM rpt_user_grants r JOIN UMUsers u ON u.id = r.userId AND u.enabled <> 0
                    WHERE r.userId = s.userId AND r.entityType = 7 AND r.entityId = 0)) AS allBackupSets
  FROM RptJobSelection s WHERE s.reportJobId = :jobId;
DROP TABLE IF EXISTS temp.rpt_cap_seen;
CREATE TEMP TABLE rpt_cap_seen (entityType INTEGER NOT NULL, entityId INTEGER NOT NULL,
                                PRIMARY KEY (entityType, entityId)) WITHOUT ROWID;
INSERT OR IGNORE INTO rpt_cap_seen (entityType, entityId)
SELECT entityType, entityId FROM rpt_job_visible WHERE reportJobId = :jobId AND entityType IN (1, 3, 4, 5);
INSERT OR IGNORE INTO rpt_cap_seen (entityType, entityId)
SELECT DISTINCT 7, b.backupSet FROM APP_Application b
  JOIN rpt_cap_seen c ON c.entityType = 1 AND c.entityId = b.clientId;
INSERT OR IGNORE INTO rpt_cap_seen (entityType, entityId)
SELECT 7, r.entityId FROM rpt_user_grants r JOIN UMUsers u ON u.id = r.userId
 WHERE r.userId = (SELECT userId FROM rpt_cap_user) AND u.enabled <> 0 AND r.entityType = 7 AND r.entityId > 0;
INSERT OR IGNORE INTO rpt_cap_seen (entityType, entityId)
SELECT 28, v.clientGroupId FROM rpt_client_group_visible v WHERE v.userId = (SELECT userId FROM rpt_cap_user);
INSERT OR IGNORE INTO rpt_cap_seen (entityType, entityId)
SELECT DISTINCT 9649, d.storeId FROM RptSpStore d JOIN archGroupCopy g ON g.id = d.copyId
  JOIN rpt_cap_seen p ON p.entityType = 5 AND p.entityId = g.archGroupId;
DROP TABLE IF EXISTS temp.rpt_cap_job_clients;
CREATE TEMP TABLE rpt_cap_job_clients (clientId INTEGER PRIMARY KEY);
INSERT OR IGNORE INTO rpt_cap_job_clients (clientId)
SELECT clientId FROM rpt_cs_job_client WHERE reportJobId = :jobId;
DROP TABLE IF EXISTS temp.rpt_cap_owners;
CREATE TEMP TABLE rpt_cap_owners (kind INTEGER NOT NULL, ownerId INTEGER NOT NULL,
                                  PRIMARY KEY (kind, ownerId)) WITHOUT ROWID;
INSERT OR IGNORE INTO rpt_cap_owners (kind, ownerId)
SELECT 1, g.id FROM rpt_cap_user r, UMGroups g
 WHERE r.reader AND (r.everything
    OR EXISTS (SELECT 1 FROM UMUserGroup m WHERE m.userId = r.userId AND m.groupId = g.id)
    OR EXISTS (SELECT 1 FROM rpt_user_live_groups lg WHERE lg.userId = r.userId AND lg.groupId = g.id)
    OR NOT EXISTS (SELECT 1 FROM UMSecurityAssociations a WHERE a.userGroupId = g.id)
    OR EXISTS (SELECT 1 FROM UMSecurityAssociations a JOIN rpt_cap_seen n
                 ON n.entityType = a.entityType AND (a.entityId = 0 OR n.entityId = a.entityId)
                WHERE a.userGroupId = g.id))
UNION ALL
SELECT 2, u.id FROM rpt_cap_user r, UMUsers u
 WHERE r.reader AND (r.everything OR u.id = r.userId
    OR NOT EXISTS (SELECT 1 FROM UMSecurityAssociations a WHERE a.userId = u.id)
    OR EXISTS (SELECT 1 FROM UMSecurityAssociations a JOIN rpt_cap_seen n
                 ON n.entityType = a.entityType AND (a.entityId = 0 OR n.entityId = a.entityId)
                WHERE a.userId = u.id));
WITH
job (userId) AS (
  SELECT userId FROM rpt_cap_user),
picks (kind, id) AS (
  SELECT kind, id FROM RptJobSelectionIds WHERE reportJobId = :jobId),
-- The storage policies of the job that its user may see.
policies (id) AS (
  SELECT p.id FROM archGroup p
   WHERE (NOT EXISTS (SELECT 1 FROM picks WHERE kind = 4) OR p.id IN (SELECT id FROM picks WHERE kind = 4))
     AND EXISTS (SELECT 1 FROM rpt_cap_seen v WHERE v.entityType = 5 AND v.entityId = p.id)),
-- Whether the job's user may see the whole domain.
wholeDomain (yes) AS (
  SELECT 1 FROM rpt_cap_user WHERE everything),
-- The clients of a client group (28) and of a backup set's subclients (7).
holders (entityType, entityId, clientId) AS (
  SELECT 28, clientGroupId, clientId FROM APP_ClientGroupAssoc
  UNION ALL
  SELECT 7, backupSet, clientId FROM APP_Application),
scope (entityType, entityId) AS MATERIALIZED (
  SELECT 1, clientId FROM rpt_cap_job_clients
  UNION ALL
  SELECT 3, c.id FROM APP_Client c
   WHERE (NOT EXISTS (SELECT 1 FROM picks WHERE kind = 7) OR c.id IN (SELECT id FROM picks WHERE kind = 7))
     AND EXISTS (SELECT 1 FROM rpt_cap_seen v WHERE v.entityType = 3 AND v.entityId = c.id)
  UNION ALL
  SELECT 4, l.LibraryId FROM MMLibrary l
   WHERE (NOT EXISTS (SELECT 1 FROM picks WHERE kind = 6) OR l.LibraryId IN (SELECT id FROM picks WHERE kind = 6))
     AND EXISTS (SELECT 1 FROM rpt_cap_seen v WHERE v.entityType = 4 AND v.entityId = l.LibraryId)
  UNION ALL
  SELECT 5, id FROM policies
  UNION ALL
  SELECT 9649, d.storeId FROM RptSpStore d JOIN archGroupCopy cp ON cp.id = d.copyId
   WHERE cp.archGroupId IN (SELECT id FROM policies)
  UNION ALL
  SELECT o.entityType, o.id
    FROM (SELECT 28 AS entityType, id FROM APP_ClientGroup UNION ALL SELECT 7, id FROM APP_BackupSetName) o,
         rpt_cap_user j
   WHERE (NOT EXISTS (SELECT 1 FROM picks WHERE kind IN (1, 2))
          OR (o.entityType = 28 AND o.id IN (SELECT id FROM picks WHERE kind = 2))
          OR EXISTS (SELECT 1 FROM holders h JOIN rpt_cap_job_clients k ON k.clientId = h.clientId
                      WHERE h.entityType = o.entityType AND h.entityId = o.id))
     AND (j.userId = 0
          OR (o.entityType = 7 AND j.allBackupSets)
          OR EXISTS (SELECT 1 FROM rpt_cap_seen v WHERE v.entityType = o.entityType AND v.entityId = o.id))),
owners (kind, ownerId, name, enabled) AS (
  SELECT 1, g.id, g.name, CASE WHEN (g.groupFlags & 1) <> 0 THEN 'Yes' ELSE 'No' END
    FROM UMGroups g WHERE (g.groupFlags & 2) = 0
  UNION ALL
  SELECT 2, u.id, u.login, CASE WHEN u.enabled <> 0 THEN 'Yes' ELSE 'No' END
    FROM UMUsers u WHERE (u.flags & 4) = 0),
allGrants (kind, ownerId, entityType, entityId, capabilities) AS (
  SELECT 1, a.userGroupId, a.entityType, a.entityId, a.capabilities
    FROM UMSecurityAssociations a WHERE a.userGroupId > 0
  UNION ALL
  SELECT 2, a.userId, a.entityType, a.entityId, a.capabilities
    FROM UMSecurityAssociations a WHERE a.userId > 0 AND a.userGroupId = 0),
grants (kind, ownerId, entityType, entityId, capabilities) AS (
  SELECT * FROM allGrants
   WHERE (entityType IN (1, 3, 4, 5, 7, 28, 9649)
          AND (entityId = 0 OR (entityType, entityId) IN (SELECT entityType, entityId FROM scope)))
      OR (entityType NOT IN (1, 3, 4, 5, 7, 28, 9649) AND EXISTS (SELECT 1 FROM wholeDomain))),
named (kind, ownerId, typeName, entityId, entityName, capabilities) AS (
  SELECT r.kind, r.ownerId, coalesce(t.name, 'Type ' || r.entityType), r.entityId,
         CASE WHEN r.entityId = 0 THEN 'All'
              WHEN r.entityType IN (1, 3) THEN (SELECT c.name FROM APP_Client c WHERE c.id = r.entityId)
              WHEN r.entityType = 28 THEN (SELECT g.name FROM APP_ClientGroup g WHERE g.id = r.entityId)
              WHEN r.entityType = 4 THEN (SELECT l.AliasName FROM MMLibrary l WHERE l.LibraryId = r.entityId)
              WHEN r.entityType = 7 THEN (SELECT b.name FROM APP_BackupSetName b WHERE b.id = r.entityId)
              WHEN r.entityType = 5 THEN (SELECT p.name FROM archGroup p WHERE p.id = r.entityId)
              WHEN r.entityType = 9649 THEN (SELECT d.name FROM RptSpStore d WHERE d.storeId = r.entityId)
              ELSE NULL END,
         r.capabilities
    FROM grants r LEFT JOIN RptCapEntityType t ON t.entityType = r.entityType),
lists (kind, ownerId, typeName, entityNames, roles) AS (
  SELECT n.kind, n.ownerId, n.typeName,
         group_concat(coalesce(n.entityName, 'Id ' || n.entityId), ';'),
         (SELECT group_concat(b.name, ';') FROM (SELECT name FROM RptCapCapability
                                                  WHERE (n.capabilities & bit) <> 0 ORDER BY bit) b)
    FROM (SELECT * FROM named ORDER BY kind, ownerId, typeName, entityName, entityId) n
   GROUP BY n.kind, n.ownerId, n.typeName, n.capabilities),
members (groupId, names, enabledCount, total) AS (
  SELECT m.groupId, group_concat(m.login, ';'), sum(m.enabled <> 0), count(*)
    FROM (SELECT DISTINCT x.groupId, u.login, u.enabled
            FROM (SELECT ug.groupId, ug.userId FROM UMUserGroup ug
                  UNION
                  SELECT gm.umgroupId, dug.userId FROM UMDSUserGroup dug
                    JOIN UMDSGroupMaps gm ON gm.umDSgroupId = dug.groupId) x
            JOIN UMUsers u ON u.id = x.userId
            JOIN rpt_cap_owners os ON os.kind = 2 AND os.ownerId = u.id
           WHERE (u.flags & 4) = 0
           ORDER BY x.groupId, u.login) m
   GROUP BY m.groupId),
rowsOut AS (
  SELECT o.kind, o.name, o.enabled, o.ownerId,
         coalesce(l.typeName, '') AS typeName, l.entityNames, l.roles,
         CASE WHEN o.kind = 1 THEN coalesce(mb.names, '') ELSE NULL END AS memberNames,
         CASE WHEN o.kind <> 1 OR mb.total IS NULL THEN ''
              WHEN mb.enabledCount = mb.total THEN 'Yes'
              WHEN mb.enabledCount = 0 THEN 'No'
              ELSE mb.enabledCount || ' of ' || mb.total END AS memberEnabled
    FROM owners o
    JOIN rpt_cap_owners os ON os.kind = o.kind AND os.ownerId = o.ownerId
    LEFT JOIN lists l ON l.kind = o.kind AND l.ownerId = o.ownerId
    LEFT JOIN members mb ON o.kind = 1 AND mb.groupId = o.ownerId)
SELECT kind, name, enabled, typeName, entityNames, roles, memberNames, memberEnabled,
       count(*) OVER (PARTITION BY kind, ownerId),
       count(*) OVER (PARTITION BY kind, ownerId, typeName),
       count(*) OVER (PARTITION BY kind, ownerId, typeName, entityNames),
       count(*) OVER (PARTITION BY kind, ownerId, typeName, entityNames, roles)
  FROM rowsOut
 WHERE EXISTS (SELECT 1 FROM job)
   AND (typeName <> '' OR NOT EXISTS (SELECT 1 FROM allGrants a WHERE a.kind = rowsOut.kind AND a.ownerId = rowsOut.ownerId))
 ORDER BY kind, name, ownerId, typeName, entityNames, roles;
