-- RptGetPmVmByClientId(clientId, isVirtual): the machines related to the
-- client by the relation of that kind (RptCsPmVm), in id order.
SELECT m.relatedClientId, coalesce(c.name, '')
  FROM RptCsPmVm m LEFT JOIN APP_Client c ON c.id = m.relatedClientId
 WHERE m.clientId = :clientId AND m.kind = :isVirtual
 ORDER BY m.relatedClientId;
