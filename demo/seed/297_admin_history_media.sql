-- The administrative history's byte counts of the auxiliary copies of task
-- 77751 (their size and application data follow from the job copies they
-- copied: 999_jobs_in_copies_history.sql) and the catalog medium of job
-- 33080011 of task 80011: the tape TP0001L6 of the job history's media
-- (RptJhMedia), whose library the body reads; what the catalog found on it,
-- the jobs written to it before, follows from the job copies it holds
-- (999_media_catalog.sql); when the tape was made is the media reports'
-- (999_media_age.sql).
INSERT INTO RptAhJobMedia (jobId, nwTransBytes, applicationSize, dataWritten, barcode,
  mediaCreationTime, lastChunkWrittenTime, catalogJobInfoXml) VALUES
  (33077751, 10737418240, 21474836480, 5368709120, NULL, 0, 0, NULL),
  (33077752, 1073741824, 1073741824, 1073741824, NULL, 0, 0, NULL),
  (33080011, 0, 0, 0, 'TP0001L6', 0, 1796542000, NULL);
