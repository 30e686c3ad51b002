-- Upgrade history of the management server: per release of the install
-- records (clients with a platform of type 1; agent types other than 71, 10
-- and 26) the release name, the smallest build and the first install time
-- in seconds since 1970, in ascending order of release id.
SELECT L.ReleaseId,
       (SELECT R.name FROM simAllTavolyRel R WHERE R.id = L.ReleaseId),
       IFNULL(MIN(L.Build), ''),
       CASE WHEN typeof(MIN(L.createTimeUTC)) = 'integer' THEN MIN(L.createTimeUTC)
            ELSE CAST(strftime('%s', MIN(L.createTimeUTC)) AS INTEGER) END
FROM LicUsageHistory L
WHERE L.CId IN (SELECT P.clientId FROM APP_Platform P WHERE P.platformType = 1)
  AND L.optype = 'Install'
  AND L.appType NOT IN (71, 10, 26)
GROUP BY L.ReleaseId
ORDER BY L.ReleaseId;
