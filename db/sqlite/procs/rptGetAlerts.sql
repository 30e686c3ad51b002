-- rptGetAlerts(userId): the alerts the user may see, one row per alert and
-- criterion (an alert without criteria: one row with a NULL criterion), the
-- rows of an alert together, by alert name.  The creator's name is empty
-- when the user may not see the creator (view rpt_cs_user_owner), NULL when
-- the alert names none.
--
-- Who may see an alert (created or received): an enabled user who belongs to
-- a live group with all associations (rpt_user_live_groups) sees every
-- alert; any other enabled user the alerts he created and those he
-- receives, as a recipient user (NTnotificationUsers) or as a member of a
-- live recipient group (NTnotificationGroups), at any escalation level.  A
-- disabled or unknown user sees none.  What an alert names (its entities,
-- creator, recipients) goes by the rule of that kind of entity.
SELECT a.id, a.notifType, a.reportingOptions, a.delaySeconds, a.persistSeconds, 0, 0, 0, 0,
       coalesce(c.paramValue, 0), 0, a.status, a.entities, a.name,
       CASE WHEN u.id IS NULL THEN NULL
            WHEN EXISTS (SELECT 1 FROM rpt_cs_user_owner o WHERE o.userId = :userId AND o.kind = 2 AND o.ownerId = u.id)
            THEN u.name ELSE '' END,
       a.category, a.type, c.criterion
  FROM RptCsAlert a
  LEFT JOIN RptCsAlertCriterion c ON c.alertId = a.id
  LEFT JOIN UMUsers u ON u.id = a.creatorId
 WHERE EXISTS (SELECT 1 FROM UMUsers me WHERE me.id = :userId AND me.enabled <> 0)
   AND (EXISTS (SELECT 1 FROM rpt_user_live_groups lg WHERE lg.userId = :userId AND lg.allAssociations <> 0)
        OR a.creatorId = :userId
        OR a.id IN (SELECT NTNotificationID FROM NTnotificationUsers WHERE userId = :userId)
        OR a.id IN (SELECT n.NTNotificationID FROM NTnotificationGroups n
                      JOIN rpt_user_live_groups lg ON lg.groupId = n.groupId AND lg.userId = :userId))
 ORDER BY a.name, a.id, c.seq;
