-- Byte counts of the auxiliary copies of task 77751 (10 GB sent, 5 GB
-- written of 20 GB of application data; 1 GB each) and the catalog medium
-- of job 33080011 of task 80011: client c2 with job 7 (full) and job 9, c1
-- with job 5, and a client whose name holds mark-up.
INSERT INTO RptAhJobMedia (jobId, nwTransBytes, applicationSize, dataWritten, barcode, libraryName,
  mediaCreationTime, lastChunkWrittenTime, catalogJobInfoXml) VALUES
  (33077751, 10737418240, 21474836480, 5368709120, NULL, NULL, 0, 0, NULL),
  (33077752, 1073741824, 1073741824, 1073741824, NULL, NULL, 0, 0, NULL),
  (33080011, 0, 0, 0, 'TAPE_0100', 'TapeLib01 <east>', 1765000000, 1765006000,
   '<MediaManager_MediaCatalogInfoRespList><entries client="c2" jobId="7" level="1"/><entries client="c1" jobId="5" level="0"/><entries client="c2" jobId="9" level="0"/><entries client="web01 &lt;dmz&gt;" jobId="4" level="1"/></MediaManager_MediaCatalogInfoRespList>');
