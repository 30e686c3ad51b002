-- AlrmGetAlarmProps(alarmId): the alert's user, web server (a client id),
-- display name and the relative URL of its saved web-console report.  An
-- unknown or deleted alert gives no row.
SELECT userId, webServerClientId, displayName, relativeUrl FROM Alrm_Alarm
WHERE alarmId = :alarmId AND deleted = 0;
