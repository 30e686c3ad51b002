-- What a catalog job found on the medium it catalogued (RptAhJobMedia of a
-- catalog job, operation 70, by the medium's bar code): the jobs of the
-- history written to that medium before the catalog job started (RptJhJobMedia;
-- a job copy of a secondary copy when its auxiliary copy wrote it, its copy
-- time), each with its client and its level (1 a full backup, 0 another),
-- in the order they were written.  Runs after 999_jobs_in_copies_history.sql,
-- which places the job copies on media.
UPDATE RptAhJobMedia
   SET catalogJobInfoXml = '<MediaManager_MediaCatalogInfoRespList>' || coalesce((
       SELECT group_concat('<entries client="' || e.client || '" jobId="' || e.jobId || '" level="' || e.level || '"/>', '')
         FROM (SELECT c.name AS client, b.jobId, CASE WHEN b.bkpLevel = 1 THEN 1 ELSE 0 END AS level
                 FROM RptAhAdminJob x
                 JOIN MMMedia m ON m.BarCode = RptAhJobMedia.barcode
                 JOIN RptJhJobMedia jm ON jm.mediaId = m.MediaId
                 JOIN RptJcJobCopy k ON k.jobId = jm.jobId AND k.hiveCellId = jm.hiveCellId AND k.copyId = jm.copyId
                 JOIN JMBkpStats b ON b.jobId = jm.jobId AND b.hiveCellId = jm.hiveCellId
                 JOIN APP_Application a ON a.id = b.appId
                 JOIN APP_Client c ON c.id = a.clientId
                WHERE x.jobId = RptAhJobMedia.jobId
                  AND (CASE WHEN k.copyTime > 0 THEN k.copyTime ELSE b.servEndDate END) <= x.startTime
                ORDER BY CASE WHEN k.copyTime > 0 THEN k.copyTime ELSE b.servEndDate END, b.jobId) e), '')
       || '</MediaManager_MediaCatalogInfoRespList>'
 WHERE barcode <> '' AND jobId IN (SELECT jobId FROM RptAhAdminJob WHERE opType = 70);
