-- RptGetSubclientList(hiveCellId, clientId, appTypeId): the subclients of
-- one agent of one client of the managed domain (a client's domain is its
-- origHCId, the local domain 2 where none is set), not deleted (subclient
-- status bit 2), one row per data path (RptCsDataPath) in subclient and path
-- order, one row with o_dataPathNum 0 and empty path values for a subclient
-- without a data path.  Facts of RptCsSubclient, defaults where it has no
-- row.  o_jobHCId and o_jobId are 0: the demo keeps no last job.
SELECT a.clientId, c.name, a.appTypeId, coalesce(t.name, ''),
       a.instance, coalesce(i.name, ''), a.backupSet, coalesce(b.name, ''),
       a.id, a.subclientName,
       a.dataArchGrpId, coalesce(dg.name, ''), a.logArchGrpId, coalesce(lg.name, ''),
       1, 1,
       coalesce(x.dataSize, 0), coalesce(x.lastUpdate, 0), 0, 0,
       coalesce(x.compressionType, 0), coalesce(x.useGlobalFilter, '0'),
       (SELECT count(*) FROM RptCsDataPath n WHERE n.subclientId = a.id),
       coalesce(p.id, 0), coalesce(p.flag, 0), coalesce(p.drivePoolName, ''),
       coalesce(ma.name, ''), coalesce(p.libraryAliasName, ''),
       coalesce(p.clientInterface, ''), coalesce(p.mediaAgentInterface, ''),
       coalesce(x.isLogAG, 0), coalesce(x.useZSnap, 0), coalesce(x.useVSS, 0),
       coalesce(x.dataReaderNum, 1), coalesce(x.multiDataReader, 0), coalesce(x.encryption, 0),
       coalesce(x.isHWCompressed, 0), coalesce(x.isDeduplicate, 0), coalesce(x.isSystemState, 0),
       coalesce(x.description, ''),
       coalesce(nullif(ma.displayName, ''), ma.name, '')
  FROM APP_Application a
  JOIN APP_Client c ON c.id = a.clientId
  LEFT JOIN APP_iDAType t ON t.type = a.appTypeId
  LEFT JOIN APP_InstanceName i ON i.id = a.instance
  LEFT JOIN APP_BackupSetName b ON b.id = a.backupSet
  LEFT JOIN archGroup dg ON dg.id = a.dataArchGrpId
  LEFT JOIN archGroup lg ON lg.id = a.logArchGrpId
  LEFT JOIN RptCsSubclient x ON x.subclientId = a.id
  LEFT JOIN RptCsDataPath p ON p.subclientId = a.id
  LEFT JOIN APP_Client ma ON ma.id = p.mediaAgentId
 WHERE a.clientId = :clientId
   AND a.appTypeId = :appTypeId
   AND (a.subclientStatus & 2) = 0
   AND coalesce(nullif(c.origHCId, 0), 2) = :hiveCellId
 ORDER BY a.id, p.id;
