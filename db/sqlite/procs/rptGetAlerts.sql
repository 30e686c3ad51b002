-- rptGetAlerts(userId): the alerts the user may see (a member of the
-- master group sees every alert; another user the alerts they created or
-- receive), one row per alert and criterion (an alert without criteria:
-- one row with a NULL criterion), the rows of an alert together, by alert
-- name.
SELECT a.id, a.notifType, a.reportingOptions, a.delaySeconds, a.persistSeconds, 0, 0, 0, 0,
       coalesce(c.paramValue, 0), 0, a.status, a.entities, a.name, u.name, a.category, a.type, c.criterion
  FROM RptCsAlert a
  LEFT JOIN RptCsAlertCriterion c ON c.alertId = a.id
  LEFT JOIN UMUsers u ON u.id = a.creatorId
 WHERE EXISTS (SELECT 1 FROM UMUserGroup g WHERE g.userId = :userId AND g.groupId = 1)
    OR a.creatorId = :userId
    OR a.id IN (SELECT NTNotificationID FROM NTnotificationUsers WHERE userId = :userId)
 ORDER BY a.name, a.id, c.seq;
