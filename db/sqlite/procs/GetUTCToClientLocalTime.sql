-- GetUTCToClientLocalTime(utcTime, clientId): the local time in seconds of
-- a UTC time at a client.  The client's current "timezone Id" property
-- names a row of SchedTimeZone; a client without a known zone keeps the
-- local time of the management server's process.  No row for a client that
-- does not exist.
WITH zone(stdName) AS (
  SELECT (SELECT z.TimeZoneStdName FROM APP_ClientProp p
            JOIN SchedTimeZone z ON z.TimeZoneID = CAST(p.attrVal AS INTEGER)
           WHERE p.componentNameId = :clientId AND p.modified = 0 AND p.attrName = 'timezone Id'
           LIMIT 1)
)
SELECT CASE WHEN zone.stdName IS NOT NULL AND RptZoneOffset(:utcTime, zone.stdName) IS NOT NULL
            THEN RptUtcToZoneLocal(:utcTime, zone.stdName)
            ELSE CAST(strftime('%s', datetime(:utcTime, 'unixepoch', 'localtime')) AS INTEGER) END AS localTime
  FROM zone
 WHERE EXISTS (SELECT 1 FROM APP_Client WHERE id = :clientId);
