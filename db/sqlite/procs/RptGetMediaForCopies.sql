-- RptGetMediaForCopies(jobId): the media of each storage policy copy of the
-- report job's selection.
--
-- Copies: the report job's selection in RptJobSelectionIds (kind 4 storage
-- policy, 5 copy): a listed copy, or every copy of a listed policy none of
-- whose copies is listed; nothing listed selects every copy.  A copy's media
-- are those holding its jobs' data (RptJhJobMedia.copyId) and those
-- assigned to it (RptMdMedium.copyId).  o_bytes is the copy's own data on
-- the medium: the sizes on media of the copy's job copies there that hold
-- data (RptJcJobCopy.sizeOnMedia), none on a medium that holds no job of the
-- copy.  A copy's total is thus the data of its jobs, never another copy's
-- on a medium they share.  o_locationType the location kind (1 in a
-- library, 2 in a drive, 3 exported, 4 in transit), o_reason the medium's
-- refresh bits (0x100, 0x80, 0x40).
--
-- Rights: the report job's user (RptJobSelection.userId, view
-- rpt_job_visible) sees the copies of the storage policies it may see; in
-- their media rows the name of a library it may not see is left empty, and
-- so is the drive of such a library that holds the medium (its location).
-- A job without a stored selection shows no copy.
--
-- The rows of one copy come together; o_mediaCount is the number of its
-- media rows; a copy without media is one row with o_mediaCount 0.
DROP TABLE IF EXISTS temp.rmc_copy;
CREATE TEMP TABLE rmc_copy AS
SELECT cp.id FROM archGroupCopy cp
 WHERE (NOT EXISTS (SELECT 1 FROM RptJobSelectionIds i WHERE i.reportJobId = :jobId AND i.kind IN (4, 5))
        OR cp.id IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 5)
        OR (cp.archGroupId IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 4)
            AND NOT EXISTS (SELECT 1 FROM RptJobSelectionIds s JOIN archGroupCopy o ON o.id = s.id
                             WHERE s.reportJobId = :jobId AND s.kind = 5 AND o.archGroupId = cp.archGroupId)))
   AND EXISTS (SELECT 1 FROM rpt_job_visible v
                WHERE v.reportJobId = :jobId AND v.entityType = 5 AND v.entityId = cp.archGroupId);

DROP TABLE IF EXISTS temp.rmc_media;
CREATE TEMP TABLE rmc_media AS
SELECT DISTINCT copyId, mediaId FROM (
  SELECT jm.copyId, jm.mediaId FROM RptJhJobMedia jm WHERE jm.copyId IN (SELECT id FROM rmc_copy)
  UNION
  SELECT d.copyId, d.mediaId FROM RptMdMedium d WHERE d.copyId IN (SELECT id FROM rmc_copy)
) JOIN RptJhMedia m ON m.id = mediaId;

WITH cc AS (
  SELECT cp.id AS copyId, cp.name AS copyName, g.id AS policyId, g.name AS policyName,
         (SELECT count(*) FROM rmc_media r WHERE r.copyId = cp.id) AS mediaCount
    FROM archGroupCopy cp JOIN archGroup g ON g.id = cp.archGroupId
   WHERE cp.id IN (SELECT id FROM rmc_copy)
)
SELECT cc.policyId, cc.policyName, cc.copyId, cc.copyName, cc.mediaCount, 0, cc.copyId,
       coalesce(m.id, 0), coalesce(CAST(m.id AS TEXT), ''), coalesce(m.barcode, ''), coalesce(d.attributes, 0), 0,
       coalesce(m.libraryId, 0), coalesce(lib.LibraryName, ''), coalesce(d.locKind, 0), 0,
       CASE WHEN d.locKind = 2 AND lib.LibraryId IS NULL THEN '' ELSE coalesce(d.location, '') END,
       coalesce((SELECT sum(c.sizeOnMedia)
                   FROM (SELECT DISTINCT jobId, hiveCellId, copyId FROM RptJhJobMedia
                          WHERE mediaId = m.id AND copyId = cc.copyId) a
                   JOIN RptJcJobCopy c ON c.jobId = a.jobId AND c.hiveCellId = a.hiveCellId
                                      AND c.copyId = a.copyId AND c.dataState IN (100, 101)), 0),
       coalesce(d.refreshReason, 0), coalesce(d.containerName, '')
  FROM cc
  LEFT JOIN rmc_media r ON r.copyId = cc.copyId
  LEFT JOIN RptJhMedia m ON m.id = r.mediaId
  LEFT JOIN RptMdMedium d ON d.mediaId = m.id
  LEFT JOIN MMLibrary lib ON lib.LibraryId = m.libraryId
                       AND EXISTS (SELECT 1 FROM rpt_job_visible v
                                    WHERE v.reportJobId = :jobId AND v.entityType = 4 AND v.entityId = lib.LibraryId)
 ORDER BY cc.policyName, cc.policyId, cc.copyName, cc.copyId, m.barcode;
