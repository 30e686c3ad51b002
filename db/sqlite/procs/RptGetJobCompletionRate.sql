-- RptGetJobCompletionRate(kind, domainId, mediaAgentId, in4, libraryId, in6,
-- in7, in8): backup jobs and the bytes they keep, per entity of a kind.
--
--   kind 1   managed domains (o_id1 the domain id; domainId > 0 picks one)
--   kind 4   media agents (o_id1 the media agent's client id; mediaAgentId)
--   kind 16  libraries (o_id1 the library id; libraryId), through the media
--            the jobs wrote to
-- An id input of 0 gives every entity of the kind; other kinds give no
-- rows.  in4 and in6 to in8 have no meaning here and must be 0 (a non-zero
-- value selects nothing).  o_id2 is the kind; every kind counts by one rule:
-- o_jobCount the completed jobs (status 1, 3 completed with errors, 14
-- completed with warnings), the jobs whose data is kept on the copies, and
-- o_throughputGB their application size in bytes.  Running jobs and the
-- failed (2), killed (4) and suspended (5) ones kept no data and are left out.
WITH kept AS (
  SELECT jobId, hiveCellId, totalUncompBytes AS bytes FROM JMBkpStats WHERE status IN (1, 3, 14)
),
job(entity, jobId, hiveCellId, bytes) AS (
  SELECT k.hiveCellId, k.jobId, k.hiveCellId, k.bytes
    FROM kept k
   WHERE :kind = 1 AND (:domainId = 0 OR k.hiveCellId = :domainId)
  UNION ALL
  SELECT x.mediaAgentId, k.jobId, k.hiveCellId, k.bytes
    FROM kept k JOIN RptJhBkpJob x ON x.jobId = k.jobId AND x.hiveCellId = k.hiveCellId
   WHERE :kind = 4 AND x.mediaAgentId > 0
     AND (:mediaAgentId = 0 OR x.mediaAgentId = :mediaAgentId)
  UNION ALL
  SELECT DISTINCT m.libraryId, k.jobId, k.hiveCellId, k.bytes
    FROM kept k
    JOIN RptJhJobMedia jm ON jm.jobId = k.jobId AND jm.hiveCellId = k.hiveCellId
    JOIN RptJhMedia m ON m.id = jm.mediaId
   WHERE :kind = 16 AND (:libraryId = 0 OR m.libraryId = :libraryId)
)
SELECT entity, :kind, count(*), sum(bytes)
  FROM job
 WHERE :in4 = 0 AND :in6 = 0 AND :in7 = 0 AND :in8 = 0
 GROUP BY entity
 ORDER BY entity;
