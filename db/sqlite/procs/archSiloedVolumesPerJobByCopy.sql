-- archSiloedVolumesPerJobByCopy(copyId, startTime, endTime, orderBy): the
-- silo volumes of the jobs of a silo copy in the range (bounds of 0 or less
-- are open), ordered by domain id, then job id, then volume id whatever the
-- order code (the report searches them by job).
SELECT v.jobId, v.hiveCellId, v.volumeId, v.volumeName
  FROM RptJcSiloVolume v
  JOIN rpt_jc_jobs j ON j.jobId = v.jobId AND j.hiveCellId = v.hiveCellId AND j.copyId = v.copyId
 WHERE v.copyId = :copyId
   AND (:startTime <= 0 OR j.startTime >= :startTime)
   AND (:endTime <= 0 OR j.endTime <= :endTime)
   AND :orderBy = :orderBy
 ORDER BY v.hiveCellId, v.jobId, v.volumeId;
