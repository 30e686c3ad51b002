-- RptGetLibControllers(libId): the media agents that control the library
-- (RptLbController), in controller order, with the media agent's name.
SELECT c.controllerNum, c.online, c.clientId, COALESCE(a.name, ''), c.softState, c.active, c.enabled, c.scsiId
  FROM RptLbController c
  LEFT JOIN APP_Client a ON a.id = c.clientId
 WHERE c.libraryId = :libId
 ORDER BY c.controllerNum;
