-- rptGetSubclientPolicy(userId, canSeeAll): the subclient policies, one row
-- per subclient of each policy (LEFT JOIN: one row with empty subclient
-- values for a policy without subclients).
--
-- Policies: backup sets with status bit 128 of a type-1030 application.
-- With canSeeAll other than 1 a policy is kept when the user holds rights
-- on it (the rule of sec_getUserCredsByType with entity type 7: grants of
-- the enabled user and of its live groups, rpt_user_grants) or created it
-- (the current 'Subclient Policy Create UserId' property equals the user id).
-- Agent type and name: of the first current, live subclient (status bit 8
-- set, bit 2 clear) of a backup set associated with the policy; 0 and ''
-- when none.  Association: "client display name/backup set name" of each
-- associated backup set that has such a subclient, joined by ", ".
-- useGFilter: the 'use global filters' property when above 0; else, when
-- the current global parameter 'Use Global Filters for all Subclients'
-- holds a 1, the 'use hs setting for global filters' property when above
-- -1, else 1; else 0.  compressType: archpipeconfig's setting when the
-- subclient has both storage policies, else 2.  subclientNum: the
-- policy's distinct subclients (0 without any).
WITH
basic(scpId, scpName) AS (
  SELECT id, name FROM APP_BackupSetName
   WHERE id IN (SELECT backupSet FROM APP_Application WHERE appTypeId = 1030) AND (status & 128) > 0
),
granted(scpId) AS (
  SELECT g.entityId FROM rpt_user_grants g JOIN UMUsers u ON u.id = g.userId AND u.enabled <> 0
   WHERE g.userId = :userId AND g.entityType = 7
),
created(scpId) AS (
  SELECT componentNameId FROM APP_BackupSetProp
   WHERE attrName = 'Subclient Policy Create UserId' AND modified = 0 AND attrVal = CAST(:userId AS TEXT)
),
visible(scpId, scpName) AS (
  SELECT scpId, scpName FROM basic
   WHERE :canSeeAll = 1
      OR scpId IN (SELECT scpId FROM granted)
      OR scpId IN (SELECT scpId FROM created)
),
agentOf(scpId, appTypeId, appTypeName) AS (
  SELECT v.scpId, A.appTypeId, I.name
    FROM visible v
    JOIN APP_BackupSetProp P ON P.attrVal = CAST(v.scpId AS TEXT)
    JOIN APP_Application A ON A.backupSet = P.componentNameId
    JOIN APP_iDAType I ON I.type = A.appTypeId
   WHERE P.attrName = 'Associated subclient Policy' AND P.attrType = 7 AND P.modified = 0
     AND (A.subclientStatus & 8) = 8 AND (A.subclientStatus & 2) <> 2
),
entries(scpId, backupSetId, entry) AS (
  SELECT v.scpId, B.id,
         (SELECT C.displayName FROM APP_Application A JOIN APP_Client C ON C.id = A.clientId
           WHERE A.backupSet = B.id AND (A.subclientStatus & 8) = 8 AND (A.subclientStatus & 2) <> 2
           ORDER BY A.id LIMIT 1) || '/' || B.name
    FROM visible v
    JOIN APP_BackupSetName B
      ON B.id IN (SELECT componentNameId FROM APP_BackupSetProp
                   WHERE attrVal = CAST(v.scpId AS TEXT) AND attrName = 'Associated subclient Policy'
                     AND modified = 0)
),
typed(scpId, scpName, appTypeId, appTypeName, association) AS (
  SELECT v.scpId, v.scpName,
         coalesce((SELECT appTypeId FROM agentOf g WHERE g.scpId = v.scpId ORDER BY appTypeId LIMIT 1), 0),
         coalesce((SELECT appTypeName FROM agentOf g WHERE g.scpId = v.scpId ORDER BY appTypeId LIMIT 1), ''),
         coalesce((SELECT group_concat(entry, ', ') FROM
                     (SELECT entry FROM entries e WHERE e.scpId = v.scpId AND entry IS NOT NULL
                       ORDER BY e.backupSetId)), '')
    FROM visible v
),
gparam(yes) AS (
  SELECT 1 WHERE EXISTS (SELECT 1 FROM QZGlobalParam
                          WHERE name = 'Use Global Filters for all Subclients' AND value LIKE '%1%'
                            AND modified = 0)
),
final AS (
  SELECT t.scpId, t.scpName, t.appTypeId, t.appTypeName, t.association,
         A.id AS subclientId, A.subclientName, A.subclientStatus, A.dataArchGrpId,
         (SELECT name FROM archGroup WHERE id = A.dataArchGrpId) AS dataArchGrpName,
         A.logArchGrpId,
         (SELECT name FROM archGroup WHERE id = A.logArchGrpId) AS logArchGrpName,
         (SELECT CAST(attrVal AS INTEGER) FROM APP_SubClientProp
           WHERE componentNameId = A.id AND attrName = 'sys:nStreams' AND modified = 0) AS readers,
         (SELECT CAST(attrVal AS INTEGER) FROM APP_SubClientProp
           WHERE componentNameId = A.id AND attrName = 'sys:UseMultipleStreamsWithinDrive' AND modified = 0) AS multi,
         (SELECT CAST(attrVal AS INTEGER) FROM APP_SubClientProp
           WHERE componentNameId = A.id AND attrName = 'system state' AND modified = 0) AS sysState,
         (SELECT CAST(attrVal AS INTEGER) FROM APP_SubClientProp
           WHERE componentNameId = A.id AND attrName = 'Use ZSNAP' AND modified = 0) AS zsnap,
         (SELECT CAST(attrVal AS INTEGER) FROM APP_SubClientProp
           WHERE componentNameId = A.id AND attrName = 'use global filters' AND modified = 0) AS gfProp,
         (SELECT CAST(attrVal AS INTEGER) FROM APP_SubClientProp
           WHERE componentNameId = A.id AND attrName = 'use hs setting for global filters' AND modified = 0) AS hsProp,
         (SELECT CompressWhere FROM archpipeconfig
           WHERE appNumber = A.id AND A.dataArchGrpId > 0 AND A.logArchGrpId > 0) AS compress
    FROM typed t
    LEFT JOIN APP_Application A ON A.backupSet = t.scpId AND A.appTypeId = 1030
)
SELECT s.scpId, s.scpName, s.appTypeId, s.appTypeName,
       coalesce(s.subclientId, 0), coalesce(s.subclientName, ''), coalesce(s.subclientStatus, 0),
       coalesce(s.dataArchGrpId, 0), coalesce(s.dataArchGrpName, ''),
       coalesce(s.logArchGrpId, 0), coalesce(s.logArchGrpName, ''),
       coalesce(s.readers, 0), coalesce(s.multi, 0), coalesce(s.sysState, 0), coalesce(s.zsnap, 0),
       coalesce(CASE WHEN s.gfProp > 0 THEN s.gfProp
                     WHEN EXISTS (SELECT 1 FROM gparam) AND s.hsProp > -1 THEN s.hsProp
                     WHEN EXISTS (SELECT 1 FROM gparam) THEN 1
                     ELSE 0 END, 0),
       coalesce(s.compress, 2),
       (SELECT count(DISTINCT f.subclientId) FROM final f WHERE f.scpId = s.scpId),
       s.association
  FROM final s
 ORDER BY s.scpId, s.subclientId;
