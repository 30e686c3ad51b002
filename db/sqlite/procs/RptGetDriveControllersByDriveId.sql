-- RptGetDriveControllersByDriveId(driveId): the media agents that control
-- the drive (RptLbDriveController), in media-agent name order.
SELECT c.clientId, COALESCE(a.name, ''), c.scsiId, c.accessPath, c.softState, c.active, c.accessible
  FROM RptLbDriveController c
  LEFT JOIN APP_Client a ON a.id = c.clientId
 WHERE c.driveId = :driveId
 ORDER BY a.name, c.clientId;
