-- getLaptopOwners(clientId): one row, the owners of a client joined by
-- ", " (empty when there are none).
--
-- Stand-ins of the database functions the batch names: the owners of a
-- client (sec_getClientOwners(1)) are the rows of APP_ClientOwners; the
-- exclude mask (dbo.sec_getExcludeFlagsForUser()) is 4, the flag of hidden
-- users.  An owner counts when enabled, with flags other than 0 and none of
-- the mask; the name is the user's name, or the login when it is empty.
-- Names appear once, in name order, at most 1,024 characters in all.
SELECT substr(COALESCE((SELECT group_concat(owner, ', ') FROM (
    SELECT DISTINCT CASE WHEN COALESCE(u.name, '') = '' THEN u.login ELSE u.name END AS owner
    FROM APP_ClientOwners a JOIN UMUsers u ON a.userId = u.id
    WHERE a.clientId = :clientId AND u.enabled <> 0 AND u.flags <> 0 AND (u.flags & 4) = 0
    ORDER BY owner)), ''), 1, 1024);
