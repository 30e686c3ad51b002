-- RptGetJobCompletionRate(kind, domainId, mediaAgentId, in4, libraryId, in6,
-- in7, in8): backup jobs and the bytes they moved, per entity of a kind.
--
--   kind 1   managed domains (o_id1 the domain id; domainId > 0 picks one)
--   kind 4   media agents (o_id1 the media agent's client id; mediaAgentId)
--   kind 16  libraries (o_id1 the library id; libraryId), through the media
--            the jobs wrote to
-- An id input of 0 gives every entity of the kind; other kinds give no
-- rows.  in4 and in6 to in8 have no meaning here and must be 0 (a non-zero
-- value selects nothing).  o_id2 is the kind; o_jobCount counts the
-- finished jobs (running jobs are left out), o_throughputGB sums their
-- application size in bytes.
WITH job(entity, jobId, hiveCellId, bytes) AS (
  SELECT b.hiveCellId, b.jobId, b.hiveCellId, b.totalUncompBytes
    FROM JMBkpStats b
   WHERE :kind = 1 AND b.status <> 0 AND (:domainId = 0 OR b.hiveCellId = :domainId)
  UNION ALL
  SELECT x.mediaAgentId, b.jobId, b.hiveCellId, b.totalUncompBytes
    FROM JMBkpStats b JOIN RptJhBkpJob x ON x.jobId = b.jobId AND x.hiveCellId = b.hiveCellId
   WHERE :kind = 4 AND b.status <> 0 AND x.mediaAgentId > 0
     AND (:mediaAgentId = 0 OR x.mediaAgentId = :mediaAgentId)
  UNION ALL
  SELECT DISTINCT m.libraryId, b.jobId, b.hiveCellId, b.totalUncompBytes
    FROM JMBkpStats b
    JOIN RptJhJobMedia jm ON jm.jobId = b.jobId AND jm.hiveCellId = b.hiveCellId
    JOIN RptJhMedia m ON m.id = jm.mediaId
   WHERE :kind = 16 AND b.status <> 0 AND (:libraryId = 0 OR m.libraryId = :libraryId)
)
SELECT entity, :kind, count(*), sum(bytes)
  FROM job
 WHERE :in4 = 0 AND :in6 = 0 AND :in7 = 0 AND :in8 = 0
 GROUP BY entity
 ORDER BY entity;
