-- What the media reports (media information 7766, media for recovery 7761,
-- media movement 7767) and the media tables of the data aging report show
-- to the user of a report job, beside the per-job entity view
-- rpt_job_visible (schema/207_jobhistory_rights.sql).
--
-- rpt_media_job_ma_names: per report job and library (RptMdLibrary), the
-- names of the library's media agents (maNames, separated by ",") that the
-- job's user may see (entity type 3 of rpt_job_visible), joined by ", ";
-- the stored text unchanged when the user may see every one of them.
CREATE VIEW IF NOT EXISTS rpt_media_job_ma_names (reportJobId, libraryId, maNames) AS
WITH RECURSIVE part(libraryId, name, rest) AS (
  SELECT libraryId, '', maNames || ',' FROM RptMdLibrary
  UNION ALL
  SELECT libraryId, trim(substr(rest, 1, instr(rest, ',') - 1)), substr(rest, instr(rest, ',') + 1)
    FROM part WHERE rest <> ''
)
SELECT s.reportJobId, l.libraryId,
       CASE WHEN NOT EXISTS (SELECT 1 FROM part p
                              WHERE p.libraryId = l.libraryId AND p.name <> ''
                                AND NOT EXISTS (SELECT 1 FROM APP_Client c
                                                  JOIN rpt_job_visible v ON v.entityType = 3 AND v.entityId = c.id
                                                 WHERE v.reportJobId = s.reportJobId AND c.name = p.name))
            THEN l.maNames
            ELSE coalesce((SELECT group_concat(p.name, ', ') FROM part p
                            WHERE p.libraryId = l.libraryId AND p.name <> ''
                              AND EXISTS (SELECT 1 FROM APP_Client c
                                            JOIN rpt_job_visible v ON v.entityType = 3 AND v.entityId = c.id
                                           WHERE v.reportJobId = s.reportJobId AND c.name = p.name)), '')
       END
  FROM RptJobSelection s, RptMdLibrary l;

-- rpt_media_job_medium: per report job, the media (RptJhMedia) its user may
-- see: those of a library the user may see (a medium of no library: every
-- one) whose copy (RptMdMedium.copyId) belongs to a storage policy the user
-- may see (a medium of no copy: every one).  A job without a stored
-- selection sees no medium.
CREATE VIEW IF NOT EXISTS rpt_media_job_medium (reportJobId, mediaId) AS
SELECT s.reportJobId, m.id
  FROM RptJobSelection s, RptJhMedia m
  LEFT JOIN RptMdMedium d ON d.mediaId = m.id
  LEFT JOIN archGroupCopy cp ON cp.id = d.copyId
  LEFT JOIN archGroup g ON g.id = cp.archGroupId
 WHERE (coalesce(m.libraryId, 0) <= 0
        OR EXISTS (SELECT 1 FROM rpt_job_visible v
                    WHERE v.reportJobId = s.reportJobId AND v.entityType = 4 AND v.entityId = m.libraryId))
   AND (g.id IS NULL
        OR EXISTS (SELECT 1 FROM rpt_job_visible v
                    WHERE v.reportJobId = s.reportJobId AND v.entityType = 5 AND v.entityId = g.id));
