-- AppGetHiveCellInfo(hiveCellId): the domain row (its number is the domain id
-- that reports show) and the client that is its
-- management server.  No row when the domain is unknown.  A domain without
-- a server client still gives its row, with the client columns empty.
SELECT h.clientId, h.number, h.ipAddress, COALESCE(c.name, ''), COALESCE(c.displayName, '')
FROM APP_HiveCell h LEFT JOIN APP_Client c ON c.id = h.clientId
WHERE h.id = :hiveCellId;
