-- RptGetScratchPoolMedia(jobId): the scratch pools (RptSpScratchPool) of the
-- libraries the report job shows (rpt_lb_job_library: its user's libraries
-- among those it selected), ordered by library and pool name.  Without the
-- job's media option (bit 0x1000 of its stored flag word) one row per pool,
-- medium columns empty; with it one row per medium (RptSpScratchMedia: those
-- in the pool first, then by bar code), a pool without media keeping one row
-- with empty medium columns.  Media in and out count the pool's media.
DROP TABLE IF EXISTS temp.rpt_sp_pool;
CREATE TEMP TABLE rpt_sp_pool AS
SELECT p.spId, p.name, p.spareGroupType, p.libraryId,
       COALESCE(l.LibraryName, '') AS library,
       COALESCE(x.libType, 1) AS libType, p.lowWatermark, p.highWatermark, p.attributes, p.mediaTypeName,
       (SELECT count(*) FROM RptSpScratchMedia m WHERE m.spId = p.spId AND m.inPool = 1) AS mediaIn,
       (SELECT count(*) FROM RptSpScratchMedia m WHERE m.spId = p.spId AND m.inPool = 0) AS mediaOut
  FROM RptSpScratchPool p
  JOIN rpt_lb_job_library j ON j.libraryId = p.libraryId AND j.reportJobId = :jobId
  LEFT JOIN MMLibrary l ON l.LibraryId = p.libraryId
  LEFT JOIN RptLbLibrary x ON x.libraryId = p.libraryId;
SELECT p.spId, p.name, p.spareGroupType, p.libraryId, p.library, p.libType, p.lowWatermark, p.highWatermark,
       p.attributes, p.mediaTypeName, p.mediaIn, p.mediaOut,
       COALESCE(m.barCode, ''), COALESCE(m.location, ''), COALESCE(m.mounts, 0)
  FROM rpt_sp_pool p
  LEFT JOIN RptSpScratchMedia m
    ON m.spId = p.spId
   AND (SELECT s.flags FROM RptJobSelection s WHERE s.reportJobId = :jobId) & 4096 <> 0
 ORDER BY p.library, p.name, p.spId, 1 - COALESCE(m.inPool, 1), m.barCode, m.mediumId;
