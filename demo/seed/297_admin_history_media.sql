-- Byte counts of the auxiliary copies of task 77751 (10 GB sent, 5 GB
-- written of 20 GB of application data; 1 GB each) and the catalog medium
-- of job 33080011 of task 80011: the tape TP0001L6 of the job history's
-- media (RptJhMedia), whose library the body reads, catalogued with
-- fileserver01's full 3000321 and incremental 3000322, mgmtsrv01's
-- incremental 3000122 and sqlprod01's full 3000621; when the tape was made
-- is the media reports' (999_media_age.sql).
INSERT INTO RptAhJobMedia (jobId, nwTransBytes, applicationSize, dataWritten, barcode,
  mediaCreationTime, lastChunkWrittenTime, catalogJobInfoXml) VALUES
  (33077751, 10737418240, 21474836480, 5368709120, NULL, 0, 0, NULL),
  (33077752, 1073741824, 1073741824, 1073741824, NULL, 0, 0, NULL),
  (33080011, 0, 0, 0, 'TP0001L6', 0, 1796542000,
   '<MediaManager_MediaCatalogInfoRespList><entries client="fileserver01" jobId="3000321" level="1"/><entries client="mgmtsrv01" jobId="3000122" level="0"/><entries client="fileserver01" jobId="3000322" level="0"/><entries client="sqlprod01" jobId="3000621" level="1"/></MediaManager_MediaCatalogInfoRespList>');
