-- rptClientNamePairs: the clients whose client name and display name are
-- both set and differ (compared byte for byte), by client id.
SELECT name, displayName
FROM APP_Client
WHERE name <> '' AND displayName <> '' AND CAST(name AS BLOB) <> CAST(displayName AS BLOB)
ORDER BY id;
