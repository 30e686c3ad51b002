-- rptGetAlerts(userId): the alerts the user may see (a member of the
-- master group sees every alert; another user the alerts they created or
-- receive), one row per alert and criterion (an alert without criteria:
-- one row with a NULL criterion), the rows of an alert together, by alert
-- name.  The creator's name is empty when the user may not see the
-- creator (view rpt_cs_user_owner), NULL when the alert names none.
SELECT a.id, a.notifType, a.reportingOptions, a.delaySeconds, a.persistSeconds, 0, 0, 0, 0,
       coalesce(c.paramValue, 0), 0, a.status, a.entities, a.name,
       CASE WHEN u.id IS NULL THEN NULL
            WHEN EXISTS (SELECT 1 FROM rpt_cs_user_owner o WHERE o.userId = :userId AND o.kind = 2 AND o.ownerId = u.id)
            THEN u.name ELSE '' END,
       a.category, a.type, c.criterion
  FROM RptCsAlert a
  LEFT JOIN RptCsAlertCriterion c ON c.alertId = a.id
  LEFT JOIN UMUsers u ON u.id = a.creatorId
 WHERE EXISTS (SELECT 1 FROM UMUserGroup g WHERE g.userId = :userId AND g.groupId = 1)
    OR a.creatorId = :userId
    OR a.id IN (SELECT NTNotificationID FROM NTnotificationUsers WHERE userId = :userId)
 ORDER BY a.name, a.id, c.seq;
