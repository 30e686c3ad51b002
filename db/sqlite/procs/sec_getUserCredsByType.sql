-- sec_getUserCredsByType(userId, entityType): the entities of one type on
-- which a user holds rights, one row per entity, with the capability bits.
--
-- Rights come from UMSecurityAssociations: rows of the user itself and rows
-- of the enabled, not deleted user groups the user belongs to (directly, or
-- through a directory group mapped to the group).  For entity type 1
-- (clients) a right on a client group (entity type 28) grants each client of
-- the group.  For entity type 3 (media agents, MMHost) a right on a client,
-- on every client or on a client group grants the media agents among them
-- too, a media agent being a client (the rule of view
-- rpt_media_agent_visible).
-- An entity id of 0 stands for every entity of the kind.  A user
-- that does not exist or is disabled holds no rights, so user id 0 gets no
-- rows.  When several rights name one entity, the largest capability word
-- is returned.  The rule is the view rpt_user_grants
-- (demo/schema/155_security_rights.sql), shared with the Rpt* visibility
-- procedures.
--
-- Columns: capabilities, then the 38 id columns of the procedure's result;
-- the id column of the asked type holds the entity id, the others 0.
WITH
me(id) AS (
  SELECT id FROM UMUsers WHERE id = :userId AND enabled <> 0
),
grants(entityType, entityId, capabilities) AS (
  SELECT g.entityType, g.entityId, g.capabilities FROM rpt_user_grants g JOIN me ON g.userId = me.id
),
granted(eid, capabilities) AS (
  SELECT entityId, capabilities FROM grants WHERE entityType = :entityType
  UNION ALL
  SELECT cga.clientId, gr.capabilities
    FROM grants gr JOIN APP_ClientGroupAssoc cga ON cga.clientGroupId = gr.entityId
   WHERE gr.entityType = 28 AND :entityType = 1
  UNION ALL
  SELECT h.ClientId, gr.capabilities
    FROM grants gr JOIN APP_ClientGroupAssoc cga ON cga.clientGroupId = gr.entityId
    JOIN MMHost h ON h.ClientId = cga.clientId
   WHERE gr.entityType = 28 AND :entityType = 3
  UNION ALL
  SELECT gr.entityId, gr.capabilities
    FROM grants gr
   WHERE gr.entityType = 1 AND :entityType = 3
     AND (gr.entityId = 0 OR EXISTS (SELECT 1 FROM MMHost h WHERE h.ClientId = gr.entityId))
)
SELECT max(capabilities) AS capabilities, 0 AS flag, 2 AS hiveCellId,
       CASE WHEN :entityType = 28 THEN eid ELSE 0 END AS clientGroupId,
       CASE WHEN :entityType = 1 THEN eid ELSE 0 END AS clientId,
       0 AS appTypeId, 0 AS instanceId,
       CASE WHEN :entityType = 7 THEN eid ELSE 0 END AS backupsetId,
       0 AS subClientId,
       CASE WHEN :entityType = 3 THEN eid ELSE 0 END AS mediaAgentId,
       CASE WHEN :entityType = 4 THEN eid ELSE 0 END AS libraryId,
       CASE WHEN :entityType = 5 THEN eid ELSE 0 END AS archGroupId,
       0 AS vtContainerId, 0 AS vtPolicyId, 0 AS vtShelfId, 0 AS reviewSetId,
       0 AS querySetId, 0 AS downloadSetId, 0 AS ermId, 0 AS legalHoldId,
       0 AS tagId, 0 AS cdPolicyId, 0 AS complianceReportId, 0 AS taskId,
       0 AS workflowId, 0 AS logMonitoringPolicyId, 0 AS arrayId, 0 AS cloudId,
       0 AS userGroupId, 0 AS providerId,
       0 AS entityId1, 0 AS entityId2, 0 AS entityId3, 0 AS entityId4,
       0 AS entityId5, 0 AS entityId6, 0 AS entityId7, 0 AS entityId8,
       0 AS entityId9
  FROM granted
 GROUP BY eid
 ORDER BY eid;
