-- The data paths of a subclient (RptCsDataPath, the configuration
-- summary's subclient rows) are those of its data policy's default copy
-- (RptSpDataPath, in their order), as the readiness rows name them
-- (seed/999_readiness.sql): the path's media agent, its library by alias
-- (MMLibrary.AliasName), the path's drive pool (its media agent's in its
-- library's master pool, seed/999_data_path_pools.sql) and
-- whether it is the default path (flag 1); the interfaces are those of the
-- data interface pair from the subclient's client to that media agent
-- (RptCsInterfacePair), none without one.  A subclient without a policy,
-- or whose policy has no default copy, has none.  Ids: the subclient's id
-- times 10 and the path's place.
DELETE FROM RptCsDataPath;
INSERT INTO RptCsDataPath (id, subclientId, flag, drivePoolName, mediaAgentId, libraryAliasName, clientInterface,
  mediaAgentInterface)
SELECT a.id * 10 + d.place, a.id, d.flags & 1, d.drivePoolName, d.mediaAgentId,
       coalesce(l.AliasName, ''), coalesce(ip.srcInterface, ''), coalesce(ip.destInterface, '')
  FROM APP_Application a
  JOIN archGroup g ON g.id = a.dataArchGrpId
  JOIN (SELECT copyId, mediaAgentId, libraryId, drivePoolName, flags,
               row_number() OVER (PARTITION BY copyId ORDER BY seq) AS place
          FROM RptSpDataPath) d ON d.copyId = g.defaultCopy
  LEFT JOIN MMLibrary l ON l.LibraryId = d.libraryId
  LEFT JOIN RptCsInterfacePair ip ON ip.id = (
    SELECT min(id) FROM RptCsInterfacePair p WHERE p.srcClientId = a.clientId AND p.destClientId = d.mediaAgentId);
