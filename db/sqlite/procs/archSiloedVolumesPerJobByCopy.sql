-- archSiloedVolumesPerJobByCopy(copyId, startTime, endTime, orderBy): the
-- silo volumes of the jobs of a silo copy in the range (bounds of 0 or less
-- are open): the media the jobs' copies are on (RptJhJobMedia), each by its
-- side-1 volume (RptMdVolume; the medium's id when it has none) and named by
-- its bar code, as the media reports name them; ordered by domain id, then
-- job id, then volume id whatever the order code (the report searches them
-- by job).
SELECT jm.jobId, jm.hiveCellId, coalesce(v.volumeId, m.id) AS volumeId, m.barcode AS volumeName
  FROM (SELECT DISTINCT jobId, hiveCellId, copyId, mediaId FROM RptJhJobMedia WHERE copyId = :copyId) jm
  JOIN RptJhMedia m ON m.id = jm.mediaId
  JOIN rpt_jc_jobs j ON j.jobId = jm.jobId AND j.hiveCellId = jm.hiveCellId AND j.copyId = jm.copyId
  LEFT JOIN (SELECT mediaId, min(volumeId) AS volumeId FROM RptMdVolume WHERE side = 1 GROUP BY mediaId) v
    ON v.mediaId = m.id
 WHERE (:startTime <= 0 OR j.startTime >= :startTime)
   AND (:endTime <= 0 OR j.endTime <= :endTime)
   AND :orderBy = :orderBy
 ORDER BY jm.hiveCellId, jm.jobId, coalesce(v.volumeId, m.id);
