-- archViewSILOJobsByCopy(copyId, startTime, endTime, agedOption, copyFilter,
-- orderBy): the jobs of a silo copy.  Bounds of 0 or less are open; aged
-- option 0 jobs not aged, 1 aged jobs only, other values both; copy filter
-- bit 0x10 only extended-retention jobs (attribute 0x1); order 1 by client,
-- 2 by start time, else by domain and job id.
SELECT j.jobId, j.hiveCellId, j.dataState, j.storeName, j.startTime, j.endTime, j.compSize, j.appSize,
       j.transferred, '', j.attributes, j.sizeOnMedia
  FROM rpt_jc_jobs j
 WHERE j.copyId = :copyId
   AND (:startTime <= 0 OR j.startTime >= :startTime)
   AND (:endTime <= 0 OR j.endTime <= :endTime)
   AND (:agedOption NOT IN (0, 1) OR (:agedOption = 0 AND j.agedTime <= 0) OR (:agedOption = 1 AND j.agedTime > 0))
   AND ((:copyFilter & 16) = 0 OR (j.attributes & 1) <> 0)
 ORDER BY CASE :orderBy WHEN 1 THEN j.clientName ELSE '' END,
          CASE :orderBy WHEN 2 THEN j.startTime ELSE 0 END, j.hiveCellId, j.jobId;
