-- RptGetAlertById(alertId, escalationLevel): the alert's settings at that
-- escalation level, at most one row.
SELECT alertId, notifType, reportingOptions, delaySeconds, persistSeconds
  FROM RptCsAlertLevel
 WHERE alertId = :alertId AND level = :escalationLevel;
