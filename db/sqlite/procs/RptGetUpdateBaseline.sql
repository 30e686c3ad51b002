-- RptGetUpdateBaseline(clientId): the client's distance from the update
-- baseline per agent type (RptCsBaseline), in agent-type order, with the
-- agent type's name (APP_iDAType; empty when unknown).
SELECT c.name, b.appTypeId, coalesce(t.name, ''), b.status, b.deltaSP, b.deltaUpdate,
       coalesce(nullif(c.displayName, ''), c.name)
  FROM RptCsBaseline b
  JOIN APP_Client c ON c.id = b.clientId
  LEFT JOIN APP_iDAType t ON t.type = b.appTypeId
 WHERE b.clientId = :clientId
 ORDER BY b.appTypeId;
